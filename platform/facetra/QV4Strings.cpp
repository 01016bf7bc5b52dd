// Facetra::QV4Strings (see QV4Strings.h).
#include "QV4Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "QuorvanePath.h"
#include "UserFile.h"

namespace Facetra {

namespace {

// Largest table file read; the program's own table is a few kilobytes.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 22;

struct SharedTable {
    bool loaded = false;
    std::string path;  // the file read; empty when none was found
    std::map<unsigned long, std::string> texts;
};

std::mutex g_mutex;
SharedTable g_table;

// Unescape: the text of one line with its escapes turned into bytes; false on a bad escape.
bool Unescape(const std::string& in, std::string& out, std::string& error) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size()) {
            error = "'\\' at the end of the line";
            return false;
        }
        switch (in[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case 'x': {
                if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
                    !std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
                    error = "\\x needs two hexadecimal digits";
                    return false;
                }
                const char hex[3] = {in[i + 1], in[i + 2], 0};
                char byte = static_cast<char>(std::strtol(hex, nullptr, 16));
                if (byte == 0) {
                    error = "\\x00 cannot be in a text";
                    return false;
                }
                out += byte;
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape '\\") + in[i] + "'";
                return false;
        }
    }
    return true;
}

// Load: reads the table named by dataPath into g_table (the caller holds g_mutex).
void Load(const char* dataPath) {
    g_table = SharedTable{};
    g_table.loaded = true;
    const char* path = QuorvanePath::GetPath(dataPath);
    std::string text, error;
    if (path == nullptr) {
        std::fprintf(stderr, "Facetra: string table \"%s\" not found\n", dataPath);
        return;
    }
    // A table that cannot be read, or whose lines are not all strings, is damaged: that is
    // told once, naming the file. The good lines are kept (a table cut short keeps its
    // texts up to the cut), so fewer labels go without their text.
    if (UserFile::Read(path, kMaxFileSize, text, &error) != UserFile::Status::Read) {
        UserFile::Tell(UserFile::DamagedInstallationText(path, error));
        return;
    }
    g_table.path = path;
    // A last line without its end was cut: the text it holds is not the whole string.
    const bool cut = !text.empty() && text.back() != '\n';
    if (cut) text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
    std::string errors;
    // Errors without a name (":<line>: message") are told as "line <line>: message".
    const bool parsed = QV4Strings::Parse(text, "", g_table.texts, errors);
    if (!parsed) {
        const std::size_t end = errors.find('\n');
        const std::size_t lines = static_cast<std::size_t>(std::count(errors.begin(), errors.end(), '\n'));
        std::string why = "line " + errors.substr(1, end - 1);
        if (lines > 1) why += ", and " + std::to_string(lines - 1) + " more bad lines";
        UserFile::Tell(UserFile::DamagedInstallationText(path, why));
    } else if (cut) {
        UserFile::Tell(UserFile::DamagedInstallationText(path, "cut short: its last line has no end"));
    }
}

}  // namespace

bool QV4Strings::Parse(const std::string& text, const char* name, std::map<unsigned long, std::string>& table,
                       std::string& errors) {
    bool ok = true;
    auto report = [&](int line, const std::string& message) {
        errors += std::string(name ? name : "") + ":" + std::to_string(line) + ": " + message + "\n";
        ok = false;
    };
    std::size_t pos = 0;
    for (int lineNumber = 1; pos < text.size(); ++lineNumber) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        std::size_t digits = 0;
        unsigned long long id = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && id <= 0xFFFFFFFFull) {
            id = id * 10 + static_cast<unsigned>(line[digits] - '0');
            ++digits;
        }
        if (digits == 0 || id > 0xFFFFFFFFull) {
            report(lineNumber, "a line must begin with a string id (0 to 4294967295)");
            continue;
        }
        if (digits < line.size() && line[digits] != ' ' && line[digits] != '\t') {
            report(lineNumber, "a blank must follow the id");
            continue;
        }
        if (std::find_if(line.begin(), line.end(), [](char c) {
                return (static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127;
            }) != line.end()) {
            report(lineNumber, "a control character in the text (write it as an escape)");
            continue;
        }
        std::string value;
        std::string error;
        if (!Unescape(digits < line.size() ? line.substr(digits + 1) : std::string(), value, error)) {
            report(lineNumber, error);
            continue;
        }
        if (!table.emplace(static_cast<unsigned long>(id), std::move(value)).second)
            report(lineNumber, "string " + std::to_string(id) + " is given twice; the first is kept");
    }
    return ok;
}

QV4Strings::QV4Strings(const char* path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (path == nullptr || *path == 0) {
        if (!g_table.loaded)
            Load(kDefaultName);
        return;
    }
    const char* resolved = QuorvanePath::GetPath(path);
    if (!g_table.loaded || resolved == nullptr || g_table.path != resolved)
        Load(path);
}

const char* QV4Strings::GetString(unsigned long id) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_table.texts.find(id);
    return it == g_table.texts.end() ? nullptr : it->second.c_str();
}

void QV4Strings::Done() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_table = SharedTable{};
}

}  // namespace Facetra
