// The command texts of an action line, joined as the find dialog and the keyword menu hand
// them on.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FindFormat.h"
#include "IDXFile.h"

std::string JoinCommandTexts(BaseIDXFile& index, long firstName, long nameCount, int entrySize,
                             std::size_t maxLength) {
    std::string result;
    std::vector<char> name(static_cast<std::size_t>(std::max(entrySize, 1)));
    for (long j = 0; j < nameCount; ++j) {
        const long number = firstName + 1 + j;
        if (number < 1 || number > static_cast<long>(UINT32_MAX)) break;
        name[0] = '\0';
        if (!index.GetEntry(static_cast<uint32_t>(number), name.data(), entrySize)) break;
        const std::size_t length = std::strlen(name.data());
        const std::size_t add = length + 1 + (result.empty() ? 0 : 1);
        if (result.size() + add > maxLength) break;
        if (!result.empty()) result += '\n';
        result.append(name.data(), length);
        result += ';';
    }
    return result;
}
