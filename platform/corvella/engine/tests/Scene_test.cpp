// The scene and the window's painter on the real sky: pictures a planetarium user would
// look at, kept as PNG in the build folder, and their pixels checked.
#include "SceneFixture.h"

using namespace SceneTest;

// Orion from 52° N, 0° E on 2000-01-01 21:00 UT, with figures, boundaries and labels.
TEST(ScenePictures, OrionWithFiguresBoundariesAndLabels) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 160, 32, 1.6);
    Utc(in, 2000, 1, 1, 21, 0);
    in.options.boundaries = true;
    in.options.altAzGrid = true;
    in.placeName = "52N 0E";
    in.options.statusText = true;
    const Picture p = Render(scene, eph, in, "scene_orion");
    EXPECT_GT(scene.Stars().size(), 300u);
}

// Sagittarius and the Milky Way's centre from 30° S, with deep-sky objects, at midnight in
// July.
TEST(ScenePictures, SagittariusAndTheMilkyWayFromTheSouth) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(150, -30, 100, 70, 1.2);
    Utc(in, 2024, 7, 10, 13, 0);  // 23:00 local (UT+10)
    in.options.boundaries = false;
    const Picture p = Render(scene, eph, in, "scene_sagittarius");
    EXPECT_GT(scene.DeepSky().size(), 20u);
    EXPECT_FALSE(scene.MilkyWay().empty());
    int messier = 0;
    for (const auto& d : scene.DeepSky())
        messier += d.object->messier != 0;
    EXPECT_GT(messier, 10) << "the Messier objects of Sagittarius and Scorpius";
}

// The Andromeda galaxy at zoom 20: its ellipse larger than a few pixels, M32 and M110 beside.
TEST(ScenePictures, AndromedaGalaxyAtZoom20) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 0, 0, 20, 800, 600);
    Utc(in, 2024, 10, 1, 22, 0);
    in.frame = QvDoc::kFrameCelestial;
    // Centred on the galaxy's place of date (J2000 10.6847°, 41.2690° precessed).
    scene.Build(in, Resources(), eph);
    const double ra = 10.6847 * kDeg, dec = 41.2690 * kDeg;
    const double j2000[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    double date[3];
    for (int r = 0; r < 3; ++r)
        date[r] = eph.D[3 * r] * j2000[0] + eph.D[3 * r + 1] * j2000[1] + eph.D[3 * r + 2] * j2000[2];
    in.viewLon = std::atan2(date[1], date[0]);
    in.viewLat = std::asin(date[2]);
    const Picture p = Render(scene, eph, in, "scene_andromeda_zoom20");
    const QvDoc::SceneDeepSky* m31 = nullptr;
    for (const auto& d : scene.DeepSky())
        if (d.object->messier == 31)
            m31 = &d;
    ASSERT_NE(m31, nullptr);
    EXPECT_GT(m31->rx, 100);
    EXPECT_NEAR(m31->x, 400, 20);
    EXPECT_NEAR(m31->y, 300, 20);
}

// The noon sky: blue, brighter towards the horizon, the Sun with its glow, no stars but the
// brightest planets' dots.
TEST(ScenePictures, NoonSkyIsBlue) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 180, 30, 0.8);
    Utc(in, 2024, 6, 21, 12, 0);
    in.options.altAzGrid = true;
    const Picture p = Render(scene, eph, in, "scene_noon");
    const std::uint32_t top = p.At(500, 5);
    EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF) << "blue over red";
    EXPECT_LT(scene.LimitingMagnitude(), 0.0);
    EXPECT_TRUE(scene.Stars().empty() || scene.Stars().size() < 5u);
    bool sun = false;
    for (const auto& b : scene.Bodies())
        sun = sun || b.sun;
    EXPECT_TRUE(sun);
}

