// The user's objects in the sky: an asteroid and a comet typed with published elements
// against python3-ephem, a two-line satellite against python3-sgp4 through skyfield
// (user_objects_ref.csv, made by tools/scenerefs/user_objects.py), each found where the
// picture draws it; the comet's tail away from the Sun, on the window and on the printed
// chart; reloading on command 100.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BaseDB.h"
#include "PrintPainter.h"
#include "PublishedUserObjects.h"
#include "SceneFixture.h"
#include "UserObjectIds.h"
#include "UserObjectCatalogue.h"
#include "UserObjectDatabase.h"

using namespace SceneTest;

namespace {

double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

constexpr double kArcsec = kDeg / 3600.0;

UOCatalog::Catalogues Objects() { return UOCatalogTest::PublishedObjects(); }

QvDoc::SceneInput Centred(const std::vector<std::string>& r, double zoom, int w, int h) {
    auto in = Input(10.0, 50.0, 0, 0, zoom, w, h);
    Utc(in, static_cast<int>(Num(r[1])), static_cast<int>(Num(r[2])), static_cast<int>(Num(r[3])),
        static_cast<int>(Num(r[4])), static_cast<int>(Num(r[5])), Num(r[6]));
    in.frame = QvDoc::kFrameCelestial;
    in.viewLon = Num(r[7]) * kDeg;
    in.viewLat = Num(r[8]) * kDeg;
    StarsOnly(in);
    in.options.stars = false;
    in.options.userObjects = true;
    return in;
}

// CometAlone: a picture centred on the reference comet at zoom 20, without labels beside it.
QvDoc::SceneInput CometAlone(int w, int h) {
    auto in = Centred(ReadCsv("user_objects_ref.csv").at(1), 20.0, w, h);
    in.options.draft = true;
    return in;
}

const QvDoc::SceneBody* Find(const QvDoc::Scene& scene, std::uint32_t kind) {
    for (const QvDoc::SceneBody& b : scene.Bodies())
        if (b.id.kind == kind) return &b;
    return nullptr;
}

}  // namespace

// Each object, in a picture centred on the reference place at zoom 3000 (well under an
// arcsecond a pixel), is drawn within 5″ of ephem's apparent topocentric place (asteroid,
// comet: both compute Kepler orbits, light time, aberration and nutation; ΔT differences move
// Vesta by under 1″) and the satellite within 30″ of skyfield's (the engine turns the
// SGP4 frame as the true equator of date and adds the observer's aberration, which skyfield's
// geometric topocentric place leaves out: up to about 21″ together). The pick list names it.
TEST(UserObjectLayer, DrawnWhereEphemAndSgp4PutThem) {
    QvDoc::UserObjectSource::Instance().Set(Objects());
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const auto rows = ReadCsv("user_objects_ref.csv");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows) {
        const bool satellite = r[0] == "satellite";
        const std::uint32_t kind = r[0] == "asteroid" ? SSO_Kind("uAST") : r[0] == "comet" ? SSO_Kind("uCMT")
                                                                                        : SSO_Kind("uSCO");
        auto in = Centred(r, 3000.0, 800, 600);
        scene.Build(in, Resources(), eph);
        const QvDoc::SceneBody* b = Find(scene, kind);
        ASSERT_NE(b, nullptr) << r[0] << " not drawn";
        double ra = 0, dec = 0, az = 0, alt = 0;
        scene.PointerDirection(b->x, b->y, ra, dec, az, alt);
        const double refRa = Num(r[7]) * kDeg, refDec = Num(r[8]) * kDeg;
        const double sep = std::acos(std::clamp(std::sin(dec) * std::sin(refDec) +
                                                    std::cos(dec) * std::cos(refDec) * std::cos(ra - refRa),
                                                -1.0, 1.0));
        EXPECT_LT(sep, (satellite ? 30.0 : 5.0) * kArcsec) << r[0] << ": " << sep / kArcsec << " arcsec";
        std::printf("%s: %.2f arcsec from the reference\n", r[0].c_str(), sep / kArcsec);
        const auto picked = scene.Pick(b->x, b->y);
        ASSERT_FALSE(picked.empty());
        EXPECT_EQ(picked[0].id.kind, kind);
        const char* name = r[0] == "asteroid" ? "4 Vesta" : r[0] == "comet" ? "1P/Halley" : "ISS";
        EXPECT_EQ(picked[0].id.number, Facetra::GetUniqueID(name)) << r[0];
        EXPECT_EQ(picked[0].id.name, name);
        if (r[0] == "asteroid") {
            EXPECT_GT(b->magnitude, 5.0f);  // Vesta of March 2024, far from opposition
            EXPECT_LT(b->magnitude, 8.5f);
        }
    }
    QvDoc::UserObjectSource::Instance().Set({});
}

// The comet's tail: in a picture of the comet alone, more light lies on the side away from
// the Sun than towards it.
TEST(UserObjectLayer, CometTailPointsAwayFromTheSun) {
    QvDoc::UserObjectSource::Instance().Set(Objects());
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const Picture p = Render(scene, eph, CometAlone(400, 300), "user_object_comet");
    const QvDoc::SceneBody* b = Find(scene, SSO_Kind("uCMT"));
    ASSERT_NE(b, nullptr);
    double away = 0, towards = 0;
    for (int d = 6; d <= 20; ++d) {
        const double dx = std::cos(b->sunAngle) * d, dy = std::sin(b->sunAngle) * d;
        away += Picture::Luma(p.At(static_cast<int>(b->x - dx), static_cast<int>(b->y - dy)));
        towards += Picture::Luma(p.At(static_cast<int>(b->x + dx), static_cast<int>(b->y + dy)));
    }
    EXPECT_GT(away, 200.0);
    EXPECT_LT(towards, away / 10);
    QvDoc::UserObjectSource::Instance().Set({});
}

