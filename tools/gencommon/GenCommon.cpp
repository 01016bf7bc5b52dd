// Helpers shared by the panels' data compilers and the benchmark that reads their output.
#include "GenCommon.h"

#include <iostream>
#include <sstream>

#include "FileReplace.h"
#include "ProgramStrings.h"
#include "win/resource.h"

namespace gencommon {

namespace {
// The loader handed to SetProgramDataLoader: it copies the named resource into bytes, or returns
// false and leaves bytes alone when there is none.
bool FoldingTable(const char* name, std::string& bytes) {
    const std::string* data = qvwin::FindData(name);
    if (data == nullptr) return false;
    bytes = *data;
    return true;
}
}  // namespace

bool UseResourceFoldingTable(const char* folder, std::string* error) {
    qvwin::SetResourceFolder(folder);
    // The table is looked up before the loader is installed, so a folder without it fails here and
    // not in a later comparison.
    if (qvwin::FindData("ClearStringData") == nullptr) {
        if (error != nullptr) *error = std::string(folder) + ": no folding table \"ClearStringData\"";
        return false;
    }
    SetProgramDataLoader(FoldingTable);
    return true;
}

// There is one field more than there are tabs: two tabs in a row give an empty field between them,
// and a tab at the end gives an empty last field.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

void ForEachLine(const std::string& text, const std::string& name, std::string& errors,
                 const std::function<void(const std::string& line, const Report& report)>& handle) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // The reporter holds number by reference, so it names the line being handled at the time of
    // the call.
    const Report report = [&](const std::string& message) {
        errors += name + ":" + std::to_string(number) + ": " + message + "\n";
    };
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the numbers match those of the file.
        ++number;
        // The CR goes first, or a blank line ending in CR LF would reach handle.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        handle(line, report);
    }
}

int RunCompiler(int argc, char** argv, const char* usage,
                const std::function<bool(const std::string& text, std::string& errors)>& compile) {
    // With exactly five arguments, the callers' lambdas can use argv[2] to argv[4] unchecked.
    // Wrong usage gives 2, any other failure 1.
    if (argc != 5) {
        std::cerr << "usage: " << usage << "\n";
        return 2;
    }
    std::string errors;
    if (!UseResourceFoldingTable(argv[1], &errors)) {
        std::cerr << errors << "\n";
        return 1;
    }
    std::string text;
    if (!ReadWholeFile(argv[2], text)) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    if (!compile(text, errors)) {
        std::cerr << errors;
        return 1;
    }
    return 0;
}

}  // namespace gencommon
