// Views from near another body: from its orbit a body is drawn as a disc with its phase where
// skyfield on DE405 puts it (its centre and its size from the equatorial radius and the
// distance, its lit side towards the Sun), and looking at it centres it; standing on its
// surface leaves it out. Its moons are drawn and named as the installed planet information
// file names them. A layer turned on is drawn at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BodyNames.h"
#include "CmdIds.h"
#include "DocManager.h"
#include "EngineRecorder.h"
#include "QuorvanePath.h"
#include "Scene.h"
#include "SceneFixture.h"
#include "SkyDocument.h"
#include "ephemix.h"
#include "win/display.h"
#include "win/win32.h"

namespace QvDoc {
namespace {

using CmdDisp::TCmdData;
constexpr double kDeg = M_PI / 180.0;
constexpr double kKmPerAU = 149597870.7;

// A document of its own manager, attached to its window's dispatcher and sized.
struct SkyWindow {
    Testing::Recorder app, window;
    DocManager manager{&app};
    long id = 0;
    SkyWindow(int w, int h) {
        TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{nullptr, 1, nullptr});
        app.Run(CmdDisp::CmdCreateDocument, 4, &io, 0);
        id = manager.DocumentIds().front();
        CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(id), &window);
        app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24, new TCmdData<tRect<long>>({w, h, 1920, 1080}), id << 16, 0);
    }
    void Send(unsigned long inner, CmdDisp::CmdData* payload) {
        CmdDisp::Command env(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
        app.Run(CmdDisp::CmdEngineRequest, 4, &env, 0);
    }
    SkyDocument& Document() { return *manager.Document(id); }
    // The window's picture as the document paints it (68), its pixels as 0xRRGGBB.
    std::vector<std::uint32_t> Paint(int w, int h, const std::string& png = "") {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(nullptr, w, h);
        HGDIOBJ old = SelectObject(dc, bitmap);
        app.DeferredRun(CmdDisp::CmdPaint, 12, new TCmdData<HDC__*>(dc), id << 16, 0);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
            }
        if (!png.empty()) {
            EXPECT_TRUE(qvwin::SaveBitmapPng(bitmap, std::string(QUORVANE_BINARY_DIR) + "/" + png + ".png"));
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        return pixels;
    }
    void At(int y, int mo, int d, int h, int mi) {
        long day;
        double fraction;
        DJ(&day, &fraction, static_cast<short>(y), static_cast<short>(mo), static_cast<short>(d),
           static_cast<short>(h), static_cast<short>(mi), 0.0);
        Send(CmdDisp::CmdSetDate, new TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    }
    // Location mode, centre body and the position (distance in km, frame byte of the mode).
    void Place(long mode, long subMode, std::uint32_t kind, std::int32_t number, double km, double lon, double lat,
               char frame) {
        Send(CmdDisp::CmdSetLocationMode, new TCmdData<tPoint<long>>(tPoint<long>{mode, subMode}));
        Send(CmdDisp::CmdSetCentreObject, new TCmdData<SSO_ID>(SSO_ID(kind, number)));
        SphCoor p;
        p.r = km / kKmPerAU;
        p.lon = lon;
        p.lat = lat;
        p.tag = 1;
        p.frame = frame;
        Send(CmdDisp::CmdSetPosition, new TCmdData<SphCoor>(p));
    }
};

// A row of orbit_views_skyfield.csv.
struct OrbitView {
    std::string line, kind;
    int number = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double km = 0, lon = 0, lat = 0, body[3] = {}, sun[3] = {}, au = 0, phase = 0;
};

std::vector<OrbitView> OrbitViews() {
    std::vector<OrbitView> rows;
    for (const auto& c : SceneTest::ReadCsv("orbit_views_skyfield.csv")) {
        if (c.size() != 18)
            return {};
        OrbitView v;
        for (const auto& cell : c)
            v.line += cell + ",";
        v.kind = c[0];
        v.number = std::stoi(c[1]);
        v.year = std::stoi(c[2]), v.month = std::stoi(c[3]), v.day = std::stoi(c[4]);
        v.hour = std::stoi(c[5]), v.minute = std::stoi(c[6]);
        v.km = std::stod(c[7]), v.lon = std::stod(c[8]) * kDeg, v.lat = std::stod(c[9]) * kDeg;
        for (int k = 0; k < 3; ++k) {
            v.body[k] = std::stod(c[10 + k]);
            v.sun[k] = std::stod(c[13 + k]);
        }
        v.au = std::stod(c[16]);
        v.phase = std::stod(c[17]);
        rows.push_back(v);
    }
    return rows;
}

// The equatorial radii of the bodies (km), as the ephemeris library's body table has them.
double EquatorialRadius(const std::string& kind, int number) {
    if (kind == "moon" && number == 301)
        return 1738.0;
    const std::map<int, double> planets = {{3, 6378.14}, {4, 3397.0}, {5, 71492.0}};
    return planets.at(number);
}

// Where a J2000 direction falls in the document's picture.
bool OnScreen(SkyDocument& doc, const double* j2000, double& x, double& y) {
    double M[9], cam[3];
    doc.CameraMatrix(M);
    for (int r = 0; r < 3; ++r)
        cam[r] = M[3 * r] * j2000[0] + M[3 * r + 1] * j2000[1] + M[3 * r + 2] * j2000[2];
    return doc.CurrentProjection().Project(cam, x, y);
}

// What the pixels of a lit disc say: its centre and radius, from the lit pixels' extent across
// the Sun's direction on the screen (u, a unit vector): across it the lit part spans the whole
// diameter whatever the phase (up to 90°), and along it the bright limb lies a radius from the
// centre. Also the lit pixels' centroid and count.
struct LitDisc {
    double cx = 0, cy = 0, r = 0, mx = 0, my = 0;
    long count = 0;
};

LitDisc MeasureDisc(const SceneTest::Picture& p, double ux, double uy, double ex, double ey, double reach) {
    LitDisc d;
    const int x0 = std::max(0, int(ex - reach)), x1 = std::min(p.width, int(ex + reach));
    const int y0 = std::max(0, int(ey - reach)), y1 = std::min(p.height, int(ey + reach));
    // Lit: at least half the brightness of the lit surface (the antialiased limb's pixels
    // count as far as they are covered).
    double full = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            full = std::max(full, SceneTest::Picture::Luma(p.At(x, y)));
    double wMin = 1e9, wMax = -1e9, uMax = -1e9;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (SceneTest::Picture::Luma(p.At(x, y)) < full / 2)
                continue;
            const double px = x + 0.5, py = y + 0.5;
            const double u = px * ux + py * uy, w = -px * uy + py * ux;
            wMin = std::min(wMin, w), wMax = std::max(wMax, w), uMax = std::max(uMax, u);
            d.mx += px, d.my += py;
            ++d.count;
        }
    if (d.count == 0)
        return d;
    d.mx /= d.count, d.my /= d.count;
    // Pixel centres: the extent is a pixel short of the edges.
    d.r = (wMax - wMin + 1) / 2;
    const double w = (wMin + wMax) / 2, u = uMax + 0.5 - d.r;
    d.cx = u * ux - w * uy;
    d.cy = u * uy + w * ux;
    return d;
}

