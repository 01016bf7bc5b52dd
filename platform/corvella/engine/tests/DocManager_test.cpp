// The engine's command protocol, headless: documents, ids, echoes, the state burst, events,
// deferred runs, observer queries, filters, history and the workspace record. The movements,
// pointer tools, globe views, frames and zoom are in DocManagerMotion_test.cpp.
#include "DocManagerFixture.h"
#include "CmdIds.h"

namespace QvDoc {
namespace {

// ---------------------------------------------------------------- setters

struct SetterCase {
    // Printed by SCOPED_TRACE, so a failing row can be told from the others; ids such as 80, 166
    // and 65 occur in several rows.
    const char* what;
    unsigned long id;
    // A factory rather than a ready payload: the test sends each row twice, and each send needs an
    // object of its own.
    std::function<CmdData*()> make;
    // The value in force, not the value sent. A zone of 15 hours must come back as 12, so
    // comparing with the input would hide a missing clamp.
    const char* echo;  // the echo's payload in force
};

// Each value must differ from what a new document holds, because an unchanged value has no echo
// and the test would stop at its row. The clamped rows pin the limits: day 5373484, 12 hours,
// location mode 9, zoom 9999 and zoom step 20.
const SetterCase kSetters[] = {
    {"date", 80, Make(Facetra::Date{2451545, 0.25, 1, 0}), "date 2451545 0.25 1"},
    {"date clamped", 80, Make(Facetra::Date{5373485, 0.5, 0, 0}), "date 5373484 0.5 0"},
    {"zone", 166, Make(Facetra::TimeZone{1, 2.0f, 1, 1, {}}), "zone 1 2 1 1"},
    {"zone clamped", 166, Make(Facetra::TimeZone{0, 15.0f, 0, 0, {}}), "zone 0 12 0 0"},
    {"zone with its own rule", 166, Make(Facetra::TimeZone{1, -5.0f, 1, 1, {1, 2, 1, 0, 10, 0, 0, 0, 120, 120}}),
     "zone 1 -5 1 1 rule 2/1/0 120 - 10/0/0 120"},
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

// Each row runs on two new windows. The first gets the command; the second must stay silent, which
// shows that the reports go to one dispatcher and are not broadcast.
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
        // Checked as the last record, so that whatever else a setter reports comes before the
        // redraw request.
        EXPECT_EQ(mine.log.back().id, CmdDisp::CmdRedrawWindow);
        EXPECT_TRUE(other.log.empty());
        // The same value again: no echo, no redraw, but the main timer is not left waiting.
        mine.log.clear();
        // Cleared between the two sends, so that the single tick request counted below can only
        // come from the repeated value.
        app.log.clear();
        SendRaw(id, c.id, c.make());
        EXPECT_TRUE(mine.log.empty()) << mine.log.front().id;
        EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 1u);
        // The recorders are locals of this pass, so both documents are detached before they are
        // destroyed. The second is reached as id + 1, which relies on the two windows being opened
        // one straight after the other.
        manager->Document(id)->Detach();
        manager->Document(id + 1)->Detach();
    }
}

// An int payload fits none of these commands. The answer is 1, where an accepted setter answers 0,
// and neither the state nor the picture may change.
TEST_F(Engine, PayloadsOfAnotherClassChangeNothing) {
    Recorder w;
    const long id = Window(w);
    // A copy, not a reference: State() read again below must be compared with the old values, not
    // with itself.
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
    // Destroying 2 leaves a gap between 1 and 3. The next document fills the gap with 2, and the
    // one after it gets 4 because 3 is still in use.
    TCmdData<unsigned long> gone(2);
    app.Run(CmdDisp::CmdWindowDestroyed, 4, &gone, 0);
    EXPECT_EQ(manager->Document(2), nullptr);
    EXPECT_EQ(Create(), 2);
    EXPECT_EQ(Create(), 4);

    // The frame travels back in the word of 20.
    struct Catch {
        std::uintptr_t frame = 0;
        long On(unsigned long, CmdData* d) {
            // The frame is noted only for a payload of the expected class; with any other it stays
            // 0 and the comparison below fails.
            if (auto* p = dynamic_cast<CmdDisp::CmdDispData*>(d))
                frame = p->m_extra;
            return 0;
        }
    } catcher;
    app.Insert(CmdDisp::CmdCreateSkyWindow,
               new CmdDisp::THandlesrItem<Catch>(CmdDisp::CmdCreateSkyWindow, &catcher, &Catch::On));
    // The address is just a marker: the test carries it through and compares it as a number, and
    // never reads through it.
    TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{nullptr, 1, reinterpret_cast<CWnd*>(0x1234)});
    app.Run(CmdDisp::CmdCreateDocument, 4, &io, 0);
    // The handler has already run when Run returns, which shows that 20 is sent inside the
    // creation and not queued for later.
    EXPECT_EQ(catcher.frame, 0x1234u);

    // A payload of 0 closes all documents, so the numbering starts again at 1.
    TCmdData<long> all(0);
    app.Run(CmdDisp::CmdCloseDocuments, 4, &all, 0);
    EXPECT_TRUE(manager->DocumentIds().empty());
    EXPECT_EQ(Create(), 1);
}

