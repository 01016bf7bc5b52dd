// findgen's reading of a find category's text form and the building of its two index files.
#include "FindText.h"

#include <cstdlib>
#include <map>

#include "GenCommon.h"
#include "IDXFile.h"
#include "KWDIndex.h"

namespace findgen {

// The natural line may stand anywhere and the last one wins, since the flag is not used until
// Build. Without one it stays false.
bool Parse(const std::string& text, const std::string& name, FindText& out, std::string& errors) {
    out = FindText{};
    errors.clear();
    gencommon::ForEachLine(text, name, errors, [&](const std::string& line, const gencommon::Report& report) {
        // Only these two exact lines are taken; "natural 2" goes on as a keyword line and fails
        // for want of a tab.
        if (line == "natural 0" || line == "natural 1") {
            out.natural = line.back() == '1';
            return;
        }
        const std::vector<std::string> fields = gencommon::SplitTabs(line);
        if (fields.size() < 2 || fields[0].empty()) {
            report("a keyword is: <keyword> TAB <kind>:<command> [TAB <kind>:<command> ...]");
            return;
        }
        Keyword keyword{fields[0], {}};
        for (std::size_t k = 1; k < fields.size(); ++k) {
            const std::string& f = fields[k];
            // The shortest action is a digit, a colon and one character: "3:" is too short, and
            // "12:x" fails because its second character is not the colon.
            if (f.size() < 3 || f[0] < '0' || f[0] > '9' || f[1] != ':') {
                // Returning here drops the whole keyword, including the actions already read.
                report("\"" + f + "\" is not <kind 0-9>:<command>");
                return;
            }
            keyword.actions.push_back(Action{f[0] - '0', f.substr(2)});
        }
        out.keywords.push_back(std::move(keyword));
    });
    return errors.empty();
}

bool Build(const FindText& find, const std::string& keywordPath, const std::string& commandPath, std::string* error) {
    IDXFileWriter commands;
    KWDIndexWriter keywords(find.natural);
    std::map<Action, uint32_t> records;  // one command record per distinct action
    for (const Keyword& keyword : find.keywords) {
        std::vector<uint32_t> items;
        for (const Action& action : keyword.actions) {
            auto it = records.find(action);
            if (it == records.end()) {
                if (!commands.AddRecord(action.kind, {action.command}, error)) return false;
                // The count is taken after the record is added, so the first action gets number 1.
                it = records.emplace(action, commands.RecordCount()).first;
            }
            items.push_back(it->second);
        }
        if (!keywords.Add(keyword.text, items, error)) return false;
    }
    // Nothing is written until every keyword has been accepted by both writers.
    return commands.Write(commandPath, error) && keywords.Write(keywordPath, error);
}

}  // namespace findgen