// From each place of the table, in the body's orbit (location mode 3), "Look at" the body:
// the view turns to where skyfield sees it, and its disc is drawn there, its radius that of
// the equatorial radius at the distance (2k·tan(a/2), a = asin(R/d): the stereographic image
// of the disc at the view's centre), lit on the Sun's side over (1 + cos φ)/2 of its area.
// Tolerances: the view's centre within 10" of skyfield's direction (they agree to under 1"; a
// pixel is some 400" here); the extent of the lit pixels (those at least half covered) comes in
// whole pixels, up to half a pixel over the radius: 1 px; the lit area 1.5 % (the limb's pixels).
TEST(OtherBodyViews, FromItsOrbitABodyIsDrawnWithItsPhaseWhereSkyfieldSeesItAndLookAtCentresIt) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    const std::vector<OrbitView> rows = OrbitViews();
    ASSERT_EQ(rows.size(), 5u);
    for (const OrbitView& row : rows) {
        SCOPED_TRACE(row.line);
        const int w = 960, h = 600;
        SkyWindow sky(w, h);
        sky.At(row.year, row.month, row.day, row.hour, row.minute);
        const std::uint32_t kind = SSO_Kind(row.kind == "moon" ? "moon" : "plnt");
        sky.Place(3, 0, kind, row.number, row.km, row.lon, row.lat, 0);
        sky.Send(CmdDisp::CmdSetTarget, new TCmdData<SSO_ID>(SSO_ID(kind, row.number)));
        SkyDocument& doc = sky.Document();
        // Looking at the body: the view's centre is skyfield's direction to it.
        double M[9];
        doc.CameraMatrix(M);
        const double* forward = M + 6;
        const double off = std::acos(std::clamp(forward[0] * row.body[0] + forward[1] * row.body[1] +
                                                    forward[2] * row.body[2], -1.0, 1.0));
        EXPECT_LT(off / kDeg * 3600, 10.0) << "arc seconds from skyfield's direction";

        // The whole view as the window shows it, then the body alone to measure its disc.
        SceneInput in = doc.MakeSceneInput();
        Scene scene;
        SceneEphemeris eph;
        const std::string name = "orbit_view_" + row.kind + std::to_string(row.number) + "_" +
                                 std::to_string(static_cast<int>(std::lround(row.lon / kDeg)));
        SceneTest::Render(scene, eph, in, name);
        const PickEntry* pick = nullptr;
        for (const PickEntry& e : scene.PickList())
            if (e.id.kind == kind && e.id.number == row.number)
                pick = &e;
        ASSERT_NE(pick, nullptr) << "the body is drawn";
        SceneTest::StarsOnly(in);
        in.options.stars = in.options.figures = in.options.milkyWay = false;
        in.options.planets = in.options.moons = true;
        in.options.sun = false;
        in.target = in.selection = SSO_ID();  // no mark around the disc
        for (BodyStyle& s : in.options.bodyStyles)
            s.named = false;
        const SceneTest::Picture picture = SceneTest::Render(scene, eph, in);

        double ex, ey, sx, sy;
        ASSERT_TRUE(OnScreen(doc, row.body, ex, ey));
        // The Sun's way on the screen: a step from the body towards it.
        double towards[3], dot = 0;
        for (int k = 0; k < 3; ++k)
            dot += row.sun[k] * row.body[k];
        for (int k = 0; k < 3; ++k)
            towards[k] = row.body[k] + 1e-4 * (row.sun[k] - dot * row.body[k]);
        ASSERT_TRUE(OnScreen(doc, towards, sx, sy));
        const double ux = (sx - ex) / std::hypot(sx - ex, sy - ey), uy = (sy - ey) / std::hypot(sx - ex, sy - ey);
        const double k = doc.CurrentProjection().scale;
        const double radius = 2 * k * std::tan(std::asin(EquatorialRadius(row.kind, row.number) / (row.au * kKmPerAU)) / 2);
        const LitDisc disc = MeasureDisc(picture, ux, uy, ex, ey, radius + 12);
        ASSERT_GT(disc.count, 0) << "no lit pixel";
        EXPECT_NEAR(disc.cx, ex, 1.0);
        EXPECT_NEAR(disc.cy, ey, 1.0);
        EXPECT_NEAR(disc.r, radius, 1.0);
        EXPECT_NEAR(disc.cx, w / 2.0, 1.0) << "centred";
        EXPECT_NEAR(disc.cy, h / 2.0, 1.0) << "centred";
        // The lit part: the whole disc at phase 0; otherwise its centroid lies towards the Sun.
        const double lit = (1 + std::cos(row.phase * kDeg)) / 2;
        EXPECT_NEAR(disc.count / (M_PI * radius * radius), lit, 0.015);
        if (row.phase > 30) {
            const double along = (disc.mx - disc.cx) * ux + (disc.my - disc.cy) * uy;
            const double across = -(disc.mx - disc.cx) * uy + (disc.my - disc.cy) * ux;
            EXPECT_GT(along, 0.1 * radius) << "lit on the Sun's side";
            EXPECT_LT(std::fabs(across), 2.0);
        }
        std::printf("%s%d at %.0f km, lon %.0f: disc centre %.2f,%.2f (skyfield %.2f,%.2f), r %.2f (%.2f), lit %.3f (%.3f)\n",
                    row.kind.c_str(), row.number, row.km, row.lon / kDeg, disc.cx, disc.cy, ex, ey, disc.r, radius,
                    disc.count / (M_PI * radius * radius), lit);
    }
}

