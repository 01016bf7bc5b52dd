// findgen: compiles the text form of a find category (README.md) into its keyword index
// (".kwd") and its index of commands (".idx"), keywords sorted with the program's folding
// table.
//   findgen <resource folder> <in.txt> <out.kwd> <out.idx>
#include <string>

#include "FindText.h"
#include "GenCommon.h"

int main(int argc, char** argv) {
    return gencommon::RunCompiler(argc, argv, "findgen <resource folder> <in.txt> <out.kwd> <out.idx>",
                                  [&](const std::string& text, std::string& errors) {
                                      findgen::FindText find;
                                      if (!findgen::Parse(text, argv[2], find, errors)) return false;
                                      std::string error;
                                      if (findgen::Build(find, argv[3], argv[4], &error)) return true;
                                      errors = std::string(argv[2]) + ": " + error + "\n";
                                      return false;
                                  });
}
