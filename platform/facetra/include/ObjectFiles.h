// Facetra::FavouriteObjectsFile and Facetra::UserObjectsFile: the user's lists of favourite
// objects ("Favorites.txt") and of his own objects ("catalogs\UserObjects\UserObjects.txt"),
// both in the user-data folder (QuorvanePath::GetWorkPath).
//
// File format (text, one object a line; lines beginning with '#' and blank lines are
// comments):
//     <kind code> <number> <name>
// the kind code four characters ("plnt", "uAST"), the number a decimal 32-bit value, the
// name the rest of the line (at most 255 bytes, no control bytes; a tab, CR or LF in a name
// is written as a space), every line ended. A file with a line that cannot be read, or cut
// short, is damaged: kept whole beside itself (KeepDamagedCopy), told once on screen, and
// its list starts empty. Something at the path that cannot be read at all (a pipe, a folder,
// a link loop, a file too large or unreadable) is told once on screen too, naming the file;
// its list starts empty and Write never replaces it. Write puts the list into a temporary
// file beside the target and renames it over the old file.
//
// The lists read from a file are shared by every object of that file until Done() frees
// them (the main frame calls it when it ends).
#ifndef FACETRA_OBJECTFILES_H
#define FACETRA_OBJECTFILES_H

#include <cstdint>
#include <string>
#include <vector>

#include "FacetraApi.h"

namespace Facetra {

struct FACETRA_API ObjectDesc {
    std::string name;
    long type = 0;    // kind code (four characters, first one most significant)
    long number = 0;  // object number within the kind
};

// The entries of one list file and its reading and writing, shared by both classes.
class FACETRA_API ObjectListFile {
public:
    // path: a data path under the user-data folder, or an absolute path.
    explicit ObjectListFile(const char* path);
    // GetObjects: appends the objects of kind type (every object when type is 0). Returned:
    // true when any was appended.
    bool GetObjects(std::vector<ObjectDesc>& out, long type) const;
    long GetSize() const;
    // Write: true when the file was replaced.
    bool Write();
    // The file path in use; empty when the user-data folder is unknown.
    const std::string& GetPath() const { return m_path; }

    // Parse: the entries of a list file's text; bad lines go to errors ("line N: ...").
    static std::vector<ObjectDesc> Parse(const std::string& text, std::vector<std::string>* errors);
    static std::string Format(const std::vector<ObjectDesc>& list);

protected:
    std::vector<ObjectDesc>& List();
    // Frees every shared list.
    static void FreeAll();

private:
    std::string m_path;
};

class FACETRA_API FavouriteObjectsFile : public ObjectListFile {
public:
    // path null: the favourites file GetName() of the user-data folder.
    explicit FavouriteObjectsFile(const char* path = nullptr);
    static const char* GetName();  // "Favorites.txt"
    // AddObject: adds the object, unless one of the same kind and number is listed
    // (then its name is updated). Returned: its index in the list.
    long AddObject(const char* name, long type, long number);
    // DeleteObject: removes the objects of that kind and number. Returned: true when any.
    bool DeleteObject(long type, long number);
    static void Done();
    // The kind codes a favourite may have, and their count.
    static const long m_FavoTypes[];
    static const long m_NumberTypes;
};

class FACETRA_API UserObjectsFile : public ObjectListFile {
public:
    // path null: "catalogs\UserObjects\UserObjects.txt" of the user-data folder.
    explicit UserObjectsFile(const char* path = nullptr);
    // ClearType: removes every object of that kind.
    void ClearType(long type);
    // AddObject: appends the object (a user object's id is its number). Returned: its
    // index in the list.
    long AddObject(const char* name, long type, long id);
    static void Done();
};

}  // namespace Facetra

#endif  // FACETRA_OBJECTFILES_H
