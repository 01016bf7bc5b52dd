// The real sky in a document of the engine: a sky window's picture (68) is the scene drawn
// by the window's painter, clicks (72) list what was drawn there, and the pointer's
// direction (63 → 167) names the place of the star under it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Camera.h"  // Facetra::Camera
#include "CmdIds.h"
#include "DocManager.h"
#include "EarthObserver.h"
#include "EngineRecorder.h"
#include "PlainPicture.h"
#include "QuorvanePath.h"
#include "RasterPainter.h"
#include "SceneFixture.h"
#include "Scene.h"
#include "SkyDocument.h"
#include "ephemix.h"
#include "win/display.h"
#include "win/win32.h"

namespace QvDoc {
namespace {

using CmdDisp::TCmdData;
constexpr double kDeg = M_PI / 180.0;

// Keeps the first entry of each list run as 147.
class ListRecorder : public Testing::Recorder {
public:
    long Run(unsigned long id, long type, CmdDisp::CmdData* data, long address) override {
        if (id == 147)
            if (auto* p = dynamic_cast<TCmdData<BaseList*>*>(data))
                if (auto* l = dynamic_cast<SsoIdList*>(p->m_value); l && l->GetCount() > 0)
                    first = *l->Get(0);
        return Testing::Recorder::Run(id, type, data, address);
    }
    SSO_ID first;
};

// A new document of the manager, attached to its window's dispatcher: its id.
// (The installation folder is set before the manager is made: it reads the settings schema.)
long OpenDocument(DocManager& manager, Testing::Recorder& app, Testing::Recorder& window) {
    TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{nullptr, 1, nullptr});
    app.Run(CmdDisp::CmdCreateDocument, 4, &io, 0);
    const long id = manager.DocumentIds().front();
    CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(id), &window);
    app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
    return id;
}

// Send: a command in its envelope for a window (the envelope and payload deleted after).
void Send(Testing::Recorder& app, long id, unsigned long inner, CmdDisp::CmdData* payload) {
    auto* env = new CmdDisp::Command(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
    app.Run(CmdDisp::CmdEngineRequest, 4, env, 0);
    delete env;
}

// SkyWindow: a document of its own manager, attached to its window's dispatcher and sized.
struct SkyWindow {
    Testing::Recorder app;
    ListRecorder window;
    DocManager manager{&app};
    long id = 0;
    SkyWindow(int w, int h) {
        id = OpenDocument(manager, app, window);
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({w, h, 1920, 1080}), id << 16, 0);
    }
    void Send(unsigned long inner, CmdDisp::CmdData* payload) { QvDoc::Send(app, id, inner, payload); }
};

