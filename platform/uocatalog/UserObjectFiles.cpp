// The files of the user's own objects (see UserObjectFiles.h).
#include "UserObjectFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DamagedFiles.h"
#include "UserFile.h"
#include "UserObjectChecks.h"
#include "UserObjectIds.h"

namespace UOCatalog {

namespace fs = std::filesystem;

// These specialisations tie a record type to its map, so that code written for a type R finds the
// right one through Of<R>(). They must stand before the first use of Of with that type, or the
// program is ill-formed.
template <>
RecordMap<AsteroidRecord>& Catalogues::Of<AsteroidRecord>() { return asteroids; }
template <>
RecordMap<CometRecord>& Catalogues::Of<CometRecord>() { return comets; }
template <>
RecordMap<CraftRecord>& Catalogues::Of<CraftRecord>() { return crafts; }
template <>
RecordMap<StarRecord>& Catalogues::Of<StarRecord>() { return stars; }
template <>
RecordMap<DeepSkyRecord>& Catalogues::Of<DeepSkyRecord>() { return deepSky; }

std::size_t Catalogues::Count(int kind) const {
    std::size_t n = 0;
    // WithKind passes a record whose type alone matters here; its value is not used.
    WithKind(kind, [&](auto r) { n = Of<decltype(r)>().size(); });
    return n;
}

namespace {

// The largest catalogue or exchange file read: some hundred thousand records.
constexpr std::uint64_t kLargestFile = 64u << 20;

std::string SystemError(const std::string& what, const std::string& path, int code) {
    return what + " " + path + ": " + std::strerror(code);
}

// "record N", with the record's name when it is one a person can read.
template <typename R>
std::string Label(std::size_t k, const R& r) {
    // A name with control bytes is left out, so that damaged data does not garble the message.
    const std::string name = NameOf(r);
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "record " + std::to_string(k);
    return "record " + std::to_string(k) + (name.empty() ? "" : " (\"" + name + "\")");
}

}  // namespace

// Cuts the bytes into records of fixed size: at 100 bytes each, 250 bytes give 2 records and 50
// trailing bytes. Good records enter map even when others are set aside; whether to keep them is
// up to the caller.
template <typename R>
LoadReport ParseRecords(const std::string& bytes, RecordMap<R>& map) {
    LoadReport report;
    const std::size_t size = kRecordSize[R::kKind];
    const std::size_t count = bytes.size() / size;
    report.trailingBytes = bytes.size() % size;
    for (std::size_t k = 0; k < count; ++k) {
        R r;
        Decode(reinterpret_cast<const unsigned char*>(bytes.data()) + k * size, r);
        if (const std::string problem = RecordProblem(r); !problem.empty()) {
            ++report.setAside;
            if (report.reason.empty()) report.reason = Label(k + 1, r) + ": " + problem;
            continue;
        }
        if constexpr (R::kKind == kCraft) NormaliseEpoch(r);
        // The identifier is made afresh from the name, so the map key agrees with the name
        // whatever the file held.
        SetIdFromName(r);
        // emplace does not replace, so the first record with an identifier stays and a later one
        // is set aside.
        auto [it, inserted] = map.emplace(r.id, r);
        if (inserted) {
            ++report.kept;
            continue;
        }
        ++report.setAside;
        if (report.reason.empty()) {
            // Two different names can lead to one identifier, so the message tells that case from
            // a plain repeat of a name.
            if (NameOf(it->second) == NameOf(r))
                report.reason = "record " + std::to_string(k + 1) + ": a second object named \"" + NameOf(r) + "\"";
            else
                report.reason = "record " + std::to_string(k + 1) + ": the identifier of \"" + NameOf(r) +
                                "\" is taken by \"" + NameOf(it->second) + "\"";
        }
    }
    // Trailing bytes give the reason only when no record gave one before; they mark the file as
    // damaged either way.
    if (report.trailingBytes && report.reason.empty())
        report.reason = std::to_string(report.trailingBytes) + " bytes after the last whole record";
    report.damaged = report.setAside > 0 || report.trailingBytes > 0;
    return report;
}

// A missing file is no damage and leaves the map as it was. refused tells the caller that the file
// on disk must not be written over, whether it could not be read or its contents failed the
// checks.
template <typename R>
LoadReport ReadCatalogue(const std::string& path, RecordMap<R>& map) {
    LoadReport report;
    std::string bytes, error;
    const UserFile::Status status = UserFile::Read(path, kLargestFile, bytes, &error);
    if (status == UserFile::Status::Missing) {
        report.missing = true;
        return report;
    }
    if (status == UserFile::Status::Refused) {
        // Nothing of it could be read: it is neither copied nor written over, and the kind
        // starts empty for this session.
        report.damaged = true;
        report.refused = true;
        report.reason = error + "; it is left as it is and not written over";
        UserFile::Tell(report.reason);
        return report;
    }
    // A damaged catalogue gives no objects at all (a record that passes its checks may still
    // be garbage among garbage), is kept whole beside itself and is not written over.
    RecordMap<R> read;
    report = ParseRecords(bytes, read);
    if (!report.damaged) {
        // Nothing reaches the caller's map until the whole file has passed; identifiers already in
        // that map keep their entries.
        map.merge(read);
        return report;
    }
    report.refused = true;
    // ParseRecords counted the good records, but none of them is handed on.
    report.kept = 0;
    report.damagedCopy = Facetra::KeepAndTellDamaged(path, bytes, report.reason,
                                                     "its objects are left out and it is not written over");
    return report;
}

// The output gets its full size at once and is then filled record by record; an empty map gives an
// empty string, hence an empty file.
template <typename R>
std::string FormatCatalogue(const RecordMap<R>& map) {
    const std::size_t size = kRecordSize[R::kKind];
    std::string out(map.size() * size, '\0');
    std::size_t k = 0;
    for (const auto& entry : map) Encode(entry.second, reinterpret_cast<unsigned char*>(out.data()) + size * k++);
    return out;
}

template <typename R>
bool WriteCatalogue(const std::string& path, const RecordMap<R>& map, std::string* error) {
    return WriteFileAtomically(path, FormatCatalogue(map), error);
}

// The templates are defined in this source file, so other sources can link only to the types
// instantiated here. A new record type needs its own line below.
#define UOCATALOG_INSTANTIATE(R)                                                         \
    template LoadReport ParseRecords<R>(const std::string&, RecordMap<R>&);             \
    template LoadReport ReadCatalogue<R>(const std::string&, RecordMap<R>&);            \
    template std::string FormatCatalogue<R>(const RecordMap<R>&);                       \
    template bool WriteCatalogue<R>(const std::string&, const RecordMap<R>&, std::string*);
UOCATALOG_INSTANTIATE(AsteroidRecord)
UOCATALOG_INSTANTIATE(CometRecord)
UOCATALOG_INSTANTIATE(CraftRecord)
UOCATALOG_INSTANTIATE(StarRecord)
UOCATALOG_INSTANTIATE(DeepSkyRecord)
#undef UOCATALOG_INSTANTIATE

std::string CataloguePath(const std::string& workDir, int kind) {
    // An unknown kind gives an empty path.
    if (kind < 0 || kind >= kKindCount) return {};
    std::string name = kCatalogueFile[kind];
    for (char& c : name)
        if (c == '\\') c = '/';
    std::string dir = workDir;
    // An empty folder stays empty, so the path is relative; adding a slash would make it start at
    // the root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

void ReadAll(const std::string& workDir, Catalogues& out, LoadReport reports[kKindCount]) {
    for (int k = 0; k < kKindCount; ++k)
        WithKind(k, [&](auto r) { reports[k] = ReadCatalogue(CataloguePath(workDir, k), out.Of<decltype(r)>()); });
}

// leaveAlone may be null; otherwise it holds one flag for each kind, and a flagged file is not
// touched. error is written only when something failed.
bool WriteAll(const std::string& workDir, const Catalogues& in, std::string* error, const bool* leaveAlone) {
    // Every kind is attempted; the first error is the one reported.
    bool ok = true;
    std::string first;
    auto note = [&](bool written, const std::string& e) {
        if (!written && ok) first = e;
        ok = ok && written;
    };
    std::string e;
    for (int k = 0; k < kKindCount; ++k) {
        const std::string path = CataloguePath(workDir, k);
        if (leaveAlone != nullptr && leaveAlone[k]) {
            // A catalogue that could not be read is never replaced; objects added to it
            // this session cannot be saved.
            if (in.Count(k) != 0) note(false, path + " could not be read; the objects of its kind are not saved");
            continue;
        }
        // note takes e by reference and reads it after WriteCatalogue has run, so it sees the text
        // of this very write.
        WithKind(k, [&](auto r) { note(WriteCatalogue(path, in.Of<decltype(r)>(), &e), e); });
    }
    if (!ok && error) *error = first;
    return ok;
}

// A missing file gives false here, just as an unreadable one does.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
    return UserFile::Read(path, kLargestFile, bytes, error) == UserFile::Status::Read;
}

// Writes a temporary file, flushes it and renames it over the target, so that a reader finds the
// old contents or the new, not a half-written file. On failure the target stays as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary file lies in the target's folder because rename does not work across file
    // systems. mkstemp puts the real name into temp in place of the X's.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error) *error = SystemError("cannot create a file beside", path, errno);
        return false;
    }
    auto fail = [&](const char* what) {
        // close and unlink may change errno, so the cause is saved first.
        const int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        if (error) *error = SystemError(what, temp, code);
        return false;
    };
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done; a call broken off by a
    // signal is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of 0 sets no errno, so one is supplied to give the message a cause.
            if (n == 0) errno = ENOSPC;
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // The file gets the usual permissions of a user file (mkstemp makes it 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // Flushed before the rename, so that the new name does not come to stand for data that has not
    // reached the disk.
    if (::fsync(fd) != 0) return fail("cannot flush");
    // This failure does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        if (error) *error = SystemError("cannot close", temp, code);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        if (error) *error = SystemError("cannot replace", path, code);
        return false;
    }
    return true;
}

