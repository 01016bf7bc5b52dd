// CmdDisp::CmdDispData: payload of commands 3 and 20.
#include "CmdDispData.h"

namespace CmdDisp {

// Out of line so that the type information lives in this library.
CmdDispData::~CmdDispData() = default;

}  // namespace CmdDisp