// LookAtOrion: Greenwich (51.48° N) on 2000-01-01 at 21:00 UT, azimuth 160°, altitude 32°.
void LookAtOrion(Testing::Recorder& app, long id) {
    long day;
    double fraction;
    DJ(&day, &fraction, 2000, 1, 1, 21, 0, 0.0);
    Send(app, id, 80, new TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    SphCoor place;
    place.r = 0;
    place.lon = 0;
    place.lat = 51.48 * kDeg;
    place.frame = 2;
    Send(app, id, 91, new TCmdData<SphCoor>(place));
    SphViewCoor dir;
    dir.lon = 160 * kDeg;
    dir.lat = 32 * kDeg;
    dir.third = 0;
    dir.frame = 1;
    Send(app, id, 154, new TCmdData<SphViewCoor>(dir));
}

TEST(SkyWindowScene, OrionOverGreenwichIsTheRealSkyAndClicksListWhatIsDrawn) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    const int w = 960, h = 600;
    SkyWindow sky(w, h);
    Testing::Recorder& app = sky.app;
    ListRecorder& window = sky.window;
    DocManager& manager = sky.manager;
    const long id = sky.id;
    auto send = [&](unsigned long inner, CmdDisp::CmdData* payload) { sky.Send(inner, payload); };
    LookAtOrion(app, id);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(nullptr, w, h);
    HGDIOBJ old = SelectObject(dc, target);
    app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(dc), id << 16, 0);
    EXPECT_TRUE(qvwin::SaveBitmapPng(target, std::string(QUORVANE_BINARY_DIR) + "/sky_window_real_sky.png"));

    // Coloured stars: Betelgeuse (B−V 1.5) reddish, Rigel (−0.03) bluish, at their picks.
    const auto& picks = const_cast<PlainPicture*>(manager.Document(id)->Picture())->Picks();
    const PlainPicture::PickEntry *betelgeuse = nullptr, *rigel = nullptr;
    for (const auto& e : picks) {  // the star's own entry comes before its label's
        if (e.id.kind == SSO_Kind("star") && e.id.number == 27989 && !betelgeuse)
            betelgeuse = &e;
        if (e.id.kind == SSO_Kind("star") && e.id.number == 24436 && !rigel)
            rigel = &e;
    }
    ASSERT_NE(betelgeuse, nullptr);
    ASSERT_NE(rigel, nullptr);
    EXPECT_EQ(betelgeuse->id.name, "Betelgeuse");
    // Red and blue summed over the star's glow (11 × 11 pixels).
    auto redMinusBlue = [&](const PlainPicture::PickEntry* e) {
        long sum = 0;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx) {
                const COLORREF c = GetPixel(dc, static_cast<int>(e->x) + dx, static_cast<int>(e->y) + dy);
                sum += static_cast<long>(GetRValue(c)) - GetBValue(c);
            }
        return sum;
    };
    EXPECT_GT(redMinusBlue(betelgeuse), 0) << "Betelgeuse reddish";
    EXPECT_LT(redMinusBlue(rigel), 0) << "Rigel bluish";

    // A click on Betelgeuse lists it first; the selection ring is drawn at the next paint.
    window.log.clear();
    send(CmdDisp::CmdClickPoint,
         new TCmdData<tPoint<long>>({static_cast<long>(betelgeuse->x), static_cast<long>(betelgeuse->y)}));
    ASSERT_EQ(window.Of(147).size(), 1u);
    EXPECT_EQ(window.first.kind, SSO_Kind("star"));
    EXPECT_EQ(window.first.number, 27989);

    // The pointer on it: 167 gives its azimuth and altitude (the coordinate frame is the
    // horizon) within a pixel's angle, refraction (about 1.6′ at 30°) included.
    window.log.clear();
    send(CmdDisp::CmdPointerPosition,
         new TCmdData<tPoint<long>>({static_cast<long>(betelgeuse->x), static_cast<long>(betelgeuse->y)}));
    ASSERT_EQ(window.Of(167).size(), 1u);
    double az = 0, alt = 0, third = 0;
    int frame = 0;
    std::sscanf(window.Of(167)[0].c_str(), "dir %lf %lf %lf %d", &az, &alt, &third, &frame);
    // The reference: the star's apparent place in a scene of the document's own input.
    SkyResources res;
    ASSERT_TRUE(res.Load(QUORVANE_TREE_DIR)) << res.error;
    Scene scene;
    SceneEphemeris eph;
    scene.Build(manager.Document(id)->MakeSceneInput(), res, eph);
    double refAz, refAlt;
    ASSERT_TRUE(scene.StarPlace(27989, refAz, refAlt));
    const double pixel = 1.0 / scene.Proj().scale;  // radians a pixel near the centre
    EXPECT_NEAR(alt, refAlt + Scene::Refraction(refAlt), 1.5 * pixel);
    EXPECT_NEAR(std::remainder(az - refAz, 2 * M_PI) * std::cos(refAlt), 0.0, 1.5 * pixel);

    // Empty sky: no 147.
    double ex = -1, ey = -1;
    for (int y = 20; y < h - 20 && ex < 0; y += 5)
        for (int x = 20; x < w - 20 && ex < 0; x += 5) {
            bool clear = true;
            for (const auto& e : picks)
                clear = clear && std::hypot(e.x - x, e.y - y) > e.radius + 10;
            if (clear)
                ex = x, ey = y;
        }
    ASSERT_GE(ex, 0);
    window.log.clear();
    send(CmdDisp::CmdClickPoint, new TCmdData<tPoint<long>>({static_cast<long>(ex), static_cast<long>(ey)}));
    EXPECT_TRUE(window.Of(147).empty());

    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
}

