// The scene against independent references: star places from ERFA (atco13), the Moon's
// phase and Jupiter's moons from python3-ephem, the sky's colour through twilight at the
// Sun altitudes ephem finds, and picking of what was drawn.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "Centroid.h"
#include "SceneFixture.h"

using namespace SceneTest;

namespace {

double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The Moon as the scene drew it, or null.
const QvDoc::SceneBody* DrawnMoon(const QvDoc::Scene& scene) {
    for (const auto& body : scene.Bodies())
        if (body.id.number == 301)
            return &body;
    return nullptr;
}

// Luminance-weighted centroid of the pixels within radius of (x, y), background 0.
bool Centroid(const Picture& p, double x, double y, int radius, double& cx, double& cy) {
    return LumaCentroid(
        [&p](int px, int py) {
            return px < 0 || py < 0 || px >= p.width || py >= p.height ? 0.0 : Picture::Luma(p.At(px, py));
        },
        x, y, radius, cx, cy);
}

}  // namespace

// 20 bright stars, 3 instants, 2 places (tools/scenerefs/star_places.py, ERFA atco13 without
// refraction, the same catalogue values and ΔT). The scene's apparent azimuth and altitude
// lie within 2″ of ERFA's: the engine's short nutation series (about 0.8″ in Δψ), IAU 1976
// precession and first-order aberration stay inside that. In a picture centred on each star
// above the horizon (zoom 8, about 4″ a pixel), the drawn star's centroid lies within 1 pixel
// of where the reference direction projects.
TEST(SceneStarPlaces, AzimuthAltitudeAndDrawnCentroidAgreeWithErfa) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const auto rows = ReadCsv("star_places_erfa.csv");
    ASSERT_EQ(rows.size(), 120u);
    double worst = 0, worstPixel = 0;
    int drawn = 0;
    for (const auto& r : rows) {
        const std::uint32_t hip = static_cast<std::uint32_t>(Num(r[0]));
        const double refAz = Num(r[8]) * kDeg, refAlt = Num(r[9]) * kDeg;
        auto in = Input(Num(r[6]), Num(r[7]), Num(r[8]), std::clamp(Num(r[9]), -80.0, 80.0), 8.0, 400, 300);
        Utc(in, static_cast<int>(Num(r[1])), static_cast<int>(Num(r[2])), static_cast<int>(Num(r[3])),
            static_cast<int>(Num(r[4])), static_cast<int>(Num(r[5])));
        StarsOnly(in);
        const bool above = refAlt > 3 * kDeg;
        if (above) {
            const Picture p = Render(scene, eph, in);
            double x, y, cx, cy;
            ASSERT_TRUE(scene.ProjectHorizon(refAz, refAlt, x, y));
            ASSERT_TRUE(Centroid(p, x, y, 4, cx, cy)) << "HIP " << hip;
            const double off = std::hypot(cx - x, cy - y);
            EXPECT_LT(off, 1.0) << "HIP " << hip << " at " << r[1] << "-" << r[2] << "-" << r[3] << " place " << r[7];
            worstPixel = std::max(worstPixel, off);
            ++drawn;
        } else {
            scene.Build(in, Resources(), eph);
        }
        double az, alt;
        ASSERT_TRUE(scene.StarPlace(hip, az, alt)) << "HIP " << hip;
        const double sep = std::acos(std::clamp(std::sin(alt) * std::sin(refAlt) +
                                                    std::cos(alt) * std::cos(refAlt) * std::cos(az - refAz),
                                                -1.0, 1.0)) /
                           kDeg * 3600.0;
        EXPECT_LT(sep, 2.0) << "HIP " << hip << " at " << r[1] << "-" << r[2] << "-" << r[3] << " place " << r[7];
        worst = std::max(worst, sep);
    }
    EXPECT_GT(drawn, 40);
    std::printf("star places: worst %.3f\" from ERFA; drawn centroids worst %.3f px (%d stars)\n", worst, worstPixel,
                drawn);
}

