// The engine's command protocol, headless: documents, ids, echoes, the state burst, events,
// deferred runs, observer queries, filters, history and the workspace record.
#include "DocManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include "CameraMath.h"
#include "CmdIds.h"
#include "EarthObserver.h"
#include "EngineRecorder.h"
#include "PublishedUserObjects.h"
#include "QuorvanePath.h"
#include "SkyDocument.h"
#include "SyncEvent.h"
#include "TextFunctions.h"
#include "UserObjectIds.h"
#include "UserObjectLayer.h"
#include "ephemix.h"
#include "THandlesrItem.h"
#include "win/win32.h"

namespace QvDoc {
namespace {

using CmdDisp::CmdData;
using CmdDisp::Command;
using CmdDisp::TCmdData;
using Testing::Recorder;

constexpr std::uint32_t kPlnt = SSO_Kind("plnt");

// The numbers of a report's text ("dir 1.0 2.0 ...").
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::size_t pos = text.find(' ');
    while (pos != std::string::npos && pos + 1 < text.size()) {
        char* end = nullptr;
        out.push_back(std::strtod(text.c_str() + pos + 1, &end));
        pos = text.find(' ', pos + 1);
    }
    return out;
}

class Engine : public ::testing::Test {
public:
    static void SetUpTestSuite() { QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR); }
    void SetUp() override { manager = std::make_unique<DocManager>(&app); }

    // Command 0; the id from the 20 that must have run before Run returned.
    long Create(const char* path = nullptr, long number = 1) {
        app.log.clear();
        TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{path, number, nullptr});
        app.Run(0, 4, &io, 0);
        const auto created = app.Of(20);
        if (created.size() != 1)
            return -1;
        return std::stol(created[0].substr(5));
    }
    void Attach(long id, Recorder& window) {
        CmdDisp::CmdDispData d(static_cast<std::uint32_t>(id), &window);
        app.Run(3, 4, &d, 0);
    }
    // An engine request through an envelope, as the sky window forwards it.
    long SendRaw(long id, unsigned long inner, CmdData* payload) {
        auto* env = new Command(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
        const long r = app.Run(4, 4, env, 0);
        delete env;
        return r;
    }
    template <typename T>
    long Send(long id, unsigned long inner, const T& value) {
        return SendRaw(id, inner, new TCmdData<T>(value));
    }
    // A window made, attached and sized, with its first reports cleared.
    long Window(Recorder& window) {
        const long id = Create();
        Attach(id, window);
        auto* size = new TCmdData<tRect<long>>(tRect<long>{640, 400, 1280, 1024});
        app.DeferredRun(59, 24, size, id << 16, 0);
        window.log.clear();
        app.log.clear();
        return id;
    }

    Recorder app;
    std::unique_ptr<DocManager> manager;
};

// ---------------------------------------------------------------- setters

struct SetterCase {
    const char* what;
    unsigned long id;
    std::function<CmdData*()> make;
    const char* echo;  // the echo's payload in force
};

SphViewCoor View(double lon, double lat, double third, int frame) {
    SphViewCoor c;
    c.lon = lon;
    c.lat = lat;
    c.third = third;
    c.frame = static_cast<std::uint8_t>(frame);
    return c;
}

template <typename T>
std::function<CmdData*()> Make(T value) {
    return [value] { return new TCmdData<T>(value); };
}

const SetterCase kSetters[] = {
    {"date", 80, Make(Facetra::Date{2451545, 0.25, 1, 0}), "date 2451545 0.25 1"},
    {"date clamped", 80, Make(Facetra::Date{5373485, 0.5, 0, 0}), "date 5373484 0.5 0"},
    {"zone", 166, Make(Facetra::TimeZone{1, 2.0f, 1, 1}), "zone 1 2 1 1"},
    {"zone clamped", 166, Make(Facetra::TimeZone{0, 15.0f, 0, 0}), "zone 0 12 0 0"},
    {"time step", 74, Make(Facetra::Step{2, 0.5}), "step 2 0.5"},
    {"follow system time", 165, Make<char>(0), "char 0"},
    {"clock running", 103, Make<char>(1), "char 1"},
    {"location mode", 89, Make(tPoint<long>{2, 1}), "point 2 1"},
    {"location mode clamped", 89, Make(tPoint<long>{12, 0}), "point 9 0"},
    {"centre", 90, Make(SSO_ID(kPlnt, 4, "", 0)), "sso 706c6e74 4 0 Mars"},
    {"position", 91, Make(SphCoor{0.001, 0.5, 0.25, 0, 2}), "pos 0.001 0.5 0.25 0 2"},
    {"longitude step", 76, Make(Facetra::Step{0, 0.1}), "step 0 0.1"},
    {"latitude step", 77, Make(Facetra::Step{0, 0.2}), "step 0 0.2"},
    {"distance step", 78, Make(Facetra::Step{4, 0.5}), "step 4 0.5"},
    {"view mode", 82, Make<char>(48), "char 48"},
    {"target", 64, Make(SSO_ID(kPlnt, 5, "", 0)), "sso 706c6e74 5 0 Jupiter"},
    {"direction frame", 152, Make<char>(0), "char 0"},
    {"coordinate frame", 153, Make<char>(2), "char 2"},
    {"base plane", 156, Make<char>(1), "char 1"},
    {"direction", 154, Make(View(1.0, 0.5, 0.2, 1)), "dir 1 0.5 0.2 1"},
    {"zoom", 65, Make(10.0), "double 10"},
    {"zoom clamped", 65, Make(12345.0), "double 9999"},
    {"zoom step", 75, Make(3.0), "double 3"},
    {"zoom step clamped", 75, Make(50.0), "double 20"},
    {"roll", 85, Make(0.3), "double 0.3"},
    {"latitude step of the view", 69, Make(Facetra::Step{0, 0.05}), "step 0 0.05"},
    {"longitude step of the view", 70, Make(Facetra::Step{0, 0.06}), "step 0 0.06"},
    {"roll step", 155, Make(Facetra::Step{0, 0.07}), "step 0 0.07"},
    {"roll step as a double", 155, Make(0.08), "step 0 0.08"},
};

