// Helpers shared by the data compilers of the panels' files (findgen, featgen) and the
// benchmark that reads their output.
#ifndef GENCOMMON_GENCOMMON_H
#define GENCOMMON_GENCOMMON_H

#include <functional>
#include <string>
#include <vector>

namespace gencommon {

// UseResourceFoldingTable: the folding table "ClearStringData" of the resource scripts in
// folder becomes the table of the keyword comparisons. False, with the reason, when the
// folder holds none.
bool UseResourceFoldingTable(const char* folder, std::string* error);

// SplitTabs: the fields of a line separated by tabs (one field for a line without a tab).
std::vector<std::string> SplitTabs(const std::string& line);

// ForEachLine: hands each line of text that is neither blank nor a comment ('#' first) to
// handle, without its line end, with a reporter that adds "<name>:<line>: <message>\n" to errors.
using Report = std::function<void(const std::string& message)>;
void ForEachLine(const std::string& text, const std::string& name, std::string& errors,
                 const std::function<void(const std::string& line, const Report& report)>& handle);

// RunCompiler: the frame of a compiler run as "<tool> <resource folder> <in> <out> <out>":
// checks the arguments, takes the folding table, reads the input and hands it to compile,
// which writes the outputs and gives the errors. Returned: the exit status.
int RunCompiler(int argc, char** argv, const char* usage,
                const std::function<bool(const std::string& text, std::string& errors)>& compile);

}  // namespace gencommon

#endif  // GENCOMMON_GENCOMMON_H