// Standing on a body's surface (location mode 0) one sees its ground, not its disc: the body
// is left out. From above its surface (mode 1, at one radius over it) it is drawn, a disc
// about 60° across under the observer, and "Look at" centres it (its pick and its disc in the
// middle of the picture, where it is lit or its night side, not the black sky).
TEST(OtherBodyViews, TheBodyOneStandsOnIsLeftOutOnlyOnItsSurface) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    constexpr std::uint32_t kPlanet = SSO_Kind("plnt"), kMoon = SSO_Kind("moon");
    const struct {
        std::uint32_t kind;
        const char* name;
        int number;
        double radiusKm;
    } bodies[] = {{kPlanet, "earth", 3, 6378.14}, {kMoon, "moon", 301, 1738.0}, {kPlanet, "mars", 4, 3397.0},
                  {kPlanet, "jupiter", 5, 71492.0}};
    const int w = 800, h = 500;
    for (const auto& b : bodies) {
        const std::uint32_t kind = b.kind;
        for (const long mode : {0L, 1L}) {
            SCOPED_TRACE(std::string(b.name) + " mode " + std::to_string(mode));
            SkyWindow sky(w, h);
            sky.At(2026, 12, 13, 3, 0);
            sky.Place(mode, 2, kind, b.number, mode == 0 ? 0.0 : b.radiusKm, 30 * kDeg, 20 * kDeg, 2);
            sky.Send(CmdDisp::CmdSetTarget, new TCmdData<SSO_ID>(SSO_ID(kind, b.number)));
            SceneInput in = sky.Document().MakeSceneInput();
            ASSERT_EQ(in.onEarthSurface || in.onOtherSurface, mode == 0);
            Scene scene;
            SceneEphemeris eph;
            const SceneTest::Picture picture = SceneTest::Render(
                scene, eph, in, std::string("above_body_") + b.name + "_mode" + std::to_string(mode));
            const PickEntry* pick = nullptr;  // the disc's entry (its name's comes after it)
            for (const PickEntry& e : scene.PickList())
                if (e.id.kind == kind && e.id.number == b.number && pick == nullptr)
                    pick = &e;
            if (mode == 0) {
                EXPECT_EQ(pick, nullptr) << "the body one stands on is drawn";
                continue;
            }
            ASSERT_NE(pick, nullptr) << "the body under the observer is not drawn";
            EXPECT_NEAR(pick->x, w / 2.0, 1.0);
            EXPECT_NEAR(pick->y, h / 2.0, 1.0);
            // asin(1/2) = 30°: the disc's radius 2k·tan(15°) at the centre of the view.
            const double radius = 2 * sky.Document().CurrentProjection().scale * std::tan(15 * kDeg);
            EXPECT_NEAR(pick->radius, radius, 0.02 * radius);
            // Inside the disc nothing is the black of the sky.
            int black = 0;
            for (int y = static_cast<int>(h / 2 - radius / 2); y < h / 2 + radius / 2; y += 7)
                for (int x = static_cast<int>(w / 2 - radius / 2); x < w / 2 + radius / 2; x += 7)
                    black += picture.At(x, y) == 0;
            EXPECT_EQ(black, 0);
        }
    }
}