TEST_F(Engine, EverySetterEchoesTheValueInForceOnItsWindowOnlyThen56AndNothingWhenUnchanged) {
    for (const SetterCase& c : kSetters) {
        SCOPED_TRACE(c.what);
        Recorder mine, other;
        const long id = Window(mine);
        Window(other);
        mine.log.clear();
        EXPECT_EQ(SendRaw(id, c.id, c.make()), 0);
        const auto echoes = mine.Of(c.id);
        ASSERT_FALSE(echoes.empty());
        EXPECT_EQ(echoes.front(), c.echo);
        ASSERT_FALSE(mine.log.empty());
        EXPECT_EQ(mine.log.back().id, CmdDisp::CmdRedrawWindow);
        EXPECT_TRUE(other.log.empty());
        // The same value again: no echo, no redraw, but the main timer is not left waiting.
        mine.log.clear();
        app.log.clear();
        SendRaw(id, c.id, c.make());
        EXPECT_TRUE(mine.log.empty()) << mine.log.front().id;
        EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 1u);
        manager->Document(id)->Detach();
        manager->Document(id + 1)->Detach();
    }
}

TEST_F(Engine, PayloadsOfAnotherClassChangeNothing) {
    Recorder w;
    const long id = Window(w);
    const DocState before = manager->Document(id)->State();
    for (unsigned long inner : {80ul, 166ul, 74ul, 89ul, 90ul, 91ul, 82ul, 64ul, 154ul, 65ul, 69ul, 105ul, 106ul}) {
        EXPECT_EQ(SendRaw(id, inner, new TCmdData<int>(7)), 1) << inner;
    }
    EXPECT_TRUE(manager->Document(id)->State().SameAs(before));
    EXPECT_TRUE(w.Of(56).empty());
}

// ---------------------------------------------------------------- documents and ids

TEST_F(Engine, CreationRuns20BeforeReturningWithTheFrameAndIdsAreLowestFreeAndReused) {
    EXPECT_EQ(Create(), 1);
    EXPECT_EQ(Create(), 2);
    EXPECT_EQ(Create(), 3);
    TCmdData<unsigned long> gone(2);
    app.Run(2, 4, &gone, 0);
    EXPECT_EQ(manager->Document(2), nullptr);
    EXPECT_EQ(Create(), 2);
    EXPECT_EQ(Create(), 4);

    // The frame travels back in the word of 20.
    struct Catch {
        std::uintptr_t frame = 0;
        long On(unsigned long, CmdData* d) {
            if (auto* p = dynamic_cast<CmdDisp::CmdDispData*>(d))
                frame = p->m_extra;
            return 0;
        }
    } catcher;
    app.Insert(20, new CmdDisp::THandlesrItem<Catch>(20, &catcher, &Catch::On));
    TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{nullptr, 1, reinterpret_cast<CWnd*>(0x1234)});
    app.Run(0, 4, &io, 0);
    EXPECT_EQ(catcher.frame, 0x1234u);

    TCmdData<long> all(0);
    app.Run(7, 4, &all, 0);
    EXPECT_TRUE(manager->DocumentIds().empty());
    EXPECT_EQ(Create(), 1);
}

TEST_F(Engine, TheGlobeIdIsNeverGivenToADocument) {
    // Ids 1 … 1583 taken: the next two are 1585 and 1586.
    for (long k = 1; k <= 1583; ++k)
        ASSERT_EQ(Create(), k);
    EXPECT_EQ(Create(), 1585);
    EXPECT_EQ(Create(), 1586);
    EXPECT_EQ(manager->Document(kGlobeContext), nullptr);
}