TEST_F(Engine, TheGlobeIdIsNeverGivenToADocument) {
    // Ids 1 … 1583 taken: the next two are 1585 and 1586.
    for (long k = 1; k <= 1583; ++k)
        ASSERT_EQ(Create(), k);
    // 1584 is skipped although no document holds it, because it is the globe's context id. Handing
    // it out would make commands for the globe and for a document indistinguishable.
    EXPECT_EQ(Create(), 1585);
    EXPECT_EQ(Create(), 1586);
    EXPECT_EQ(manager->Document(kGlobeContext), nullptr);
}

TEST_F(Engine, FirstAttachOfADispatcherSends99And101AndAnUnknownWindowAnswers1) {
    const long id = Create();
    Recorder w;
    Attach(id, w);
    // The full list is compared, so an extra report on the first attach fails as well as a missing
    // one.
    EXPECT_EQ(w.Ids(), (std::vector<unsigned long>{99, 101}));
    EXPECT_EQ(w.Of(101)[0], "short 0");
    w.log.clear();
    Attach(id, w);  // the window manager attaches again on each activation
    EXPECT_TRUE(w.log.empty());
    constexpr long kNoSuchWindow = 999;
    EXPECT_EQ(Send(kNoSuchWindow, CmdDisp::CmdSetDate, Facetra::Date{2451545, 0.5, 1, 0}), 1);
    // A deferred run carries the window id in the upper 16 bits of its context argument, hence the
    // shift; the direct send above names the window by its plain id.
    EXPECT_EQ(app.DeferredRun(CmdDisp::CmdSetDate, 4, new TCmdData<Facetra::Date>({2451545, 0.5, 1, 0}), 999 << 16, 1),
              1);
}

TEST_F(Engine, WindowStateFollowsTheLocationModeAndTheActiveWindowRebuildsItsFilters) {
    // Indexed by location mode: 0 gives state 0, modes 1 to 3 give 1, mode 4 alone gives 3, and
    // modes 5 to 9 give 2. The states do not rise with the mode, so they cannot be derived by a
    // simple comparison.
    const short expected[10] = {0, 1, 1, 1, 3, 2, 2, 2, 2, 2};
    for (long mode = 0; mode < 10; ++mode)
        EXPECT_EQ(WindowStateOfMode(mode), expected[mode]) << mode;
    Recorder w;
    const long id = Window(w);
    Send(id, CmdDisp::CmdSetLocationMode, tPoint<long>{4, 0});
    EXPECT_EQ(w.Of(101), (std::vector<std::string>{"short 3"}));
    EXPECT_EQ(app.Of(CmdDisp::CmdRebuildFilterPanel).size(), 1u);
    w.log.clear();
    // Only the second number of the point changes. The mode is still 4 and its state still 3, so
    // the window state is not reported again.
    Send(id, CmdDisp::CmdSetLocationMode, tPoint<long>{4, 1});  // same state: no 101
    EXPECT_TRUE(w.Of(101).empty());
}

// ---------------------------------------------------------------- the burst

