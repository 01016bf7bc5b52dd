// The engine's command protocol, headless: the movements and pointer tools, globe views,
// damaged workspace records, the direction frames and the field at every zoom.
#include "DocManagerFixture.h"
#include "OtherBodiesTable.h"
#include "PlainPicture.h"
#include "CmdIds.h"

namespace QvDoc {
namespace {

// ---------------------------------------------------------------- motion and pointer tools

constexpr double kDeg = M_PI / 180.0;

struct MotionCase {
    const char* what;
    unsigned long id;
    std::function<CmdData*()> make;
    unsigned long report;
    int field;            // index of the number checked in the report
    double expected;      // its value
};

const MotionCase kMotions[] = {
    {"one step left", 158, Make<char>(1), 154, 0, 179 * kDeg},
    {"one step right", 158, Make<char>(-1), 154, 0, 181 * kDeg},
    {"one step up", 159, Make<char>(1), 154, 1, 31 * kDeg},
    {"roll one step", 97, Make<char>(1), 85, 0, 1 * kDeg},
    {"compass", 50, Make(View(90 * kDeg, 0, 0, 1)), 154, 0, 90 * kDeg},
    {"compass keeps the altitude", 50, Make(View(90 * kDeg, 0, 0, 1)), 154, 1, 30 * kDeg},
    {"place east one step", 95, Make<char>(1), 91, 1, 1 * kDeg},
    {"place south one step", 94, Make<char>(-1), 91, 2, 50.4769 * kDeg},
    {"zoom in one step", 67, Make<char>(1), 65, 0, 2.0},
    {"zoom out one step", 67, Make<char>(-1), 65, 0, 0.5},
    {"zoom into a band", 66, Make(tRect<long>{320, 200, 80, 80}), 65, 0, 4.0},
    {"zoom out of a band", 66, Make(tRect<long>{320, 200, -160, 80}), 65, 0, 0.5},
    {"zoom at a point", 174, Make(tRect<long>{100, 50, 1, 1}), 65, 0, 2.0},
};

class Motion : public Engine {
public:
    long Prepared(Recorder& w) {
        const long id = Window(w);
        Send(id, CmdDisp::CmdSetPosition, SphCoor{0, 0, 51.4769 * kDeg, 0, 2});
        Send(id, CmdDisp::CmdSetViewDirection, View(180 * kDeg, 30 * kDeg, 0, 1));
        Send(id, CmdDisp::CmdViewValueC, 0.0);
        w.log.clear();
        return id;
    }
    // The sky direction (coordinate frame) under a client point, through 63.
    std::vector<double> Under(long id, Recorder& w, long x, long y) {
        w.log.clear();
        Send(id, CmdDisp::CmdPointerPosition, tPoint<long>{x, y});
        return Numbers(w.Of(167).at(0));
    }
    // The centre in a coordinate frame: the engine reports it when the frame changes.
    std::vector<double> CentreIn(long id, Recorder& w, char frame) {
        Send(id, CmdDisp::CmdViewByteB, static_cast<char>(frame == kFrameEcliptic ? kFrameCelestial : kFrameEcliptic));
        w.log.clear();
        Send(id, CmdDisp::CmdViewByteB, frame);
        const auto reports = w.Of(154);
        EXPECT_FALSE(reports.empty());
        return reports.empty() ? std::vector<double>{0, 0} : Numbers(reports.back());
    }
    // An ephemeris of the test's at Greenwich (the observer record the engine makes) at a
    // UT instant.
    static void AtGreenwich(COrbitane& orb, const Facetra::Date& date) {
        char empty[1] = "";
        orb.InitSys(empty);
        OBSERVER place = Facetra::EarthObserverAs<OBSERVER>(0.0, 51.4769 * kDeg);
        orb.SetObserver(&place);
        orb.UpdateSys(date.day, date.fraction + ET_UT::Get(date.day, date.fraction) / 86400.0);
    }
    // Saemundsson's refraction at the true altitude h (radians), as the picture raises.
    static double Refraction(double h) {
        const double d = h / kDeg;
        return 1.02 / std::tan((d + 10.3 / (d + 5.11)) * kDeg) / 60.0 * kDeg;
    }
    static void ExpectSameDirection(const std::vector<double>& a, const std::vector<double>& b) {
        EXPECT_NEAR(a[0], b[0], 1e-9);
        EXPECT_NEAR(a[1], b[1], 1e-9);
    }
};

TEST_F(Motion, EachMovementReportsTheNewValueThen56) {
    for (const MotionCase& c : kMotions) {
        SCOPED_TRACE(c.what);
        Recorder w;
        const long id = Prepared(w);
        SendRaw(id, c.id, c.make());
        const auto reports = w.Of(c.report);
        ASSERT_FALSE(reports.empty());
        EXPECT_NEAR(Numbers(reports.front()).at(static_cast<std::size_t>(c.field)), c.expected, 1e-9);
        EXPECT_EQ(w.log.back().id, 56ul);
        manager->Document(id)->Detach();
    }
}

TEST_F(Motion, ZoomAtAPointKeepsTheSkyUnderIt) {
    Recorder w;
    const long id = Prepared(w);
    const auto before = Under(id, w, 100, 50);
    Send(id, CmdDisp::CmdZoomAtPoint, tRect<long>{100, 50, 3, 3});
    EXPECT_DOUBLE_EQ(manager->Document(id)->State().zoom, 8.0);
    ExpectSameDirection(Under(id, w, 100, 50), before);
}

TEST_F(Motion, DragsBetween185AndTheFirst62AfterItElseDoubleClicksCentre) {
    Recorder w;
    const long id = Prepared(w);
    const auto target = Under(id, w, 500, 100);
    w.log.clear();
    Send(id, CmdDisp::CmdMouseDrag, tPoint<long>{500, 100});  // no drag: a double click centres, then 175
    ASSERT_EQ(w.Of(175).size(), 1u);
    EXPECT_TRUE(w.Of(154).empty());
    ExpectSameDirection(Under(id, w, 320, 200), target);
    EXPECT_NEAR(Numbers(w.Of(167)[0])[3], 1, 0);  // the system of the horizon frame

    SendRaw(id, CmdDisp::CmdDragTool, new TCmdData<long>(1));
    w.log.clear();
    Send(id, CmdDisp::CmdMouseDrag, tPoint<long>{330, 200});
    SendRaw(id, CmdDisp::CmdDragTool, new TCmdData<long>(0));
    Send(id, CmdDisp::CmdMouseDrag, tPoint<long>{340, 200});  // the first after 185(0) still belongs to the drag
    EXPECT_EQ(w.Of(154).size(), 2u);
    EXPECT_TRUE(w.Of(175).empty());
    w.log.clear();
    Send(id, CmdDisp::CmdMouseDrag, tPoint<long>{340, 200});
    EXPECT_EQ(w.Of(175).size(), 1u);
}

TEST_F(Motion, ADragEndsFollowingTheTarget) {
    Recorder w;
    const long id = Prepared(w);
    SendRaw(id, CmdDisp::CmdSetViewMode, new TCmdData<char>(1));
    w.log.clear();
    SendRaw(id, CmdDisp::CmdKeyStepLeftRight, new TCmdData<char>(1));
    EXPECT_EQ(w.Of(82), (std::vector<std::string>{"char 0"}));
}

TEST_F(Motion, ChangingTheDirectionFrameKeepsTheViewWhereItIs) {
    Recorder w;
    const long id = Prepared(w);
    const auto before = Under(id, w, 320, 200);
    for (char frame : {0, 2, 3, 4, 1}) {
        SCOPED_TRACE(static_cast<int>(frame));
        SendRaw(id, CmdDisp::CmdViewByteA, new TCmdData<char>(frame));
        ExpectSameDirection(Under(id, w, 320, 200), before);
    }
}

// Refraction belongs to the horizon frame. Greenwich, 2024-01-16 1:00 UT: Jupiter sets, 6.1
// degrees high, where the picture raises it by 8.3'. Its apparent place (the ephemeris's,
// from the same observer record the engine makes) typed as RA/Dec puts it in the centre: the
// centre reads back those RA/Dec, and in the horizon frame the centre is Jupiter's azimuth
// and its altitude raised by Saemundsson's refraction (written out here), as the picture
// draws it. Centring on Jupiter as the target reads its apparent place too; without the
// atmosphere the altitude is the true one.
TEST_F(Motion, RaAndDecOfTheViewCentreAreWithoutRefraction) {
    Recorder w;
    const long id = Prepared(w);
    const Facetra::Date date{2460325, 13.0 / 24.0, 1, 0};
    Send(id, CmdDisp::CmdSetDate, date);
    // Jupiter's apparent place and true horizontal place, from an ephemeris of the test's.
    COrbitane orb;
    AtGreenwich(orb, date);
    const SSO_ID jupiter(kPlnt, 5, "");
    double apparent[3];
    ASSERT_TRUE(orb.GetRADecVis(jupiter, apparent, 0.0));
    double ra = apparent[1], dec = apparent[2], az = 0, alt = 0;
    orb.FromRAToAzm(false, &ra, &dec, &az, &alt);
    ASSERT_NEAR(alt / kDeg, 6.1, 0.1);
    const double refraction = Refraction(alt);
    constexpr double kArcsec = kDeg / 3600.0;
    auto centreIn = [&](char frame) { return CentreIn(id, w, frame); };
    auto expectOnJupiter = [&](const char* how) {
        SCOPED_TRACE(how);
        const auto equatorial = centreIn(kFrameCelestial);
        EXPECT_NEAR(std::remainder(equatorial[0] - apparent[1], 2 * M_PI) * std::cos(apparent[2]), 0, kArcsec);
        EXPECT_NEAR(equatorial[1], apparent[2], kArcsec);
    };

    // Typed in the celestial frame.
    centreIn(kFrameCelestial);
    Send(id, CmdDisp::CmdSetViewDirection, View(apparent[1], apparent[2], kNoRoll, kFrameCelestial));
    expectOnJupiter("typed");
    const auto horizon = centreIn(kFrameHorizon);
    EXPECT_NEAR(std::remainder(horizon[0] - az, 2 * M_PI) * std::cos(alt), 0, kArcsec);
    EXPECT_NEAR(horizon[1], alt + refraction, kArcsec);
    EXPECT_GT(refraction, 8.0 / 60.0 * kDeg);

    // Centred on the target.
    Send(id, CmdDisp::CmdSetViewDirection, View(az + 0.3, 0.5, kNoRoll, kFrameHorizon));
    Send(id, CmdDisp::CmdSetTarget, jupiter);
    expectOnJupiter("target");

    // No atmosphere: the picture draws the true place.
    Send(id, CmdDisp::CmdSectionStatus, tPoint<long>{static_cast<long>(Facetra::FourCC("atef")), 0});
    centreIn(kFrameCelestial);
    Send(id, CmdDisp::CmdSetViewDirection, View(apparent[1] + 0.01, apparent[2], kNoRoll, kFrameCelestial));
    Send(id, CmdDisp::CmdSetViewDirection, View(apparent[1], apparent[2], kNoRoll, kFrameCelestial));
    expectOnJupiter("no atmosphere");
    EXPECT_NEAR(centreIn(kFrameHorizon)[1], alt, kArcsec);
}

// A view fixed to the sky keeps its star in the centre as time runs. Greenwich, 2024-01-16
// from 0:00 UT in steps of 10 minutes: a point of the equator of date setting in the west
// (from 14 degrees high to 3, where refraction grows from 4' to 14') typed as the centre of
// a celestial view stays the centre's RA/Dec, and in the horizon frame the centre is drawn
// at its true altitude raised by refraction of each instant.
TEST_F(Motion, ASkyFrameViewKeepsItsStarCentredAsTimeRuns) {
    Recorder w;
    const long id = Prepared(w);
    constexpr double kArcsec = kDeg / 3600.0;
    auto centreIn = [&](char frame) { return CentreIn(id, w, frame); };
    Facetra::Date date{2460325, 0.5, 1, 0};
    Send(id, CmdDisp::CmdSetDate, date);
    SendRaw(id, CmdDisp::CmdViewByteA, new TCmdData<char>(kFrameCelestial));
    // The star: 4.5 hours of right ascension west of the meridian at the first instant.
    const double lst = SiderialTime(true, date.day, date.fraction);
    const double ra = std::remainder(lst - 4.5 * 15.0 * kDeg, 2 * M_PI), dec = 0.0;
    centreIn(kFrameCelestial);
    Send(id, CmdDisp::CmdSetViewDirection, View(ra, dec, kNoRoll, kFrameCelestial));
    double first = 0, last = 0;
    for (int step = 0; step <= 7; ++step) {
        SCOPED_TRACE(step);
        if (step > 0) {
            date.fraction += 10.0 / 1440.0;
            Send(id, CmdDisp::CmdSetDate, date);
        }
        const auto equatorial = centreIn(kFrameCelestial);
        EXPECT_NEAR(std::remainder(equatorial[0] - ra, 2 * M_PI), 0, 0.01 * kArcsec);
        EXPECT_NEAR(equatorial[1], dec, 0.01 * kArcsec);
        // Where the picture draws it: the true altitude of that RA/Dec, raised.
        COrbitane orb;
        AtGreenwich(orb, date);
        double r = ra, d = dec, az = 0, alt = 0;
        orb.FromRAToAzm(false, &r, &d, &az, &alt);
        const auto horizon = centreIn(kFrameHorizon);
        EXPECT_NEAR(std::remainder(horizon[0] - az, 2 * M_PI) * std::cos(alt), 0, kArcsec);
        EXPECT_NEAR(horizon[1], alt + Refraction(alt), kArcsec);
        (step == 0 ? first : last) = alt / kDeg;
    }
    EXPECT_GT(first, 13.0);
    EXPECT_LT(last, 4.0);
}

TEST_F(Motion, TheRubberBandMeasuresTheAngleBetweenItsEnds) {
    Recorder w;
    const long id = Prepared(w);
    SendRaw(id, CmdDisp::CmdViewByteB, new TCmdData<char>(2));  // equatorial coordinates
    const auto a = Under(id, w, 20, 30);
    const auto b = Under(id, w, 600, 380);
    w.log.clear();
    Send(id, CmdDisp::CmdRubberBand, tRect<long>{20, 30, 600, 380});
    const double expected = std::acos(std::sin(a[1]) * std::sin(b[1]) + std::cos(a[1]) * std::cos(b[1]) * std::cos(a[0] - b[0]));
    EXPECT_NEAR(Numbers(w.Of(168).at(0))[0], expected, 1e-7);
}

// ---------------------------------------------------------------- globe views

TEST_F(Engine, AGlobeViewAttachesWith12Then3AndIsFilledPlain) {
    Recorder globe;
    TCmdData<unsigned long> one(1);
    app.Run(CmdDisp::CmdSlider3DValue, 12, &one, 0);
    CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(kGlobeContext), &globe);
    EXPECT_EQ(app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0), 0);
    EXPECT_EQ(manager->GlobeCount(), 1);
    EXPECT_EQ(manager->Document(kGlobeContext), nullptr);
    thread::SyncEvent event(true, false, "globe");
    app.DeferredRun(CmdDisp::CmdSetViewHandle, 12, new TCmdData<void*>(&event, reinterpret_cast<void*>(0x51)),
                    kGlobeContext << 16, 0);
    EXPECT_TRUE(event.wait(0));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 60, 60);
    SelectObject(dc, bmp);
    event.reset();
    app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(&event, dc), kGlobeContext << 16, 0);
    EXPECT_TRUE(event.wait(0));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(24, 48, 96));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    TCmdData<unsigned long> gone(kGlobeContext);
    app.Run(CmdDisp::CmdSlider3DQuery, 4, &gone, 0);
    EXPECT_EQ(manager->GlobeCount(), 0);
    // Without a 12 first, 3 with 1584 names no window.
    EXPECT_EQ(app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0), 1);
    DeleteDC(dc);
    DeleteObject(bmp);
}