TEST_F(Engine, FirstAttachOfADispatcherSends99And101AndAnUnknownWindowAnswers1) {
    const long id = Create();
    Recorder w;
    Attach(id, w);
    EXPECT_EQ(w.Ids(), (std::vector<unsigned long>{99, 101}));
    EXPECT_EQ(w.Of(101)[0], "short 0");
    w.log.clear();
    Attach(id, w);  // the window manager attaches again on each activation
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(Send(999, 80, Facetra::Date{2451545, 0.5, 1, 0}), 1);
    EXPECT_EQ(app.DeferredRun(80, 4, new TCmdData<Facetra::Date>({2451545, 0.5, 1, 0}), 999 << 16, 1), 1);
}

TEST_F(Engine, WindowStateFollowsTheLocationModeAndTheActiveWindowRebuildsItsFilters) {
    const short expected[10] = {0, 1, 1, 1, 3, 2, 2, 2, 2, 2};
    for (long mode = 0; mode < 10; ++mode)
        EXPECT_EQ(WindowStateOfMode(mode), expected[mode]) << mode;
    Recorder w;
    const long id = Window(w);
    Send(id, 89, tPoint<long>{4, 0});
    EXPECT_EQ(w.Of(101), (std::vector<std::string>{"short 3"}));
    EXPECT_EQ(app.Of(CmdDisp::CmdRebuildFilterPanel).size(), 1u);
    w.log.clear();
    Send(id, 89, tPoint<long>{4, 1});  // same state: no 101
    EXPECT_TRUE(w.Of(101).empty());
}

// ---------------------------------------------------------------- the burst

TEST_F(Engine, TheBurstReportsTheWholeStateInOrderWith90Flagged1And81OnlyOnce) {
    Recorder w;
    const long id = Window(w);
    SendRaw(id, 102, new TCmdData<int>(0));
    const std::vector<unsigned long> order = {80, 166, 74,  165, 103, 81,  89,  151, 90,  91,  149,
                                              76, 77,  78,  82,  64,  152, 153, 156, 154, 85,  70,
                                              69, 155, 65,  75,  101, 172, 173, 183, 184, 169, 167, 56};
    EXPECT_EQ(w.Ids(), order);
    EXPECT_EQ(w.Of(90)[0], "sso 706c6e74 3 1 Earth");
    // 167 names the view centre (azimuth 180°, altitude 30° of a new document) in Az/Alt.
    const auto status = Numbers(w.Of(167).at(0));
    EXPECT_NEAR(status[0], M_PI, 1e-9);
    EXPECT_NEAR(status[1], M_PI / 6, 1e-9);
    EXPECT_EQ(status[3], 1);
    w.log.clear();
    app.DeferredRun(102, 4, new TCmdData<int>(0), id << 16, 1);
    std::vector<unsigned long> again = order;
    again.erase(again.begin() + 5);  // no second 81
    EXPECT_EQ(w.Ids(), again);
    // A catalogue target adds 410 after 64.
    Send(id, 64, SSO_ID(kPlnt, 4, "", 0));
    EXPECT_EQ(w.Of(410).size(), 1u);  // the echo of a named target brings its record
    w.log.clear();
    SendRaw(id, 102, new TCmdData<int>(0));
    const auto ids = w.Ids();
    auto at64 = std::find(ids.begin(), ids.end(), 64ul);
    ASSERT_NE(at64, ids.end());
    EXPECT_EQ(*(at64 + 1), 410ul);
}

// A view that keeps its target on a user object (82 then 64): the direction is the object's
// apparent place, computed from its catalogue record (4 Vesta within 5″ of python3-ephem,
// user_objects_ref.csv), so "Show in the sky" of the object information finds it.
TEST_F(Engine, TheViewPointsAtAUserObject) {
    constexpr double deg = M_PI / 180.0;
    UserObjectSource::Instance().Set(UOCatalogTest::PublishedObjects());
    Recorder w;
    const long id = Window(w);
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, 2024, 3, 15, 3, 0, 0.0);  // the asteroid's row: 03:00 UT at 10° E, 50° N
    Send(id, 80, Facetra::Date{day, fraction, 1, 0});
    Send(id, 91, SphCoor{0, 10 * deg, 50 * deg, 0, 2});
    Send(id, 152, static_cast<char>(0));  // the direction as right ascension and declination of date
    Send(id, 82, static_cast<char>(1));
    // No atmosphere: the view goes to the object's place itself, not to where refraction
    // raises it.
    Send(id, 104, tPoint<long>{static_cast<long>(Facetra::FourCC("atef")), 0});
    w.log.clear();
    Send(id, 64, SSO_ID(SSO_Kind("uAST"), static_cast<std::int32_t>(Facetra::GetUniqueID("4 Vesta")), "4 Vesta"));
    EXPECT_FALSE(w.Of(154).empty()) << "the view was pointed";
    const DocState& s = manager->Document(id)->State();
    const double ra = 242.87132748910247 * deg, dec = -12.096066701184512 * deg;
    const double c = std::sin(s.dirLat) * std::sin(dec) + std::cos(s.dirLat) * std::cos(dec) * std::cos(s.dirLon - ra);
    EXPECT_LT(std::acos(std::fmin(1.0, c)), 5 * deg / 3600) << s.dirLon / deg << " " << s.dirLat / deg;
    UserObjectSource::Instance().Set({});
}