// Civil twilight looking west after sunset: the warm band towards the Sun's azimuth (the sky's
// colour for the point there and 50° aside), darker blue above, the first bright stars.
TEST(ScenePictures, CivilTwilightHasAWarmBandTowardsTheSun) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 292, 15, 1.0);
    Utc(in, 2024, 6, 21, 20, 50);
    in.options.altAzGrid = true;
    const Picture p = Render(scene, eph, in, "scene_civil_twilight");
    EXPECT_LT(eph.sunAltitude, 0.0);
    EXPECT_GT(eph.sunAltitude, -6 * kDeg);
    // Just above the horizon towards the Sun: red over blue; high up: blue over red.
    double x, y;
    ASSERT_TRUE(scene.ProjectHorizon(eph.sunAzimuth, 2 * kDeg, x, y));
    const std::uint32_t low = p.At(static_cast<int>(x), static_cast<int>(y));
    EXPECT_GT((low >> 16) & 0xFF, low & 0xFF);
    // The band is warmest at the Sun's own azimuth: there and 50° along the horizon from it,
    // at the same height, the picture has the sky's colour for that point (within the
    // bilinear steps between the colour grid's nodes), and is warmer at the Sun.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        int most = 0;
        for (int s = 0; s < 24; s += 8)
            most = std::max(most, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
        return most;
    };
    EXPECT_LE(near(low, QvDoc::Scene::SkyColour(2 * kDeg, eph.sunAltitude, 0)), 6);
    ASSERT_TRUE(scene.ProjectHorizon(eph.sunAzimuth - 50 * kDeg, 2 * kDeg, x, y));
    ASSERT_TRUE(x >= 0 && x < 1000 && y >= 0 && y < 700);
    const std::uint32_t aside = p.At(static_cast<int>(x), static_cast<int>(y));
    EXPECT_LE(near(aside, QvDoc::Scene::SkyColour(2 * kDeg, eph.sunAltitude, -50 * kDeg)), 6);
    auto warmth = [](std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF) - static_cast<int>(c & 0xFF); };
    EXPECT_GT(warmth(low), warmth(aside) + 5);
    const std::uint32_t high = p.At(500, 3);
    EXPECT_GT(high & 0xFF, (high >> 16) & 0xFF);
}

// The sky's colour in twilight with nothing else drawn: every pixel above the horizon is the
// bilinear interpolation of the scene's colour nodes, each node row then each pixel between
// node columns in floats, rounded (however the fill takes its runs of one colour); in a field
// of 0.5°, where the nodes are spaced wider than 8 pixels, each pixel is also within a level of
// the sky's colour for its own direction.
TEST(ScenePictures, TheTwilightSkyIsTheNodesInterpolatedAtEveryField) {
    QvDoc::SceneEphemeris eph;
    for (const double zoom : {1.0, 3.0, 133.0}) {
        QvDoc::Scene scene;
        auto in = Input(0, 52, 292, 40, zoom);
        Utc(in, 2024, 6, 21, 20, 50);
        QvDoc::SceneOptions& o = in.options;
        o.figures = o.constellationNames = o.milkyWay = o.clusters = o.nebulae = o.galaxies = o.stars = false;
        o.sun = o.planets = o.moons = o.userObjects = false;
        const Picture p = Render(scene, eph, in);
        const QvDoc::SceneBackground& bg = scene.Background();
        ASSERT_TRUE(bg.skyColour);
        const int step = bg.gridStep;
        EXPECT_EQ(step > 8, zoom > 100) << zoom;
        auto channel = [&](int r, int c, int k) {
            return static_cast<float>((bg.colours[static_cast<std::size_t>(r) * bg.cols + c] >> (8 * k)) & 0xFF);
        };
        int compared = 0, far = 0;
        for (int y = 0; y < in.height; y += 3)
            for (int x = 0; x < in.width; ++x) {
                double ra, dec, az, alt;
                scene.PointerDirection(x, y, ra, dec, az, alt);
                if (alt < 1 * kDeg)
                    continue;  // the ground and the horizon's line
                const int r = std::min(bg.rows - 2, y / step), c = std::min(bg.cols - 2, x / step);
                const float fy = static_cast<float>(y - r * step) / step, fx = static_cast<float>(x - c * step) / step;
                std::uint32_t want = 0;
                for (int k = 0; k < 3; ++k) {
                    const float left = channel(r, c, k) + (channel(r + 1, c, k) - channel(r, c, k)) * fy;
                    const float right = channel(r, c + 1, k) + (channel(r + 1, c + 1, k) - channel(r, c + 1, k)) * fy;
                    want |= static_cast<std::uint32_t>(left + (right - left) * fx + 0.5f) << (8 * k);
                }
                ASSERT_EQ(p.At(x, y), want) << "zoom " << zoom << " at " << x << ", " << y;
                ++compared;
                if (zoom > 100) {
                    const std::uint32_t exact = QvDoc::Scene::SkyColour(alt, eph.sunAltitude, az - eph.sunAzimuth);
                    for (int s = 0; s < 24; s += 8)
                        far += std::abs(static_cast<int>((p.At(x, y) >> s) & 0xFF) - static_cast<int>((exact >> s) & 0xFF)) > 1;
                }
            }
        EXPECT_GT(compared, in.width * in.height / 6) << zoom;
        EXPECT_EQ(far, 0) << zoom;
    }
}