// Printing through the engine's commands, as the chart view sends them: 9 stores the active
// document's camera and view settings and a job number, 10 draws that document's sky with
// the printer's painter into the chart box the view set up (origin and clip), 11 ends it
// and the windows are asked to redraw. Without a document 9 stores nothing.
TEST(SkyWindowScene, APrintedChartIsTheActiveDocumentsSkyInsideTheChartBox) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Testing::Recorder app, window;
    {
        DocManager empty(&app);
        Facetra::Camera* camera = nullptr;
        Facetra::SettingsData* settings = nullptr;
        std::uint32_t word = 0;
        TCmdData<Facetra::CameraRecalcStruct> r(
            Facetra::CameraRecalcStruct{&camera, &settings, &word, 0, 0, 2800, 1900, -1, nullptr, 560, 380});
        EXPECT_EQ(app.Run(CmdDisp::CmdCameraRecalc, 52, &r, 0), 1);
        EXPECT_EQ(camera, nullptr);
        EXPECT_EQ(settings, nullptr);
        EXPECT_EQ(word, 0u);
        EXPECT_FALSE(g_bPrinting);
    }
    DocManager manager(&app);
    const long id = OpenDocument(manager, app, window);
    LookAtOrion(app, id);
    Send(app, id, 65, new TCmdData<double>(1.6));
    SkyDocument& doc = *manager.Document(id);

    const std::string pdf = std::string(QUORVANE_BINARY_DIR) + "/sky_window_print.pdf";
    HDC dc = SceneTest::StartPdfPage(pdf);
    ASSERT_NE(dc, nullptr);

    const long cw = 2800, ch = 1900, left = 350, top = 300;
    Facetra::Camera* camera = nullptr;
    Facetra::SettingsData* settings = nullptr;
    std::uint32_t word = 0;
    TCmdData<Facetra::CameraRecalcStruct> recalc(
        Facetra::CameraRecalcStruct{&camera, &settings, &word, 0, 0, cw, ch, -1, dc, cw / 5, ch / 5});
    EXPECT_EQ(app.Run(CmdDisp::CmdCameraRecalc, 52, &recalc, 0), 0);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(settings, static_cast<Facetra::SettingsData*>(&doc.Settings()));
    EXPECT_NE(word, 0u);
    EXPECT_TRUE(g_bPrinting);
    EXPECT_DOUBLE_EQ(camera->zoom, 1.6);
    EXPECT_DOUBLE_EQ(camera->directionLon, 160 * kDeg);
    EXPECT_DOUBLE_EQ(camera->directionLat, 32 * kDeg);
    EXPECT_EQ(camera->directionFrame, kFrameHorizon);
    EXPECT_EQ(camera->instant.day, doc.State().date.day);
    EXPECT_EQ(camera->observer.mode, 2);
    // The place as the ephemeris takes it: geocentric latitude, the geographic one beside it.
    EXPECT_NEAR(camera->observer.latitude, Facetra::GeocentricLatitude(51.48 * kDeg), 1e-12);
    EXPECT_NEAR(camera->observer.geodeticLatitude, 51.48 * kDeg, 1e-12);
    EXPECT_EQ(camera->limitingMagnitude, doc.FaintLimitByte());
    // The field across the chart's width, as the window's status gives its own across the
    // window: the corner is CornerAngle from the centre on the stereographic projection, so
    // the middle of a side at e of the half diagonal d is 2 atan(e/d tan(CornerAngle/2)) away.
    EXPECT_NEAR(camera->field, 4 * std::atan(cw / std::hypot(cw, ch) * std::tan(doc.CornerAngle() / 2)), 1e-12);
    EXPECT_LT(camera->field, 2 * doc.CornerAngle());
    EXPECT_STREQ(camera->centre.name, "Earth");

    // The view's chart box: origin at its corner, clipped to it.
    POINT oldOrigin;
    SetWindowOrgEx(dc, -left, -top, &oldOrigin);
    HRGN clip = CreateRectRgn(left, top, left + cw, top + ch);
    SelectClipRgn(dc, clip);
    TCmdData<void*> none(nullptr);
    EXPECT_EQ(app.Run(CmdDisp::CmdPrintDraw, 12, &none, 0), 0);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    SetWindowOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    window.log.clear();
    EXPECT_EQ(app.Run(CmdDisp::CmdPrintEnd, 12, &none, 0), 0);
    EXPECT_FALSE(g_bPrinting);
    EXPECT_EQ(window.Of(56).size(), 1u);
    EXPECT_EQ(app.Run(CmdDisp::CmdPrintDraw, 12, &none, 0), 1) << "nothing to draw after the end";

    // The page: the sky inside the chart box only; Betelgeuse and Rigel (stars of the legend's
    // first rows, 60-76 units across) dark where the document's own scene puts them.
    int pw = 0, ph = 0;
    const std::vector<unsigned char> grey = SceneTest::GreyPage(pdf, "sky_window_print", pw, ph);
    ASSERT_NEAR(pw, 351, 1);
    int darkInside = 0, darkOutside = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const bool inside = x >= left / 10 && x < (left + cw) / 10 + 1 && y >= top / 10 && y < (top + ch) / 10 + 1;
            if (grey[static_cast<std::size_t>(y) * pw + x] < 128)
                (inside ? darkInside : darkOutside)++;
        }
    EXPECT_GT(darkInside, 300) << "stars, lines and texts in the chart box";
    EXPECT_EQ(darkOutside, 0) << "nothing outside the chart box";
    SceneInput in = doc.MakeSceneInput();
    in.width = cw;
    in.height = ch;
    in.options.atmosphere = false;
    Scene scene;
    SceneEphemeris eph;
    scene.Build(in, SceneTest::Resources(), eph);
    int found = 0;
    for (const SceneStar& s : scene.Stars())
        if (s.hip == 27989 || s.hip == 24436) {
            ++found;
            const int x = static_cast<int>(std::lround((left + s.x) / 10)), y = static_cast<int>(std::lround((top + s.y) / 10));
            int darkest = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    darkest = std::min<int>(darkest, grey[static_cast<std::size_t>(y + dy) * pw + x + dx]);
            EXPECT_LT(darkest, 80) << s.hip;
        }
    EXPECT_EQ(found, 2);
}

