// Facetra's lists of favourite objects and of user objects.
//
// Nothing the user had is lost: a list with a line that cannot be read (or cut short) is
// damaged: it is kept whole as "<file>.damaged" as soon as it is read, the user is told once,
// and the list starts empty (its readable lines may be garbage that happens to read); a
// file that exists but could not be read at all (no permission, not a regular file, too
// large), told once as well, or whose damaged bytes could not be kept aside, is never
// written over.
#include "ObjectFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "DamagedFiles.h"
#include "QuorvanePath.h"
#include "UserFile.h"

namespace Facetra {

namespace {

constexpr size_t kMaxName = 255;
constexpr size_t kMaxEntries = 100000;

constexpr std::uint64_t kMaxFileBytes = 32u << 20;

// One list as read from its file.
struct SharedList {
    std::vector<ObjectDesc> objects;
    bool refused = false;  // the file exists but could not be read: it is never written over
};

// Shared lists by file path; a list is read on first use.
std::map<std::string, std::unique_ptr<SharedList>>& Lists() {
    static std::map<std::string, std::unique_ptr<SharedList>> lists;
    return lists;
}

long Code(const std::string& s) {
    long v = 0;
    for (char c : s) v = (v << 8) | static_cast<unsigned char>(c);
    return static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

std::string CodeText(long code) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(code) >> (24 - 8 * i)) & 0xFF);
    return s;
}

bool MakeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string Resolve(const char* path) {
    if (!path || !*path) return std::string();
    if (path[0] == '/') return path;
    const char* p = QuorvanePath::GetWorkPath(path);
    return p ? p : std::string();
}

// Whether text holds no control byte (a name or code of random bytes nearly always does).
bool Printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

ObjectListFile::ObjectListFile(const char* path) : m_path(Resolve(path)) {}

std::vector<ObjectDesc>& ObjectListFile::List() {
    auto& slot = Lists()[m_path];
    if (!slot) {
        slot = std::make_unique<SharedList>();
        std::string text, error;
        const UserFile::Status status = UserFile::Read(m_path, kMaxFileBytes, text, &error);
        if (status == UserFile::Status::Refused) {
            // Told on screen as every user file that cannot be read (the reason begins with
            // the file's path): a pipe, a folder, a link loop, a file too large or unreadable.
            UserFile::Tell(error + "; it is left as it is and not written over");
            slot->refused = true;
        } else if (status == UserFile::Status::Read) {
            std::vector<std::string> errors;
            std::vector<ObjectDesc> objects = Parse(text, &errors);
            if (errors.empty())
                slot->objects = std::move(objects);
            else if (KeepAndTellDamaged(m_path, text, errors.front(), "the list starts empty").empty())
                slot->refused = true;
        }
    }
    return slot->objects;
}

bool ObjectListFile::GetObjects(std::vector<ObjectDesc>& out, long type) const {
    bool any = false;
    for (const ObjectDesc& d : const_cast<ObjectListFile*>(this)->List())
        if (type == 0 || d.type == type) {
            out.push_back(d);
            any = true;
        }
    return any;
}

long ObjectListFile::GetSize() const { return static_cast<long>(const_cast<ObjectListFile*>(this)->List().size()); }

bool ObjectListFile::Write() {
    if (m_path.empty()) return false;
    std::string text = Format(List());
    SharedList& shared = *Lists()[m_path];
    if (shared.refused) {
        UserFile::Report(m_path + ": could not be read, so it is not written over");
        return false;
    }
    size_t slash = m_path.rfind('/');
    if (slash != std::string::npos && !MakeFolders(m_path.substr(0, slash))) return false;
    return WriteWholeFile(m_path, text);
}

