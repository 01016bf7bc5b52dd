// The sky diary's texts from the shared table or the program's own, formatted through the
// checked formatter.
#include "DiaryStrings.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include "CheckedFormat.h"
#include "QV4Strings.h"

namespace QVGUI {

namespace {

// The table is built on the first call, so a text asked for while other static objects are still
// being set up is found too.
const std::map<unsigned long, const char*>& Builtin() {
    static const std::map<unsigned long, const char*> table = {
#include "DiaryStrings.inc"
    };
    return table;
}

// Formats with format when its conversions fit the signature, else with fallback.
std::string FormatV(const char* format, const char* fallback, const char* signature, va_list args) {
    std::string want;
    std::string have;
    const char* use = nullptr;
    if (format && Facetra::FormatSignature(format, have) && have == signature)
        use = format;
    else if (fallback && Facetra::FormatSignature(fallback, have) && have == signature)
        use = fallback;
    // With no fitting format nothing is printed, because vsnprintf would read the arguments as the
    // wrong kinds, which is undefined.
    if (use == nullptr) return std::string();
    // A result longer than 1023 characters is cut to fit the buffer.
    char buffer[1024];
    // vsnprintf uses up the list it is given, so it works on a copy and args stays for the caller
    // to end.
    va_list copy;
    va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(buffer, sizeof buffer, use, copy);
#pragma GCC diagnostic pop
    va_end(copy);
    return buffer;
}

}  // namespace

const char* DiaryBuiltinText(unsigned long id) {
    const auto it = Builtin().find(id);
    return it == Builtin().end() ? nullptr : it->second;
}

std::string DiaryText(unsigned long id) {
    const char* t = Facetra::QV4Strings().GetString(id);
    if (t == nullptr) t = DiaryBuiltinText(id);
    return t ? t : "";
}

std::string DiaryFormat(unsigned long id, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    const std::string out = FormatV(Facetra::QV4Strings().GetString(id), DiaryBuiltinText(id), signature, args);
    va_end(args);
    return out;
}

std::string DiaryFormatWith(const std::string& format, const std::string& fallback, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    const std::string out = FormatV(format.c_str(), fallback.c_str(), signature, args);
    va_end(args);
    return out;
}

void SplitPieces(const std::string& text, std::string* out, int count) {
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        if (start > text.size()) {
            out[i].clear();
            continue;
        }
        const std::size_t cut = text.find(';', start);
        out[i] = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        // One past the end marks the text as used up, while a trailing ';' leaves start at the
        // size and still gives one empty piece. With "a;b" and count 3, start goes 0, 2, 4, so the
        // third piece is cleared.
        start = cut == std::string::npos ? text.size() + 1 : cut + 1;
    }
}

}  // namespace QVGUI
