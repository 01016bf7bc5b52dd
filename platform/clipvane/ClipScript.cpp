// Reading of illustrated scripts and media tables.
#include "ClipScript.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CMTabData.h"
#include "UserFile.h"

namespace Clipvane {

namespace {

// Turns small text files into scripts of timed scenes and chapter entries, or into rows of
// tab-separated cells. Both kinds pass through one size-limited reader. A script is then split
// into lines and words, each statement is checked, and scenes are laid end to end in file order.
// The result is built aside and handed over once the whole text is good, so a bad line leaves the
// caller with an empty script. Tables keep their cells as text and turn them into numbers when
// asked.
constexpr std::size_t kMaxFileBytes = 1u << 20;
constexpr std::uint32_t kMaxSceneMs = 600000;
constexpr std::size_t kMaxScenes = 10000;

bool ReadSmallFile(const std::string& path, std::string& out) {
    std::string error;
    const UserFile::Status status = UserFile::Read(path, kMaxFileBytes, out, &error);
    // Other failures are not reported here; the caller just gets false.
    if (status == UserFile::Status::Refused) UserFile::Report(error);
    return status == UserFile::Status::Read;
}

// Words of a line: blanks separate, double quotes group with \" and \\ escapes.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') { closed = true; break; }
                // A backslash before anything but a quote or a backslash is an ordinary character,
                // so "a\q" keeps both.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word += c;
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // An empty pair of quotes counts as a word too. A quoted word ends at its quote even
        // without a blank: "a"b gives a and b.
        words.push_back(std::move(word));
    }
    return true;
}

// The whole word must be a number between lo and hi: 0x1F gives 31, while 12x fails because
// reading stops before its end. value may have been changed even when the result is false, so use
// it after true alone.
bool ToNumber(const std::string& word, long long lo, long long hi, long long& value) {
    int base = 10;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        first += 2;
    }
    auto [end, ec] = std::from_chars(first, last, value, base);
    return ec == std::errc() && end == last && first != last && value >= lo && value <= hi;
}

}  // namespace

// A scene's end belongs to the next one: with scenes of 1000 and 500 ms, 999 gives 0 and 1000
// gives 1. Times past the end stay on the last scene.
int ClipScript::SceneAt(std::uint32_t t) const {
    if (scenes.empty()) return -1;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (t < scenes[i].startMs + scenes[i].durationMs) return static_cast<int>(i);
    return static_cast<int>(scenes.size()) - 1;
}

// The last match in file order wins: entries at scenes 0, 3 and 7 give 1 for scene 5. The result
// is -1 when no entry starts that early.
int ClipScript::EntryAt(int scene) const {
    int found = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (static_cast<int>(entries[i].scene) <= scene) found = static_cast<int>(i);
    return found;
}