TEST_F(Engine, TheBurstReportsTheWholeStateInOrderWith90Flagged1And81OnlyOnce) {
    Recorder w;
    // The exact comparison below needs Window() to hand over an empty log; otherwise the 99 and
    // 101 of the first attach would stand in front of the burst.
    const long id = Window(w);
    SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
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
    // The same request by the deferred route must give the same burst, apart from the report that
    // is sent once.
    app.DeferredRun(CmdDisp::CmdApplyView, 4, new TCmdData<int>(0), id << 16, 1);
    std::vector<unsigned long> again = order;
    again.erase(again.begin() + 5);  // no second 81
    EXPECT_EQ(w.Ids(), again);
    // A catalogue target adds 410 after 64.
    Send(id, CmdDisp::CmdSetTarget, SSO_ID(kPlnt, 4, "", 0));
    EXPECT_EQ(w.Of(410).size(), 1u);  // the echo of a named target brings its record
    w.log.clear();
    SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
    const auto ids = w.Ids();
    auto at64 = std::find(ids.begin(), ids.end(), 64ul);
    ASSERT_NE(at64, ids.end());
    // Reading the next element is valid because 56 closes the burst, so 64 is never its last
    // entry.
    EXPECT_EQ(*(at64 + 1), 410ul);
}

// A view that keeps its target on a user object (82 then 64): the direction is the object's
// apparent place, computed from its catalogue record (4 Vesta within 5″ of python3-ephem,
// user_objects_ref.csv), so "Show in the sky" of the object information finds it.
TEST_F(Engine, TheViewPointsAtAUserObject) {
    constexpr double deg = M_PI / 180.0;
    // The source is one instance shared by the whole process, so the objects set here would be
    // visible to later tests; the last line of this test empties it again.
    UserObjectSource::Instance().Set(UOCatalogTest::PublishedObjects());
    Recorder w;
    const long id = Window(w);
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, 2024, 3, 15, 3, 0, 0.0);  // the asteroid's row: 03:00 UT at 10° E, 50° N
    Send(id, CmdDisp::CmdSetDate, Facetra::Date{day, fraction, 1, 0});
    Send(id, CmdDisp::CmdSetPosition, SphCoor{0, 10 * deg, 50 * deg, 0, 2});
    // The frame is chosen before the target is set, so that dirLon and dirLat can be compared
    // directly with a right ascension and a declination.
    Send(id, CmdDisp::CmdViewByteA, static_cast<char>(0));  // the direction as right ascension and declination of date
    Send(id, CmdDisp::CmdSetViewMode, static_cast<char>(1));
    // No atmosphere: the view goes to the object's place itself, not to where refraction
    // raises it.
    Send(id, CmdDisp::CmdSectionStatus, tPoint<long>{static_cast<long>(Facetra::FourCC("atef")), 0});
    w.log.clear();
    // The log was cleared just before, so a 154 found after this line shows that setting the
    // target itself moved the view; no direction is ever sent by the test.
    Send(id, CmdDisp::CmdSetTarget,
         SSO_ID(SSO_Kind("uAST"), static_cast<std::int32_t>(Facetra::GetUniqueID("4 Vesta")), "4 Vesta"));
    EXPECT_FALSE(w.Of(154).empty()) << "the view was pointed";
    const DocState& s = manager->Document(id)->State();
    const double ra = 242.87132748910247 * deg, dec = -12.096066701184512 * deg;
    // The cosine of the angle between the two directions, by the spherical law of cosines. One
    // angle is compared instead of two coordinates, so a wrap of the longitude by 360° does no
    // harm.
    const double c = std::sin(s.dirLat) * std::sin(dec) + std::cos(s.dirLat) * std::cos(dec) * std::cos(s.dirLon - ra);
    // Rounding can lift the cosine just above 1, where acos gives NaN, so it is capped first. The
    // limit 5 * deg / 3600 is 5″ in radians, about 2.4e-5, well above what acos loses near 1.
    EXPECT_LT(std::acos(std::fmin(1.0, c)), 5 * deg / 3600) << s.dirLon / deg << " " << s.dirLat / deg;
    UserObjectSource::Instance().Set({});
}

TEST_F(Engine, TheDistanceIsSentDividedByThePanelsFactorOfTheMode) {
    Recorder w;
    const long id = Window(w);
    Send(id, CmdDisp::CmdSetLocationMode, tPoint<long>{5, 0});
    Send(id, CmdDisp::CmdSetPosition, SphCoor{20.0, 0, 0, 4, 4});
    w.log.clear();
    SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
    // The distance 20 set in location mode 5 is reported as 2, so the factor of that mode is 10.
    // The state keeps the full distance; only the report is scaled.
    EXPECT_EQ(w.Of(149)[0], "double 2");
}

