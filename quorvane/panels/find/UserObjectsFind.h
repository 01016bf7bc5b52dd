// The user's own objects among the keywords of a find category: IndexQueryWithUserObjects
// lists the rows of an installed keyword index and the names of the user's objects (from the
// user-objects list file) together, in the index's order; a user object's row gives its two
// identifier words (kind code, number), whose actions the favourites' commands file names
// by kind as it does for a favourite.
#ifndef QVFIND_USEROBJECTSFIND_H
#define QVFIND_USEROBJECTSFIND_H

#include <memory>
#include <string>
#include <vector>

#include "IndexQuery.h"
#include "ObjectFiles.h"

class IndexQueryWithUserObjects : public IndexQuery {
public:
    // base: the installed index; objects: the user's objects to list among its rows, in
    // the index's order (KeywordCompare, natural as the index is).
    IndexQueryWithUserObjects(std::unique_ptr<IndexQuery> base, const std::vector<Facetra::ObjectDesc>& objects,
                              bool natural);
    long GetCount() override;
    long GetText(char* buffer, long size, long index) override;
    // GetItem: the base row's items; 0 for a user object's row (UserObject gives its words).
    long GetItem(void* out, long size, long index) override;
    long Find(const char* key) override;
    // UserObject: whether row index is a user object's, with its kind code and number.
    bool UserObject(long index, long words[2]) const;

private:
    struct Entry {
        std::string name;
        long word0, word1;
        long place;  // the base rows before it
    };
    // The user object at row index (null for a base row) and the base row of index.
    const Entry* At(long index, long* baseRow) const;

    std::unique_ptr<IndexQuery> m_base;
    bool m_natural;
    std::vector<Entry> m_entries;  // by place, then name
};

#endif  // QVFIND_USEROBJECTSFIND_H