// ---------------------------------------------------------------- damaged workspaces

TEST_F(Engine, DamagedWorkspaceRecordsAlwaysGiveAStateInRange) {
    const std::string path = ::testing::TempDir() + "engine_mutated.qvs";
    Recorder w;
    const long id = Window(w);
    Send(id, CmdDisp::CmdViewValueA, 3.0);
    Send(id, CmdDisp::CmdSetTimeZone, Facetra::TimeZone{1, -5.0f, 1, 1, {1, 2, 1, 0, 10, 0, 0, 0, 120, 120}});
    TCmdData<CmdDisp::IOData> save(CmdDisp::IOData{path.c_str(), 1, nullptr});
    app.Run(CmdDisp::CmdWorkspaceIO, 4, &save, 0);
    std::ifstream in(path, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(original.size(), 100u);
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; ++round) {
        std::string bytes = original;
        for (int k = 0; k < 8; ++k)
            bytes[(next() >> 8) % bytes.size()] = static_cast<char>(next() >> 16);
        if (round % 7 == 0)
            bytes.resize((next() >> 8) % bytes.size());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const long doc = Create(path.c_str(), 1);
        ASSERT_GT(doc, 0);
        const DocState& s = manager->Document(doc)->State();
        EXPECT_TRUE(s.zoom >= kMinZoom && s.zoom <= kMaxZoom);
        EXPECT_TRUE(s.date.day >= 0 && s.date.day <= kMaxDay);
        EXPECT_TRUE(s.locMode >= 0 && s.locMode <= 9);
        EXPECT_TRUE(s.frames[0] < kFrameCount && s.frames[1] < kFrameCount);
        EXPECT_TRUE(std::isfinite(s.dirLon) && std::isfinite(s.dirLat) && std::isfinite(s.position.lat));
        const Facetra::DaylightRule& r = s.zone.rule;
        EXPECT_TRUE(r.own == 0 || (r.startMonth <= 11 && r.startWeek <= 4 && r.startWeekday <= 6 && r.endMonth <= 11 &&
                                   r.endWeek <= 4 && r.endWeekday <= 6 && r.startMinute >= 0 && r.startMinute < 1440 &&
                                   r.endMinute >= 0 && r.endMinute < 1440));
        TCmdData<unsigned long> gone(static_cast<unsigned long>(doc));
        app.Run(CmdDisp::CmdWindowDestroyed, 4, &gone, 0);
    }
    std::remove(path.c_str());
}

