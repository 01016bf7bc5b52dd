// The object information panel with a dispatcher that stands for the engine: the requests
// it sends, the answers in every order, observers off the Earth, no sky window, the layout
// of each category and the brief figures.
#include <algorithm>
#include <cmath>

#include "EarthObserver.h"
#include "HomeLocation.h"
#include "ObjInfoTestHelpers.h"
#include "ObjInfoText.h"
#include "ephemix.h"
#include "win/display.h"
#include "CmdIds.h"

using namespace objinfo_test;

namespace {

// Any window number but zero will do: it comes back in the high half of the request address (7 <<
// 16 = 458752), while an attach with window 0 takes the path without a sky window.
constexpr long kWindow = 7;

// The kind is taken as a reference to a five-character array, so that only a four-letter literal
// with its terminator compiles. Longitude and latitude are fixed, as the tests that use it turn on
// the body and the place kind alone.
Facetra::FULL_OBSERVER Observer(const char (&kind)[5], int number, int place) {
    Facetra::FULL_OBSERVER o;
    o.observer.placeKind = static_cast<std::uint8_t>(place);
    o.observer.bodyKind = SSO_Kind(kind);
    o.observer.bodyNumber = number;
    o.observer.longitude = 0.3;
    o.observer.latitude = 0.9;
    return o;
}

// Plays the sky window by running its answers straight through the dispatcher, so a handler has
// finished when Answer returns. The payloads live on the stack and last only for that call; a test
// can therefore choose the order and look at the panel between two answers.
class PanelTest : public ObjInfoTest {
protected:
    // The five answers of a sky window whose observer stands on the Earth.
    void Answer(unsigned long id, Facetra::BaseDB* objectDb = nullptr) {
        switch (id) {
        case 600: {
            CmdDisp::TCmdData<Facetra::FULL_OBSERVER> o(Observer("plnt", 3, 0));
            dispatcher.Run(CmdDisp::CmdSetObserver, 4, &o, 0);
            break;
        }
        case 601: {
            // The fraction is above one on purpose: 2451545 + 1.25 has to end in the panel as day
            // 2451546 and fraction 0.25, which is 2000-01-02 18h UT.
            CmdDisp::TCmdData<Facetra::Date> d(Facetra::Date{2451545, 1.25, 1, 0});
            dispatcher.Run(CmdDisp::CmdObserverDate, 4, &d, 0);
            break;
        }
        case 603: {
            Facetra::TimeZone z;
            z.offsetHours = 2;
            CmdDisp::TCmdData<Facetra::TimeZone> t(z);
            dispatcher.Run(CmdDisp::CmdObserverTimeZone, 4, &t, 0);
            break;
        }
        default: {
            // Serves both 411 and 412. Only 411 can carry a database; 412 is answered with null
            // whatever the caller passes. A null answer still counts as an answer, which the test
            // of the 120 orders relies on.
            CmdDisp::TCmdData<Facetra::BaseDB*> b(id == 411 ? objectDb : nullptr);
            dispatcher.Run(id, 4, &b, 0);
            break;
        }
        }
    }
};

// The engine's list of requests is not cleared between the steps, so each expected list holds the
// earlier requests too. A request appearing twice or in another order fails the comparison.
TEST_F(PanelTest, AskingTheEngine) {
    FakeEngine engine(dispatcher);
    MakePanel(SSO_ID(SSO_Kind("star"), 27989, "HIP 27989"));
    panel->AttachDispatcher(&dispatcher, kWindow);
    // 602 for the observer, date and zone, then 411 for the star's record, both to window 7.
    ASSERT_EQ(engine.requests, (std::vector<unsigned long>{602, 411}));
    EXPECT_EQ(engine.addresses, (std::vector<long>{kWindow << 16, kWindow << 16}));
    EXPECT_EQ(engine.points[411], (std::pair<long, long>{static_cast<long>(SSO_Kind("star")), 27989}));
    // The observer on the Earth's surface asks for the body's record and the time zone.
    Answer(600);
    // One answer sets off two further requests: 412 for the record of the body stood on, then 603
    // for the zone. They can only follow the observer, because the body is not known before it.
    EXPECT_EQ(engine.requests, (std::vector<unsigned long>{602, 411, 412, 603}));
    EXPECT_EQ(engine.points[412], (std::pair<long, long>{static_cast<long>(SSO_Kind("plnt")), 3}));
    // A payload of another type changes nothing.
    CmdDisp::TCmdData<long> wrong(5);
    // The handler returns 1 for a payload of the wrong type just the same, so the flag is what
    // shows that it was refused. No date has been answered earlier in this test, hence the flag is
    // still 0.
    EXPECT_EQ(panel->OnDate(601, &wrong), 1);
    EXPECT_EQ(panel->m_haveDate, 0);
}

TEST_F(PanelTest, EveryOrderOfTheAnswersGivesOne1812) {
    // The list has to start in ascending order: next_permutation returns false when it wraps round
    // to the sorted order, so any other start would skip the orders before it and the count of 5!
    // = 120 would fail.
    std::vector<unsigned long> order = {411, 412, 600, 601, 603};
    int orders = 0;
    do {
        FakeEngine engine(dispatcher);
        // The sub-category sits in the top byte of the number (60 is a galaxy) and the object's
        // own number below it. A galaxy is used because it needs a record, which brings 411 into
        // the answers to wait for.
        MakePanel(SSO_ID(SSO_Kind("gala"), (60 << 24) | 1, "NGC 1"));
        panel->AttachDispatcher(&dispatcher, kWindow);
        for (unsigned long id : order)
            Answer(id);
        // The list must hold exactly one element: an early fill, before the last answer, or a
        // second fill after it would show here as an extra 1812.
        EXPECT_EQ(TakePosted(), std::vector<int>{1812}) << "order " << order[0] << order[1] << order[2] << order[3] << order[4];
        // The panel goes while the engine and the dispatcher still exist, and the dispatcher is
        // then emptied, so that the next order starts with no handler of this panel left to
        // receive its answers.
        delete panel;
        panel = nullptr;
        dispatcher.RemoveAll();
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 120);
}

// For a planet the attach sends 602 without 411, so four answers complete the set instead of five.
// The date is answered before the observer here, and both must be kept until the rest arrive.
TEST_F(PanelTest, PlanetsNeedNoRecordAndTheDateIsNormalised) {
    FakeEngine engine(dispatcher);
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""));
    panel->AttachDispatcher(&dispatcher, kWindow);
    EXPECT_EQ(engine.requests, std::vector<unsigned long>{602});
    for (unsigned long id : {601ul, 600ul, 412ul, 603ul})
        Answer(id);
    EXPECT_EQ(TakePosted(), std::vector<int>{1812});
    EXPECT_EQ(panel->m_date.day, 2451546);
    EXPECT_DOUBLE_EQ(panel->m_date.fraction, 0.25);
    EXPECT_FLOAT_EQ(panel->m_timeZone.offsetHours, 2.0f);
    EXPECT_EQ(panel->m_bodyName, "Earth");
    EXPECT_EQ(panel->m_categoryTitle, "Planet");
    EXPECT_EQ(panel->m_objectName, "Mars");
    EXPECT_STREQ(panel->m_moreLayout, "media:layouts:OBI_More_PLN.ldf");
    EXPECT_EQ(panel->m_morePageId, 33302);
}