// The zenith of a picture looking up, at the instants when the Sun stands at +30°, −3°,
// −9°, −15° and −30° (python3-ephem): darker at each step, black at the last.
TEST(SceneSkyColour, ZenithDarkensThroughTwilightToBlack) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const auto rows = ReadCsv("sun_altitudes_ephem.csv");
    ASSERT_EQ(rows.size(), 5u);
    double last = 1e9;
    for (const auto& r : rows) {
        auto in = Input(0, 52, 180, 90, 1.0, 300, 200);
        Utc(in, static_cast<int>(Num(r[1])), static_cast<int>(Num(r[2])), static_cast<int>(Num(r[3])),
            static_cast<int>(Num(r[4])), static_cast<int>(Num(r[5])), Num(r[6]));
        StarsOnly(in);
        in.options.atmosphere = true;
        in.options.stars = false;
        const Picture p = Render(scene, eph, in);
        const double luma = Picture::Luma(p.At(150, 100));
        EXPECT_NEAR(eph.sunAltitude / kDeg, Num(r[0]), 0.05);
        EXPECT_LT(luma, last) << "Sun at " << r[0];
        last = luma;
        if (Num(r[0]) < -18) {
            EXPECT_EQ(p.At(150, 100), 0u);
        }
    }
}

namespace {

struct BodyRef {
    std::string name;
    int y, mo, d, h, mi;
    double lon, lat, ra, dec, phase;
};

std::vector<BodyRef> Bodies() {
    std::vector<BodyRef> out;
    for (const auto& r : ReadCsv("bodies_ephem.csv"))
        out.push_back({r[0], static_cast<int>(Num(r[1])), static_cast<int>(Num(r[2])), static_cast<int>(Num(r[3])),
                       static_cast<int>(Num(r[4])), static_cast<int>(Num(r[5])), Num(r[6]), Num(r[7]), Num(r[8]) * kDeg,
                       Num(r[9]) * kDeg, Num(r[10])});
    return out;
}

QvDoc::SceneInput Centred(const BodyRef& b, double zoom, int w, int h) {
    auto in = Input(b.lon, b.lat, 0, 0, zoom, w, h);
    Utc(in, b.y, b.mo, b.d, b.h, b.mi);
    in.frame = QvDoc::kFrameCelestial;
    in.viewLon = b.ra;
    in.viewLat = b.dec;
    StarsOnly(in);
    in.options.stars = false;
    in.options.moons = true;
    in.options.planets = true;
    in.options.starNames = true;  // body labels stay; star labels need stars
    return in;
}

}  // namespace

