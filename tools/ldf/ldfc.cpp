// ldfc: compiles layout text (.ldt) into binary layout files (.ldf) and back.
//
//   ldfc compile   in.ldt out.ldf
//   ldfc decompile in.ldf out.ldt
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LdfText.h"

namespace {

// Binary mode keeps CR LF pairs and zero bytes as they are, so the same reader serves both text
// and binary input. An empty file gives an empty string and true; the caller's parser decides what
// that means.
bool ReadFile(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An existing file at path is emptied when it is opened, so main calls this only after the whole
// conversion has succeeded; bad input leaves an earlier output untouched.
bool WriteFile(const char* path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int Usage() {
    std::fprintf(stderr, "usage: ldfc compile IN.ldt OUT.ldf | ldfc decompile IN.ldf OUT.ldt\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return Usage();
    const std::string mode = argv[1];
    std::string input;
    if (!ReadFile(argv[2], input)) {
        std::fprintf(stderr, "ldfc: cannot read %s\n", argv[2]);
        return 1;
    }
    ldf::Layout layout;
    std::string error;
    if (mode == "compile") {
        if (!ldf::ParseText(input, layout, error)) {
            std::fprintf(stderr, "%s:%s\n", argv[2], error.c_str() + (error.rfind("line ", 0) == 0 ? 5 : 0));
            return 1;
        }
        const std::vector<std::uint8_t> bytes = ldf::ToBinary(layout);
        if (!WriteFile(argv[3], bytes.data(), bytes.size())) {
            std::fprintf(stderr, "ldfc: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (mode == "decompile") {
        const std::vector<std::uint8_t> bytes(input.begin(), input.end());
        if (!ldf::FromBinary(bytes, layout, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        const std::string text = ldf::FormatText(layout);
        if (!WriteFile(argv[3], text.data(), text.size())) {
            std::fprintf(stderr, "ldfc: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    // The mode is examined only after the input has been read, so a mistyped mode with an
    // unreadable input reports the input and returns 1, not 2.
    return Usage();
}