// The view settings' elements of each kind, body and constellation rule what the document's
// scene draws: a constellation's figure, boundaries and name ("Patterns", "Boundaries",
// "Labels" with its abbreviation), a planet's flag, name and style ("JupiterDraw": shown,
// element 1 named, element 2 0 a dot, 1 the disc, other a symbol) and a deep-sky kind's
// style ("CloudsDraw", "GalaxyDraw": 0 none, 1 symbol and name, 2 symbol, 3 a dot).
TEST(SkyWindowScene, TheElementsOfEachKindBodyAndConstellationRuleTheScene) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Testing::Recorder app, window;
    DocManager manager(&app);
    const long id = OpenDocument(manager, app, window);
    LookAtOrion(app, id);
    Send(app, id, 65, new TCmdData<double>(0.26));  // the whole sky
    SkyDocument& doc = *manager.Document(id);
    ViewSettings& s = doc.Settings();
    s.SetCurSection(Facetra::FourCC("cnst"));
    const unsigned char on = 1;
    ASSERT_TRUE(s.SetFieldItem("Boundaries", &on, 0));
    Scene scene;
    SceneEphemeris eph;
    auto build = [&] {
        SceneInput in = doc.MakeSceneInput();
        in.width = 1600;
        in.height = 1000;
        scene.Build(in, SceneTest::Resources(), eph);
        float w = 8, h = 12;
        scene.PlaceLabels([&](const std::string& t, float& tw, float& th) {
            tw = w * static_cast<float>(t.size());
            th = h;
        });
    };
    auto count = [&](LineStyle style) {
        std::size_t n = 0;
        for (const auto& l : scene.Lines())
            n += l.style == style;
        return n;
    };
    auto labelled = [&](const std::string& text) {
        for (const auto& l : scene.Labels())
            if (l.text.rfind(text, 0) == 0)
                return true;
        return false;
    };
    auto body = [&](std::int32_t number) -> const SceneBody* {
        for (const auto& b : scene.Bodies())
            if (b.id.kind == SSO_Kind("plnt") && b.id.number == number)
                return &b;
        return nullptr;
    };
    auto deepSky = [&](int messier) -> const SceneDeepSky* {
        for (const auto& d : scene.DeepSky())
            if (d.object->messier == messier)
                return &d;
        return nullptr;
    };
    build();
    const std::size_t figures = count(LineStyle::Figure), boundaries = count(LineStyle::Boundary);
    ASSERT_TRUE(labelled("ORI"));
    ASSERT_GT(boundaries, 100u);
    ASSERT_NE(body(5), nullptr) << "Jupiter is up";
    EXPECT_GT(body(5)->radius, 0);
    ASSERT_TRUE(labelled("Jupiter"));
    ASSERT_NE(deepSky(42), nullptr);
    ASSERT_TRUE(labelled("M42"));
    ASSERT_NE(deepSky(31), nullptr);

    // Orion's figure and name off, its neighbours keep theirs; the boundaries of Orion
    // alone.
    s.SetCurSection(Facetra::FourCC("cnst"));
    for (const char* key : {"PatternsOri", "LabelsOri"})
        ASSERT_TRUE(s.SetKeyStatus(key, false)) << key;
    const unsigned char no = 0;
    ASSERT_TRUE(s.SetFieldItem("Boundaries", &no, 0));
    ASSERT_TRUE(s.SetFieldItem("BoundariesOri", &on, 0));
    // Jupiter: a dot without its name; Saturn: not shown.
    s.SetCurSection(Facetra::FourCC("plnt"));
    const std::int32_t dot = 0, none = 0, symbol = 2;
    ASSERT_TRUE(s.SetFieldItem("JupiterDraw", &dot, 2));
    ASSERT_TRUE(s.SetFieldItem("JupiterDraw", &none, 1));
    ASSERT_TRUE(s.SetKeyStatus("SaturnDraw", false));
    ASSERT_TRUE(s.SetFieldItem("MarsDraw", &symbol, 2));
    // Diffuse nebulae as dots, spiral galaxies not drawn.
    const std::int8_t asDot = 3, off = 0;
    s.SetCurSection(Facetra::FourCC("nebu"));
    ASSERT_TRUE(s.SetFieldItem("CloudsDraw", &asDot, 0));
    s.SetCurSection(Facetra::FourCC("gala"));
    ASSERT_TRUE(s.SetFieldItem("GalaxyDraw", &off, 0));
    build();
    EXPECT_LT(count(LineStyle::Figure), figures - 10) << "Orion's segments gone";
    EXPECT_GT(count(LineStyle::Figure), figures / 2) << "the other figures kept";
    EXPECT_LT(count(LineStyle::Boundary), boundaries / 4);
    EXPECT_GT(count(LineStyle::Boundary), 3u) << "Orion's own";
    EXPECT_FALSE(labelled("ORI"));
    EXPECT_TRUE(labelled("TAU"));
    ASSERT_NE(body(5), nullptr);
    EXPECT_EQ(body(5)->radius, 0) << "a dot";
    EXPECT_EQ(body(5)->style, 0);
    EXPECT_FALSE(labelled("Jupiter"));
    EXPECT_EQ(body(6), nullptr) << "Saturn off";
    if (const SceneBody* mars = body(4)) {
        EXPECT_EQ(mars->style, 2);
    }
    ASSERT_NE(deepSky(42), nullptr);
    EXPECT_TRUE(deepSky(42)->dot);
    EXPECT_FALSE(labelled("M42"));
    EXPECT_EQ(deepSky(31), nullptr) << "spiral galaxies off";
}