// ---- Exchange files ----

int ExchangeKind(const std::string& path, const std::string& bytes) {
    // Returns the kind from 0 to 4. A .ctl file with a bad header gives -2, and its length is not
    // looked at; with other extensions a bad header, an empty body or a broken last record gives
    // -1.
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::uint32_t header = 0;
    // The header is stored lowest byte first: 03 00 00 00 is 3, hence kind 1. Without the cast to
    // unsigned char, bytes from 0x80 up would spread their sign over the higher bits.
    if (bytes.size() >= 4)
        for (int k = 0; k < 4; ++k) header |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
    const bool known = bytes.size() >= 4 && header >= 2 && header <= 6;
    if (ext == ".ctl") return known ? static_cast<int>(header - 2) : -2;
    if (!known) return -1;
    const std::size_t size = kRecordSize[header - 2];
    const std::size_t body = bytes.size() - 4;
    return body > 0 && body % size == 0 ? static_cast<int>(header - 2) : -1;
}

// Good records go straight into out even when the report says damaged, unlike in ReadCatalogue;
// objects already there win over those with the same identifier.
LoadReport ReadExchange(const std::string& bytes, int kind, Catalogues& out) {
    LoadReport report;
    if (kind < 0 || kind >= kKindCount || bytes.size() < 4) return report;
    const std::string body = bytes.substr(4);
    WithKind(kind, [&](auto prototype) {
        using R = decltype(prototype);
        report = ParseRecords(body, out.Of<R>());
    });
    return report;
}

