// CmdDisp::CmdDispData: payload of command 3 (CmdAttachDispatcher) and 20
// (CmdCreateSkyWindow): a window id, that window's dispatcher and a word.
//
// The word is pointer-sized: in command 20 the engine passes back in it the main frame
// (CWnd*) that command 0 gave it; in command 3 it is 0.
#ifndef CORVELLA_CMDDISPDATA_H
#define CORVELLA_CMDDISPDATA_H

#include <cstdint>

#include "CmdData.h"

namespace CmdDisp {

class CmdDispatcher;

class CORVELLA_API CmdDispData : public CmdData {
public:
    CmdDispData() = default;
    CmdDispData(std::uint32_t windowId, CmdDispatcher* dispatcher, std::uintptr_t extra = 0)
        : m_windowId(windowId), m_dispatcher(dispatcher), m_extra(extra) {}
    ~CmdDispData() override;

    std::uint32_t m_windowId = 0;
    CmdDispatcher* m_dispatcher = nullptr;  // not owned
    std::uintptr_t m_extra = 0;             // 0 when the window manager sends it; the main frame in 20
};

}  // namespace CmdDisp

#endif  // CORVELLA_CMDDISPDATA_H