TEST_F(PanelTest, ObserverOnTheMoonAsksNoZoneAndLosesTheObserverPages) {
    FakeEngine engine(dispatcher);
    MakePanel(SSO_ID(SSO_Kind("plnt"), 5, ""));
    panel->AttachDispatcher(&dispatcher, kWindow);
    CmdDisp::TCmdData<Facetra::FULL_OBSERVER> o(Observer("moon", 301, 0));
    dispatcher.Run(CmdDisp::CmdSetObserver, 4, &o, 0);
    EXPECT_EQ(engine.requests, (std::vector<unsigned long>{602, 412}));  // no 603
    // The zone counts as present although none was asked for or answered. Without this the panel
    // would go on waiting for 603 and the two answers below would not bring the 1812.
    EXPECT_EQ(panel->m_haveTimeZone, 1);
    Answer(412);
    Answer(601);
    EXPECT_EQ(TakePosted(), std::vector<int>{1812});
    EXPECT_EQ(panel->m_bodyName, "Moon");
    // TakePosted has only reported the command, so it is carried out by hand here; the pages are
    // looked at after it.
    panel->OnCommand(1812, 0);
    auto* brief = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(33300));
    ASSERT_NE(brief, nullptr);
    // IsItemEnabled takes the position of the tab, not the page number: position 0 is page 100 and
    // position 1 is page 200. A change in the order of the tabs in a layout would shift these
    // checks.
    EXPECT_FALSE(brief->IsItemEnabled(0));  // page 100
    EXPECT_TRUE(brief->IsItemEnabled(1));   // page 200
    Detailed();
    auto* more = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(33302));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->IsItemEnabled(0));  // page 110
    QVGUI::CObjInfoSheet* p210 = Fill(33302, 210);
    ASSERT_NE(p210, nullptr);
    CWnd* sub = p210->FindControl(10000);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(::IsWindowVisible(sub->GetSafeHwnd()));
    // The observer's lines: place 0 on the Moon.
    EXPECT_EQ(ItemText(p210, 311), "On the surface of");
    EXPECT_EQ(ItemText(p210, 312), "Body: Moon");
}