TEST_F(Engine, TheDistanceIsSentDividedByThePanelsFactorOfTheMode) {
    Recorder w;
    const long id = Window(w);
    Send(id, 89, tPoint<long>{5, 0});
    Send(id, 91, SphCoor{20.0, 0, 0, 4, 4});
    w.log.clear();
    SendRaw(id, 102, new TCmdData<int>(0));
    EXPECT_EQ(w.Of(149)[0], "double 2");
}

// ---------------------------------------------------------------- events and deferred runs

TEST_F(Engine, EveryWaitingSenderIsSignalledEvenForAnUnknownWindow) {
    Recorder w;
    const long id = Window(w);
    for (long window : {id, 4242L}) {
        for (unsigned long cmd : {61ul, 68ul, 98ul, 100ul}) {
            SCOPED_TRACE(cmd);
            thread::SyncEvent event(true, false, "engine");
            CmdData* payload = cmd == 68 ? static_cast<CmdData*>(new TCmdData<HDC__*>(&event, nullptr))
                                         : static_cast<CmdData*>(new TCmdData<void*>(&event, nullptr));
            app.DeferredRun(cmd, 12, payload, window << 16, 0);
            EXPECT_TRUE(event.wait(0));
        }
    }
    // In an envelope (the movie recorder's 801 and 802).
    thread::SyncEvent event(true, false, "movie");
    SendRaw(id, 802, new TCmdData<int>(&event, 0));
    EXPECT_TRUE(event.wait(0));
}

TEST_F(Engine, ADiaryDeferredRunOf80ReachesItsDocumentAndIsTaken) {
    Recorder a, b;
    const long first = Window(a);
    const long second = Window(b);
    (void)first;
    const long taken = app.DeferredRun(80, 4, new TCmdData<Facetra::Date>({2460000, 0.75, 0, 0}), second << 16, 1);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(b.Of(80), (std::vector<std::string>{"date 2460000 0.75 0"}));
    EXPECT_TRUE(a.Of(80).empty());
}

TEST_F(Engine, APaintAsksForTheNextTickAndAnUnchangedPaintOnlyCopies) {
    Recorder w;
    const long id = Window(w);
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 640, 400);
    SelectObject(screen, bmp);
    app.DeferredRun(68, 12, new TCmdData<HDC__*>(screen), id << 16, 0);
    EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 1u);
    const long drawn = manager->Document(id)->DrawCount();
    EXPECT_EQ(drawn, 1);
    app.DeferredRun(68, 12, new TCmdData<HDC__*>(screen), id << 16, 0);
    EXPECT_EQ(manager->Document(id)->DrawCount(), drawn);
    EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 2u);
    // A change redraws; a change to a window that cannot paint asks for the tick at once.
    Send(id, 65, 2.0);
    app.DeferredRun(68, 12, new TCmdData<HDC__*>(screen), id << 16, 0);
    EXPECT_EQ(manager->Document(id)->DrawCount(), drawn + 1);
    app.DeferredRun(59, 24, new TCmdData<tRect<long>>({0, 0, 1280, 1024}), id << 16, 0);
    app.log.clear();
    Send(id, 65, 3.0);
    EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 1u);
    DeleteDC(screen);
    DeleteObject(bmp);
}

TEST_F(Engine, NoReportsAfter98) {
    Recorder w;
    const long id = Window(w);
    app.DeferredRun(98, 12, new TCmdData<void*>(nullptr), id << 16, 0);
    Send(id, 65, 5.0);
    SendRaw(id, 102, new TCmdData<int>(0));
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(manager->Document(id)->State().zoom, 5.0);
}

TEST_F(Engine, ReportLoopsEndAtTheDepthGuard) {
    // A window whose 80 handler sends 80 again with the next day (a panel gone wrong).
    struct Echoer {
        Engine* test;
        long id;
        long calls = 0;
        long On(unsigned long, CmdData* d) {
            auto* p = dynamic_cast<TCmdData<Facetra::Date>*>(d);
            ++calls;
            test->Send(id, 80, Facetra::Date{p->m_value.day + 1, 0.5, 1, 0});
            return 0;
        }
    };
    Recorder w;
    const long id = Window(w);
    Echoer echoer{this, id};
    w.Insert(80, new CmdDisp::THandlesrItem<Echoer>(80, &echoer, &Echoer::On));
    Send(id, 80, Facetra::Date{2451545, 0.5, 1, 0});
    EXPECT_GT(echoer.calls, 1);
    EXPECT_LE(echoer.calls, kMaxReportDepth);
}