// A change of a scene's input, named for the failure messages.
struct SceneChange {
    const char* name;
    void (*apply)(QvDoc::SceneInput&);
};

// Each change applied in turn to a scene that drew `in` before, then `in` itself again: each
// time the scene's picture, and what `same` compares, are those of a fresh scene.
static void ExpectAsFreshAfterEachChange(QvDoc::Scene& scene, QvDoc::SceneEphemeris& eph, QvDoc::SceneInput in,
                                         const std::vector<SceneChange>& changes,
                                         bool (*same)(const QvDoc::Scene&, const QvDoc::Scene&)) {
    const auto first = in;
    for (const SceneChange& c : changes) {
        c.apply(in);
        const Picture got = Render(scene, eph, in);
        QvDoc::Scene fresh;
        const Picture want = Render(fresh, eph, in);
        EXPECT_TRUE(same(scene, fresh)) << "after a change of " << c.name;
        EXPECT_TRUE(got.bits == want.bits) << "after a change of " << c.name;
    }
    // Back to the first view, drawn by this scene before.
    const Picture back = Render(scene, eph, first);
    QvDoc::Scene fresh;
    EXPECT_TRUE(back.bits == Render(fresh, eph, first).bits);
    EXPECT_TRUE(same(scene, fresh));
}

// The stars' places and names are kept while the instant holds: after a change of direction,
// zoom or frame, and of the instant, and back to the first view, the stars, their names in the
// pick list and the picture are those of a fresh scene.
TEST(SceneLayers, KeptStarPlacesGiveTheStarsOfAFreshScene) {
    auto same = [](const QvDoc::Scene& a, const QvDoc::Scene& b) {
        if (a.Stars().size() != b.Stars().size() || a.PickList().size() != b.PickList().size())
            return false;
        for (std::size_t k = 0; k < a.Stars().size(); ++k)
            if (a.Stars()[k].x != b.Stars()[k].x || a.Stars()[k].y != b.Stars()[k].y || a.Stars()[k].hip != b.Stars()[k].hip)
                return false;
        for (std::size_t k = 0; k < a.PickList().size(); ++k)
            if (a.PickList()[k].id.name != b.PickList()[k].id.name)
                return false;
        return true;
    };
    QvDoc::SceneEphemeris eph;
    QvDoc::Scene scene;
    auto in = Input(0, 52, 160, 40, 1.0);
    Utc(in, 2024, 1, 15, 21, 0);
    Render(scene, eph, in);
    ASSERT_GT(scene.Stars().size(), 500u);
    ExpectAsFreshAfterEachChange(scene, eph, in,
                                 {{"direction", [](QvDoc::SceneInput& in) { in.viewLon += 20 * kDeg; }},
                                  {"zoom", [](QvDoc::SceneInput& in) { in.zoom *= 0.5; }},
                                  {"frame", [](QvDoc::SceneInput& in) { in.frame = QvDoc::kFrameGalactic; }},
                                  {"instant", [](QvDoc::SceneInput& in) { in.utDay += 400; }}},
                                 same);
}