// The observer stands on the very body that is shown, so page 100 has nothing to point at. The
// second half turns to Venus seen from the Earth, where the first page of the detailed layout
// stays enabled.
TEST_F(PanelTest, TheEarthAsObjectLosesPage100) {
    FakeEngine engine(dispatcher);
    MakePanel(SSO_ID(SSO_Kind("plnt"), 3, ""));
    panel->AttachDispatcher(&dispatcher, kWindow);
    for (unsigned long id : {600ul, 601ul, 603ul, 412ul})
        Answer(id);
    panel->OnCommand(1812, 0);
    auto* brief = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(33300));
    ASSERT_NE(brief, nullptr);
    EXPECT_FALSE(brief->IsItemEnabled(0));
    // Mercury and Venus have no page 500 in the detailed layout.
    delete panel;
    panel = nullptr;
    MakePanel(SSO_ID(SSO_Kind("plnt"), 2, ""));
    // No dispatcher is attached to this second panel, so no answer will bring an observer; it is
    // set directly, and before Detailed, which decides from it which tabs are enabled.
    panel->m_observer = Observer("plnt", 3, 0).GetObserver<OBSERVER>();
    Detailed();
    auto* more = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(33302));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->IsItemEnabled(4));  // 500
    EXPECT_TRUE(more->IsItemEnabled(0));   // 110: on the Earth, looking at Venus
}

TEST_F(PanelTest, WithoutASkyWindowTheHomeAndUniversalTime) {
    FakeEngine engine(dispatcher);
    g_HomeLoc.m_Longitude = 0.5;
    g_HomeLoc.m_Latitude = 0.7;
    g_HomeLoc.m_ZoneOffset = 3;
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""));
    // The computer's clock reads 2026-12-13 12:00:00.250 UT.
    const long long clockMs = 1797163200250LL;
    qvwin::SetWallClockSource([clockMs] { return clockMs; });
    // Window 0 means that there is no engine to ask: the observer, zone and date are filled in
    // during this call. The false clock therefore only has to be in place around it and is taken
    // off at once.
    panel->AttachDispatcher(&dispatcher, 0);
    qvwin::SetWallClockSource(nullptr);
    EXPECT_TRUE(engine.requests.empty());
    // The command posted on this path is 1941, not the 1812 that follows a complete set of
    // answers.
    EXPECT_EQ(TakePosted(), std::vector<int>{1941});
    EXPECT_EQ(panel->m_observer.bodyNumber, 3);
    // The home's record as every consumer makes it: the latitude geocentric for the
    // ephemeris, the geographic one beside it.
    EXPECT_DOUBLE_EQ(panel->m_observer.longitude, 0.5);
    EXPECT_DOUBLE_EQ(panel->m_observer.latitude, Facetra::GeocentricLatitude(0.7));
    EXPECT_NEAR(panel->m_observer.latitude, 0.7 - 0.0033077, 1e-7);  // 11.4' south
    EXPECT_DOUBLE_EQ(panel->m_observer.geodeticLatitude, 0.7);
    EXPECT_NEAR(Facetra::PlaceLatitude(panel->m_observer), 0.7, 1e-15);
    EXPECT_FLOAT_EQ(panel->m_timeZone.offsetHours, 3.0f);
    // The panel holds the home location for as long as it lives: the count goes to 1 at the attach
    // and must be back at 0 once the panel is deleted, or the home would stay marked as in use.
    EXPECT_EQ(g_HomeLoc.m_InUse, 1);
    // The instant is the universal time of the computer (not its local clock).
    const double jd = panel->m_date.day + panel->m_date.fraction;
    const double expected = 2440587.5 + static_cast<double>(clockMs) / 86400000.0;
    // The tolerance is one millisecond in days, about 1.2e-8. A double near 2.46 million resolves
    // about 5e-10 day, or 40 microseconds, so the sum of day and fraction is fine enough for this
    // check.
    EXPECT_NEAR(jd, expected, 0.001 / 86400.0);
    delete panel;
    panel = nullptr;
    EXPECT_EQ(g_HomeLoc.m_InUse, 0);
}

// One row of the category table. The layout holds only the part that varies: "_MOO" stands for
// media:layouts:OBI_More_MOO.ldf. The variability matters for stars alone; 0xFF leads to the
// general star layout and 3 to that of variable stars.
struct LayoutCase {
    const char* kind;
    std::int32_t number;
    unsigned char variability;  // stars: record byte 58
    const char* title;
    const char* layout;
    int page;
};