// The printed chart draws the comet's tail as the window does: on the page (read back at
// 100 dots per inch, a third of the page units) grey lies beyond the comet's symbol on the
// side away from the Sun and white paper on the side towards it.
TEST(UserObjectLayer, PrintedCometTailPointsAwayFromTheSun) {
    QvDoc::UserObjectSource::Instance().Set(Objects());
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = CometAlone(1500, 1000);
    in.options.atmosphere = false;  // paper has no daylight
    scene.Build(in, Resources(), eph);
    const QvDoc::SceneBody* b = Find(scene, SSO_Kind("uCMT"));
    ASSERT_NE(b, nullptr);

    const std::string pdf = std::string(QUORVANE_BINARY_DIR) + "/user_object_comet_print.pdf";
    HDC dc = StartPdfPage(pdf);
    ASSERT_NE(dc, nullptr);
    const int left = 300, top = 300;
    const QvDoc::MagnitudeScale scale = QvDoc::MagnitudeScale::ForRange(-2.0, scene.LimitingMagnitude());
    QvDoc::PrintPainter().Paint(scene, dc, left, top, scale);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const std::string pgm = std::string(QUORVANE_BINARY_DIR) + "/user_object_comet_print";
    ASSERT_EQ(std::system(("pdftoppm -r 100 -singlefile -gray '" + pdf + "' '" + pgm + "'").c_str()), 0);
    std::ifstream f(pgm + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    f >> magic >> w >> h >> maxv;
    f.get();
    std::vector<unsigned char> g(static_cast<std::size_t>(w) * h);
    f.read(reinterpret_cast<char*>(g.data()), static_cast<std::streamsize>(g.size()));
    ASSERT_TRUE(f) << pgm;
    auto grey = [&](double unitsX, double unitsY) {
        const int x = static_cast<int>(std::lround((left + unitsX) / 3.0)), y = static_cast<int>(std::lround((top + unitsY) / 3.0));
        return x >= 0 && y >= 0 && x < w && y < h ? static_cast<int>(g[static_cast<std::size_t>(y) * w + x]) : 255;
    };
    // From just past the largest symbol (38 units across the radius) to two thirds of the tail.
    int awayGrey = 0, towardsGrey = 0, samples = 0;
    for (double d = 45; d <= 60; d += 3, ++samples) {
        const double dx = std::cos(b->sunAngle) * d, dy = std::sin(b->sunAngle) * d;
        awayGrey += grey(b->x - dx, b->y - dy) < 235;
        towardsGrey += grey(b->x + dx, b->y + dy) < 235;
    }
    EXPECT_EQ(awayGrey, samples) << "the tail, away from the Sun";
    EXPECT_EQ(towardsGrey, 0) << "paper towards the Sun";
    QvDoc::UserObjectSource::Instance().Set({});
}

// Reload reads the catalogues of the user-data folder again, and a picture of the same
// instant then shows what they hold.
TEST(UserObjectLayer, ReloadShowsWhatTheCataloguesHold) {
    char pattern[] = "/tmp/qvengine_users_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    QvDoc::UserObjectSource::Instance().Reload(dir);
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const auto rows = ReadCsv("user_objects_ref.csv");
    auto in = Centred(rows[0], 3000.0, 400, 300);
    scene.Build(in, Resources(), eph);
    EXPECT_EQ(Find(scene, SSO_Kind("uAST")), nullptr);
    ASSERT_TRUE(UOCatalog::WriteAll(dir, Objects(), nullptr));
    QvDoc::UserObjectSource::Instance().Reload(dir);
    scene.Build(in, Resources(), eph);
    EXPECT_NE(Find(scene, SSO_Kind("uAST")), nullptr);
    std::filesystem::remove_all(dir);
    QvDoc::UserObjectSource::Instance().Set({});
}

// 411/412 for a user kind: a database over the catalogues, records by id, fields by their
// place in the record.
TEST(UserObjectLayer, DatabasesOfTheUserKinds) {
    QvDoc::UserObjectSource::Instance().Set(Objects());
    Facetra::BaseDB* db = QvDoc::UserObjectDatabase(SSO_Kind("uAST"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->Kind(), SSO_Kind("uAST"));
    const long id = Facetra::GetUniqueID("4 Vesta");
    ASSERT_NE(db->GetRecord(id), nullptr);
    EXPECT_EQ(db->RecordLength(), 136u);
    char name[Facetra::BaseDB::kNameSize];
    db->GetName(name, 0);
    EXPECT_STREQ(name, "4 Vesta");
    double a = 0, H = 0;
    EXPECT_TRUE(db->ReadNumber(9, a));  // the semi-major axis, at offset 48
    EXPECT_DOUBLE_EQ(a, 2.361545);
    EXPECT_TRUE(db->ReadNumber(15, H));  // H at offset 104
    EXPECT_DOUBLE_EQ(H, 3.31);
    long long number = 0;
    EXPECT_TRUE(db->ReadInteger(1, number));
    EXPECT_EQ(number, id);
    EXPECT_EQ(db->FindByName("4 Vesta"), id);
    EXPECT_EQ(db->GetRecord(id + 1), nullptr);
    EXPECT_EQ(db->GetField(0), nullptr) << "no current record";
    ASSERT_NE(QvDoc::UserObjectDatabase(SSO_Kind("uSCO")), nullptr);
    EXPECT_NE(QvDoc::UserObjectDatabase(SSO_Kind("uSCO"))->GetRecord(Facetra::GetUniqueID("ISS")), nullptr);
    EXPECT_EQ(QvDoc::UserObjectDatabase(SSO_Kind("star")), nullptr);
    QvDoc::UserObjectSource::Instance().Set({});
}