TEST_F(Engine, AWindowClosedByItsOwnReportHandlerEndsItsDocumentSafely) {
    struct Closer {
        Recorder* app;
        long id;
        long On(unsigned long, CmdData*) {
            TCmdData<unsigned long> gone(static_cast<unsigned long>(id));
            app->Run(2, 4, &gone, 0);
            return 0;
        }
    };
    Recorder w;
    const long id = Window(w);
    Closer closer{&app, id};
    w.Insert(65, new CmdDisp::THandlesrItem<Closer>(65, &closer, &Closer::On));
    EXPECT_EQ(Send(id, 65, 4.0), 0);
    EXPECT_EQ(manager->Document(id), nullptr);
    EXPECT_TRUE(w.Of(169).empty());  // nothing more after the close
    EXPECT_EQ(Create(), id);         // its id is free again
}

// ---------------------------------------------------------------- observer queries

TEST_F(Engine, ObserverQueriesAreAnsweredOnTheApplicationDispatcher) {
    Recorder w;
    const long id = Window(w);
    Send(id, 80, Facetra::Date{2451545, 0.5, 1, 0});
    app.log.clear();
    EXPECT_EQ(app.DeferredRun(602, 12, new TCmdData<char>(1), id << 16, 1), 1);
    EXPECT_EQ(app.Ids(), (std::vector<unsigned long>{600, 601, 603}));
    EXPECT_EQ(app.Of(601)[0], "date 2451545 0.5 1");
    app.log.clear();
    // 603 with a char asks; its own TimeZone answer is not taken as a request.
    app.DeferredRun(603, 12, new TCmdData<char>(1), id << 16, 1);
    ASSERT_EQ(app.Ids(), (std::vector<unsigned long>{603}));
    const Facetra::TimeZone& z = manager->Document(id)->State().zone;
    char expected[64];
    std::snprintf(expected, sizeof expected, "zone %d %g %d %d", z.localTimeAvailable, z.offsetHours, z.daylightSaving,
                  z.daylightShiftHours);
    EXPECT_EQ(app.Of(603)[0], expected);
    app.log.clear();
    app.DeferredRun(411, 12, new TCmdData<tPoint<long>>({static_cast<long>(kPlnt), 4}), id << 16, 1);
    EXPECT_EQ(app.Of(411), (std::vector<std::string>{"?"}));  // TCmdData<BaseDB*>, null
    TCmdData<Facetra::BaseDB*> answer(nullptr);
    EXPECT_EQ(app.Run(411, 4, &answer, 0), 1);  // the answer itself is not handled
}

// ---------------------------------------------------------------- filters

CmdData* Element(const char* name, std::uint32_t value, std::uint32_t index) {
    CmdDisp::ElementModifier m;
    std::strncpy(m.name, name, sizeof m.name - 1);
    m.value0 = value;
    m.index = index;
    return new TCmdData<CmdDisp::ElementModifier>(m);
}

TEST_F(Engine, MagnitudeSixIs80AndFiltersChangeTheStore) {
    Recorder w;
    const long id = Window(w);
    ViewSettings& s = manager->Document(id)->Settings();
    s.SetCurSection(Facetra::FourCC("star"));
    SendRaw(id, 171, new TCmdData<long>(1));
    EXPECT_EQ(w.Of(173), (std::vector<std::string>{"ushort 80"}));  // 6.0 at zoom 1
    SendRaw(id, 170, new TCmdData<long>(1));
    EXPECT_EQ(w.Of(172), (std::vector<std::string>{"ushort 0"}));
    w.log.clear();
    SendRaw(id, 106, Element("Magnitude", 60, 1));  // 4.0
    EXPECT_EQ(w.Of(173), (std::vector<std::string>{"ushort 60"}));
    EXPECT_EQ(s.MagnitudeByte(1), 60);
    // The zoom caps the faint limit: zoom 0.5 gives 6 + 2.2 log10 0.5 = 5.34 → 73.
    SendRaw(id, 106, Element("Magnitude", 100, 1));
    Send(id, 65, 0.5);
    w.log.clear();
    SendRaw(id, 171, new TCmdData<long>(1));
    EXPECT_EQ(w.Of(173), (std::vector<std::string>{"ushort 73"}));

    w.log.clear();
    CmdDisp::StatusModifier off;
    std::strcpy(off.name, "ShowBinary");
    SendRaw(id, 105, new TCmdData<CmdDisp::StatusModifier>(off));
    EXPECT_FALSE(s.GetElementStatus("ShowBinary"));
    EXPECT_EQ(w.Ids(), (std::vector<unsigned long>{56}));
    Send(id, 104, tPoint<long>{static_cast<long>(Facetra::FourCC("gucl")), 1});
    EXPECT_EQ(s.GetOption(Facetra::FourCC("gucl")), 1);
    // Read through the element store the filter controls get, and shown as they show it.
    FilterStateSource& store = s;
    char raw[8];
    ASSERT_TRUE(store.GetElementValue("Magnitude", raw, sizeof raw, 1));
    char text[Facetra::kDisplayTextSize];
    EXPECT_EQ(MakeCorrectString(text, store.GetElementType("Magnitude"), raw), 100.0f);
    EXPECT_STREQ(text, "100");
    EXPECT_TRUE(store.GetSectionStatus(Facetra::FourCC("gucl")));
    EXPECT_FALSE(store.GetElementStatus("ShowBinary"));
    EXPECT_EQ(store.GetElementType("NoSuchElement"), FilterStateSource::kNoElement);
    EXPECT_FALSE(store.GetElementValue("Magnitude", raw, sizeof raw, 2));
}