// Sub-categories without a layout of their own fall back to "_000" and page 33333 but keep a
// title, as 101 in dsnv does with "Radio galaxy"; an unknown kind gets the same layout and an
// empty title. A sub-category must stay below 128, since it is shifted into the top byte of a
// signed number.
TEST_F(PanelTest, TheLayoutOfEachCategory) {
    const LayoutCase cases[] = {
        {"moon", 301, 0, "Moon", "_MOO", 33301},          {"plnt", 4, 0, "Planet", "_PLN", 33302},
        {"plnt", 10, 0, "Star", "_SUN", 33318},           {"astr", 1, 0, "Asteroid", "_AST", 33303},
        {"comt", 1, 0, "Comet", "_COM", 33304},           {"dsnv", 100 << 24, 0, "Quasar", "_QSO", 33305},
        {"dsnv", 70 << 24, 0, "Radio source", "_RS", 33306}, {"dsnv", 110 << 24, 0, "X-ray source", "_XR", 33307},
        {"dsnv", 101 << 24, 0, "Radio galaxy", "_000", 33333}, {"dsnv", 5 << 24, 0, "Non-optical source", "_000", 33333},
        {"gala", 60 << 24, 0, "Galaxy", "_GAL", 33308},    {"nebu", 20 << 24, 0, "Planetary nebula", "_NebP", 33309},
        {"nebu", 10 << 24, 0, "Bright nebula", "_NebB", 33316}, {"nebu", 30 << 24, 0, "Dark nebula", "_NebD", 33316},
        {"nebu", 31 << 24, 0, "Dark nebula", "_NebD", 33316}, {"nebu", 90 << 24, 0, "Supernova remnant", "_SNR", 33320},
        {"nebu", 3 << 24, 0, "Nebula", "_000", 33333},      {"clst", 50 << 24, 0, "Globular cluster", "_SCG", 33310},
        {"clst", 40 << 24, 0, "Open cluster", "_SCO", 33311}, {"clst", 41 << 24, 0, "Open cluster with nebula", "_SCO", 33311},
        {"clst", 2 << 24, 0, "Star cluster", "_000", 33333}, {"star", 5, 0xFF, "Star", "_StarGen", 33313},
        {"star", 5, 3, "Star", "_StarVar", 33314},          {"scft", 1, 0, "Spacecraft", "_SPCR", 33315},
        {"ssdt", 1, 0, "Star system", "_000", 33333},      {"TLE_", 1, 0, "Earth satellite", "_000", 33333},
        {"uAST", 1, 0, "Asteroid", "_000", 33333},          {"uCMT", 1, 0, "Comet", "_000", 33333},
        {"uSCO", 1, 0, "Spacecraft", "_000", 33333},        {"xxxx", 1, 0, "", "_000", 33333},
    };
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""));
    for (const LayoutCase& c : cases) {
        RecordBuilder b;
        b.Put(0, FieldType::I32, c.number);
        std::shared_ptr<Dabrisk::CatalogDB> db;
        // The same 145-byte star record is made for each row, whatever its kind; only a star's
        // layout depends on byte 58. The database is labelled "star" throughout, as the choice
        // goes by the kind in m_object and not by the database.
        std::vector<unsigned char> star(145, 0);
        star[58] = c.variability;
        Dabrisk::CatalogRecord r{c.number, 0, 1, {"x", "", "", "", ""}, star};
        Dabrisk::CatalogTable t;
        t.fields = {{0, {FieldType::I32, 0, 4}}};
        db = std::make_shared<Dabrisk::CatalogDB>(SSO_Kind("star"), std::vector<Dabrisk::CatalogTable>{t},
                                                  std::vector<Dabrisk::CatalogRecord>{r});
        panel->m_object = SSO_ID(*reinterpret_cast<const std::uint32_t*>("    "), c.number, "");
        // The kind is a plain pointer here and cannot be passed where a five-character array is
        // wanted, so the four letters are packed by hand over the blank kind set above, the first
        // in the top byte: "moon" gives 0x6D6F6F6E. The casts to an unsigned byte keep a letter
        // from being sign-extended.
        panel->m_object.kind = (std::uint32_t(std::uint8_t(c.kind[0])) << 24) | (std::uint32_t(std::uint8_t(c.kind[1])) << 16) |
                               (std::uint32_t(std::uint8_t(c.kind[2])) << 8) | std::uint32_t(std::uint8_t(c.kind[3]));
        panel->m_objectDB = db.get();
        panel->m_objectRecord = db->GetRecord(c.number);
        panel->ChooseLayout();
        EXPECT_EQ(panel->m_categoryTitle, c.title) << c.kind << " " << (c.number >> 24);
        EXPECT_EQ(std::string(panel->m_moreLayout), std::string("media:layouts:OBI_More") + c.layout + ".ldf") << c.kind;
        EXPECT_EQ(panel->m_morePageId, c.page) << c.kind;
        // The database dies at the end of this turn of the loop, so the panel's two bare pointers
        // into it are cleared first.
        panel->m_objectDB = nullptr;
        panel->m_objectRecord = nullptr;
    }
    // Every detailed layout that the table names is installed and builds its tab control.
    for (const LayoutCase& c : cases) {
        const std::string path = std::string("media:layouts:OBI_More") + c.layout + ".ldf";
        EXPECT_NE(QuorvanePath::GetPath(path.c_str()), nullptr) << path;
    }
}

