// featgen: compiles the text form of a place catalogue (README.md) into its names file
// (".nms") and records file (".top"), sorted with the program's own folding table.
//   featgen <resource folder> <in.txt> <out.nms> <out.top>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FeatureText.h"
#include "Features.h"
#include "FileReplace.h"
#include "ProgramStrings.h"
#include "win/resource.h"

namespace {

bool FoldingTable(const char* name, std::string& bytes) {
    const std::string* data = qvwin::FindData(name);
    if (data == nullptr) return false;
    bytes = *data;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: featgen <resource folder> <in.txt> <out.nms> <out.top>\n";
        return 2;
    }
    qvwin::SetResourceFolder(argv[1]);
    if (qvwin::FindData("ClearStringData") == nullptr) {
        std::cerr << argv[1] << ": no folding table \"ClearStringData\"\n";
        return 1;
    }
    SetProgramDataLoader(FoldingTable);
    std::string text;
    if (!ReadWholeFile(argv[2], text)) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    uint16_t type = 0;
    std::vector<FeatureRecord> places;
    std::string errors;
    if (!featgen::Parse(text, argv[2], type, places, errors)) {
        std::cerr << errors;
        return 1;
    }
    std::string error;
    if (!WriteFeatureFiles(argv[3], argv[4], type, std::move(places), &error)) {
        std::cerr << argv[2] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