// The Moon at zoom 50 (a disc of about 100 px): the lit pixels make the illuminated fraction
// of python3-ephem within 3 %, and their centroid lies towards the Sun's screen bearing
// within 5°. First quarter, a waning crescent and a waxing gibbous Moon.
TEST(SceneMoon, LitFractionAndLimbFollowEphem) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    int checked = 0;
    for (const BodyRef& b : Bodies()) {
        if (b.name != "Moon")
            continue;
        const auto in = Centred(b, 50, 500, 400);
        const Picture p = Render(scene, eph, in, checked == 0 ? "scene_moon_first_quarter" : "");
        const QvDoc::SceneBody* moon = DrawnMoon(scene);
        ASSERT_NE(moon, nullptr);
        ASSERT_GT(moon->radius, 50);
        int disc = 0, lit = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const double dx = x + 0.5 - moon->x, dy = y + 0.5 - moon->y;
                if (dx * dx + dy * dy > moon->radius * moon->radius)
                    continue;
                ++disc;
                if (Picture::Luma(p.At(x, y)) > 110) {
                    ++lit;
                    sx += dx;
                    sy += dy;
                }
            }
        const double fraction = static_cast<double>(lit) / disc;
        EXPECT_NEAR(fraction, b.phase, 0.03) << b.y << "-" << b.mo << "-" << b.d;
        // The Sun's screen bearing from the disc: along the great circle towards the Sun.
        const auto* sun = eph.Find(SSO_Kind("plnt"), 10);
        const auto* m = eph.Find(SSO_Kind("moon"), 301);
        ASSERT_TRUE(sun && m);
        double t[3], q[3], x2, y2;
        const double dot = sun->date[0] * m->date[0] + sun->date[1] * m->date[1] + sun->date[2] * m->date[2];
        for (int k = 0; k < 3; ++k)
            t[k] = sun->date[k] - dot * m->date[k];
        for (int k = 0; k < 3; ++k)
            q[k] = m->date[k] + 1e-5 * t[k] / std::sqrt(1 - dot * dot);
        ASSERT_TRUE(scene.ProjectDate(q, x2, y2));
        const double bearing = std::atan2(y2 - moon->y, x2 - moon->x);
        const double litBearing = std::atan2(sy, sx);
        const double diff = std::remainder(litBearing - bearing, 2 * M_PI) / kDeg;
        EXPECT_LT(std::fabs(diff), 5.0) << b.y << "-" << b.mo << "-" << b.d;
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// Jupiter at zoom 300: Io, Europa, Ganymede and Callisto drawn within 1.5 pixels (about
// 2.5″) of where python3-ephem's apparent places project, and not drawn where those places
// fall on Jupiter's disc (Europa, behind the planet then).
TEST(SceneJupiter, LargeMoonsWhereEphemPutsThem) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const auto refs = Bodies();
    const BodyRef& jupiter = *std::find_if(refs.begin(), refs.end(), [](const BodyRef& b) { return b.name == "Jupiter"; });
    const auto in = Centred(jupiter, 300, 1200, 800);
    Render(scene, eph, in, "scene_jupiter_zoom300");
    int found = 0;
    for (const BodyRef& b : refs) {
        if (b.y != jupiter.y || b.mo != jupiter.mo || b.name == "Moon")
            continue;
        const QvDoc::SceneBody* drawn = nullptr;
        const QvDoc::SceneBody* planet = nullptr;
        for (const auto& body : scene.Bodies()) {
            if (body.id.name == b.name)
                drawn = &body;
            if (body.id.name == "Jupiter")
                planet = &body;
        }
        ASSERT_NE(planet, nullptr);
        const double v[3] = {std::cos(b.dec) * std::cos(b.ra), std::cos(b.dec) * std::sin(b.ra), std::sin(b.dec)};
        double x, y;
        ASSERT_TRUE(scene.ProjectDate(v, x, y));
        if (b.name != "Jupiter" && std::hypot(x - planet->x, y - planet->y) < planet->radius) {
            // On the disc (Europa, hidden behind Jupiter then): not drawn.
            EXPECT_EQ(drawn, nullptr) << b.name;
            ++found;
            continue;
        }
        ASSERT_NE(drawn, nullptr) << b.name;
        EXPECT_LT(std::hypot(drawn->x - x, drawn->y - y), 1.5) << b.name << " drawn at " << drawn->x << ","
                                                               << drawn->y << ", ephem " << x << "," << y;
        ++found;
    }
    EXPECT_EQ(found, 5);
}