// ---------------------------------------------------------------- events and deferred runs

TEST_F(Engine, EveryWaitingSenderIsSignalledEvenForAnUnknownWindow) {
    Recorder w;
    const long id = Window(w);
    // 4242 belongs to no document. A sender blocked on its event must be released all the same, or
    // it would hang on a window that has just been closed.
    for (long window : {id, 4242L}) {
        for (unsigned long cmd : {61ul, 68ul, 98ul, 100ul}) {
            SCOPED_TRACE(cmd);
            thread::SyncEvent event(true, false, "engine");
            // 68 carries a device context and the other three a plain pointer. The value is null
            // in both cases, so the signal may not depend on a usable payload.
            CmdData* payload = cmd == 68 ? static_cast<CmdData*>(new TCmdData<HDC__*>(&event, nullptr))
                                         : static_cast<CmdData*>(new TCmdData<void*>(&event, nullptr));
            app.DeferredRun(cmd, 12, payload, window << 16, 0);
            // A wait of 0 does not block, so the event must already be signalled when DeferredRun
            // returns.
            EXPECT_TRUE(event.wait(0));
        }
    }
    // In an envelope (the movie recorder's 801 and 802).
    thread::SyncEvent event(true, false, "movie");
    SendRaw(id, CmdDisp::CmdMovieCaptureEnd, new TCmdData<int>(&event, 0));
    EXPECT_TRUE(event.wait(0));
}

TEST_F(Engine, ADiaryDeferredRunOf80ReachesItsDocumentAndIsTaken) {
    Recorder a, b;
    const long first = Window(a);
    const long second = Window(b);
    (void)first;
    const long taken =
        app.DeferredRun(CmdDisp::CmdSetDate, 4, new TCmdData<Facetra::Date>({2460000, 0.75, 0, 0}), second << 16, 1);
    // An unknown window also answers 1, so this value alone does not prove delivery; the echo on
    // the second window and the silence of the first do.
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(b.Of(80), (std::vector<std::string>{"date 2460000 0.75 0"}));
    EXPECT_TRUE(a.Of(80).empty());
}

TEST_F(Engine, APaintAsksForTheNextTickAndAnUnchangedPaintOnlyCopies) {
    Recorder w;
    const long id = Window(w);
    // A memory device context with a bitmap selected into it gives the paint real pixels to write
    // to without a window on the screen.
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 640, 400);
    SelectObject(screen, bmp);
    app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(screen), id << 16, 0);
    EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 1u);
    const long drawn = manager->Document(id)->DrawCount();
    EXPECT_EQ(drawn, 1);
    app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(screen), id << 16, 0);
    // The draw count stays while the tick count goes on to 2: the picture is reused, but the
    // request for the next tick is still made. Without it an unchanged view would stop the clock.
    EXPECT_EQ(manager->Document(id)->DrawCount(), drawn);
    EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 2u);
    // A change redraws; a change to a window that cannot paint asks for the tick at once.
    Send(id, CmdDisp::CmdViewValueA, 2.0);
    app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(screen), id << 16, 0);
    EXPECT_EQ(manager->Document(id)->DrawCount(), drawn + 1);
    app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({0, 0, 1280, 1024}), id << 16, 0);
    // The paints above have left their own tick requests in the log; they are dropped so that the
    // one counted below belongs to the zoom change.
    app.log.clear();
    Send(id, CmdDisp::CmdViewValueA, 3.0);
    EXPECT_EQ(app.Of(CmdDisp::CmdTickRequest).size(), 1u);
    // The context goes first, because GDI does not delete a bitmap that is still selected into a
    // device context.
    DeleteDC(screen);
    DeleteObject(bmp);
}

