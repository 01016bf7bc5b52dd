// IndexQuery: the data source of the search lists (the keyword, feature and favourites
// indexes derive from it): a number of rows, each with a text and a record of items.
#ifndef QVTOOLKIT_INDEXQUERY_H
#define QVTOOLKIT_INDEXQUERY_H

class IndexQuery {
public:
    virtual ~IndexQuery();
    // Open: opens the index of path; false in the base.
    virtual bool Open(const char* path, long flag);
    // GetCount: the number of rows.
    virtual long GetCount() = 0;
    // GetText: copies the text of row index into buffer (at most size - 1 characters and a
    // terminator). Returned: its length; -1 and an empty text for an index past the rows.
    virtual long GetText(char* buffer, long size, long index) = 0;
    // GetItem: copies the record of row index into out (at most size items).
    virtual long GetItem(void* out, long size, long index) = 0;
    // Find: the row of key; the row count when there is none.
    virtual long Find(const char* key) = 0;
};

#endif  // QVTOOLKIT_INDEXQUERY_H
