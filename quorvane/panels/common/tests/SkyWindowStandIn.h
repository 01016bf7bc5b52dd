// Test helper of the sky window's panels: a sky window standing in for the real one, a
// top-level window and its dispatcher. Command 4 is taken here, as the sky window forwards
// it to its engine: each request is decoded by the panel test's own Decode into its own
// Request and kept; Answer lets a test's stand-in answer as the engine would.
#ifndef QVPANELS_COMMON_TESTS_SKYWINDOWSTANDIN_H
#define QVPANELS_COMMON_TESTS_SKYWINDOWSTANDIN_H

#include <vector>

#include "CmdDispatcher.h"
#include "Command.h"
#include "THandlesrItem.h"
#include "mfc/CWnd.h"
#include "CmdIds.h"

namespace panel_test {

// The envelope (command 4's payload) data is, with its window and inner id put into the
// request; null for another payload.
template <class Request>
CmdDisp::Command* Envelope(CmdDisp::CmdData* data, Request& r) {
    auto* command = dynamic_cast<CmdDisp::Command*>(data);
    if (command) {
        r.window = command->m_windowId;
        r.inner = command->m_innerId;
    }
    return command;
}

// Decode(data, request): false when data is not an envelope (command 4's payload); the
// request is then answered 1 and not kept.
template <class Request, bool (*Decode)(CmdDisp::CmdData*, Request&)>
class SkyWindowStandIn : public CWnd, public CmdDisp::CmdDispatcher {
public:
    SkyWindowStandIn(unsigned long id, int x, int y, int width, int height) : m_id(id) {
        CreateEx(0, nullptr, "Sky Window", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr);
        Insert(CmdDisp::CmdEngineRequest, new CmdDisp::THandlesrItem<SkyWindowStandIn>(CmdDisp::CmdEngineRequest, this,
                                                                                      &SkyWindowStandIn::OnRequest));
    }
    // The window (with its pads and their panels) goes before the dispatcher they use.
    ~SkyWindowStandIn() override { DestroyWindow(); }
    long OnRequest(unsigned long, CmdDisp::CmdData* data) {
        Request r;
        if (!Decode(data, r))
            return 1;
        requests.push_back(r);
        Answer(r);
        return 0;
    }
    // The inner ids of the requests, in order.
    std::vector<unsigned long> Inner() const {
        std::vector<unsigned long> out;
        for (const Request& r : requests)
            out.push_back(r.inner);
        return out;
    }
    // The requests of one inner id, in order.
    std::vector<Request> Sent(unsigned long inner) const {
        std::vector<Request> out;
        for (const Request& r : requests)
            if (r.inner == inner)
                out.push_back(r);
        return out;
    }
    unsigned long m_id;
    std::vector<Request> requests;

protected:
    // Called after each request is kept.
    virtual void Answer(const Request&) {}
};

}  // namespace panel_test

#endif  // QVPANELS_COMMON_TESTS_SKYWINDOWSTANDIN_H