// ---------------------------------------------------------------- frames

TEST_F(Engine, EveryFrameIsARotationAndTheHorizonHasThePoleAtTheLatitude) {
    Recorder w;
    const long id = Window(w);
    SkyDocument& doc = *manager->Document(id);
    for (std::int32_t body : {3, 4}) {
        Send(id, CmdDisp::CmdSetCentreObject, SSO_ID(kPlnt, body, "", 0));
        for (int frame = 0; frame < kFrameCount; ++frame) {
            SCOPED_TRACE(testing::Message() << "body " << body << " frame " << frame);
            double R[9];
            doc.FrameMatrix(frame, R);
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    const double dot = R[3 * a] * R[3 * b] + R[3 * a + 1] * R[3 * b + 1] + R[3 * a + 2] * R[3 * b + 2];
                    EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-9);
                }
            const double det = R[0] * (R[4] * R[8] - R[5] * R[7]) - R[1] * (R[3] * R[8] - R[5] * R[6]) +
                               R[2] * (R[3] * R[7] - R[4] * R[6]);
            EXPECT_NEAR(det, 1.0, 1e-9);
        }
    }
    // On the Earth the pole of date stands the observer's latitude above the northern horizon.
    Send(id, CmdDisp::CmdSetCentreObject, SSO_ID(kPlnt, 3, "", 0));
    double equator[9], horizon[9], j[3], h[3];
    doc.FrameMatrix(kFrameEquator, equator);
    doc.FrameMatrix(kFrameHorizon, horizon);
    const double z[3] = {0, 0, 1};
    for (int k = 0; k < 3; ++k)
        j[k] = equator[k] * z[0] + equator[3 + k] * z[1] + equator[6 + k] * z[2];  // transpose: date → J2000
    for (int k = 0; k < 3; ++k)
        h[k] = horizon[3 * k] * j[0] + horizon[3 * k + 1] * j[1] + horizon[3 * k + 2] * j[2];
    double az, alt;
    CameraMath::VectorToFrameAngles(kFrameHorizon, h, az, alt);
    EXPECT_NEAR(alt, doc.State().position.lat, 1e-9);
    EXPECT_NEAR(std::remainder(az, 2 * M_PI), 0.0, 1e-9);  // due north
}