// Every moon the ephemeris lists is named as the installed planet information file names it:
// the drawn bodies (and so their picks) and the document's name of a chosen centre. The file
// is read here on its own, line by line; no moon it names is left a "Moon NNN".
TEST(OtherBodyViews, EveryMoonIsNamedFromTheInstalledPlanetInformation) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    std::ifstream file(std::string(QUORVANE_TREE_DIR) + "/catalogs/Planets&Moons/Pl_info2.txt");
    ASSERT_TRUE(file.good());
    std::map<int, std::string> installed;
    for (std::string line; std::getline(file, line);) {
        int number = 0;
        char name[64] = {};
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d %63s", &number, name) != 2)
            continue;
        installed[number] = name;
    }
    ASSERT_GT(installed.size(), 60u);
    EXPECT_EQ(installed.at(516), "Metis");

    SceneEphemeris eph;
    long day;
    double fraction;
    DJ(&day, &fraction, 2026, 12, 13, 3, 0, 0.0);
    OBSERVER observer;  // the Earth's centre
    observer.mode = 1;
    ASSERT_TRUE(eph.Update(day, fraction, observer, false, false));
    int moons = 0, named = 0;
    for (const SceneEphemeris::Body& b : eph.Bodies()) {
        if (b.id.kind != SSO_Kind("moon"))
            continue;
        ++moons;
        const auto it = installed.find(b.id.number);
        if (it == installed.end()) {
            EXPECT_EQ(b.id.name, "Moon " + std::to_string(b.id.number)) << "a moon the file does not name";
            continue;
        }
        EXPECT_EQ(b.id.name, it->second) << b.id.number;
        ++named;
    }
    EXPECT_GT(moons, 20);
    EXPECT_GT(named, 20);
    for (const int number : {505, 514, 515, 516})
        EXPECT_NE(eph.Find(SSO_Kind("moon"), number), nullptr) << number << " is listed";

    // A chosen centre is echoed with its name.
    SkyWindow sky(400, 300);
    sky.window.log.clear();
    sky.Send(CmdDisp::CmdSetCentreObject, new TCmdData<SSO_ID>(SSO_ID(SSO_Kind("moon"), 516)));
    const std::vector<std::string> echoes = sky.window.Of(CmdDisp::CmdSetCentreObject);
    ASSERT_EQ(echoes.size(), 1u);
    EXPECT_EQ(echoes[0].substr(echoes[0].size() - 6), " Metis") << echoes[0];
}