TEST_F(Engine, NoReportsAfter98) {
    Recorder w;
    const long id = Window(w);
    app.DeferredRun(CmdDisp::CmdViewNotify98, 12, new TCmdData<void*>(nullptr), id << 16, 0);
    Send(id, CmdDisp::CmdViewValueA, 5.0);
    SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
    EXPECT_TRUE(w.log.empty());
    // Only the reports stop after 98. The document still exists and still takes commands, so its
    // zoom has become 5.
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
            // Each answer asks for one day more than the value just reported. The value therefore
            // always changes, and the rule that an unchanged value has no echo can never end the
            // loop; only the depth guard can.
            test->Send(id, CmdDisp::CmdSetDate, Facetra::Date{p->m_value.day + 1, 0.5, 1, 0});
            return 0;
        }
    };
    Recorder w;
    const long id = Window(w);
    Echoer echoer{this, id};
    w.Insert(CmdDisp::CmdSetDate, new CmdDisp::THandlesrItem<Echoer>(CmdDisp::CmdSetDate, &echoer, &Echoer::On));
    Send(id, CmdDisp::CmdSetDate, Facetra::Date{2451545, 0.5, 1, 0});
    // More than one call shows that the handler really was entered again from its own send;
    // otherwise the upper bound below would hold trivially.
    EXPECT_GT(echoer.calls, 1);
    EXPECT_LE(echoer.calls, kMaxReportDepth);
}

TEST_F(Engine, AWindowClosedByItsOwnReportHandlerEndsItsDocumentSafely) {
    struct Closer {
        Recorder* app;
        long id;
        // Runs while the document is still inside its own report, so the document is removed from
        // under the code that called this handler. That code may not touch the document's members
        // after the handler returns.
        long On(unsigned long, CmdData*) {
            TCmdData<unsigned long> gone(static_cast<unsigned long>(id));
            app->Run(CmdDisp::CmdWindowDestroyed, 4, &gone, 0);
            return 0;
        }
    };
    Recorder w;
    const long id = Window(w);
    Closer closer{&app, id};
    w.Insert(CmdDisp::CmdViewValueA, new CmdDisp::THandlesrItem<Closer>(CmdDisp::CmdViewValueA, &closer, &Closer::On));
    EXPECT_EQ(Send(id, CmdDisp::CmdViewValueA, 4.0), 0);
    EXPECT_EQ(manager->Document(id), nullptr);
    // 169 follows the zoom's echo in the normal course of reports, so its absence shows that the
    // chain was cut at the close.
    EXPECT_TRUE(w.Of(169).empty());  // nothing more after the close
    EXPECT_EQ(Create(), id);         // its id is free again
}

// ---------------------------------------------------------------- observer queries

TEST_F(Engine, ObserverQueriesAreAnsweredOnTheApplicationDispatcher) {
    Recorder w;
    const long id = Window(w);
    Send(id, CmdDisp::CmdSetDate, Facetra::Date{2451545, 0.5, 1, 0});
    app.log.clear();
    EXPECT_EQ(app.DeferredRun(CmdDisp::CmdQueryObserver, 12, new TCmdData<char>(1), id << 16, 1), 1);
    // The answers are looked for on the application's recorder, not the window's: whoever asks
    // need not know the document's dispatcher.
    EXPECT_EQ(app.Ids(), (std::vector<unsigned long>{600, 601, 603}));
    EXPECT_EQ(app.Of(601)[0], "date 2451545 0.5 1");
    app.log.clear();
    // 603 with a char asks; its own TimeZone answer is not taken as a request.
    app.DeferredRun(CmdDisp::CmdObserverTimeZone, 12, new TCmdData<char>(1), id << 16, 1);
    // Exactly one 603. If the answer, which has the same id as the question, were taken as a new
    // question, more of them would follow.
    ASSERT_EQ(app.Ids(), (std::vector<unsigned long>{603}));
    const Facetra::TimeZone& z = manager->Document(id)->State().zone;
    char expected[64];
    // Built from the document's own zone, because this test never sets one and so cannot assume a
    // fixed text.
    std::snprintf(expected, sizeof expected, "zone %d %g %d %d", z.localTimeAvailable, z.offsetHours, z.daylightSaving,
                  z.daylightShiftHours);
    EXPECT_EQ(app.Of(603)[0], expected);
    app.log.clear();
    app.DeferredRun(CmdDisp::CmdObjInfoRecordA, 12, new TCmdData<tPoint<long>>({static_cast<long>(kPlnt), 4}), id << 16,
                    1);
    EXPECT_EQ(app.Of(411), (std::vector<std::string>{"?"}));  // TCmdData<BaseDB*>, null
    TCmdData<Facetra::BaseDB*> answer(nullptr);
    EXPECT_EQ(app.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0), 1);  // the answer itself is not handled
}