// ---------------------------------------------------------------- history

TEST_F(Engine, UndoAndRedoWalkTheCommittedCameraAndFilterStates) {
    Recorder w;
    const long id = Window(w);
    Send(id, 65, 2.0);
    SendRaw(id, 102, new TCmdData<int>(0));
    EXPECT_EQ(w.Of(183).front(), "long 1");
    Send(id, 65, 4.0);
    SendRaw(id, 106, Element("Magnitude", 70, 1));
    app.DeferredRun(188, 4, new TCmdData<int>(0), id << 16, 1);
    w.log.clear();
    SendRaw(id, 183, nullptr);
    EXPECT_EQ(manager->Document(id)->State().zoom, 2.0);
    EXPECT_EQ(manager->Document(id)->Settings().MagnitudeByte(1), 80);
    EXPECT_EQ(w.Of(183).front(), "long 1");
    EXPECT_EQ(w.Of(184).front(), "long 1");
    EXPECT_EQ(w.log.back().id, 56ul);  // the burst follows
    SendRaw(id, 183, nullptr);
    EXPECT_EQ(manager->Document(id)->State().zoom, 1.0);
    SendRaw(id, 184, nullptr);
    SendRaw(id, 184, nullptr);
    EXPECT_EQ(manager->Document(id)->State().zoom, 4.0);
    EXPECT_EQ(manager->Document(id)->Settings().MagnitudeByte(1), 70);
    // The history keeps 50 states.
    for (int k = 0; k < 60; ++k) {
        Send(id, 65, 5.0 + k);
        SendRaw(id, 102, new TCmdData<int>(0));
    }
    EXPECT_EQ(manager->Document(id)->UndoCount(), static_cast<long>(kHistoryDepth) - 1);
}

// ---------------------------------------------------------------- workspace

TEST_F(Engine, WindowsSevenTwoAndFiveSavedAndReopenedGiveIdenticalBursts) {
    const std::string path = ::testing::TempDir() + "engine_workspace.qvs";
    std::remove(path.c_str());
    Recorder windows[7];
    for (Recorder& w : windows)
        Window(w);
    for (unsigned long gone : {1ul, 3ul, 4ul, 6ul}) {
        TCmdData<unsigned long> p(gone);
        app.Run(2, 4, &p, 0);
    }
    ASSERT_EQ(manager->DocumentIds(), (std::vector<long>{2, 5, 7}));
    for (long id : {2L, 5L, 7L}) {
        Send(id, 65, 1.5 * id);
        Send(id, 80, Facetra::Date{2451000 + id, 0.125 * id, 1, 0});
        Send(id, 89, tPoint<long>{id - 1, 0});
        Send(id, 154, View(0.1 * id, 0.05 * id, 0.01 * id, 1));
        SendRaw(id, 106, Element("Magnitude", static_cast<std::uint32_t>(50 + id), 1));
        SendRaw(id, 186, new TCmdData<char*>(const_cast<char*>(id == 5 ? "Mount Palomar" : "Home")));
    }
    auto burst = [&](long id, Recorder& w) {
        w.log.clear();
        SendRaw(id, 102, new TCmdData<int>(0));
        std::vector<Testing::Record> out;
        for (const auto& r : w.log)
            if (r.id != 81 && r.id != 183 && r.id != 184)
                out.push_back(r);
        return out;
    };
    std::vector<std::vector<Testing::Record>> before;
    for (long id : {2L, 5L, 7L})
        before.push_back(burst(id, windows[id - 1]));
    TCmdData<CmdDisp::IOData> save(CmdDisp::IOData{path.c_str(), 4, nullptr});
    EXPECT_EQ(app.Run(5, 4, &save, 0), 0);
    TCmdData<long> close(0);
    app.Run(7, 4, &close, 0);
    for (long k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const long id = Create(path.c_str(), k);
        Recorder w;
        Attach(id, w);
        app.DeferredRun(59, 24, new TCmdData<tRect<long>>({640, 400, 1280, 1024}), id << 16, 0);
        const auto after = burst(id, w);
        ASSERT_EQ(after.size(), before[static_cast<std::size_t>(k - 1)].size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].id, before[k - 1][i].id);
            EXPECT_EQ(after[i].text, before[k - 1][i].text) << after[i].id;
        }
        EXPECT_EQ(manager->Document(id)->State().placeName, k == 2 ? "Mount Palomar" : "Home");
    }
    std::remove(path.c_str());
}

TEST_F(Engine, WriteToSavesTheActiveDocumentAsRecordOne) {
    const std::string path = ::testing::TempDir() + "engine_write_to.qvs";
    std::remove(path.c_str());
    Recorder a, b;
    const long first = Window(a);
    const long second = Window(b);
    Send(second, 65, 7.0);
    Attach(first, a);  // activation: the first is active now
    Send(first, 65, 3.0);
    TCmdData<CmdDisp::IOData> save(CmdDisp::IOData{path.c_str(), 1, nullptr});
    app.Run(5, 4, &save, 0);
    const long reopened = Create(path.c_str(), 1);
    EXPECT_EQ(manager->Document(reopened)->State().zoom, 3.0);
    std::remove(path.c_str());
}