// A click on a drawn star's brightest pixel lists that star first; a click on empty sky
// lists nothing.
TEST(ScenePicking, ClickOnAStarListsItFirstEmptySkyNothing) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 160, 32, 1.6);
    Utc(in, 2000, 1, 1, 21, 0);
    const Picture p = Render(scene, eph, in);
    int checked = 0;
    for (const QvDoc::SceneStar& s : scene.Stars()) {
        if (s.magnitude > 4.5)
            continue;
        // The brightest pixel near the star, as a user would click it.
        int bx = static_cast<int>(s.x), by = static_cast<int>(s.y);
        for (int y = by - 2; y <= by + 2; ++y)
            for (int x = bx - 2; x <= bx + 2; ++x)
                if (x >= 0 && y >= 0 && x < p.width && y < p.height &&
                    Picture::Luma(p.At(x, y)) > Picture::Luma(p.At(bx, by)))
                    bx = x, by = y;
        const auto hits = scene.Pick(bx + 0.5, by + 0.5);
        ASSERT_FALSE(hits.empty());
        if (hits[0].body)
            continue;
        EXPECT_EQ(hits[0].id.kind, SSO_Kind("star"));
        EXPECT_EQ(static_cast<std::uint32_t>(hits[0].id.number), s.hip) << "star at " << s.x << "," << s.y;
        ++checked;
    }
    EXPECT_GT(checked, 20);
    // Empty sky: a point farther than 12 px from every pick entry.
    bool tried = false;
    for (int y = 10; y < in.height && !tried; y += 7)
        for (int x = 10; x < in.width && !tried; x += 7) {
            bool clear = true;
            for (const auto& e : scene.PickList())
                clear = clear && std::hypot(e.x - x, e.y - y) > e.radius + 12;
            if (clear) {
                EXPECT_TRUE(scene.Pick(x, y).empty());
                tried = true;
            }
        }
    EXPECT_TRUE(tried);
}

namespace {

// Points a scene straight at a body of its own ephemeris, in the celestial frame.
void PointAt(QvDoc::Scene& scene, QvDoc::SceneEphemeris& eph, QvDoc::SceneInput& in, std::uint32_t kind, std::int32_t number) {
    scene.Build(in, Resources(), eph);
    const auto* b = eph.Find(kind, number);
    ASSERT_NE(b, nullptr);
    in.frame = QvDoc::kFrameCelestial;
    in.viewLon = std::atan2(b->date[1], b->date[0]);
    in.viewLat = std::asin(b->date[2]);
}

}  // namespace

// The Moon in a day sky (52° N, a last-quarter Moon 30° up at 10:00 UT, the Sun 14° up):
// its night side shows the blue of the air in front of it, as bright as the sky beside the
// disc: neither a dark patch nor a pale disc in the blue.
TEST(SceneMoon, NightSideInADaySkyIsTheSkysColour) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 0, 0, 50, 500, 400);
    Utc(in, 2024, 11, 23, 10, 0);
    StarsOnly(in);
    in.options.atmosphere = true;
    in.options.moons = true;
    PointAt(scene, eph, in, SSO_Kind("moon"), 301);
    const Picture p = Render(scene, eph, in, "scene_moon_in_day_sky");
    const QvDoc::SceneBody* moon = DrawnMoon(scene);
    ASSERT_NE(moon, nullptr);
    ASSERT_GT(moon->radius, 50);
    // Away from the Sun: inside the disc on its night side, and the sky just beyond the limb.
    const double ax = -std::cos(moon->sunAngle), ay = -std::sin(moon->sunAngle);
    const double night = Picture::Luma(p.At(static_cast<int>(moon->x + 0.6 * moon->radius * ax),
                                            static_cast<int>(moon->y + 0.6 * moon->radius * ay)));
    const double sky = Picture::Luma(p.At(static_cast<int>(moon->x + 1.3 * moon->radius * ax),
                                          static_cast<int>(moon->y + 1.3 * moon->radius * ay)));
    EXPECT_GT(sky, 80) << "a day sky";
    EXPECT_NEAR(night, sky, 0.05 * sky) << "night side " << night << ", sky beside it " << sky;
}