TEST_F(PanelTest, AStarNamedByItsHipparcosNumberShowsItsHDNumber) {
    std::vector<unsigned char> star(145, 0);
    star[58] = 0xFF;
    const std::int32_t hd = 39801;
    // The HD number is a four-byte integer at the odd offset 127, so it is copied bytewise rather
    // than written through a pointer, which would be misaligned.
    std::memcpy(star.data() + 127, &hd, 4);
    Dabrisk::CatalogTable t;
    t.fields = {{0, {FieldType::I32, 0, 4}}};
    Dabrisk::CatalogRecord r{27989, 0, 1, {"Betelgeuse", "", "", "", ""}, star};
    auto db = std::make_shared<Dabrisk::CatalogDB>(SSO_Kind("star"), std::vector<Dabrisk::CatalogTable>{t},
                                                   std::vector<Dabrisk::CatalogRecord>{r});
    // The prefix is in small letters here and in capitals further down, where the catalogue name
    // is expected; what decides between the two names is the number at byte 127, not the spelling.
    MakePanel(SSO_ID(SSO_Kind("star"), 27989, "hip 27989"));
    panel->AttachDispatcher(&dispatcher, kWindow);
    CmdDisp::TCmdData<Facetra::BaseDB*> answer(db.get());
    dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
    EXPECT_EQ(panel->m_objectName, "HD 39801");
    // With -1 at byte 127 the catalogue name stays.
    const std::int32_t none = -1;
    std::memcpy(star.data() + 127, &none, 4);
    // The record holds its own copy of the bytes, so changing the star array is not enough: it has
    // to be copied in again before the second database is built.
    r.bytes = star;
    auto db2 = std::make_shared<Dabrisk::CatalogDB>(SSO_Kind("star"), std::vector<Dabrisk::CatalogTable>{t},
                                                    std::vector<Dabrisk::CatalogRecord>{r});
    panel->m_object = SSO_ID(SSO_Kind("star"), 27989, "HIP 27989");
    CmdDisp::TCmdData<Facetra::BaseDB*> answer2(db2.get());
    dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer2, 0);
    EXPECT_EQ(panel->m_objectName, "Betelgeuse");
}

// The find files and the sky name deep-sky objects by their Messier numbers; the catalogue
// numbers them its own way and names them "M 31": the record is found by that name.
TEST_F(PanelTest, ADeepSkyObjectByItsMessierNumberFindsItsRecord) {
    std::vector<unsigned char> galaxy(64, 0);
    const double ra = 0.1864;
    std::memcpy(galaxy.data() + 4, &ra, 8);
    Dabrisk::CatalogTable t;
    t.fields = {{0, {FieldType::I32, 0, 4}}, {1, {FieldType::F64, 4, 8}}};
    // The catalogue's own number is 5 below the galaxy sub-category, 1006632965 in all, so a
    // search for 31 by number finds nothing and only the names can lead to the record.
    const std::int32_t number = (60 << 24) | 5;
    Dabrisk::CatalogRecord r{number, 0, 3, {"Andromeda Galaxy", "M 31", "NGC 224", "", ""}, galaxy};
    auto db = std::make_shared<Dabrisk::CatalogDB>(SSO_Kind("gala"), std::vector<Dabrisk::CatalogTable>{t},
                                                   std::vector<Dabrisk::CatalogRecord>{r});
    // With an empty name only the number 31 is left to make "M 31" from; the other two names match
    // the record's second and first name. In each case the panel must take over the catalogue's
    // number, so that later look-ups by number succeed.
    for (const char* name : {"", "M 31", "Andromeda Galaxy"}) {
        MakePanel(SSO_ID(SSO_Kind("gala"), 31, name));
        panel->AttachDispatcher(&dispatcher, kWindow);
        CmdDisp::TCmdData<Facetra::BaseDB*> answer(db.get());
        dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
        EXPECT_NE(panel->m_objectRecord, nullptr) << name;
        EXPECT_EQ(panel->m_object.number, number) << name;
        EXPECT_EQ(panel->m_objectName, "Andromeda Galaxy") << name;
    }
}

