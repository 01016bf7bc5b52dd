// The text form of a find category (README.md), read by findgen.
#ifndef FINDGEN_FINDTEXT_H
#define FINDGEN_FINDTEXT_H

#include <string>
#include <vector>

namespace findgen {

struct Action {
    int kind = 0;         // 0..9
    std::string command;  // the command text
    bool operator<(const Action& o) const { return kind != o.kind ? kind < o.kind : command < o.command; }
    bool operator==(const Action& o) const { return kind == o.kind && command == o.command; }
};

struct Keyword {
    std::string text;
    std::vector<Action> actions;
};

struct FindText {
    bool natural = false;
    std::vector<Keyword> keywords;
};

// Parse: the keywords of a text; each error is "<name>:<line>: <message>" in errors.
bool Parse(const std::string& text, const std::string& name, FindText& out, std::string& errors);

// Build: the keyword index and the index of commands of a category, the same action of
// several keywords sharing one command record. False with the reason when a writer refuses.
bool Build(const FindText& find, const std::string& keywordPath, const std::string& commandPath, std::string* error);

}  // namespace findgen

#endif  // FINDGEN_FINDTEXT_H
