// featgen: compiles the text form of a place catalogue (README.md) into its names file
// (".nms") and records file (".top"), sorted with the program's own folding table.
//   featgen <resource folder> <in.txt> <out.nms> <out.top>
#include <string>
#include <vector>

#include "FeatureText.h"
#include "Features.h"
#include "GenCommon.h"

int main(int argc, char** argv) {
    return gencommon::RunCompiler(argc, argv, "featgen <resource folder> <in.txt> <out.nms> <out.top>",
                                  [&](const std::string& text, std::string& errors) {
                                      uint16_t type = 0;
                                      std::vector<FeatureRecord> places;
                                      if (!featgen::Parse(text, argv[2], type, places, errors)) return false;
                                      std::string error;
                                      if (WriteFeatureFiles(argv[3], argv[4], type, std::move(places), &error)) return true;
                                      errors = std::string(argv[2]) + ": " + error + "\n";
                                      return false;
                                  });
}
