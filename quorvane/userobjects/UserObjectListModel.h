// The user-object list's catalogues and the rules by which objects enter and leave them,
// apart from the list box that shows them.
//
// Identity is the name: an object's id is Facetra::GetUniqueID of its name. An object of the
// same id and the same name is "already there" (the list asks before replacing it); an
// object whose id is taken by another name (two names of one hash) is refused and the other
// object stays as it is.
#ifndef USEROBJECTS_USEROBJECTLISTMODEL_H
#define USEROBJECTS_USEROBJECTLISTMODEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "UserObjectFiles.h"

namespace UOPages {

class UserObjectListModel {
public:
    UOCatalog::Catalogues& Maps() { return m_maps; }
    const UOCatalog::Catalogues& Maps() const { return m_maps; }

    // Names of a kind in map order (ascending id), as the list box shows them.
    std::vector<std::string> Names(int kind) const;
    // Id and name of the entry at a list position (map order); false past the end.
    bool At(int kind, int position, std::int32_t& id, std::string& name) const;

    enum class Entry { Free, Same, Taken };
    // Lookup: how a record of that name would enter: Free (its id is free), Same (an object
    // of that name is there), Taken (another name holds its id; *holder names it).
    Entry Lookup(int kind, const std::string& name, std::string* holder = nullptr) const;

    // Put: inserts or replaces a record of a kind (the record's bytes, id set from its name)
    // unless its id is taken by another name. Returned: false when refused.
    template <typename R>
    bool Put(const R& record);
    // Remove: the object of that id; false when there is none.
    bool Remove(int kind, std::int32_t id);
    // Find: the record of a kind named exactly text: by the id of the text, else the first
    // record of that name (one whose id field was not its name's). Null when there is none.
    // Never changes a record.
    const void* Find(int kind, const std::string& text) const;

private:
    UOCatalog::Catalogues m_maps;
};

}  // namespace UOPages

#endif  // USEROBJECTS_USEROBJECTLISTMODEL_H
