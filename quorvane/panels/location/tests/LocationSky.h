// Test helpers of the location panel: a sky window standing in for the real one (a window
// with a dispatcher that takes command 4, as the sky window forwards it to its engine, and
// records every request), the application dispatcher with the main timer, and a panel on a
// navigation pad of that window.
#ifndef QVPANELS_LOCATION_TESTS_LOCATIONSKY_H
#define QVPANELS_LOCATION_TESTS_LOCATIONSKY_H

#include <memory>
#include <string>
#include <vector>

#include "../../common/tests/SkyWindowStandIn.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FacetraTypes.h"
#include "LocationPanel.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "PayloadTypes.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "orbitane.h"
#include "win/win32.h"

namespace location_test {

// One request of the panel: the inner id and the payload's values.
struct Request {
    unsigned long window = 0;
    unsigned long inner = 0;
    SphCoor position{};
    tPoint<long> mode{};
    SSO_ID object;
    Facetra::Step step{};
    Facetra::TimeZone zone{};
    std::string caption;
    int value = 0;
};

// The request an envelope (command 4) carries; false for another payload.
inline bool Decode(CmdDisp::CmdData* data, Request& r) {
    auto* command = panel_test::Envelope(data, r);
    if (!command)
        return false;
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<SphCoor>*>(command->m_payload))
        r.position = p->m_value;
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(command->m_payload))
        r.mode = p->m_value;
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(command->m_payload))
        r.object = p->m_value;
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(command->m_payload))
        r.step = p->m_value;
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::TimeZone>*>(command->m_payload))
        r.zone = p->m_value;
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<char*>*>(command->m_payload))
        r.caption = p->m_value ? p->m_value : "";
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<int>*>(command->m_payload))
        r.value = p->m_value;
    return true;
}

class SkyStandIn : public panel_test::SkyWindowStandIn<Request, &Decode> {
public:
    explicit SkyStandIn(unsigned long id) : SkyWindowStandIn(id, 20, 20, 400, 300) {}
};

// A sky window, its pad and the location panel on it.
struct PanelOnPad {
    std::unique_ptr<SkyStandIn> sky;
    QVGUI::LocationPanel* panel = nullptr;

    PanelOnPad(CmdDisp::CmdDispatcher* app, int padX, int padY) {
        sky = std::make_unique<SkyStandIn>(1);
        auto* pad = new QVGUI::NavigPadWnd(1, 2);
        pad->Create(sky.get(), padX, padY, padX + 162, padY + 25, 1, 2, 1);
        panel = new QVGUI::LocationPanel(app, 1, sky.get(), pad, "media:layouts:locationpanel.ldf");
        pad->AddPage(panel, "", 0, 0, 0, 0, nullptr, 0, nullptr);
        pad->ShowCurrentPage();
        pad->ShowWindow(SW_SHOWNA);
    }
    // The engine reports a value on the window's dispatcher.
    template <class T>
    void Report(unsigned long id, const T& value) {
        CmdDisp::TCmdData<T> payload(value);
        sky->Run(id, 4, &payload, 0);
    }
    std::string Text(long id) const {
        char text[256] = {};
        if (CWnd* c = panel->FindControl(id))
            c->GetWindowText(text, sizeof text);
        return text;
    }
};

constexpr std::uint32_t kPlanet = 0x706C6E74, kMoon = 0x6D6F6F6E;

inline SphCoor Position(double r, double lon, double lat, std::uint8_t unit, std::uint8_t frame) {
    SphCoor p;
    p.r = r;
    p.lon = lon;
    p.lat = lat;
    p.tag = unit;
    p.frame = frame;
    return p;
}

}  // namespace location_test

#endif  // QVPANELS_LOCATION_TESTS_LOCATIONSKY_H