TEST_F(Engine, ADamagedOrMissingRecordGivesTheDefaults) {
    const std::string path = ::testing::TempDir() + "engine_damaged.qvs";
    {
        std::ofstream f(path, std::ios::binary);
        f << "QVSETS1" << '\0' << "\x01\x00\x00\x00garbage that ends early";
    }
    const long id = Create(path.c_str(), 1);
    ASSERT_GT(id, 0);
    const DocState& s = manager->Document(id)->State();
    const DocState defaults;
    EXPECT_EQ(s.zoom, defaults.zoom);
    EXPECT_EQ(s.locMode, defaults.locMode);
    EXPECT_EQ(s.frames[0], defaults.frames[0]);
    const long missing = Create("/nonexistent/folder/ws.qvs", 3);
    EXPECT_GT(missing, 0);
    std::remove(path.c_str());
}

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
        Send(id, 91, SphCoor{0, 0, 51.4769 * kDeg, 0, 2});
        Send(id, 154, View(180 * kDeg, 30 * kDeg, 0, 1));
        Send(id, 85, 0.0);
        w.log.clear();
        return id;
    }
    // The sky direction (coordinate frame) under a client point, through 63.
    std::vector<double> Under(long id, Recorder& w, long x, long y) {
        w.log.clear();
        Send(id, 63, tPoint<long>{x, y});
        return Numbers(w.Of(167).at(0));
    }
    // The centre in a coordinate frame: the engine reports it when the frame changes.
    std::vector<double> CentreIn(long id, Recorder& w, char frame) {
        Send(id, 153, static_cast<char>(frame == kFrameEcliptic ? kFrameCelestial : kFrameEcliptic));
        w.log.clear();
        Send(id, 153, frame);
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
    Send(id, 174, tRect<long>{100, 50, 3, 3});
    EXPECT_DOUBLE_EQ(manager->Document(id)->State().zoom, 8.0);
    ExpectSameDirection(Under(id, w, 100, 50), before);
}

TEST_F(Motion, DragsBetween185AndTheFirst62AfterItElseDoubleClicksCentre) {
    Recorder w;
    const long id = Prepared(w);
    const auto target = Under(id, w, 500, 100);
    w.log.clear();
    Send(id, 62, tPoint<long>{500, 100});  // no drag: a double click centres, then 175
    ASSERT_EQ(w.Of(175).size(), 1u);
    EXPECT_TRUE(w.Of(154).empty());
    ExpectSameDirection(Under(id, w, 320, 200), target);
    EXPECT_NEAR(Numbers(w.Of(167)[0])[3], 1, 0);  // the system of the horizon frame

    SendRaw(id, 185, new TCmdData<long>(1));
    w.log.clear();
    Send(id, 62, tPoint<long>{330, 200});
    SendRaw(id, 185, new TCmdData<long>(0));
    Send(id, 62, tPoint<long>{340, 200});  // the first after 185(0) still belongs to the drag
    EXPECT_EQ(w.Of(154).size(), 2u);
    EXPECT_TRUE(w.Of(175).empty());
    w.log.clear();
    Send(id, 62, tPoint<long>{340, 200});
    EXPECT_EQ(w.Of(175).size(), 1u);
}

TEST_F(Motion, ADragEndsFollowingTheTarget) {
    Recorder w;
    const long id = Prepared(w);
    SendRaw(id, 82, new TCmdData<char>(1));
    w.log.clear();
    SendRaw(id, 158, new TCmdData<char>(1));
    EXPECT_EQ(w.Of(82), (std::vector<std::string>{"char 0"}));
}

