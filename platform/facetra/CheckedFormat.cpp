// Checked formatting of table texts used as printf formats.
#include "CheckedFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Facetra {

// Reduces a printf format to the argument kinds it reads: "%d %s %d%s" gives "isis" and "%05.1f%%"
// gives "f". A '*', a length modifier or %n returns false, since each would read or write
// something the signature cannot express.
bool FormatSignature(const char* format, std::string& signature) {
    signature.clear();
    if (format == nullptr)
        return false;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the closing NUL of its list, so the end of the format must be tested
        // first or p would run past it.
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == '\0')
            return false;
        if (std::strchr("diuoxXc", *p) != nullptr)
            signature += 'i';
        else if (std::strchr("fFeEgG", *p) != nullptr)
            signature += 'f';
        else if (*p == 's')
            signature += 's';
        else
            return false;
    }
    return true;
}

bool FormatChecked(char* out, std::size_t size, const char* text, const char* fallback, const char* signature,
                   ...) {
    if (out == nullptr || size == 0)
        return false;
    std::string got;
    // Only the table text is checked; the fallback is used as it is, so callers must keep it, the
    // signature and the arguments in agreement.
    const bool useText = FormatSignature(text, got) && signature != nullptr && got == signature;
    const char* format = useText ? text : fallback;
    out[0] = '\0';
    if (format == nullptr)
        return false;
    va_list args;
    va_start(args, signature);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Output that is too long is cut and still terminated. The result tells whether the table text
    // was used, not whether everything fitted.
    std::vsnprintf(out, size, format, args);
#pragma GCC diagnostic pop
    va_end(args);
    return useText;
}

}  // namespace Facetra