// Jupiter's large moons stand within a few pixels of its disc at zoom 1 and are left out
// there, those behind the planet as well as those in front (2024-12-07 23:00 UT: Io and
// Europa behind it, 2026-12-13 03:00 UT: Ganymede; python3-ephem); at zoom 300 all four
// show when none is on the disc.
TEST(SceneJupiter, MoonsBesideTheDiscOnlyOnceClearOfIt) {
    struct Case {
        int y, mo, d, h;
        double zoom;
        int shown;
    };
    for (const Case c : {Case{2024, 12, 7, 23, 1, 0}, Case{2026, 12, 13, 3, 1, 0}, Case{2026, 12, 13, 3, 300, 4}}) {
        {
            const double zoom = c.zoom;
            QvDoc::Scene scene;
            QvDoc::SceneEphemeris eph;
            auto in = Input(0, 52, 0, 0, zoom, 1200, 800);
            Utc(in, c.y, c.mo, c.d, c.h, 0);
            StarsOnly(in);
            in.options.planets = in.options.moons = in.options.starNames = true;
            PointAt(scene, eph, in, SSO_Kind("plnt"), 5);
            scene.Build(in, Resources(), eph);
            int galilean = 0;
            for (const auto& b : scene.Bodies())
                galilean += b.id.kind == SSO_Kind("moon") && b.id.number >= 501 && b.id.number <= 504;
            EXPECT_EQ(galilean, c.shown) << c.y << "-" << c.mo << "-" << c.d << " zoom " << zoom;
        }
    }
}

// The Milky Way alone, looking straight up at points of the galactic equator all round the
// sky and at points 50° off it: the band is filled on the equator and the sky stays black
// away from it, whichever way one looks (a view across the band has it behind the viewer
// too, where its outline wraps round the picture).
TEST(SceneMilkyWay, TheBandIsFilledWhereverTheViewLooks) {
    // Galactic to J2000 equatorial: the transpose of the equatorial-to-galactic rotation.
    static const double kEqToGal[9] = {-0.0548755604, -0.8734370902, -0.4838350155, 0.4941094279, -0.4448296300,
                                       0.7469822445,  -0.8676661490, -0.1980763734, 0.4559837762};
    const double gmst2000 = 280.46061837;  // degrees, 2000-01-01 12:00 UT
    for (const double l : {0.0, 90.0, 120.0, 180.0, 240.0, 300.0})
        for (const double b : {0.0, 50.0, -50.0}) {
            const double g[3] = {std::cos(b * kDeg) * std::cos(l * kDeg), std::cos(b * kDeg) * std::sin(l * kDeg),
                                 std::sin(b * kDeg)};
            double eq[3];
            for (int r = 0; r < 3; ++r)
                eq[r] = kEqToGal[r] * g[0] + kEqToGal[3 + r] * g[1] + kEqToGal[6 + r] * g[2];
            const double ra = std::atan2(eq[1], eq[0]) / kDeg, dec = std::asin(eq[2]) / kDeg;
            // The observer whose zenith it is at that instant.
            auto in = Input(std::remainder(ra - gmst2000, 360.0), dec, 0, 90, 1, 300, 200);
            Utc(in, 2000, 1, 1, 12, 0);
            StarsOnly(in);
            in.options.atmosphere = in.options.stars = false;
            in.options.milkyWay = true;
            QvDoc::Scene scene;
            QvDoc::SceneEphemeris eph;
            const Picture p = Render(scene, eph, in);
            const double centre = Picture::Luma(p.At(150, 100));
            if (b == 0)
                EXPECT_GT(centre, 3) << "l " << l;
            else
                EXPECT_EQ(centre, 0) << "l " << l << " b " << b;
        }
}