// ---------------------------------------------------------------- filters

CmdData* Element(const char* name, std::uint32_t value, std::uint32_t index) {
    CmdDisp::ElementModifier m;
    // Copies at most one character less than the buffer holds, so a long name is cut short and
    // does not overrun it.
    std::strncpy(m.name, name, sizeof m.name - 1);
    m.value0 = value;
    m.index = index;
    return new TCmdData<CmdDisp::ElementModifier>(m);
}

TEST_F(Engine, MagnitudeSixIs80AndFiltersChangeTheStore) {
    Recorder w;
    const long id = Window(w);
    ViewSettings& s = manager->Document(id)->Settings();
    // The element commands below give a name but no section, so the star section has to be current
    // before the first of them is sent.
    s.SetCurSection(Facetra::FourCC("star"));
    SendRaw(id, CmdDisp::CmdAskMagnitudeSecond, new TCmdData<long>(1));
    // The byte is ten times the magnitude plus 20: 6.0 gives 80 and 4.0 gives 60.
    EXPECT_EQ(w.Of(173), (std::vector<std::string>{"ushort 80"}));  // 6.0 at zoom 1
    SendRaw(id, CmdDisp::CmdMagnitudeValue, new TCmdData<long>(1));
    EXPECT_EQ(w.Of(172), (std::vector<std::string>{"ushort 0"}));
    w.log.clear();
    SendRaw(id, CmdDisp::CmdModifyElement, Element("Magnitude", 60, 1));  // 4.0
    EXPECT_EQ(w.Of(173), (std::vector<std::string>{"ushort 60"}));
    EXPECT_EQ(s.MagnitudeByte(1), 60);
    // The zoom caps the faint limit: zoom 0.5 gives 6 + 2.2 log10 0.5 = 5.34 → 73.
    SendRaw(id, CmdDisp::CmdModifyElement, Element("Magnitude", 100, 1));
    Send(id, CmdDisp::CmdViewValueA, 0.5);
    w.log.clear();
    SendRaw(id, CmdDisp::CmdAskMagnitudeSecond, new TCmdData<long>(1));
    EXPECT_EQ(w.Of(173), (std::vector<std::string>{"ushort 73"}));

    w.log.clear();
    // Only the name is filled in; the status keeps its default, which switches the element off.
    CmdDisp::StatusModifier off;
    std::strcpy(off.name, "ShowBinary");
    SendRaw(id, CmdDisp::CmdSetElementStatus, new TCmdData<CmdDisp::StatusModifier>(off));
    EXPECT_FALSE(s.GetElementStatus("ShowBinary"));
    EXPECT_EQ(w.Ids(), (std::vector<unsigned long>{56}));
    Send(id, CmdDisp::CmdSectionStatus, tPoint<long>{static_cast<long>(Facetra::FourCC("gucl")), 1});
    EXPECT_EQ(s.GetOption(Facetra::FourCC("gucl")), 1);
    // Read through the element store the filter controls get, and shown as they show it.
    FilterStateSource& store = s;
    char raw[8];
    ASSERT_TRUE(store.GetElementValue("Magnitude", raw, sizeof raw, 1));
    char text[Facetra::kDisplayTextSize];
    // The function returns the value as a number and writes its text into the buffer, so both
    // results are checked.
    EXPECT_EQ(MakeCorrectString(text, store.GetElementType("Magnitude"), raw), 100.0f);
    EXPECT_STREQ(text, "100");
    EXPECT_TRUE(store.GetSectionStatus(Facetra::FourCC("gucl")));
    EXPECT_FALSE(store.GetElementStatus("ShowBinary"));
    EXPECT_EQ(store.GetElementType("NoSuchElement"), FilterStateSource::kNoElement);
    // Index 1 is the faint limit used above; an index the element does not have is refused.
    EXPECT_FALSE(store.GetElementValue("Magnitude", raw, sizeof raw, 2));
}

// ---------------------------------------------------------------- history

