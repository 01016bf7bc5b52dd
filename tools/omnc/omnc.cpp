// omnc: compiles the text form of an object menu file into its ".omn" file, and back.
//   omnc compile <in.omt> <out.omn>
//   omnc decompile <type> <in.omn> <out.omt>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "FileReplace.h"
#include "OmnFile.h"
#include "OmnText.h"

namespace {

// Hands back 2 so that callers can return its result directly; a failure after the arguments were
// accepted gives 1 instead.
int Usage() {
    std::cerr << "usage: omnc compile <in.omt> <out.omn>\n"
                 "       omnc decompile <lo|pos|ts|double|step|bytes:N> <in.omn> <out.omt>\n";
    return 2;
}

// The type line of the text decides payloadSize, so the command needs no type argument. The output
// is touched only after the whole text has parsed, so a bad text leaves an existing file as it
// was.
int Compile(const std::string& in, const std::string& out) {
    std::string text;
    if (!ReadWholeFile(in, text)) {
        std::cerr << in << ": cannot be read\n";
        return 1;
    }
    omnc::MenuText menu;
    std::string errors;
    if (!omnc::Parse(text, in, menu, errors)) {
        std::cerr << errors;
        return 1;
    }
    std::string error;
    if (!WriteOmn(out, menu.groups, menu.payloadSize, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

int Decompile(const std::string& typeName, const std::string& in, const std::string& out) {
    omnc::MenuText menu;
    std::size_t size = 0;
    // With "bytes:12" the name is the part before the colon. Without a colon, find gives npos and
    // substr takes the whole word.
    const std::size_t colon = typeName.find(':');
    if (!omnc::ParseTypeName(typeName.substr(0, colon), menu.type)) return Usage();
    if (menu.type == omnc::ValueType::bytes) {
        if (colon == std::string::npos) return Usage();
        // strtoul gives 0 when no digits follow the colon, so "bytes:" ends in the usage text just
        // as "bytes:0" does.
        size = std::strtoul(typeName.c_str() + colon + 1, nullptr, 10);
        if (size == 0 || size > 4096) return Usage();
    }
    // size is still 0 here for types other than bytes, whose size follows from the type alone.
    menu.payloadSize = omnc::PayloadSize(menu.type, size);
    std::string bytes;
    if (!ReadWholeFile(in, bytes)) {
        std::cerr << in << ": cannot be read\n";
        return 1;
    }
    if (!ParseOmn(bytes.data(), bytes.size(), menu.payloadSize, menu.groups)) {
        std::cerr << in << ": damaged (ends early or holds a count its bytes cannot hold)\n";
        return 1;
    }
    // Writing the parsed groups back must give the input byte for byte; otherwise the text would
    // silently drop part of the file.
    std::string check;
    if (!FormatOmn(menu.groups, menu.payloadSize, check, nullptr) || check != bytes) {
        std::cerr << in << ": holds bytes after its last group\n";
        return 1;
    }
    const std::string text = omnc::Format(menu);
    std::string error;
    if (!ReplaceFile(out, reinterpret_cast<const unsigned char*>(text.data()), text.size(), &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// argc counts the program's name too, hence 4 for two paths and 5 for a type and two paths.
int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "compile") return Compile(argv[2], argv[3]);
    if (argc == 5 && std::string(argv[1]) == "decompile") return Decompile(argv[2], argv[3], argv[4]);
    return Usage();
}