// The status text rounds to whole minutes of arc (or tenths of a minute of time) before it
// splits off degrees or hours: 52°59.97' is 53°, never 52°60'.
TEST(SceneStatus, CentreAnglesCarryIntoDegreesAndHours) {
    struct Case {
        int frame;
        double lonDeg, latDeg;
        const char* text;
    };
    const Case cases[] = {
        {QvDoc::kFrameHorizon, 138.5, 52.9995, "Centre: Az 138\xC2\xB0" "30' Alt 53\xC2\xB0"},
        {QvDoc::kFrameHorizon, 179.9999, -0.2, "Centre: Az 180\xC2\xB0 Alt -0\xC2\xB0" "12'"},
        {QvDoc::kFrameCelestial, 89.9999, 10.5, "Centre: RA 6h00 Dec 10\xC2\xB0" "30'"},
        {QvDoc::kFrameCelestial, 84.03, -5.25, "Centre: RA 5h36.1 Dec -5\xC2\xB0" "15'"},
    };
    for (const Case& c : cases) {
        auto in = Input(0, 52, c.lonDeg, c.latDeg, 1, 300, 200);
        Utc(in, 2024, 1, 1, 0, 0);
        StarsOnly(in);
        in.options.atmosphere = false;
        in.options.statusText = true;
        in.frame = c.frame;
        in.onEarthSurface = c.frame == QvDoc::kFrameHorizon;  // away from a surface the text gives RA and Dec
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        scene.Build(in, Resources(), eph);
        bool found = false;
        for (const std::string& line : scene.StatusLines())
            found = found || line == c.text;
        EXPECT_TRUE(found) << c.text << " not among:\n" << ::testing::PrintToString(scene.StatusLines());
    }
}

// At the widest and the narrowest fields, every grid on: the lines still cross the picture
// (a parallel and a meridian of each grid within the picture) and stay a few thousand points,
// not the billions that lines reaching 2° past the corners at a 1/8″ spacing would make at
// zoom 9999.
TEST(SceneGrids, LinesCrossThePictureAtEveryZoomWithoutHeapingPoints) {
    for (const double zoom : {0.26, 1.0, 300.0, 9999.0}) {
        auto in = Input(0, 52, 150, 40, zoom, 800, 600);
        Utc(in, 2024, 3, 1, 22, 0);
        StarsOnly(in);
        in.options.stars = false;
        in.options.altAzGrid = in.options.raDecGrid = in.options.ecliptic = in.options.galactic = true;
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        scene.Build(in, Resources(), eph);
        std::size_t points = 0;
        int altAz = 0, raDec = 0;
        for (const auto& line : scene.Lines()) {
            points += line.points.size();
            bool inside = false;
            for (const auto& p : line.points)
                inside = inside || (p.x > 0 && p.x < 800 && p.y > 0 && p.y < 600);
            altAz += inside && line.style == QvDoc::LineStyle::AltAzGrid;
            raDec += inside && line.style == QvDoc::LineStyle::RaDecGrid;
        }
        EXPECT_GE(altAz, 2) << "zoom " << zoom;
        EXPECT_GE(raDec, 2) << "zoom " << zoom;
        EXPECT_LT(points, 200000u) << "zoom " << zoom;
    }
}

// Refraction raises a direction of the horizon frame along its vertical by Saemundsson's
// R = 1.02′ / tan(h + 10.3/(h + 5.11)) (h in degrees, fading to 0 from −1° to −3°), as
// written out here with the library's tangent, sine and cosine. The engine's own form, which
// avoids those functions for speed, gives the same direction to 1e-15 rad (a pixel at the deepest zoom is 6e-8 rad),
// keeps the azimuth, and Unrefract takes it back to 1e-12 rad.
TEST(SceneRefraction, RaisedDirectionsAreSaemundssonsToRounding) {
    constexpr double kDeg = M_PI / 180;
    double worst = 0, worstBack = 0;
    for (double altDeg = -4; altDeg <= 90; altDeg += 0.0137)
        for (const double azDeg : {0.0, 37.5, 131.0, 222.2, 300.1}) {
            const double alt = altDeg * kDeg, az = azDeg * kDeg;
            const double v[3] = {std::cos(alt) * std::cos(az), std::cos(alt) * std::sin(az), std::sin(alt)};
            double r = 0;
            if (v[2] >= -0.06) {
                const double use = std::max(altDeg, -1.0);
                r = 1.02 / std::tan((use + 10.3 / (use + 5.11)) * kDeg) / 60.0;
                if (altDeg < -1.0)
                    r *= std::max(0.0, (altDeg + 3.0) / 2.0);
                r = std::max(0.0, r) * kDeg;
            }
            const double up = std::min(alt + r, M_PI / 2);
            const double want[3] = {std::cos(up) * std::cos(az), std::cos(up) * std::sin(az), std::sin(up)};
            double got[3], back[3];
            QvDoc::Scene::Refract(v, got);
            const double dx = got[0] - want[0], dy = got[1] - want[1], dz = got[2] - want[2];
            worst = std::max(worst, std::sqrt(dx * dx + dy * dy + dz * dz));
            if (altDeg >= -1) {
                QvDoc::Scene::Unrefract(got, back);
                const double bx = back[0] - v[0], by = back[1] - v[1], bz = back[2] - v[2];
                worstBack = std::max(worstBack, std::sqrt(bx * bx + by * by + bz * bz));
            }
        }
    EXPECT_LT(worst, 1e-15);
    EXPECT_LT(worstBack, 1e-12);
}