TEST_F(Engine, UndoAndRedoWalkTheCommittedCameraAndFilterStates) {
    Recorder w;
    const long id = Window(w);
    Send(id, CmdDisp::CmdViewValueA, 2.0);
    // Applying the view commits the current state to the history. Setting the zoom alone does not,
    // so the count of undo steps reaches 1 only here.
    SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
    EXPECT_EQ(w.Of(183).front(), "long 1");
    Send(id, CmdDisp::CmdViewValueA, 4.0);
    SendRaw(id, CmdDisp::CmdModifyElement, Element("Magnitude", 70, 1));
    // Commits the zoom and the magnitude together. One undo must then take back both: zoom from 4
    // to 2 and the magnitude byte from 70 to 80.
    app.DeferredRun(CmdDisp::CmdSetIntValue188, 4, new TCmdData<int>(0), id << 16, 1);
    w.log.clear();
    SendRaw(id, CmdDisp::CmdUndo, nullptr);
    EXPECT_EQ(manager->Document(id)->State().zoom, 2.0);
    EXPECT_EQ(manager->Document(id)->Settings().MagnitudeByte(1), 80);
    // After one undo a step remains in each direction: back to the first zoom of 1, and forward to
    // the state just left.
    EXPECT_EQ(w.Of(183).front(), "long 1");
    EXPECT_EQ(w.Of(184).front(), "long 1");
    EXPECT_EQ(w.log.back().id, 56ul);  // the burst follows
    SendRaw(id, CmdDisp::CmdUndo, nullptr);
    EXPECT_EQ(manager->Document(id)->State().zoom, 1.0);
    SendRaw(id, CmdDisp::CmdRedo, nullptr);
    SendRaw(id, CmdDisp::CmdRedo, nullptr);
    EXPECT_EQ(manager->Document(id)->State().zoom, 4.0);
    EXPECT_EQ(manager->Document(id)->Settings().MagnitudeByte(1), 70);
    // The history keeps 50 states.
    for (int k = 0; k < 60; ++k) {
        // Each pass uses a new zoom, so that each commit holds a state different from the one
        // before it.
        Send(id, CmdDisp::CmdViewValueA, 5.0 + k);
        SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
    }
    // The current state takes one of the 50 places, which leaves 49 steps to undo.
    EXPECT_EQ(manager->Document(id)->UndoCount(), static_cast<long>(kHistoryDepth) - 1);
}

// ---------------------------------------------------------------- workspace

TEST_F(Engine, WindowsSevenTwoAndFiveSavedAndReopenedGiveIdenticalBursts) {
    const std::string path = ::testing::TempDir() + "engine_workspace.qvs";
    std::remove(path.c_str());
    Recorder windows[7];
    for (Recorder& w : windows)
        Window(w);
    // Leaves the ids 2, 5 and 7, with gaps, so that the place of a record in the file cannot be
    // mistaken for the id of its window.
    for (unsigned long gone : {1ul, 3ul, 4ul, 6ul}) {
        TCmdData<unsigned long> p(gone);
        app.Run(CmdDisp::CmdWindowDestroyed, 4, &p, 0);
    }
    ASSERT_EQ(manager->DocumentIds(), (std::vector<long>{2, 5, 7}));
    for (long id : {2L, 5L, 7L}) {
        // The values depend on the id, so a mix-up of two records shows. Window 5, for instance,
        // gets zoom 7.5, day 2451005 with fraction 0.625, location mode 4 and magnitude byte 55.
        Send(id, CmdDisp::CmdViewValueA, 1.5 * id);
        Send(id, CmdDisp::CmdSetDate, Facetra::Date{2451000 + id, 0.125 * id, 1, 0});
        Send(id, CmdDisp::CmdSetLocationMode, tPoint<long>{id - 1, 0});
        Send(id, CmdDisp::CmdSetViewDirection, View(0.1 * id, 0.05 * id, 0.01 * id, 1));
        SendRaw(id, CmdDisp::CmdModifyElement, Element("Magnitude", static_cast<std::uint32_t>(50 + id), 1));
        SendRaw(id, CmdDisp::CmdLocationRequest,
                new TCmdData<char*>(const_cast<char*>(id == 5 ? "Mount Palomar" : "Home")));
    }
    // Mount Palomar keeps California's clock and its rule (second Sunday of March to first
    // Sunday of November); the others the home location's.
    const long palomar = 5;
    Send(palomar, CmdDisp::CmdSetTimeZone, Facetra::TimeZone{1, -8.0f, 1, 1, {1, 2, 1, 0, 10, 0, 0, 0, 120, 120}});
    // Collects one burst for comparison. 81 is left out because it is sent just once per document,
    // and 183 and 184 because they count the undo and redo steps, which depend on the edits made
    // and not on the view.
    auto burst = [&](long id, Recorder& w) {
        w.log.clear();
        SendRaw(id, CmdDisp::CmdApplyView, new TCmdData<int>(0));
        std::vector<Testing::Record> out;
        for (const auto& r : w.log)
            if (r.id != 81 && r.id != 183 && r.id != 184)
                out.push_back(r);
        return out;
    };
    std::vector<std::vector<Testing::Record>> before;
    for (long id : {2L, 5L, 7L})
        before.push_back(burst(id, windows[id - 1]));
    // Here 4 asks for the whole workspace; the next test passes 1 in the same place to save the
    // active document alone.
    TCmdData<CmdDisp::IOData> save(CmdDisp::IOData{path.c_str(), 4, nullptr});
    EXPECT_EQ(app.Run(CmdDisp::CmdWorkspaceIO, 4, &save, 0), 0);
    TCmdData<long> close(0);
    app.Run(CmdDisp::CmdCloseDocuments, 4, &close, 0);
    for (long k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Records are numbered from 1 in the order of the saved ids, so 1, 2 and 3 are the former
        // windows 2, 5 and 7. No setter is sent afterwards, so the values compared below come from
        // the file.
        const long id = Create(path.c_str(), k);
        Recorder w;
        Attach(id, w);
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({640, 400, 1280, 1024}), id << 16, 0);
        const auto after = burst(id, w);
        // An ASSERT, because the loop indexes both lists by the length of this one.
        ASSERT_EQ(after.size(), before[static_cast<std::size_t>(k - 1)].size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].id, before[k - 1][i].id);
            EXPECT_EQ(after[i].text, before[k - 1][i].text) << after[i].id;
        }
        EXPECT_EQ(manager->Document(id)->State().placeName, k == 2 ? "Mount Palomar" : "Home");
        // Record 2 is the former window 5, the one window given a zone with a rule of its own.
        EXPECT_EQ(manager->Document(id)->State().zone.rule.own, k == 2 ? 1 : 0);
    }
    std::remove(path.c_str());
}