bool ParseClipScript(const std::string& text, const std::string& folder, ClipScript& out, std::string& error) {
    out = ClipScript{};
    ClipScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<std::string> words;
    std::string previousPicture;
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        // Lines that pass hold at least one character that is not blank, so words[0] exists below.
        if (first == std::string::npos || line[first] == '#') continue;
        if (!SplitWords(line, words)) return fail("a text in quotes is not closed");
        const std::string& keyword = words[0];
        long long a = 0, b = 0;
        if (keyword == "size") {
            if (words.size() != 3 || !ToNumber(words[1], 1, kPicMaxSide, a) || !ToNumber(words[2], 1, kPicMaxSide, b))
                return fail("size takes a width and a height of 1 to 4096");
            script.width = static_cast<int>(a);
            script.height = static_cast<int>(b);
        } else if (keyword == "background") {
            if (words.size() != 2 || !ToNumber(words[1], 0, 0xFFFFFF, a)) return fail("background takes a colour 0xRRGGBB");
            script.background = static_cast<std::uint32_t>(a);
        } else if (keyword == "fade") {
            if (words.size() != 2 || !ToNumber(words[1], 0, 10000, a)) return fail("fade takes 0 to 10000 ms");
            script.fadeMs = static_cast<std::uint32_t>(a);
        } else if (keyword == "scene") {
            if (words.size() < 3 || words.size() > 4 || !ToNumber(words[1], 1, kMaxSceneMs, a))
                return fail("scene takes a time of 1 to 600000 ms, a picture and a caption");
            if (script.scenes.size() >= kMaxScenes) return fail("too many scenes");
            ClipScene scene;
            scene.durationMs = static_cast<std::uint32_t>(a);
            // A dash repeats the picture of the scene before, also several times in a row. The
            // equal paths tell the player not to fade between them.
            if (words[2] == "-") {
                if (previousPicture.empty()) return fail("the first scene needs a picture");
                scene.picture = previousPicture;
            } else {
                // A name with a leading slash would replace the folder when joined to it. Two dots
                // in a row are refused anywhere, even within a name such as a..b.
                if (words[2].empty() || words[2].find("..") != std::string::npos || words[2][0] == '/')
                    return fail("a picture is a name in the script's folder");
                scene.picture = (std::filesystem::path(folder) / words[2]).string();
            }
            previousPicture = scene.picture;
            if (words.size() == 4) scene.caption = words[3];
            // Read before the scene is added: after scenes of 4000 and 2500 ms the next one starts
            // at 6500.
            scene.startMs = script.TotalMs();
            script.scenes.push_back(std::move(scene));
        } else if (keyword == "entry") {
            if (words.size() != 3 || !ToNumber(words[1], 1, static_cast<long long>(kMaxScenes), a))
                return fail("entry takes a scene number and a title");
            // Scenes count from 1 in the file and from 0 in memory. The number is not compared
            // with the scenes here, since a file may hold entries alone;
            // CLectures::SetEntryButtons drops those that do not fit.
            script.entries.push_back({static_cast<std::uint32_t>(a - 1), words[2]});
        } else {
            return fail("unknown statement");
        }
    }
    if (script.scenes.empty() && script.entries.empty()) {
        error = "no scene and no entry";
        return false;
    }
    out = std::move(script);
    error.clear();
    return true;
}

bool ReadClipScript(const std::string& path, ClipScript& out, std::string& error) {
    std::string text;
    if (!ReadSmallFile(path, text)) {
        out = ClipScript{};
        error = "cannot read " + path;
        return false;
    }
    // Picture names are resolved from the folder the script lies in, not from the working
    // directory.
    return ParseClipScript(text, std::filesystem::path(path).parent_path().string(), out, error);
}

}  // namespace Clipvane

bool CMTabData::Load(const char* path) {
    m_rows.clear();
    std::string text;
    if (path == nullptr || !Clipvane::ReadSmallFile(path, text)) return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comments need # as the very first character; a line of blanks is kept as a row.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> row;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            // Each tab ends a cell, so two in a row give an empty one and a tab at the end gives a
            // last empty cell. Rows may differ in length.
            row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        m_rows.push_back(std::move(row));
    }
    return true;
}

int CMTabData::GetColumnCount(int row) const {
    return row >= 0 && row < GetRowCount() ? static_cast<int>(m_rows[static_cast<std::size_t>(row)].size()) : 0;
}

// The pointer leads into the table and is good until the next Load. A bad row has 0 columns, so it
// ends in the same empty text as a bad column.
const char* CMTabData::GetText(int row, int column) const {
    if (column < 0 || column >= GetColumnCount(row)) return "";
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].c_str();
}

long CMTabData::GetInt(int row, int column, long fallback) const {
    const char* text = GetText(row, column);
    long long value = 0;
    std::string word(text);
    while (!word.empty() && word.back() == ' ') word.pop_back();
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    if (word.empty()) return fallback;
    bool negative = word[0] == '-';
    // The sign is taken off because the range below starts at 0. A second one is refused by it:
    // --5 becomes -5 and gives the fallback.
    if (negative) word.erase(word.begin());
    if (!Clipvane::ToNumber(word, 0, 1000000000LL, value)) return fallback;
    return static_cast<long>(negative ? -value : value);
}
