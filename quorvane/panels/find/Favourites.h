// The favourites as a find category: IndexQueryForFavourites lists the favourite objects by
// name (the keyword list of the find dialog), IDXFileForFavourites gives the actions on a
// favourite of a kind and their command texts, read from "FindCommands.txt".
//
// "FindCommands.txt" (text; lines beginning with '!' are comments, blank lines are skipped):
//     [plnt]              a section per favourite kind, the code's letters in reading order
//     3                   a command record: the action kind (0..9) at the start of the line
//     <tab>64 %d %d       its command texts, each a format of the object's two identifier
//                         words (kind code, number); %d %i %u %x %X %% are expanded, anything
//                         else is copied as it stands
// A section ends at the next section line or at the end of the file. Lines longer than 255
// characters are cut there for a record line and left out for a command text; records with
// more than 255 texts or a first text numbered 2^24 or more are left out (the find dialog
// packs both in one word).
#ifndef QVFIND_FAVOURITES_H
#define QVFIND_FAVOURITES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "IDXFile.h"
#include "IndexQuery.h"
#include "ObjectFiles.h"

class IndexQueryForFavourites : public Facetra::FavouriteObjectsFile, public IndexQuery {
public:
    // path: the favourites file (null: the user's "Favorites.txt").
    explicit IndexQueryForFavourites(const char* path = nullptr);
    long GetCount() override;
    // GetText: the name (at most size - 1 bytes, never cutting a character); its length in
    // characters; an empty text and -1 past the end.
    long GetText(char* buffer, long size, long index) override;
    // GetItem: the two identifier words (kind code, number) into out (two longs); 2, or 0
    // past the end or when size < 2.
    long GetItem(void* out, long size, long index) override;
    // Find: the position of the first name not sorting before key (case-insensitive); the
    // count when every name sorts before it.
    long Find(const char* key) override;

    // Case-insensitive comparison of the names (ASCII letters folded), as the list sorts.
    static int CompareNames(const char* a, const char* b);

private:
    struct Entry {
        std::string name;
        long word0;
        long word1;
    };
    std::vector<Entry> m_entries;
};

class IDXFileForFavourites : public BaseIDXFile {
public:
    struct Record {
        int kind;  // -1 when the line did not start with a number
        uint32_t firstName;
        uint32_t nameCount;
    };
    struct Commands {
        std::vector<Record> records;
        std::vector<std::string> names;
    };

    // path: the commands file (null: "media\Find\FindCommands.txt" of the installation).
    explicit IDXFileForFavourites(const char* path = nullptr);
    // SetRange: keeps both words and selects the commands of kind code word0; 1 when the
    // favourites keep that kind (its section may be empty), else 0.
    int SetRange(long word0, long word1) override;
    // Search: command record index (0-based) of the selected kind: its name count and first
    // name (0-based), each stored when given; 0 when there is none; 1 without a text buffer;
    // else GetActionCaption (text, textSize - 1, kind).
    int Search(uint32_t index, char* text, int textSize, long* nameCount, long* firstName) override;
    // GetEntry: command text nameNumber (1-based) of the selected kind formatted with the
    // two kept words (FormatIdentifiers), cut to bufferSize - 1 bytes; false past the end.
    bool GetEntry(uint32_t nameNumber, char* buffer, int bufferSize) override;

    // The number of command records of the selected kind (0 when none is selected): the
    // find dialog lists records while the index is below it (a record of kind 0 gives 0
    // from Search as an unreadable one does).
    uint32_t RecordCount() const;
    // Parse: the commands of each kind code found in text (sections of kinds the favourites
    // do not keep are read too; the caller selects).
    static std::map<long, Commands> Parse(const std::string& text);

private:
    std::map<long, Commands> m_types;
    const Commands* m_selected = nullptr;
    long m_word0 = 0;
    long m_word1 = 0;
};

#endif  // QVFIND_FAVOURITES_H