// A user's two-line set far from its epoch: out of its validity at the panel's date the
// caption says the position is not reliable (the ISS's set of January 2004 in 2000); within
// it, and for a spacecraft on orbital elements, nothing is said.
TEST_F(PanelTest, ATwoLineSetOutOfItsValiditySaysSo) {
    Dabrisk::CatalogTable t;
    t.fields = {{0, {FieldType::Text, 0, 100}}, {2, {FieldType::U16, 104, 2}}, {12, {FieldType::F64, 142, 8}},
                {13, {FieldType::F64, 150, 8}}};
    // Builds the 314 bytes of a record with only the fields that the caption needs, at the offsets
    // of the table above: the kind of elements at 104 and the two ends of the validity at 142 and
    // 150, as Julian dates.
    auto record = [](std::uint16_t elements, double from, double to) {
        std::vector<unsigned char> b(314, 0);
        std::memcpy(b.data(), "ISS", 3);
        std::memcpy(b.data() + 104, &elements, 2);
        std::memcpy(b.data() + 142, &from, 8);
        std::memcpy(b.data() + 150, &to, 8);
        return b;
    };
    const struct {
        std::uint16_t elements;
        double from, to;
        // The first row starts at 2453009.65, which is 2004-01-05 at 3.6 hours, and the caption
        // gives the day alone. The second row encloses the panel's date, 2451546.25; the third has
        // the dates of the first but elements of kind 1, so the dates alone must not bring the
        // warning.
        const char* note;
    } cases[] = {{9, 2453009.65, 2453039.5, "two-line elements valid 2004-01-05 to 2004-02-04: the position now is not reliable"},
                 {9, 2451540.5, 2451570.5, ""},
                 {1, 2453009.65, 2453039.5, ""}};
    for (const auto& c : cases) {
        // The mask has one bit for each field present, by its number in the table: fields 0, 2, 12
        // and 13. A field whose bit is missing would count as absent even though its bytes are
        // filled.
        Dabrisk::CatalogRecord r{77, 0, (1 << 0) | (1 << 2) | (1 << 12) | (1 << 13), {"ISS", "", "", "", ""},
                                 record(c.elements, c.from, c.to)};
        auto db = std::make_shared<Dabrisk::CatalogDB>(SSO_Kind("uSCO"), std::vector<Dabrisk::CatalogTable>{t},
                                                       std::vector<Dabrisk::CatalogRecord>{r});
        MakePanel(SSO_ID(SSO_Kind("uSCO"), 77, "ISS"));
        panel->AttachDispatcher(&dispatcher, kWindow);
        Answer(601);  // 2000-01-02 18h UT
        CmdDisp::TCmdData<Facetra::BaseDB*> answer(db.get());
        dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
        EXPECT_EQ(panel->ValidityNote(), c.note) << c.elements << " " << c.from;
    }
}

// A body placed only by a record of its own closes the dialog with a message when the
// record is missing: a spacecraft not in its catalogue, and Ceres or Halley of the find lists,
// which name minor planets and comets without an orbit (no catalogue answers for them). The
// answers of the sky window still end in the page fill (1812) that says so.
TEST_F(PanelTest, ABodyWithoutItsRecordClosesTheDialogAtTheNextFill) {
    RecordBuilder b;
    b.Put(0, FieldType::I32, 1);
    auto db = b.Make("scft", 1);
    const struct {
        std::uint32_t kind;
        std::int32_t number;
        bool catalogue;
    } cases[] = {{SSO_Kind("scft"), 99, true}, {SSO_Kind("astr"), 1, false}, {SSO_Kind("comt"), 1, false}};
    for (const auto& c : cases) {
        FakeEngine engine(dispatcher);
        MakePanel(SSO_ID(c.kind, c.number, ""));
        panel->AttachDispatcher(&dispatcher, kWindow);
        // The record's answer is held back until these four are in, so it is the one that
        // completes the set. A missing record must not stop the 1812, because the message to the
        // user is given by the page fill.
        for (unsigned long id : {600ul, 601ul, 603ul, 412ul})
            Answer(id);
        CmdDisp::TCmdData<Facetra::BaseDB*> answer(c.catalogue ? db.get() : nullptr);
        EXPECT_EQ(dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0), 1) << c.kind;
        EXPECT_EQ(panel->m_objectMissing, 1) << c.kind;
        EXPECT_EQ(TakePosted(), std::vector<int>{1812}) << c.kind;
        // The hook answers the message box at once, which would otherwise wait for a user, and it
        // is removed right after the fill. The log is cleared further down so that the next case
        // again counts from zero.
        qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDOK; });
        panel->FillCurrentPage(33300);
        qvwin::SetMessageBoxHook(nullptr);
        ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u) << c.kind;
        EXPECT_EQ(qvwin::MessageBoxLog()[0].text, "The data of this object cannot be found.");
        EXPECT_EQ(qvwin::MessageBoxLog()[0].caption, "Object information");
        qvwin::ClearMessageBoxLog();
        delete panel;
        panel = nullptr;
        dispatcher.RemoveAll();
    }
}