// The widest field (zoom 0.26, 262° across the diagonal) over the winter sky at 1920 × 1080,
// the status text on: no label in the status text's corner, and the deep-sky symbols (the
// dark nebulae of the Milky Way most of all) not heaped on each other.
TEST(ScenePictures, TheWidestFieldKeepsTheStatusCornerFreeAndSymbolsApart) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 160, 40, 0.26, 1920, 1080);
    Utc(in, 2024, 1, 15, 21, 0);
    in.options.statusText = true;
    in.options.altAzGrid = true;
    in.placeName = "52N 0E";
    Render(scene, eph, in, "scene_wide_field");
    ASSERT_EQ(scene.StatusLines().size(), 4u);
    int placed = 0;
    for (const auto& l : scene.Labels()) {
        if (!l.placed)
            continue;
        ++placed;
        EXPECT_FALSE(l.bx < 160 && l.by < 4 * 14) << l.text << " at " << l.bx << ", " << l.by;
    }
    EXPECT_GT(placed, 40);
    const auto& ds = scene.DeepSky();
    ASSERT_GT(ds.size(), 20u);
    int overlapping = 0;
    for (std::size_t a = 0; a < ds.size(); ++a)
        for (std::size_t b = a + 1; b < ds.size(); ++b)
            if (std::hypot(ds[a].x - ds[b].x, ds[a].y - ds[b].y) < std::max(4.0f, ds[a].rx) + std::max(4.0f, ds[b].rx))
                ++overlapping;
    EXPECT_LT(overlapping, static_cast<int>(ds.size()) / 10) << ds.size() << " symbols";
}

// A layer of bodies (the user's objects are one) adds its bodies to every scene's ephemeris;
// a new generation of the layer computes again for the same instant.
TEST(SceneLayers, ALayersBodiesAreDrawnAndANewGenerationIsComputedAgain) {
    static unsigned generation = 1;
    static int calls = 0;
    static bool added = false;
    if (!added) {
        QvDoc::SceneEphemeris::AddLayer(
            {[] { return generation; },
             [](COrbitane&, std::vector<QvDoc::SceneEphemeris::Body>& bodies) {
                 ++calls;
                 QvDoc::SceneEphemeris::Body b;
                 b.id = SSO_ID(0x75415354u /* 'uAST' */, 7, "Test object");
                 // Towards Betelgeuse's place of date near the view of Orion.
                 const double ra = 88.79 * kDeg, dec = 7.41 * kDeg;
                 b.date[0] = std::cos(dec) * std::cos(ra);
                 b.date[1] = std::cos(dec) * std::sin(ra);
                 b.date[2] = std::sin(dec);
                 b.distance = 2.0;
                 b.radiusKm = 0;
                 b.magnitude = 9.0f;
                 b.phase = 1.0;
                 bodies.push_back(b);
             }});
        added = true;
    }
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 160, 32, 1.6);
    Utc(in, 2000, 1, 1, 21, 0);
    scene.Build(in, Resources(), eph);
    const int first = calls;
    EXPECT_GE(first, 1);
    bool drawn = false;
    for (const auto& b : scene.Bodies())
        drawn = drawn || (b.id.number == 7 && b.id.name == "Test object");
    EXPECT_TRUE(drawn);
    scene.Build(in, Resources(), eph);
    EXPECT_EQ(calls, first) << "the same instant and generation: cached";
    ++generation;
    scene.Build(in, Resources(), eph);
    EXPECT_EQ(calls, first + 1) << "a new generation: computed again";
}

