// Facetra::QV4Strings: the shared string table of the program, the numbered texts that
// panels, menus and messages show ("string N of the shared string table").
//
// The table is one text file of the installation, kDefaultName ("QV4Strings.txt" beside
// the program, found through QuorvanePath), read once when the first QV4Strings is made
// and kept until Done(). Every QV4Strings object reads the same table.
//
// File format (its bytes are taken as they are: Windows-1252, like every text the program
// draws), one string a line:
//     <id> <text>
// id is a decimal number 0 to 4294967295; the text is the rest of the line after the one
// blank that follows the id, and may hold the escapes \n \t \\ and \xHH (one byte) but no
// other control character than a tab. Blank lines and lines whose first character is '#'
// are comments. A line that cannot be read (no id, bad escape, a control character, an id
// given twice) is skipped, the other lines kept, and so is a last line without its end (the
// table was cut short there); a table with such lines, or cut short, or that cannot be read
// at all, is told (UserFile::Tell) as a damaged file of the installation, with its first bad
// line ("line N: message").
#ifndef FACETRA_QV4STRINGS_H
#define FACETRA_QV4STRINGS_H

#include <map>
#include <string>

#include "FacetraApi.h"

namespace Facetra {

class FACETRA_API QV4Strings {
public:
    static constexpr const char* kDefaultName = "QV4Strings.txt";

    // QV4Strings: path null: the installed table (read on first use); otherwise the table
    // of that file (a data path or an absolute path), which then replaces the shared one.
    explicit QV4Strings(const char* path = nullptr);

    // GetString: the text of id; null when the table has no such id or was not found.
    // The text stays valid until Done() or until another table replaces this one.
    const char* GetString(unsigned long id) const;

    // Done: frees the shared table (the main frame calls it when it is destroyed); the
    // next QV4Strings reads the file again.
    static void Done();

    // Parse: reads the text of a table file into table; each bad line is reported as
    // "<name>:<line>: <message>" in errors (one line each). Returned: false when any line
    // was bad (the good lines are kept all the same).
    static bool Parse(const std::string& text, const char* name, std::map<unsigned long, std::string>& table,
                      std::string& errors);
};

}  // namespace Facetra

#endif  // FACETRA_QV4STRINGS_H
