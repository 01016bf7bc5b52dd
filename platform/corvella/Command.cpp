// CmdDisp::Command: the addressed request for the engine.
#include "Command.h"

namespace CmdDisp {

Command::Command(std::uint32_t innerId, std::uint32_t innerType, std::uint32_t windowId, CmdData* payload)
    : m_innerId(innerId), m_innerType(innerType), m_windowId(windowId), m_payload(payload) {}

Command::~Command() { delete m_payload; }

CmdData* Command::ReleasePayload() {
    CmdData* payload = m_payload;
    m_payload = nullptr;
    return payload;
}

}  // namespace CmdDisp