// ---------------------------------------------------------------- bodies seen from another body

// Standing at longitude 0, latitude 0 on Mars and on the Moon, at three instants, the view
// pointed at the Earth, the Moon, the Sun and planets reports their apparent places (light
// time, aberration) on the true equator of date, the equator the sky is drawn on, within 2″
// of python3-skyfield on DE405 (other_bodies_skyfield.py -> other_bodies_skyfield.csv).
TEST_F(Engine, BodiesSeenFromTheSurfaceOfMarsAndOfTheMoonAgreeWithSkyfield) {
    const std::vector<other_bodies::Row> table =
        other_bodies::Read(std::string(QUORVANE_TEST_SOURCE_DIR) + "/other_bodies_skyfield.csv");
    ASSERT_FALSE(table.empty());
    Recorder w;
    const long id = Window(w);
    Send(id, CmdDisp::CmdViewByteB, static_cast<char>(0));  // right ascension and declination of date
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 640, 400);
    HGDIOBJ old = SelectObject(screen, bitmap);
    int rows = 0, drawnRows = 0;
    double worst = 0;
    for (const other_bodies::Row& row : table) {
        const int observer = row.observer, target = row.target;
        const double ra = row.ra, dec = row.dec;
        SCOPED_TRACE(row.line);
        auto kind = [](const char* code) { return std::strcmp(code, "moon") == 0 ? SSO_Kind("moon") : kPlnt; };
        const char* observerKind = row.observerKind;
        const char* targetKind = row.targetKind;
        long day;
        double fraction;
        DJ(&day, &fraction, static_cast<short>(row.year), static_cast<short>(row.month), static_cast<short>(row.day),
           static_cast<short>(row.hour), static_cast<short>(row.minute), 0.0);
        Send(id, CmdDisp::CmdSetDate, Facetra::Date{day, fraction, 1, 0});
        Send(id, CmdDisp::CmdSetLocationMode, tPoint<long>{0, 0});
        Send(id, CmdDisp::CmdSetCentreObject, SSO_ID(kind(observerKind), observer, "", 0));
        Send(id, CmdDisp::CmdSetPosition, SphCoor{0, 0, 0, 0, 2});
        // Another target first: the same target again keeps a view already on it.
        Send(id, CmdDisp::CmdSetTarget, SSO_ID(kPlnt, target == 10 ? 5 : 10, "", 0));
        w.log.clear();
        Send(id, CmdDisp::CmdSetTarget, SSO_ID(kind(targetKind), target, "", 0));
        const auto reports = w.Of(154);
        ASSERT_FALSE(reports.empty()) << "the view was not pointed at the target";
        const std::vector<double> v = Numbers(reports.back());
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(v[3], 0) << "celestial frame";
        const double dra = std::remainder(v[0] - ra, 2 * M_PI) * std::cos(dec), ddec = v[1] - dec;
        const double arcsec = std::hypot(dra, ddec) * 180 / M_PI * 3600;
        EXPECT_LT(arcsec, 2.0);
        worst = std::max(worst, arcsec);
        ++rows;
        // And the body is drawn there when it stands above the horizon: in the middle of a
        // field of about 4', within 2″.
        Send(id, CmdDisp::CmdViewValueA, 2000.0);
        app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(screen), id << 16, 0);
        const SkyDocument& doc = *manager->Document(id);
        const PlainPicture::PickEntry* drawn = nullptr;
        for (const auto& e : const_cast<PlainPicture*>(doc.Picture())->Picks())
            if (e.id.number == target && !drawn)
                drawn = &e;
        if (drawn == nullptr)
            continue;  // below the horizon
        ++drawnRows;
        const double field = 4 * std::atan(std::tan(M_PI / 6) / 2000.0);  // across the diagonal
        const double pixelsPerArcsec = std::hypot(640.0, 400.0) / (field * 180 / M_PI * 3600);
        EXPECT_LT(std::hypot(drawn->x - 320.0, drawn->y - 200.0), 2 * pixelsPerArcsec)
            << "drawn at " << drawn->x << "," << drawn->y;
    }
    SelectObject(screen, old);
    DeleteDC(screen);
    DeleteObject(bitmap);
    EXPECT_EQ(rows, 27);
    EXPECT_GT(drawnRows, 10);
    std::printf("bodies seen from Mars and the Moon: worst %.3f\" from skyfield, %d of them drawn\n", worst,
                drawnRows);
}