// The user's asteroids and comets follow their sections and "DrawAs" (0 their symbol: an
// asteroid's ring, a comet's tail; other values a dot); star names follow "NameLimit"'s
// status and the variable-star classes "VariableDraw".
// The header's instant follows the time panel's mode: local time in the zone (+01:00, no
// summer time in January), universal time, and universal time again in the Julian-date
// mode (its instant is UT, never "local").
TEST(SkyWindowScene, TheHeadersInstantIsLocalOnlyInLocalTime) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    SkyResources res;
    ASSERT_TRUE(res.Load(QUORVANE_TREE_DIR)) << res.error;
    SkyWindow sky(300, 200);
    LookAtOrion(sky.app, sky.id);
    SkyDocument& doc = *sky.manager.Document(sky.id);
    ViewSettings& s = doc.Settings();
    ASSERT_TRUE(s.SetSectionStatus(Facetra::FourCC("stif"), true));
    Facetra::TimeZone zone;
    zone.localTimeAvailable = 1;
    zone.offsetHours = 1;
    zone.daylightSaving = 0;
    sky.Send(CmdDisp::CmdSetTimeZone, new TCmdData<Facetra::TimeZone>(zone));
    long day;
    double fraction;
    DJ(&day, &fraction, 2026, 1, 15, 8, 5, 0.0);
    const struct {
        int mode;
        const char* header;
    } cases[] = {{0, "2026-01-15 09:05:00 local"}, {1, "2026-01-15 08:05:00 UT"}, {2, "2026-01-15 08:05:00 UT"}};
    for (const auto& c : cases) {
        sky.Send(CmdDisp::CmdSetDate, new TCmdData<Facetra::Date>({day, fraction, c.mode, 0}));
        Scene scene;
        SceneEphemeris eph;
        scene.Build(doc.MakeSceneInput(), res, eph);
        ASSERT_FALSE(scene.StatusLines().empty()) << "mode " << c.mode;
        EXPECT_EQ(scene.StatusLines()[0], c.header) << "mode " << c.mode;
    }
}