std::vector<ObjectDesc> ObjectListFile::Parse(const std::string& text, std::vector<std::string>* errors) {
    std::vector<ObjectDesc> list;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        auto fail = [&](const char* msg) {
            if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + msg);
        };
        if (in.eof()) {  // the writer ends every line: a last line without its end was cut short
            fail("cut short");
            break;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.size() < 6 || line[4] != ' ' || !Printable(line.substr(0, 4))) {
            fail("expected: <kind code> <number> <name>");
            continue;
        }
        size_t end = line.find(' ', 5);
        std::string number = line.substr(5, end == std::string::npos ? std::string::npos : end - 5);
        char* stop = nullptr;
        errno = 0;
        long long n = std::strtoll(number.c_str(), &stop, 10);
        if (number.empty() || *stop != '\0' || errno != 0 || n < INT32_MIN || n > UINT32_MAX) {
            fail("the number is not a 32-bit decimal value");
            continue;
        }
        std::string name = end == std::string::npos ? std::string() : line.substr(end + 1);
        if (name.size() > kMaxName) {
            fail("the name is longer than 255 bytes");
            continue;
        }
        if (!Printable(name)) {
            fail("the name holds control bytes");
            continue;
        }
        if (list.size() >= kMaxEntries) {
            fail("too many objects");
            break;
        }
        list.push_back(ObjectDesc{name, Code(line.substr(0, 4)), static_cast<long>(n)});
    }
    return list;
}

std::string ObjectListFile::Format(const std::vector<ObjectDesc>& list) {
    std::string out = "# <kind code> <number> <name>, one object a line\n";
    for (const ObjectDesc& d : list) {
        std::string name = d.name.substr(0, kMaxName);
        for (char& c : name)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        std::string code = CodeText(d.type);
        for (char& c : code)
            if (c == '\n' || c == '\r' || c == '\0') c = ' ';
        out += code + " " + std::to_string(d.number) + " " + name + "\n";
    }
    return out;
}

void ObjectListFile::FreeAll() { Lists().clear(); }

// ---- favourites

const long FavouriteObjectsFile::m_FavoTypes[] = {
    Code("plnt"), Code("moon"), Code("astr"), Code("comt"), Code("scft"), Code("star"), Code("dsky"),
    Code("cnst"), Code("uAST"), Code("uCMT"), Code("uSCO"), Code("TLE_"),
};
const long FavouriteObjectsFile::m_NumberTypes =
    static_cast<long>(sizeof FavouriteObjectsFile::m_FavoTypes / sizeof FavouriteObjectsFile::m_FavoTypes[0]);

FavouriteObjectsFile::FavouriteObjectsFile(const char* path) : ObjectListFile(path ? path : GetName()) {}

const char* FavouriteObjectsFile::GetName() { return "Favorites.txt"; }

long FavouriteObjectsFile::AddObject(const char* name, long type, long number) {
    auto& list = List();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].type == type && list[i].number == number) {
            list[i].name = name ? name : "";
            return static_cast<long>(i);
        }
    list.push_back(ObjectDesc{name ? name : "", type, number});
    return static_cast<long>(list.size() - 1);
}

bool FavouriteObjectsFile::DeleteObject(long type, long number) {
    auto& list = List();
    size_t before = list.size();
    std::erase_if(list, [&](const ObjectDesc& d) { return d.type == type && d.number == number; });
    return list.size() != before;
}

void FavouriteObjectsFile::Done() { FreeAll(); }

// ---- user objects

UserObjectsFile::UserObjectsFile(const char* path)
    : ObjectListFile(path ? path : "catalogs:UserObjects:UserObjects.txt") {}

void UserObjectsFile::ClearType(long type) {
    std::erase_if(List(), [&](const ObjectDesc& d) { return d.type == type; });
}

long UserObjectsFile::AddObject(const char* name, long type, long id) {
    auto& list = List();
    list.push_back(ObjectDesc{name ? name : "", type, id});
    return static_cast<long>(list.size() - 1);
}

void UserObjectsFile::Done() { FreeAll(); }

}  // namespace Facetra