// Records follow the order of ids. An identifier not in the catalogue is passed over, and one
// listed twice is written twice.
std::string FormatExchange(const Catalogues& in, int kind, const std::vector<std::int32_t>& ids) {
    std::string out;
    if (kind < 0 || kind >= kKindCount) return out;
    const std::uint32_t header = static_cast<std::uint32_t>(kind + 2);
    // Lowest byte first, as ExchangeKind reads it back.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(header >> (8 * k)));
    WithKind(kind, [&](auto prototype) {
        using R = decltype(prototype);
        const RecordMap<R>& map = in.Of<R>();
        // Must hold the largest encoded record, so it has to grow if a record size ever exceeds
        // 314 bytes.
        unsigned char buffer[314];
        for (std::int32_t id : ids) {
            auto it = map.find(id);
            if (it == map.end()) continue;
            Encode(it->second, buffer);
            out.append(reinterpret_cast<const char*>(buffer), kRecordSize[kind]);
        }
    });
    return out;
}

bool WriteExchange(const std::string& path, const Catalogues& in, int kind, const std::vector<std::int32_t>& ids,
                   std::string* error) {
    return WriteFileAtomically(path, FormatExchange(in, kind, ids), error);
}

// ---- Address file ----

std::map<std::uint32_t, AddressEntry> ParseAddressFile(const std::string& text) {
    // A line holds a code and two numbers. Blank lines and those starting with ! or # are skipped,
    // while a malformed line ends the reading and the entries before it are kept.
    std::map<std::uint32_t, AddressEntry> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream tokens(line);
        std::string code, name, id;
        if (!(tokens >> code) || code[0] == '!' || code[0] == '#') continue;
        if (!(tokens >> name >> id)) break;
        // A field number beyond an int's range is no number of a field either.
        auto field = [](const std::string& text, int& out) {
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a
            // good number.
            errno = 0;
            const long value = std::strtol(text.c_str(), &end, 10);
            // At least one digit must be read; what follows the number is ignored, so "12x" gives
            // 12.
            if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
            out = static_cast<int>(value);
            return true;
        };
        int n = 0, i = 0;
        if (!field(name, n) || !field(id, i)) break;
        // The code is padded with blanks or cut to four characters and packed with the first one
        // highest: "AB" becomes 0x41422020.
        code.resize(4, ' ');
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(code[k]);
        // When a code comes twice, the first line stands.
        out.emplace(value, AddressEntry{n, i});
    }
    return out;
}

// Undoes the packing of ParseAddressFile, keeping the padding: 0x41422020 gives "AB" and two
// blanks.
std::string CodeText(std::uint32_t code) {
    std::string out(4, ' ');
    for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(code >> (24 - 8 * k));
    return out;
}

}  // namespace UOCatalog
