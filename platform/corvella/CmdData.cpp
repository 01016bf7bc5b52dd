// CmdDisp::CmdData: the root of every command payload.
#include "CmdData.h"

namespace CmdDisp {

// Defined out of line so that the type information of the root lives in this library.
CmdData::~CmdData() = default;

}  // namespace CmdDisp