TEST_F(Motion, ChangingTheDirectionFrameKeepsTheViewWhereItIs) {
    Recorder w;
    const long id = Prepared(w);
    const auto before = Under(id, w, 320, 200);
    for (char frame : {0, 2, 3, 4, 1}) {
        SCOPED_TRACE(static_cast<int>(frame));
        SendRaw(id, 152, new TCmdData<char>(frame));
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
    Send(id, 80, date);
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
    Send(id, 154, View(apparent[1], apparent[2], kNoRoll, kFrameCelestial));
    expectOnJupiter("typed");
    const auto horizon = centreIn(kFrameHorizon);
    EXPECT_NEAR(std::remainder(horizon[0] - az, 2 * M_PI) * std::cos(alt), 0, kArcsec);
    EXPECT_NEAR(horizon[1], alt + refraction, kArcsec);
    EXPECT_GT(refraction, 8.0 / 60.0 * kDeg);

    // Centred on the target.
    Send(id, 154, View(az + 0.3, 0.5, kNoRoll, kFrameHorizon));
    Send(id, 64, jupiter);
    expectOnJupiter("target");

    // No atmosphere: the picture draws the true place.
    Send(id, 104, tPoint<long>{static_cast<long>(Facetra::FourCC("atef")), 0});
    centreIn(kFrameCelestial);
    Send(id, 154, View(apparent[1] + 0.01, apparent[2], kNoRoll, kFrameCelestial));
    Send(id, 154, View(apparent[1], apparent[2], kNoRoll, kFrameCelestial));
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
    Send(id, 80, date);
    SendRaw(id, 152, new TCmdData<char>(kFrameCelestial));
    // The star: 4.5 hours of right ascension west of the meridian at the first instant.
    const double lst = SiderialTime(true, date.day, date.fraction);
    const double ra = std::remainder(lst - 4.5 * 15.0 * kDeg, 2 * M_PI), dec = 0.0;
    centreIn(kFrameCelestial);
    Send(id, 154, View(ra, dec, kNoRoll, kFrameCelestial));
    double first = 0, last = 0;
    for (int step = 0; step <= 7; ++step) {
        SCOPED_TRACE(step);
        if (step > 0) {
            date.fraction += 10.0 / 1440.0;
            Send(id, 80, date);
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
    SendRaw(id, 153, new TCmdData<char>(2));  // equatorial coordinates
    const auto a = Under(id, w, 20, 30);
    const auto b = Under(id, w, 600, 380);
    w.log.clear();
    Send(id, 71, tRect<long>{20, 30, 600, 380});
    const double expected = std::acos(std::sin(a[1]) * std::sin(b[1]) + std::cos(a[1]) * std::cos(b[1]) * std::cos(a[0] - b[0]));
    EXPECT_NEAR(Numbers(w.Of(168).at(0))[0], expected, 1e-7);
}

// ---------------------------------------------------------------- globe views

TEST_F(Engine, AGlobeViewAttachesWith12Then3AndIsFilledPlain) {
    Recorder globe;
    TCmdData<unsigned long> one(1);
    app.Run(12, 12, &one, 0);
    CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(kGlobeContext), &globe);
    EXPECT_EQ(app.Run(3, 4, &attach, 0), 0);
    EXPECT_EQ(manager->GlobeCount(), 1);
    EXPECT_EQ(manager->Document(kGlobeContext), nullptr);
    thread::SyncEvent event(true, false, "globe");
    app.DeferredRun(61, 12, new TCmdData<void*>(&event, reinterpret_cast<void*>(0x51)), kGlobeContext << 16, 0);
    EXPECT_TRUE(event.wait(0));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 60, 60);
    SelectObject(dc, bmp);
    event.reset();
    app.DeferredRun(68, 12, new TCmdData<HDC__*>(&event, dc), kGlobeContext << 16, 0);
    EXPECT_TRUE(event.wait(0));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(24, 48, 96));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    TCmdData<unsigned long> gone(kGlobeContext);
    app.Run(13, 4, &gone, 0);
    EXPECT_EQ(manager->GlobeCount(), 0);
    // Without a 12 first, 3 with 1584 names no window.
    EXPECT_EQ(app.Run(3, 4, &attach, 0), 1);
    DeleteDC(dc);
    DeleteObject(bmp);
}

// ---------------------------------------------------------------- damaged workspaces

TEST_F(Engine, DamagedWorkspaceRecordsAlwaysGiveAStateInRange) {
    const std::string path = ::testing::TempDir() + "engine_mutated.qvs";
    Recorder w;
    const long id = Window(w);
    Send(id, 65, 3.0);
    TCmdData<CmdDisp::IOData> save(CmdDisp::IOData{path.c_str(), 1, nullptr});
    app.Run(5, 4, &save, 0);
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
        TCmdData<unsigned long> gone(static_cast<unsigned long>(doc));
        app.Run(2, 4, &gone, 0);
    }
    std::remove(path.c_str());
}

// ---------------------------------------------------------------- frames

TEST_F(Engine, EveryFrameIsARotationAndTheHorizonHasThePoleAtTheLatitude) {
    Recorder w;
    const long id = Window(w);
    SkyDocument& doc = *manager->Document(id);
    for (std::int32_t body : {3, 4}) {
        Send(id, 90, SSO_ID(kPlnt, body, "", 0));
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
    Send(id, 90, SSO_ID(kPlnt, 3, "", 0));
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

// ---------------------------------------------------------------- zoom and field

TEST_F(Engine, TheFieldOfOppositeEdgeMidpointsIsTheStatusFormulaAtEveryZoom) {
    Recorder w;
    const long id = Window(w);
    SkyDocument& doc = *manager->Document(id);
    const long sizes[3][2] = {{640, 400}, {1920, 1080}, {301, 977}};
    for (double zoom : {0.26, 1.0, 10.0, 9999.0}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(zoom);
            app.DeferredRun(59, 24, new TCmdData<tRect<long>>({size[0], size[1], 1920, 1080}), id << 16, 0);
            Send(id, 65, zoom);
            w.log.clear();
            SendRaw(id, 102, new TCmdData<int>(0));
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