TEST(SkyWindowScene, DrawAsNameLimitAndVariableDrawReachTheScene) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Testing::Recorder app, window;
    DocManager manager(&app);
    const long id = OpenDocument(manager, app, window);
    SkyDocument& doc = *manager.Document(id);
    ViewSettings& s = doc.Settings();
    const std::uint32_t asteroid = SSO_Kind("uAST"), comet = SSO_Kind("uCMT");
    SceneInput in = doc.MakeSceneInput();
    EXPECT_EQ(in.options.BodyStyleOf(asteroid, 7).style, 2) << "the ring by default";
    EXPECT_EQ(in.options.BodyStyleOf(comet, 7).style, 1) << "the tail by default";
    EXPECT_TRUE(in.options.BodyStyleOf(asteroid, 7).shown);
    EXPECT_TRUE(in.options.starNames);
    const unsigned char dot = 1, symbol = 2;
    s.SetCurSection(Facetra::FourCC("astr"));
    ASSERT_TRUE(s.SetFieldItem("DrawAs", &dot, 0));
    ASSERT_TRUE(s.SetSectionStatus(Facetra::FourCC("comt"), false));
    s.SetCurSection(Facetra::FourCC("star"));
    ASSERT_TRUE(s.SetKeyStatus("NameLimit", false));
    ASSERT_TRUE(s.SetFieldItem("VariableDraw", &symbol, 3));
    in = doc.MakeSceneInput();
    EXPECT_EQ(in.options.BodyStyleOf(asteroid, 7).style, 0) << "a dot";
    EXPECT_FALSE(in.options.BodyStyleOf(comet, 7).shown) << "the comets' section is off";
    EXPECT_FALSE(in.options.starNames);
    EXPECT_EQ(in.options.variableStyles[3], 2);
    EXPECT_EQ(in.options.variableStyles[0], 1);
}

