// CmdDisp::HandlersItem: the root of a handler registration.
#include "HandlersItem.h"

namespace CmdDisp {

HandlersItem::~HandlersItem() = default;

}  // namespace CmdDisp
