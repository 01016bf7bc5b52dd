// The program puts the ephemeris library's records into command payloads: the identity of
// an object (SSO_ID), a location (SphCoor, declared by both sides) and the observer that
// begins Facetra's FULL_OBSERVER. The two sides must agree on these layouts.
#include <gtest/gtest.h>

#include <cstddef>

#include "orbitane.h"

#include "CmdDispatcher.h"
#include "FacetraTypes.h"
#include "SphCoor.h"  // after orbitane.h: its checks then apply to the library's SphCoor
#include "TCmdData.h"
#include "THandlesrItem.h"

using Facetra::ObserverRecord;

static_assert(sizeof(OBSERVER) == sizeof(ObserverRecord) && sizeof(ObserverRecord) == 48);
static_assert(offsetof(OBSERVER, mode) == offsetof(ObserverRecord, mode));
static_assert(offsetof(OBSERVER, bodyKind) == offsetof(ObserverRecord, bodyKind));
static_assert(offsetof(OBSERVER, bodyNumber) == offsetof(ObserverRecord, bodyNumber));
static_assert(offsetof(OBSERVER, r) == offsetof(ObserverRecord, r));
static_assert(offsetof(OBSERVER, longitude) == offsetof(ObserverRecord, longitude));
static_assert(offsetof(OBSERVER, latitude) == offsetof(ObserverRecord, latitude));
static_assert(offsetof(OBSERVER, geodeticLatitude) == offsetof(ObserverRecord, geodeticLatitude));

TEST(OrbitanePayloads, ObjectIdentityLocationAndObserverTravelInCommands) {
    struct Panel {
        SSO_ID target;
        OBSERVER observer;
        long OnTarget(unsigned long, CmdDisp::CmdData* data) {
            auto* p = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(data);
            if (p == nullptr)
                return 1;
            target = p->m_value;
            return 0;
        }
        long OnObserver(unsigned long, CmdDisp::CmdData* data) {
            auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::FULL_OBSERVER>*>(data);
            if (p == nullptr)
                return 1;
            observer = p->m_value.GetObserver<OBSERVER>();
            return 0;
        }
    } panel;
    CmdDisp::CmdDispatcher window;
    window.Insert(64, new CmdDisp::THandlesrItem<Panel>(64, &panel, &Panel::OnTarget));
    window.Insert(600, new CmdDisp::THandlesrItem<Panel>(600, &panel, &Panel::OnObserver));

    EXPECT_EQ(window.DeferredRun(64, 4, new CmdDisp::TCmdData<SSO_ID>(SSO_ID(SSO_Kind("moon"), 501, "Io", 2)), 0, 0), 1);
    EXPECT_EQ(panel.target.kind, SSO_Kind("moon"));
    EXPECT_EQ(panel.target.number, 501);
    EXPECT_EQ(panel.target.name, "Io");
    EXPECT_EQ(panel.target.flag, 2u);

    OBSERVER place;
    place.placeKind = 1;
    place.mode = 3;
    place.bodyKind = SSO_Kind("scft");
    place.bodyNumber = -7;
    place.r = 1.5;
    place.longitude = 0.25;
    place.latitude = -0.5;
    place.geodeticLatitude = -0.49;
    CmdDisp::TCmdData<Facetra::FULL_OBSERVER> report;
    report.m_value.SetObserver(place);
    EXPECT_EQ(report.m_value.observer.bodyKind, SSO_Kind("scft"));
    EXPECT_EQ(window.Run(600, 4, &report, 0), 0);
    EXPECT_EQ(panel.observer.placeKind, 1);
    EXPECT_EQ(panel.observer.mode, 3);
    EXPECT_EQ(panel.observer.bodyKind, SSO_Kind("scft"));
    EXPECT_EQ(panel.observer.bodyNumber, -7);
    EXPECT_EQ(panel.observer.r, 1.5);
    EXPECT_EQ(panel.observer.longitude, 0.25);
    EXPECT_EQ(panel.observer.latitude, -0.5);
    EXPECT_EQ(panel.observer.geodeticLatitude, -0.49);

    CmdDisp::TCmdData<SphCoor> position(SphCoor{2.0, 0.1, 0.2, 0, 5});
    CmdDisp::CmdData* base = &position;
    EXPECT_EQ(dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(base), nullptr);
    EXPECT_EQ(dynamic_cast<CmdDisp::TCmdData<SphCoor>*>(base)->m_value.frame, 5);
}
