// Fuzz target of the reader of "FindCommands.txt": any text read as the favourites' command
// file, and every command text formatted with the identifier words the input's first bytes
// give. Checks, besides the sanitizers': every record's names lie within its kind's list,
// a record can be carried by an action line (at most 255 names, first name below 2^24),
// names are whole lines of at most 255 characters without their blanks at either end, and
// the formatted texts stay within their buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "Favourites.h"
#include "FindFormat.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzinput::Check;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t words[2] = {0, 0};
    if (size >= sizeof words) std::memcpy(words, data, sizeof words);
    for (const auto& [code, commands] : IDXFileForFavourites::Parse(text)) {
        Check(code != 0);
        for (const IDXFileForFavourites::Record& r : commands.records) {
            Check(r.nameCount <= 255 && r.firstName < (1u << 24));
            Check(static_cast<std::size_t>(r.firstName) + r.nameCount <= commands.names.size());
        }
        for (const std::string& name : commands.names) {
            Check(!name.empty() && name.size() <= 255 && name.find('\n') == std::string::npos);
            Check(name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t');
            for (const int room : {1, 8, 256}) {
                char out[257];
                std::memset(out, 0x5A, sizeof out);
                FormatIdentifiers(out, room, name.c_str(), words[0], words[1]);
                Check(std::strlen(out) < static_cast<std::size_t>(room) && out[room] == 0x5A);
            }
        }
    }
    return 0;
}
