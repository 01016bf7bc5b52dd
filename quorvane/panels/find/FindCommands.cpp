// The reading of "FindCommands.txt": the favourites' command records and texts by kind.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "Favourites.h"

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr uint32_t kMaxNames = 255;        // the name count of an action line is one byte
constexpr uint32_t kMaxFirstName = 1u << 24;  // the first name fills the other 24 bits

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

long SectionCode(const std::string& line) {
    // "[astr]": the first letter is the most significant byte.
    if (line.size() != 6 || line[0] != '[' || line[5] != ']') return 0;
    uint32_t code = 0;
    for (int i = 1; i <= 4; ++i) code = (code << 8) | static_cast<unsigned char>(line[static_cast<std::size_t>(i)]);
    return static_cast<long>(code);
}

}  // namespace

std::map<long, IDXFileForFavourites::Commands> IDXFileForFavourites::Parse(const std::string& text) {
    std::map<long, Commands> types;
    Commands* current = nullptr;
    bool recordOpen = false;
    auto close = [&] {
        if (current && recordOpen) {
            Record& r = current->records.back();
            r.nameCount = static_cast<uint32_t>(current->names.size()) - r.firstName;
            // The find dialog packs count and first name in one word: a record it cannot
            // carry is left out with its names.
            if (r.nameCount > kMaxNames || r.firstName >= kMaxFirstName) {
                current->names.resize(r.firstName);
                current->records.pop_back();
            }
        }
        recordOpen = false;
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool tooLong = line.size() > kMaxLine;
        if (tooLong) line.resize(kMaxLine);
        if (line.empty() || line[0] == '!') continue;
        if (line[0] == '[') {
            close();
            const long code = SectionCode(Trim(line));
            // A kind listed twice keeps its first section.
            current = (code != 0 && !types.count(code)) ? &types[code] : nullptr;
            continue;
        }
        if (!current) continue;
        if (line[0] == '\t') {
            const std::string name = Trim(line);
            if (tooLong || name.empty() || !recordOpen) continue;
            current->names.push_back(name);
            continue;
        }
        const std::string t = Trim(line);
        if (t.empty()) continue;
        close();
        int kind = -1;
        if (std::isdigit(static_cast<unsigned char>(t[0]))) {
            errno = 0;
            char* end = nullptr;
            const long v = std::strtol(t.c_str(), &end, 10);
            kind = (errno == 0 && v <= INT_MAX) ? static_cast<int>(v) : -1;
        }
        current->records.push_back(Record{kind, static_cast<uint32_t>(current->names.size()), 0});
        recordOpen = true;
    }
    close();
    return types;
}