// The names of a planet information file: a body number then its name; comments, blank lines,
// lines without a name or with another first field are passed over. Without the file (or for
// a body it does not name) the built-in names of the Sun, the planets and their classical moons
// stand, and any other body is numbered.
TEST(OtherBodyViews, ThePlanetInformationLinesThatNameABody) {
    const BodyNameTable names = ParseBodyNames(
        "# 516 Comment\n"
        "\n"
        "5 Jupiter 126712762.53 69911.0\n"
        "516\tMetis,5 0 0 42.0\r\n"
        "514\n"
        "-3 Minus\n"
        "x12 Letter\n"
        "  505   Amalthea 5\n"
        "99999999999 TooLong\n");
    EXPECT_EQ(names, (BodyNameTable{{5, "Jupiter"}, {505, "Amalthea"}, {516, "Metis"}}));
    constexpr std::uint32_t kPlanet = SSO_Kind("plnt"), kMoon = SSO_Kind("moon");
    const struct {
        std::uint32_t kind;
        int number;
        const char* name;
    } cases[] = {{kMoon, 516, "Metis"},   {kPlanet, 5, "Jupiter"},       {kMoon, 514, "Moon 514"},
                 {kPlanet, 10, "Sun"},    {kMoon, 301, "Moon"},          {kPlanet, 12, "Planet 12"},
                 {kPlanet, 516, "Planet 516"}, {kMoon, 5, "Moon 5"},     {SSO_Kind("star"), 5, ""},
                 {kMoon, 501, "Io"},      {kMoon, 901, "Charon"}};
    for (const auto& c : cases)
        EXPECT_EQ(BodyName(c.kind, c.number, names), c.name) << c.kind << " " << c.number;
}

// View > Milky Way turned off and on again: the band is drawn at the next picture, the same
// pixels as before it was turned off, whatever pictures were drawn without it.
TEST(OtherBodyViews, TheMilkyWayTurnedOnAgainIsDrawnAtOnce) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    const int w = 640, h = 400;
    SkyWindow sky(w, h);
    sky.At(2024, 7, 10, 22, 0);  // night in the northern summer: the band high over Greenwich
    sky.Place(0, 2, SSO_Kind("plnt"), 3, 0.0, 0.0, 51.48 * kDeg, 2);
    sky.Send(CmdDisp::CmdSectionStatus, new TCmdData<tPoint<long>>({static_cast<long>(Facetra::FourCC("atef")), 0}));
    SphViewCoor dir;
    dir.lon = 150 * kDeg;  // Aquila and Sagittarius, south-east
    dir.lat = 30 * kDeg;
    dir.third = 0;
    dir.frame = 1;
    sky.Send(CmdDisp::CmdSetViewDirection, new TCmdData<SphViewCoor>(dir));
    auto milkyWay = [&](long on) {
        sky.Send(CmdDisp::CmdSectionStatus,
                 new TCmdData<tPoint<long>>({static_cast<long>(Facetra::FourCC("mkwy")), on}));
    };
    milkyWay(1);
    const std::vector<std::uint32_t> with = sky.Paint(w, h, "milky_way_on");
    milkyWay(0);
    const std::vector<std::uint32_t> without = sky.Paint(w, h);
    sky.Send(CmdDisp::CmdSetViewDirection, new TCmdData<SphViewCoor>(dir));  // another picture without it
    sky.Paint(w, h);
    milkyWay(1);
    const std::vector<std::uint32_t> again = sky.Paint(w, h, "milky_way_on_again");
    auto differing = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        long n = 0;
        for (std::size_t k = 0; k < a.size(); ++k)
            n += a[k] != b[k];
        return n;
    };
    EXPECT_GT(differing(with, without), w * h / 10) << "the band covers a tenth of the picture";
    EXPECT_EQ(differing(with, again), 0);
}

}  // namespace
}  // namespace QvDoc