// The painter writes the band of the Milky Way into the picture itself, row by row. Against
// cairo's even-odd fill of the same outlines (0x8C9AC8 at 7 % on a night's black, one fill a
// level), in views round the zenith (no ground) at three hours: wherever cairo's pixel is wholly inside or outside the band (its neighbours all
// alike), the pixels are the same; along the band's edges, where the two sample a pixel
// differently, they differ by at most 3 of 255 and in a few pixels only.
TEST(SceneMilkyWay, TheBandIsCairosFillWithinItsEdges) {
    for (const int hour : {17, 21, 3}) {
        auto in = Input(0, 52, 0, 90, 1, 900, 600);
        Utc(in, 2024, 1, hour < 12 ? 16 : 15, hour, 0);
        StarsOnly(in);
        in.options.stars = false;
        in.options.milkyWay = true;
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        const Picture ours = Render(scene, eph, in);
        std::vector<std::uint32_t> theirs(ours.bits.size(), 0u);
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(theirs.data()),
                                                                 CAIRO_FORMAT_RGB24, in.width, in.height, in.width * 4);
        cairo_t* cr = cairo_create(s);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        const auto& band = scene.MilkyWay();
        ASSERT_FALSE(band.empty());
        for (std::size_t k = 0; k < band.size();) {
            const auto level = band[k].level;
            for (; k < band.size() && band[k].level == level; ++k)
                for (const auto& ring : band[k].rings) {
                    cairo_move_to(cr, ring[0].x, ring[0].y);
                    for (const auto& p : ring)
                        cairo_line_to(cr, p.x, p.y);
                    cairo_close_path(cr);
                }
            cairo_set_source_rgba(cr, 0x8C / 255.0, 0x9A / 255.0, 0xC8 / 255.0, 0.07);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        long banded = 0, differing = 0;
        int largest = 0;
        for (int y = 1; y + 1 < in.height; ++y)
            for (int x = 1; x + 1 < in.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * in.width + x;
                const std::uint32_t a = ours.bits[i] & 0xFFFFFF, b = theirs[i] & 0xFFFFFF;
                banded += b != 0;
                bool alike = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        alike = alike && (theirs[i + dy * in.width + dx] & 0xFFFFFF) == b;
                if (alike) {
                    ASSERT_EQ(a, b) << hour << " h" << " at " << x << ", " << y;
                } else if (a != b) {
                    ++differing;
                    for (int sh = 0; sh < 24; sh += 8)
                        largest = std::max(largest, std::abs(static_cast<int>((a >> sh) & 0xFF) -
                                                             static_cast<int>((b >> sh) & 0xFF)));
                }
            }
        EXPECT_GT(banded, 1000) << hour << " h";
        EXPECT_LE(largest, 3) << hour << " h";
        EXPECT_LT(differing, banded / 50) << hour << " h";
    }
}
