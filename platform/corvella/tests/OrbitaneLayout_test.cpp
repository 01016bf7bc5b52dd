// The program puts the ephemeris library's records into command payloads: the identity of
// an object (SSO_ID), a location (SphCoor, one record for both sides) and the observer that
// begins Facetra's FULL_OBSERVER. The two sides must agree on these layouts.
#include <gtest/gtest.h>

#include <cstddef>

#include "orbitane.h"

#include "CmdDispatcher.h"
#include "FacetraTypes.h"
#include "PayloadKeeper.h"
#include "SphCoor.h"  // after orbitane.h: the two headers must agree in either order
#include "TCmdData.h"
#include "CmdIds.h"

using Facetra::ObserverRecord;

// Checks at compile time that OBSERVER and ObserverRecord have the same size and field offsets,
// then sends the library's records through a dispatcher and compares what arrives. The assertions
// stop the build when either side moves a field, while the test covers the route from payload
// through handler to stored value.
static_assert(sizeof(OBSERVER) == sizeof(ObserverRecord) && sizeof(ObserverRecord) == 48);
static_assert(offsetof(OBSERVER, mode) == offsetof(ObserverRecord, mode));
static_assert(offsetof(OBSERVER, bodyKind) == offsetof(ObserverRecord, bodyKind));
static_assert(offsetof(OBSERVER, bodyNumber) == offsetof(ObserverRecord, bodyNumber));
static_assert(offsetof(OBSERVER, r) == offsetof(ObserverRecord, r));
static_assert(offsetof(OBSERVER, longitude) == offsetof(ObserverRecord, longitude));
static_assert(offsetof(OBSERVER, latitude) == offsetof(ObserverRecord, latitude));
static_assert(offsetof(OBSERVER, geodeticLatitude) == offsetof(ObserverRecord, geodeticLatitude));

TEST(OrbitanePayloads, ObjectIdentityLocationAndObserverTravelInCommands) {
    CmdDisp::CmdDispatcher window;
    PayloadKeeper<SSO_ID> target;
    PayloadKeeper<Facetra::FULL_OBSERVER> reported;
    // The keepers register under plain numbers while the runs below use the CmdIds names, so the
    // test also holds CmdSetTarget to 64 and CmdSetObserver to 600.
    target.Register(window, 64);
    reported.Register(window, 600);

    // PayloadKeeper::Handle returns 0 for a payload it takes, so the 1 expected here is not the
    // handler's result; the checks on target.value show that the payload arrived.
    EXPECT_EQ(window.DeferredRun(CmdDisp::CmdSetTarget, 4,
                                 new CmdDisp::TCmdData<SSO_ID>(SSO_ID(SSO_Kind("moon"), 501, "Io", 2)), 0, 0),
              1);
    EXPECT_EQ(target.value.kind, SSO_Kind("moon"));
    EXPECT_EQ(target.value.number, 501);
    EXPECT_EQ(target.value.name, "Io");
    EXPECT_EQ(target.value.flag, 2u);

    // Every field gets a value of its own, with the two latitudes close but different, so a
    // swapped or shifted field shows up after the round trip.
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
    EXPECT_EQ(window.Run(CmdDisp::CmdSetObserver, 4, &report, 0), 0);
    const OBSERVER observer = reported.value.GetObserver<OBSERVER>();
    EXPECT_EQ(observer.placeKind, 1);
    EXPECT_EQ(observer.mode, 3);
    EXPECT_EQ(observer.bodyKind, SSO_Kind("scft"));
    EXPECT_EQ(observer.bodyNumber, -7);
    EXPECT_EQ(observer.r, 1.5);
    EXPECT_EQ(observer.longitude, 0.25);
    EXPECT_EQ(observer.latitude, -0.5);
    EXPECT_EQ(observer.geodeticLatitude, -0.49);

    CmdDisp::TCmdData<SphCoor> position(SphCoor{2.0, 0.1, 0.2, 0, 5});
    CmdDisp::CmdData* base = &position;
    // A receiver tells payloads apart by dynamic_cast: a location must not pass for an object
    // identity, even through the common base pointer.
    EXPECT_EQ(dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(base), nullptr);
    EXPECT_EQ(dynamic_cast<CmdDisp::TCmdData<SphCoor>*>(base)->m_value.frame, 5);
}