// Away from the Earth's surface the picture is turned by the document's own frame of the
// location mode (the centre body's equator, its orbit frame, its body-fixed frame, the
// horizon of a place on Mars, with Mars's ground below it): every
// drawn star lies where the document's camera (the one that turns the pointer into 167's
// directions) projects it, within a pixel.
TEST(SkyWindowScene, OtherLocationModesDrawTheSkyInTheirOwnFrames) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Testing::Recorder app, window;
    DocManager manager(&app);
    const long id = OpenDocument(manager, app, window);
    app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({900, 600, 1920, 1080}), id << 16, 0);
    LookAtOrion(app, id);
    SkyDocument& doc = *manager.Document(id);
    const struct {
        long mode;
        char positionFrame, directionFrame;
    } modes[] = {{2, 1, kFrameBodyEquator}, {3, 0, kFrameOrbit}, {1, 1, kFrameBodyFixed}, {0, 2, kFrameHorizon}};
    for (const auto& m : modes) {
        Send(app, id, 89, new TCmdData<tPoint<long>>(tPoint<long>{m.mode, 0}));
        Send(app, id, 90, new TCmdData<SSO_ID>(SSO_ID(SSO_Kind("plnt"), 4)));
        SphCoor place;
        place.r = m.positionFrame == 2 ? 0 : 0.0002;
        place.lon = 30 * kDeg;
        place.lat = 20 * kDeg;
        place.frame = m.positionFrame;
        Send(app, id, 91, new TCmdData<SphCoor>(place));
        Send(app, id, 152, new TCmdData<char>(m.directionFrame));
        SphViewCoor dir;
        dir.lon = 40 * kDeg;
        dir.lat = m.mode == 0 ? 5 * kDeg : 25 * kDeg;
        dir.third = m.mode == 0 ? 0 : 0.3;
        dir.frame = m.directionFrame;
        Send(app, id, 154, new TCmdData<SphViewCoor>(dir));
        ASSERT_EQ(doc.State().frames[0], m.directionFrame);
        ASSERT_EQ(doc.WindowState(), WindowStateOfMode(m.mode));

        const SceneInput in = doc.MakeSceneInput();
        ASSERT_TRUE(in.hasFrameMatrix);
        Scene scene;
        SceneEphemeris eph;
        scene.Build(in, SceneTest::Resources(), eph);
        double M[9];
        doc.CameraMatrix(M);
        const Projection proj = doc.CurrentProjection();
        int checked = 0;
        for (const SceneStar& s : scene.Stars()) {
            if (s.magnitude > 4)
                continue;
            const StarRecord* rec = nullptr;
            for (const StarRecord& r : SceneTest::Resources().stars.Stars())
                if (r.hip == s.hip)
                    rec = &r;
            ASSERT_NE(rec, nullptr);
            const double u[3] = {rec->x, rec->y, rec->z};
            double cam[3];
            for (int r = 0; r < 3; ++r)
                cam[r] = M[3 * r] * u[0] + M[3 * r + 1] * u[1] + M[3 * r + 2] * u[2];
            double x, y;
            ASSERT_TRUE(proj.Project(cam, x, y));
            EXPECT_NEAR(s.x, x, 1.0) << "mode " << m.mode << " HIP " << s.hip;
            EXPECT_NEAR(s.y, y, 1.0) << "mode " << m.mode << " HIP " << s.hip;
            ++checked;
        }
        EXPECT_GT(checked, m.mode == 0 ? 10 : 20) << "mode " << m.mode;
        // On Mars's surface: its ground below its horizon, no star drawn on the ground.
        EXPECT_EQ(in.onOtherSurface, m.mode == 0);
        EXPECT_EQ(scene.Background().ground, m.mode == 0);
        if (m.mode == 0) {
            std::vector<std::uint32_t> bits(static_cast<std::size_t>(in.width) * in.height);
            RasterPainter().Paint(scene, bits.data(), in.width, in.height, in.width * 4);
            EXPECT_TRUE(RasterPainter::SavePng(bits.data(), in.width, in.height, in.width * 4,
                                               std::string(QUORVANE_BINARY_DIR) + "/sky_window_mars_surface.png"));
            const SceneBackground& bg = scene.Background();
            ASSERT_FALSE(bg.groundIsLine);
            for (const SceneStar& s : scene.Stars()) {
                const bool inside = std::hypot(s.x - bg.cx, s.y - bg.cy) < bg.r - 1;
                const bool outside = std::hypot(s.x - bg.cx, s.y - bg.cy) > bg.r + 1;
                EXPECT_FALSE(bg.groundInside ? inside : outside) << "HIP " << s.hip << " on the ground";
            }
        }
    }
}

