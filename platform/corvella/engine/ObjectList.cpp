// QvDoc::BaseList and QvDoc::SsoIdList: the object list of command 147.
#include "ObjectList.h"

namespace QvDoc {

BaseList::~BaseList() = default;
SsoIdList::~SsoIdList() = default;

long SsoIdList::GetCount() const { return static_cast<long>(m_items.size()); }

// An index outside 0 to GetCount() - 1 gives null. The pointer refers into the vector, so a later
// Add or Clear can invalidate it.
const SSO_ID* SsoIdList::Get(long index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}

void SsoIdList::Add(const SSO_ID& id) { m_items.push_back(id); }
void SsoIdList::Clear() { m_items.clear(); }

}  // namespace QvDoc
