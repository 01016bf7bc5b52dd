// CmdDisp::CmdDispData: payload of command 3 (CmdAttachDispatcher) and 20
// (CmdCreateSkyWindow): a window id and that window's dispatcher.
#ifndef CORVELLA_CMDDISPDATA_H
#define CORVELLA_CMDDISPDATA_H

#include <cstdint>

#include "CmdData.h"

namespace CmdDisp {

class CmdDispatcher;

class CORVELLA_API CmdDispData : public CmdData {
public:
    CmdDispData() = default;
    CmdDispData(std::uint32_t windowId, CmdDispatcher* dispatcher, std::uint32_t extra = 0)
        : m_windowId(windowId), m_dispatcher(dispatcher), m_extra(extra) {}
    ~CmdDispData() override;

    std::uint32_t m_windowId = 0;
    CmdDispatcher* m_dispatcher = nullptr;  // not owned
    std::uint32_t m_extra = 0;              // 0 when the window manager sends it
};

}  // namespace CmdDisp

#endif  // CORVELLA_CMDDISPDATA_H
