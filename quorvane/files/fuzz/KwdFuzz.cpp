// Fuzz target of the keyword index: any bytes, opened as an INKW file, its first keywords
// and their items read and each keyword looked up again. Checks, besides the sanitizers':
// texts stay within their buffers, item counts within what was asked, and Find never
// passes the keyword count.
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"
#include "KWDIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzinput::Check;
    const std::string path = fuzzinput::WriteFile("fuzz.kwd", data, size);
    for (const long natural : {0L, 1L}) {
        KWDIndexQuery index;
        if (!index.Open(path.c_str(), natural)) return 0;
        const long count = index.GetCount();
        Check(count >= 0);
        for (long i = -1; i <= std::min(count, 300L); ++i) {
            char text[300];
            std::memset(text, 'u', sizeof text);
            const long length = index.GetText(text, sizeof text, i);
            Check(length >= 0 && length < static_cast<long>(sizeof text));
            if (length > 0) {
                Check(text[length] == 0);
                const long at = index.Find(text);
                Check(at >= 0 && at <= count);
            }
            Check(index.GetText(nullptr, 0, i) >= 0);
            std::uint32_t items[10];
            const long n = index.GetItem(items, 10, i);
            Check(n >= 0 && n <= 9);
        }
        Check(index.Find("\xDF\xFF") <= count);
        Check(index.Find("") <= count);
    }
    return 0;
}
