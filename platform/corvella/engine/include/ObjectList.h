// QvDoc::BaseList and QvDoc::SsoIdList: the object list of command 147.
//
// The engine runs 147 on a sky window with a CmdDisp::TCmdData<QvDoc::BaseList*> when a
// click (command 72) hit objects; the window tests the list's dynamic type and shows a
// choice of the objects when it is a list of SSO_ID (at most 30 of them are used). The
// list belongs to the engine's document and stays valid until its next click or its end.
#ifndef QVENGINE_OBJECTLIST_H
#define QVENGINE_OBJECTLIST_H

#include <vector>

#include "QvEngineApi.h"
#include "orbitane.h"

namespace QvDoc {

// BaseList: the root of the engine's lists; its only shared operation is the count.
class QVENGINE_API BaseList {
public:
    virtual ~BaseList();
    virtual long GetCount() const = 0;
};

// SsoIdList: a list of solar-system and catalogue object identities, nearest hit first.
class QVENGINE_API SsoIdList : public BaseList {
public:
    ~SsoIdList() override;
    long GetCount() const override;
    // Get: the object at index (0 … count − 1), null outside.
    const SSO_ID* Get(long index) const;
    void Add(const SSO_ID& id);
    void Clear();

private:
    std::vector<SSO_ID> m_items;
};

}  // namespace QvDoc

#endif  // QVENGINE_OBJECTLIST_H