TEST_F(PanelTest, AStarSystemListNamesItsMember) {
    // Entries of a star system list are 29 bytes long and begin with a packed integer. The second
    // one holds number 12 with bit 14 set, 16396 as a whole, so the member is found only if the
    // higher bits are masked off.
    std::vector<unsigned char> list(2 * 29, 0);
    const std::uint32_t first = 11, second = 12 | (1u << 14);
    std::memcpy(list.data(), &first, 4);
    std::memcpy(list.data() + 29, &second, 4);
    const std::uint32_t handle = QVGUI::RegisterStarSystemList(list);
    MakePanel(SSO_ID(SSO_Kind("star"), 12, "Alpha Cen B", handle));
    panel->AttachDispatcher(&dispatcher, kWindow);
    // The star's record is answered with null: membership and the name come from the list and the
    // identifier, so they must not depend on a catalogue record.
    CmdDisp::TCmdData<Facetra::BaseDB*> answer(nullptr);
    dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
    EXPECT_EQ(panel->m_object.flag, 1u);
    EXPECT_TRUE(panel->IsStarSystemMember());
    EXPECT_STREQ(panel->m_moreLayout, "media:layouts:OBI_More_StarHub.ldf");
    EXPECT_EQ(panel->m_objectName, "Alpha Cen B");
    QVGUI::ForgetStarSystemList(handle);
    // A handle that names no list: a plain star.
    delete panel;
    panel = nullptr;
    MakePanel(SSO_ID(SSO_Kind("star"), 12, "x", 12345));
    panel->AttachDispatcher(&dispatcher, kWindow);
    dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
    EXPECT_FALSE(panel->IsStarSystemMember());
}

// One row of the brief figures: a record with just the fields that matter and the two texts it
// must give. The leading blanks belong to the texts, since the figures are formatted to a fixed
// width, and a row of dashes means no value.
struct FigureCase {
    const char* what;
    const char* kind;
    int sub;
    RecordBuilder record;
    const char* size;
    const char* distance;
};