// The globe view of a document on the Earth: the Earth with the observer's red mark at the
// centre, black around the disc (the plain disc is only for a globe without a document).
TEST(SkyWindowScene, TheGlobeShowsTheEarthWithTheObserversMark) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Testing::Recorder app, window, globe;
    DocManager manager(&app);
    const long id = OpenDocument(manager, app, window);
    // Noon of the June solstice at Greenwich: the observer's side of the globe in daylight,
    // whatever the hour the test runs at.
    long day;
    double fraction;
    DJ(&day, &fraction, 2024, 6, 21, 12, 0, 0.0);
    Send(app, id, CmdDisp::CmdSetDate, new TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    SphCoor place;
    place.r = 0;
    place.lon = 0;
    place.lat = 51.48 * kDeg;
    place.frame = 2;
    Send(app, id, CmdDisp::CmdSetPosition, new TCmdData<SphCoor>(place));
    TCmdData<unsigned long> one(1);
    app.Run(CmdDisp::CmdSlider3DValue, 12, &one, 0);
    CmdDisp::CmdDispData attachGlobe(static_cast<std::uint32_t>(kGlobeContext), &globe);
    ASSERT_EQ(app.Run(CmdDisp::CmdAttachDispatcher, 4, &attachGlobe, 0), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 200, 200);
    HGDIOBJ old = SelectObject(dc, bmp);
    app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(dc), kGlobeContext << 16, 0);
    EXPECT_TRUE(qvwin::SaveBitmapPng(bmp, std::string(QUORVANE_BINARY_DIR) + "/sky_window_globe.png"));
    EXPECT_EQ(GetPixel(dc, 100, 100), RGB(255, 32, 32));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    const COLORREF surface = GetPixel(dc, 100, 60);
    EXPECT_NE(surface, RGB(24, 48, 96)) << "not the plain disc";
    EXPECT_GT(GetBValue(surface) + GetGValue(surface) + GetRValue(surface), 30);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
}

// Pointing at a target (64) puts it in the middle of the picture where it is drawn: Jupiter
// 47° up over Greenwich (2026-12-13 03:00 UT), raised about 50″ by refraction, at zoom 300
// and at zoom 9999, where the picture is some 20″ across and the unraised direction would
// leave the planet outside it. With the atmosphere off nothing is raised and it is centred too.
TEST(SkyWindowScene, ATargetIsCentredWhereItIsDrawn) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    struct Case {
        double zoom;
        bool atmosphere;
        double tolerance;  // pixels
    };
    for (const Case c : {Case{300, true, 2}, Case{9999, true, 60}, Case{9999, false, 60}}) {
        const int w = 960, h = 600;
        SkyWindow sky(w, h);
        auto send = [&](unsigned long inner, CmdDisp::CmdData* payload) { sky.Send(inner, payload); };
        long day;
        double fraction;
        DJ(&day, &fraction, 2026, 12, 13, 3, 0, 0.0);
        send(CmdDisp::CmdSetDate, new TCmdData<Facetra::Date>({day, fraction, 1, 0}));
        SphCoor place;
        place.r = 0;
        place.lon = 0;
        place.lat = 51.48 * kDeg;
        place.frame = 2;
        send(CmdDisp::CmdSetPosition, new TCmdData<SphCoor>(place));
        if (!c.atmosphere)
            send(CmdDisp::CmdSectionStatus,
                 new TCmdData<tPoint<long>>({static_cast<long>(Facetra::FourCC("atef")), 0}));
        send(CmdDisp::CmdViewValueA, new TCmdData<double>(c.zoom));
        send(CmdDisp::CmdSetTarget, new TCmdData<SSO_ID>(SSO_ID(SSO_Kind("plnt"), 5, "")));
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(nullptr, w, h);
        HGDIOBJ old = SelectObject(dc, target);
        sky.app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(dc), sky.id << 16, 0);
        const auto& picks = const_cast<PlainPicture*>(sky.manager.Document(sky.id)->Picture())->Picks();
        const PlainPicture::PickEntry* jupiter = nullptr;
        for (const auto& e : picks)
            if (e.id.kind == SSO_Kind("plnt") && e.id.number == 5 && !jupiter)
                jupiter = &e;
        ASSERT_NE(jupiter, nullptr) << "zoom " << c.zoom;
        EXPECT_LT(std::hypot(jupiter->x - w / 2.0, jupiter->y - h / 2.0), c.tolerance)
            << "zoom " << c.zoom << (c.atmosphere ? "" : " without atmosphere") << ": drawn at " << jupiter->x << ","
            << jupiter->y;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(target);
    }
}

}  // namespace
}  // namespace QvDoc
