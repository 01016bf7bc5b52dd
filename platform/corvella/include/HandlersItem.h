// CmdDisp::HandlersItem: the root of a handler registration.
//
// An item is made with new by the object that registers it and handed to
// CmdDispatcher::Insert, which owns it from then on.
#ifndef CORVELLA_HANDLERSITEM_H
#define CORVELLA_HANDLERSITEM_H

#include <cstdint>

#include "CmdData.h"

namespace CmdDisp {

class CORVELLA_API HandlersItem {
public:
    virtual ~HandlersItem();
    // Runs the handler for command id with its payload (which may be null).
    // Returned: 0 handled, 1 not this handler's command (wrong payload type), or another
    // result that the handler documents.
    virtual long Invoke(unsigned long id, CmdData* data) = 0;
    // The extended entry with four plain arguments (CmdDispatcher::RunAllByID passes the
    // id and its argument); 1 when the item has no extended handler.
    virtual long InvokeEx(long a, long b, long c, long d) = 0;
    // The command id the item was made for (the main timer composes its keys from it);
    // 0 when the item does not know one.
    virtual std::uint32_t CommandId() const { return 0; }
};

}  // namespace CmdDisp

#endif  // CORVELLA_HANDLERSITEM_H
