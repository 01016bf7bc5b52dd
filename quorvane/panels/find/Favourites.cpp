// The favourites as a find category: the favourite objects listed by name, and the actions
// on a favourite of each kind read from "FindCommands.txt".
#include "Favourites.h"
#include "FindFormat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <sstream>

#include "QuorvanePath.h"
#include "UserFile.h"

namespace {

// Bytes of the character starting text (1 for a byte the locale cannot read).
std::size_t CharacterBytes(const char* text, std::size_t left) {
    // A fresh state on each call makes the bytes at text read as the start of a character,
    // whatever came before. The null character (0), an invalid sequence (-1) and an incomplete one
    // (-2) all become 1, so GetText's loop moves on by at least one byte each round.
    std::mbstate_t state{};
    const std::size_t n = std::mbrlen(text, left, &state);
    return (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) ? 1 : n;
}

}  // namespace

// ---------------------------------------------------------------------------------------

int IndexQueryForFavourites::CompareNames(const char* a, const char* b) {
    // Bytes from 128 up are compared by their unsigned value, without folding. The terminator
    // counts as 0, so a name sorts before a longer one that begins with it: "Mars" comes before
    // "MARSH".
    for (;; ++a, ++b) {
        unsigned ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca < 128) ca = static_cast<unsigned>(std::toupper(static_cast<int>(ca)));
        if (cb < 128) cb = static_cast<unsigned>(std::toupper(static_cast<int>(cb)));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

IndexQueryForFavourites::IndexQueryForFavourites(const char* path) : FavouriteObjectsFile(path) {
    // A negative size leaves the list empty: GetCount then gives 0 and Find gives 0 for every key.
    if (GetSize() < 0) return;
    std::vector<Facetra::ObjectDesc> objects;
    for (long t = 0; t < m_NumberTypes; ++t) GetObjects(objects, m_FavoTypes[t]);
    m_entries.reserve(objects.size());
    for (const Facetra::ObjectDesc& d : objects) m_entries.push_back(Entry{d.name, d.type, d.number});
    // Find searches by halving, so the entries must stay in CompareNames order. The stable sort
    // keeps names that differ only in ASCII case in the order they had in objects.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
        return CompareNames(x.name.c_str(), y.name.c_str()) < 0;
    });
}

long IndexQueryForFavourites::GetCount() { return static_cast<long>(m_entries.size()); }

long IndexQueryForFavourites::GetText(char* buffer, long size, long index) {
    if (index < 0 || index >= GetCount()) {
        if (buffer && size > 0) buffer[0] = '\0';
        return -1;
    }
    const std::string& name = m_entries[static_cast<std::size_t>(index)].name;
    long characters = 0;
    std::size_t at = 0;
    // One byte is kept back for the terminator. Without a usable buffer the room is 0, so the loop
    // stops at the first character.
    const std::size_t room = (buffer && size > 0) ? static_cast<std::size_t>(size - 1) : 0;
    while (at < name.size()) {
        const std::size_t n = CharacterBytes(name.c_str() + at, name.size() - at);
        // A character that does not fit whole ends the copy: with size 5 the room is 4, and three
        // one-byte characters followed by a two-byte one give 3 bytes and a count of 3.
        if (at + n > room) break;
        at += n;
        ++characters;
    }
    if (buffer && size > 0) {
        std::memcpy(buffer, name.data(), at);
        buffer[at] = '\0';
    }
    return characters;
}

long IndexQueryForFavourites::GetItem(void* out, long size, long index) {
    // size counts longs, not bytes, so out must have room for two longs.
    if (index < 0 || index >= GetCount() || !out || size < 2) return 0;
    long* words = static_cast<long*>(out);
    words[0] = m_entries[static_cast<std::size_t>(index)].word0;
    words[1] = m_entries[static_cast<std::size_t>(index)].word1;
    return 2;
}

long IndexQueryForFavourites::Find(const char* key) {
    if (!key) return 0;
    // With the names Ceres, Mars and Vega, the key "m" gives 1 and "z" gives 3, which equals
    // GetCount and is no valid row.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const Entry& e, const char* k) {
        return CompareNames(e.name.c_str(), k) < 0;
    });
    return static_cast<long>(it - m_entries.begin());
}

// ---------------------------------------------------------------------------------------

IDXFileForFavourites::IDXFileForFavourites(const char* path) {
    const char* file = path ? path : QuorvanePath::GetPath("media\\Find\\FindCommands.txt");
    std::string text;
    if (file) {
        std::string error;
        if (UserFile::Read(file, UserFile::kDefaultMaxBytes, text, &error) == UserFile::Status::Refused)
            UserFile::Report(error);
    }
    std::map<long, Commands> parsed = Parse(text);
    // Each kind in m_FavoTypes gets an entry, an empty one if the text has no section for it, so
    // SetRange can tell a kept kind without commands from an unknown kind. Parsed sections of
    // other kinds are dropped here.
    for (long t = 0; t < Facetra::FavouriteObjectsFile::m_NumberTypes; ++t) {
        const long code = Facetra::FavouriteObjectsFile::m_FavoTypes[t];
        auto it = parsed.find(code);
        m_types[code] = it != parsed.end() ? std::move(it->second) : Commands{};
    }
}

int IDXFileForFavourites::SetRange(long word0, long word1) {
    m_word0 = word0;
    m_word1 = word1;
    const auto it = m_types.find(word0);
    // The pointer leads into m_types, so that map must not lose or replace entries while a kind is
    // selected. An unknown kind clears the selection, after which Search, GetEntry and RecordCount
    // find nothing.
    m_selected = it != m_types.end() ? &it->second : nullptr;
    return m_selected ? 1 : 0;
}

uint32_t IDXFileForFavourites::RecordCount() const {
    return m_selected ? static_cast<uint32_t>(m_selected->records.size()) : 0;
}

int IDXFileForFavourites::Search(uint32_t index, char* text, int textSize, long* nameCount, long* firstName) {
    if (!m_selected || index >= m_selected->records.size()) return 0;
    const Record& r = m_selected->records[index];
    // The counts are stored before the test for a text buffer, so a caller can ask for them alone.
    // firstName is 0-based while GetEntry counts from 1, which is why JoinCommandTexts adds 1.
    if (nameCount) *nameCount = static_cast<long>(r.nameCount);
    if (firstName) *firstName = static_cast<long>(r.firstName);
    if (!text) return 1;
    return GetActionCaption(text, textSize - 1, r.kind);
}

bool IDXFileForFavourites::GetEntry(uint32_t nameNumber, char* buffer, int bufferSize) {
    // Number 0 must be refused before the subtraction below, which would otherwise wrap around to
    // a huge index.
    if (!m_selected || nameNumber == 0 || nameNumber > m_selected->names.size()) return false;
    FormatIdentifiers(buffer, bufferSize, m_selected->names[nameNumber - 1].c_str(), m_word0, m_word1);
    return true;
}