// ---------------------------------------------------------------- zoom and field

TEST_F(Engine, TheFieldOfOppositeEdgeMidpointsIsTheStatusFormulaAtEveryZoom) {
    Recorder w;
    const long id = Window(w);
    SkyDocument& doc = *manager->Document(id);
    const long sizes[3][2] = {{640, 400}, {1920, 1080}, {301, 977}};
    for (double zoom : {0.26, 1.0, 10.0, 9999.0}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(zoom);
            app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({size[0], size[1], 1920, 1080}),
                            id << 16, 0);
            Send(id, CmdDisp::CmdViewValueA, zoom);
            w.log.clear();
            SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
            ASSERT_EQ(w.Of(169).size(), 1u);
            const double v = doc.CornerAngle();
            const Projection p = doc.CurrentProjection();
            const double d = std::hypot(size[0], size[1]) / 2;
            double M[9];
            doc.CameraMatrix(M);
            auto sky = [&](double x, double y, double* j) {
                double c[3];
                p.Unproject(x, y, c);
                for (int k = 0; k < 3; ++k)
                    j[k] = M[k] * c[0] + M[3 + k] * c[1] + M[6 + k] * c[2];
            };
            double a[3], b[3];
            sky(0, size[1] / 2.0, a);
            sky(static_cast<double>(size[0]), size[1] / 2.0, b);
            const double across = std::atan2(std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                                        a[0] * b[1] - a[1] * b[0]),
                                             a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
            const double expectedWidth = 4 * std::atan(size[0] / 2.0 / d * std::tan(v / 2));
            if (expectedWidth < M_PI) {  // beyond 180° the angle between two directions folds
                EXPECT_NEAR(across, expectedWidth, 1e-9);
            }
            sky(size[0] / 2.0, 0, a);
            sky(size[0] / 2.0, static_cast<double>(size[1]), b);
            const double down = std::atan2(std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                                      a[0] * b[1] - a[1] * b[0]),
                                           a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
            const double expectedHeight = 4 * std::atan(size[1] / 2.0 / d * std::tan(v / 2));
            if (expectedHeight < M_PI) {
                EXPECT_NEAR(down, expectedHeight, 1e-9);
            }
        }
    }
}

}  // namespace
}  // namespace QvDoc