TEST_F(Engine, WriteToSavesTheActiveDocumentAsRecordOne) {
    const std::string path = ::testing::TempDir() + "engine_write_to.qvs";
    std::remove(path.c_str());
    Recorder a, b;
    const long first = Window(a);
    const long second = Window(b);
    Send(second, CmdDisp::CmdViewValueA, 7.0);
    // The second window was attached last and is the active one until this line. The zooms 7 and 3
    // differ, so saving the wrong document would be noticed.
    Attach(first, a);  // activation: the first is active now
    Send(first, CmdDisp::CmdViewValueA, 3.0);
    TCmdData<CmdDisp::IOData> save(CmdDisp::IOData{path.c_str(), 1, nullptr});
    app.Run(CmdDisp::CmdWorkspaceIO, 4, &save, 0);
    // The two originals are still open, so the record is opened as a third document under a new id
    // and read from there.
    const long reopened = Create(path.c_str(), 1);
    EXPECT_EQ(manager->Document(reopened)->State().zoom, 3.0);
    std::remove(path.c_str());
}

TEST_F(Engine, ADamagedOrMissingRecordGivesTheDefaults) {
    const std::string path = ::testing::TempDir() + "engine_damaged.qvs";
    {
        // The inner block closes the file, and so writes it out, before Create reads it.
        std::ofstream f(path, std::ios::binary);
        f << "QVSETS1" << '\0' << "\x01\x00\x00\x00garbage that ends early";
    }
    const long id = Create(path.c_str(), 1);
    ASSERT_GT(id, 0);
    const DocState& s = manager->Document(id)->State();
    // A default-constructed state is the measure, so the test keeps its meaning when a default is
    // changed.
    const DocState defaults;
    EXPECT_EQ(s.zoom, defaults.zoom);
    EXPECT_EQ(s.locMode, defaults.locMode);
    EXPECT_EQ(s.frames[0], defaults.frames[0]);
    // A file that cannot be opened must not stop the creation either: the caller still gets a
    // document with a valid id.
    const long missing = Create("/nonexistent/folder/ws.qvs", 3);
    EXPECT_GT(missing, 0);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace QvDoc
