// Fuzz target of the sky diary's three text parsers: number lines and text blocks, star
// entries and shower entries. The input is split at its first two zero bytes into a text
// file (read as blocks), a star entry and a shower entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "DiaryData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t a = input.find('\0');
    const std::string text = input.substr(0, a);
    const std::size_t b = a == std::string::npos ? std::string::npos : input.find('\0', a + 1);
    const std::string star = a == std::string::npos ? std::string() : input.substr(a + 1, b - a - 1);
    const std::string shower = b == std::string::npos ? std::string() : input.substr(b + 1);

    QVGUI::ParseBlockNumber(text.c_str());
    char path[] = "/tmp/diary-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) {
        if (write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
            std::string out;
            for (int block : {1, 3, 28, -1})
                QVGUI::ReadTextBlock(path, out, block);
        }
        close(fd);
        unlink(path);
    }
    QVGUI::DiaryStar s;
    QVGUI::ParseStarEntry(star.c_str(), s);
    QVGUI::DiaryShower w;
    QVGUI::ParseShowerEntry(shower.c_str(), w);
    return 0;
}