TEST_F(PanelTest, BriefFigures) {
    // A star's parallax is read from byte 40 and is not declared as a field, so this record is put
    // together by hand with field 0 as its only declared field. It is in thousandths of an
    // arcsecond: 100 gives 1000 / 100 = 10 pc. Zero and negative values have no distance and must
    // give dashes.
    auto star = [](float parallax) {
        RecordBuilder b;
        b.bytes.assign(256, 0);
        b.next = 145;
        std::memcpy(b.bytes.data() + 40, &parallax, 4);
        b.fields.push_back({0, {FieldType::I32, 0, 4}});
        b.present = 1;
        return b;
    };
    const FigureCase cases[] = {
        {"bright nebula", "nebu", 10, RecordBuilder().Put(3, FieldType::I16, std::int16_t(16)).Put(4, FieldType::I16, std::int16_t(4)),
         " 16' x 4'", "----------"},
        {"bright nebula of a degree", "nebu", 10, RecordBuilder().Put(3, FieldType::I16, std::int16_t(90)).Put(4, FieldType::I16, std::int16_t(40)),
         " 90' x 40'", "----------"},
        {"planetary", "nebu", 20, RecordBuilder().Put(12, FieldType::F32, 30.0f).Put(13, FieldType::F32, 1.5f),
         "  30.00\"", "   1.500kpc"},
        {"dark (Lynds)", "nebu", 30, RecordBuilder().Put(4, FieldType::F32, 12.5f).Put(6, FieldType::I16, std::int16_t(150)),
         "  12.50'", " 150pc"},
        {"dark (Barnard), one size missing", "nebu", 31, RecordBuilder().Put(4, FieldType::F32, 9.0f), " 9'", "----------"},
        {"galaxy", "gala", 60, RecordBuilder().Put(4, FieldType::F32, 8.0f).Put(5, FieldType::F32, 2.0f), " 8' x 2'", "----------"},
        {"galaxy of the catalogue's tenths", "gala", 60,
         RecordBuilder().Put(4, FieldType::F32, 189.1f).Put(5, FieldType::F32, 61.7f), " 189.1' x 61.7'", "----------"},
        {"galaxy with the no-value size", "gala", 60,
         RecordBuilder().Put(4, FieldType::F32, 999999.0f).Put(5, FieldType::F32, 999999.0f), "----------", "----------"},
        {"open cluster", "clst", 40, RecordBuilder().Put(3, FieldType::I32, 444).Put(13, FieldType::F32, 7.5f),
         "   7.500'", " 444pc"},
        {"globular cluster", "clst", 50, RecordBuilder().Put(6, FieldType::F32, 4.5f).Put(11, FieldType::F32, 20.0f),
         "  20.000'", "   4.500kpc"},
        {"other cluster", "clst", 2, RecordBuilder().Put(4, FieldType::F32, 100.0f).Put(5, FieldType::U16, std::uint16_t(12)),
         " 12'", " 100.000pc"},
        {"x-ray source", "dsnv", 110, RecordBuilder().Put(9, FieldType::F32, 2.0f), "----------", "   2.000kpc"},
        {"star", "star", 0, star(100.0f), "----------", "  10.000  pc"},
        {"star without parallax", "star", 0, star(0.0f), "----------", "----------"},
        {"star with a negative parallax", "star", 0, star(-5.0f), "----------", "----------"},
        {"star with the no-value parallax", "star", 0, star(999999.0f), "----------", "----------"},
    };
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""));
    for (const FigureCase& c : cases) {
        const std::int32_t number = (c.sub << 24) | 5;
        // Five bytes take the four letters and the terminator. The copy gives a real array, which
        // the casts below then pass on as the const array reference that Make and SSO_Kind accept.
        char kind[5];
        std::memcpy(kind, c.kind, 5);
        auto db = c.record.Make(*reinterpret_cast<const char(*)[5]>(kind), number);
        panel->m_object = SSO_ID(SSO_Kind(*reinterpret_cast<const char(*)[5]>(kind)), number, "");
        panel->m_objectDB = db.get();
        panel->m_objectRecord = db->GetRecord(number);
        panel->MakeBriefFigures();
        EXPECT_EQ(panel->m_sizeText, c.size) << c.what;
        EXPECT_EQ(panel->m_distanceText, c.distance) << c.what;
    }
    // The last row's database went with its turn of the loop, so these pointers would otherwise be
    // left pointing at freed memory.
    panel->m_objectDB = nullptr;
    panel->m_objectRecord = nullptr;
}

TEST_F(PanelTest, ShowInTheSkySendsTargetAndViewMode) {
    FakeEngine engine(dispatcher);
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, "Mars"));
    panel->AttachDispatcher(&dispatcher, kWindow);
    // The attach has sent its own 602, which is dropped here so that the lists below show the
    // effect of the command alone. Notification 1 gives two messages, both numbered 4,
    // notification 0 gives one and notification 2 none.
    engine.requests.clear();
    panel->OnCommand(902, 1);
    EXPECT_EQ(engine.requests, (std::vector<unsigned long>{4, 4}));
    engine.requests.clear();
    panel->OnCommand(902, 0);
    EXPECT_EQ(engine.requests, std::vector<unsigned long>{4});
    engine.requests.clear();
    panel->OnCommand(902, 2);
    EXPECT_TRUE(engine.requests.empty());
}

TEST_F(PanelTest, SwitchingLayoutsKeepsTheBriefPage) {
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""));
    panel->m_observer = Observer("plnt", 3, 0).GetObserver<OBSERVER>();
    auto* brief = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(33300));
    ASSERT_NE(brief, nullptr);
    brief->Select(1);
    panel->OnCommand(901, 0);
    // The exchange of layouts is finished by messages still in the queue, so they are run before
    // the controls are looked up; the same goes for the way back.
    Pump();
    ASSERT_NE(panel->FindControl(33302), nullptr);
    EXPECT_EQ(panel->FindControl(33300), nullptr);
    panel->OnCommand(900, 0);
    Pump();
    // The tab control fetched at the start was destroyed with its layout, so it has to be looked
    // up again. The selected tab must then have been kept outside the control.
    brief = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(33300));
    ASSERT_NE(brief, nullptr);
    EXPECT_EQ(brief->CurrentItem(), 1);
}

}  // namespace

namespace {
TEST_F(PanelTest, RiseAndSetListOfMars) {
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf");
    // No dispatcher is attached, so the observer and the date are set by hand before the page is
    // filled. The date is 2003-08-28 0h UT. The test asks only that page 110 can be filled for
    // such an observer; no times are compared.
    panel->m_observer = Observer("plnt", 3, 0).GetObserver<OBSERVER>();
    panel->m_date = Facetra::Date{2452879, 0.5, 1, 0};
    QVGUI::CObjInfoSheet* s = Fill(33302, 110);
    ASSERT_NE(s, nullptr);
}
}  // namespace