// The Milky Way's outline, kept while the view holds: a scene built again for the same view
// keeps the projected rings it had (not projected again); after any change that moves the
// outline on the screen (direction, zoom, size, instant, frame) its rings and its picture are
// those of a fresh scene, also when it comes back to a view it had drawn before; a narrow
// field at the galactic pole keeps little of the band.
TEST(SceneLayers, TheMilkyWayIsProjectedAgainOnlyWhenTheViewChanges) {
    const std::vector<SceneChange> changes = {
        {"direction", [](QvDoc::SceneInput& in) { in.viewLon += 3 * kDeg; }},
        {"zoom", [](QvDoc::SceneInput& in) { in.zoom *= 1.1; }},
        {"size", [](QvDoc::SceneInput& in) { in.width -= 40; }},
        {"instant", [](QvDoc::SceneInput& in) { in.utFraction += 1.0 / 1440; }},
        {"frame", [](QvDoc::SceneInput& in) { in.frame = QvDoc::kFrameGalactic; }},
        {"nothing", [](QvDoc::SceneInput&) {}},
    };
    auto same = [](const QvDoc::Scene& a, const QvDoc::Scene& b) {
        if (a.MilkyWay().size() != b.MilkyWay().size())
            return false;
        for (std::size_t k = 0; k < a.MilkyWay().size(); ++k) {
            const auto &ra = a.MilkyWay()[k].rings, &rb = b.MilkyWay()[k].rings;
            if (a.MilkyWay()[k].level != b.MilkyWay()[k].level || ra.size() != rb.size())
                return false;
            for (std::size_t r = 0; r < ra.size(); ++r) {
                if (ra[r].size() != rb[r].size())
                    return false;
                for (std::size_t i = 0; i < ra[r].size(); ++i)
                    if (ra[r][i].x != rb[r][i].x || ra[r][i].y != rb[r][i].y)
                        return false;
            }
        }
        return true;
    };
    QvDoc::SceneEphemeris eph;
    QvDoc::Scene scene;
    const auto start = Input(150, -30, 100, 70, 1.2);  // Sagittarius from 30° S
    auto in = start;
    Utc(in, 2024, 7, 10, 13, 0);
    const auto first = in;
    Render(scene, eph, in);
    ASSERT_FALSE(scene.MilkyWay().empty());
    const auto* kept = scene.MilkyWay().front().rings.front().data();
    Render(scene, eph, in);
    EXPECT_EQ(scene.MilkyWay().front().rings.front().data(), kept) << "the same view: the rings kept";
    ExpectAsFreshAfterEachChange(scene, eph, in, changes, same);
    // A narrow field towards the galactic north pole, at 8:40 UT in the dark with it 30° up: no
    // polygon of the band but the faint one round the whole sky is kept, and of that only a
    // few points off the picture.
    auto pole = first;
    Utc(pole, 2024, 7, 10, 8, 40);
    pole.frame = QvDoc::kFrameGalactic;
    pole.viewLat = 89 * kDeg;
    pole.zoom = 8;
    Render(scene, eph, pole, "scene_galactic_pole");
    std::size_t points = 0, all = 0;
    for (const auto& m : scene.MilkyWay())
        for (const auto& ring : m.rings)
            points += ring.size();
    for (const auto& polygon : Resources().data.milkyWay)
        all += polygon.points.size();
    EXPECT_LE(scene.MilkyWay().size(), 1u);
    EXPECT_LT(points, all / 20);
}

// Variable stars are marked by class as "VariableDraw" says (the picture kept as
// scene_variables.png): Mintaka (an eclipsing binary) with the blue square, Betelgeuse (a
// semi-regular star, other pulsating) with the violet hexagon; a class set to 0 draws its
// stars plain, 1 rings them; with "ShowVariable" off no star is marked.
TEST(ScenePictures, VariableStarsAreMarkedByTheirClass) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 160, 32, 1.6);
    Utc(in, 2000, 1, 1, 21, 0);
    StarsOnly(in);
    in.options.showVariable = true;
    in.options.variableStyles.fill(2);
    const std::uint32_t kMintaka = 25930, kBetelgeuse = 27989;
    // Pixels of a slot's colour (stroked at 0.75 over the black sky) around a star, outside it.
    auto marks = [&](const Picture& p, std::uint32_t hip, int slot) {
        const QvDoc::SceneStar* star = nullptr;
        for (const auto& s : scene.Stars())
            if (s.hip == hip)
                star = &s;
        EXPECT_NE(star, nullptr) << "HIP " << hip;
        if (star == nullptr)
            return -1;
        EXPECT_EQ(QvDoc::VariableSlot(star->variableClass), slot) << "HIP " << hip;
        const std::uint32_t c = QvDoc::VariableColour(slot);
        int n = 0;
        const float inner = std::max(2.0f, star->radius) + 1.5f, outer = inner + 12;
        for (int y = static_cast<int>(star->y - outer); y <= static_cast<int>(star->y + outer); ++y)
            for (int x = static_cast<int>(star->x - outer); x <= static_cast<int>(star->x + outer); ++x) {
                if (x < 0 || y < 0 || x >= p.width || y >= p.height || std::hypot(x - star->x, y - star->y) < inner)
                    continue;
                const std::uint32_t v = p.At(x, y);
                bool near = true;
                for (int shift : {16, 8, 0})
                    near = near && std::abs(static_cast<int>((v >> shift) & 0xFF) -
                                            static_cast<int>(0.75 * ((c >> shift) & 0xFF))) < 40;
                n += near;
            }
        return n;
    };
    Picture p = Render(scene, eph, in, "scene_variables");
    EXPECT_GT(marks(p, kMintaka, 0), 8) << "the eclipsing binary's symbol";
    EXPECT_GT(marks(p, kBetelgeuse, 4), 8) << "the pulsating star's symbol";
    // Eclipsing stars plain, the pulsating ones ringed.
    in.options.variableStyles[0] = 0;
    in.options.variableStyles[4] = 1;
    p = Render(scene, eph, in);
    EXPECT_EQ(marks(p, kMintaka, 0), 0);
    EXPECT_GT(marks(p, kBetelgeuse, 4), 8);
    in.options.showVariable = false;
    in.options.variableStyles.fill(2);
    p = Render(scene, eph, in);
    EXPECT_EQ(marks(p, kMintaka, 0), 0);
    EXPECT_EQ(marks(p, kBetelgeuse, 4), 0);
}

