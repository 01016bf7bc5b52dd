// CmdDisp::Command: the addressed request for the engine (command 4, CmdEngineRequest)
// and the envelope of command 176 (CmdToApplication).
//
// A panel wraps its payload in a Command and runs id 4 on its sky window; the sky window
// writes its own window id into the envelope and forwards it to the application
// dispatcher, where the engine takes it.
//
// The envelope owns its inner payload: it was made with new, and deleting the envelope
// deletes it. An envelope is therefore not copied.
#ifndef CORVELLA_COMMAND_H
#define CORVELLA_COMMAND_H

#include <cstdint>

#include "CmdData.h"

namespace CmdDisp {

class CORVELLA_API Command : public CmdData {
public:
    Command() = default;
    // innerId, innerType: the command that the envelope carries; windowId: the sky
    // window's id, or 0 when the forwarding window fills it in; payload: made with new
    // (taken by the envelope), or null.
    Command(std::uint32_t innerId, std::uint32_t innerType, std::uint32_t windowId, CmdData* payload);
    ~Command() override;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Takes the inner payload back out of the envelope (the caller then owns it).
    CmdData* ReleasePayload();

    std::uint32_t m_innerId = 0;
    std::uint32_t m_innerType = 0;  // 52 status payload, 64 element payload, 4 where the sender says so
    std::uint32_t m_windowId = 0;
    std::uint32_t m_reserved = 0;   // always 0
    CmdData* m_payload = nullptr;
};

}  // namespace CmdDisp

#endif  // CORVELLA_COMMAND_H