// In the orbit of the Sun, 0.02 AU out on the side away from the Earth (2026-03-28, the Sun
// at an ecliptic longitude near 7° seen from the Earth), looking at the Sun: the Earth, the
// Moon and the Virgo galaxies behind the solar disc are hidden by it, and so are their
// labels, while the Sun keeps its own (scene_sun_orbit.png).
TEST(ScenePictures, LabelsOfObjectsBehindTheSolarDiscAreNotDrawn) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 0, 0, 0, 1.5, 900, 700);
    Utc(in, 2026, 3, 28, 0, 0);
    in.onEarthSurface = false;
    in.observer.mode = 3;  // a heliocentric point on the ecliptic of date
    in.observer.bodyKind = SSO_Kind("plnt");
    in.observer.bodyNumber = 10;
    in.observer.r = 0.02;
    in.observer.longitude = 7 * kDeg;
    in.observer.latitude = 0;
    in.frame = QvDoc::kFrameCelestial;
    in.options.atmosphere = false;
    scene.Build(in, Resources(), eph);
    const QvDoc::SceneEphemeris::Body* sun = eph.Find(SSO_Kind("plnt"), 10);
    ASSERT_NE(sun, nullptr);
    in.viewLon = std::atan2(sun->date[1], sun->date[0]);
    in.viewLat = std::asin(sun->date[2]);
    Render(scene, eph, in, "scene_sun_orbit");

    const QvDoc::SceneBody* disc = nullptr;
    for (const auto& b : scene.Bodies())
        if (b.sun)
            disc = &b;
    ASSERT_NE(disc, nullptr);
    EXPECT_GT(disc->radius, 100.0f);
    auto behind = [&](float x, float y) { return std::hypot(x - disc->x, y - disc->y) < disc->radius; };
    // What the disc hides: the Earth, the Moon and galaxies of Virgo, all drawn beneath it.
    int hidden = 0;
    for (const auto& b : scene.Bodies())
        if (!b.sun && behind(b.x, b.y))
            hidden += b.id.number == 3 || b.id.number == 301;
    EXPECT_EQ(hidden, 2) << "the Earth and the Moon stand behind the Sun";
    int galaxies = 0;
    for (const auto& d : scene.DeepSky())
        galaxies += d.object->messier != 0 && behind(d.x, d.y);
    EXPECT_GE(galaxies, 2) << "Messier objects behind the Sun";
    bool sunNamed = false;
    for (const auto& l : scene.Labels()) {
        if (!l.placed)
            continue;
        if (l.kind == QvDoc::LabelKind::Body && l.id.number == 10) {
            sunNamed = true;
            continue;
        }
        if (l.kind == QvDoc::LabelKind::Body || l.kind == QvDoc::LabelKind::Star || l.kind == QvDoc::LabelKind::DeepSky) {
            EXPECT_FALSE(behind(l.x, l.y)) << "the label \"" << l.text << "\" of an object behind the Sun";
        }
    }
    EXPECT_TRUE(sunNamed);
}
