// Object information of the user's own objects: the engine's database of each user kind
// answers 411, the panel names the object, chooses its category and layout, and computes
// it from its catalogue record. An asteroid and a comet typed with published elements are
// placed within 5″ of python3-ephem and a two-line satellite within 30″ of python3-sgp4 +
// skyfield (the references of the sky engine's own test, user_objects_ref.csv made by
// tools/scenerefs/user_objects.py); user stars and deep-sky objects stand where a catalogue
// object of the same place stands; a missing user comet or spacecraft closes the dialog.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "ObjInfoTestHelpers.h"
#include "PublishedUserObjects.h"
#include "UserObjectIds.h"
#include "UserObjectCatalogue.h"
#include "UserObjectDatabase.h"
#include "ephemix.h"
#include "CmdIds.h"

using namespace objinfo_test;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kArcsec = kDeg / 3600.0;

double Separation(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
}

// The reference places: kind, the instant (universal time) and the apparent place.
struct Reference {
    char kind[32] = {};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double ra = 0, dec = 0;  // degrees
};

std::vector<Reference> References() {
    std::ifstream in(QUORVANE_SOURCE_DIR "/platform/corvella/engine/tests/user_objects_ref.csv");
    EXPECT_TRUE(in.good());
    std::vector<Reference> rows;
    std::string line;
    std::getline(in, line);  // the header
    for (Reference r; std::getline(in, line);)
        if (std::sscanf(line.c_str(), "%31[^,],%d,%d,%d,%d,%d,%d,%lf,%lf", r.kind, &r.year, &r.month, &r.day, &r.hour,
                        &r.minute, &r.second, &r.ra, &r.dec) == 9)
            rows.push_back(r);
    return rows;
}

class UserObjectInfoTest : public ObjInfoTest {
protected:
    void SetUp() override {
        ObjInfoTest::SetUp();
        QvDoc::UserObjectSource::Instance().Set(UOCatalogTest::PublishedObjects());
    }
    void TearDown() override {
        QvDoc::UserObjectSource::Instance().Set({});
        ObjInfoTest::TearDown();
    }
    // The panel of an object whose 411 the engine answers with its kind's database, the
    // observer at 10° E, 50° N (the foot point's geocentric latitude, as the engine gives
    // it) at the instant (universal time).
    void Open(const SSO_ID& object, Facetra::BaseDB* db, int year, int month, int day, int hour, int minute) {
        MakePanel(object);
        panel->AttachDispatcher(&dispatcher, 7);
        CmdDisp::TCmdData<Facetra::BaseDB*> answer(db);
        dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
        OBSERVER o;
        o.placeKind = 0;
        o.mode = 2;
        o.longitude = 10 * kDeg;
        const double f1 = (1.0 - 1.0 / 298.257) * (1.0 - 1.0 / 298.257);
        o.latitude = std::atan(f1 * std::tan(50 * kDeg));
        o.geodeticLatitude = 50 * kDeg;
        panel->m_observer = o;
        long d;
        double f;
        DJ(&d, &f, static_cast<short>(year), static_cast<short>(month), static_cast<short>(day),
           static_cast<short>(hour), static_cast<short>(minute), 0.0);
        panel->m_date = Facetra::Date{d, f, 1, 0};
        DropMessages();
    }
    // The apparent place the current-state page (200) computes.
    const tagCURVISIBILITY* Place() {
        QVGUI::CObjInfoSheet* sheet = Fill(33300, 200);
        return sheet != nullptr ? &sheet->m_briefPosition : nullptr;
    }
};

// Asteroid and comet: ephem and the ephemeris both solve Kepler orbits with light time,
// aberration and nutation (ΔT differences move Vesta by under 1″): 5″. The satellite: the
// ephemeris turns SGP4's frame as the true equator of date and adds the observer's
// aberration, which skyfield's geometric topocentric place leaves out (about 21″ together):
// 30″.
TEST_F(UserObjectInfoTest, AsteroidCometAndSatelliteFromTheirRecords) {
    const struct {
        const char* row;
        std::uint32_t kind;
        const char* name;
        const char* title;
        double limitArcsec;
    } cases[] = {{"asteroid", SSO_Kind("uAST"), "4 Vesta", "Asteroid", 5},
                 {"comet", SSO_Kind("uCMT"), "1P/Halley", "Comet", 5},
                 {"satellite", SSO_Kind("uSCO"), "ISS", "Spacecraft", 30}};
    const auto rows = References();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reference* row = nullptr;
        for (const Reference& r : rows)
            if (std::string(r.kind) == c.row)
                row = &r;
        ASSERT_NE(row, nullptr);
        const std::int32_t id = static_cast<std::int32_t>(Facetra::GetUniqueID(c.name));
        Open(SSO_ID(c.kind, id, c.name), QvDoc::UserObjectDatabase(c.kind), row->year, row->month, row->day, row->hour,
             row->minute);
        EXPECT_EQ(panel->m_objectMissing, 0);
        EXPECT_EQ(panel->m_objectName, c.name);
        EXPECT_EQ(panel->m_categoryTitle, c.title);
        EXPECT_STREQ(panel->m_moreLayout, "media:layouts:OBI_More_000.ldf");
        EXPECT_EQ(panel->m_morePageId, 33333);
        const tagCURVISIBILITY* p = Place();
        ASSERT_NE(p, nullptr);
        const double sep = Separation(p->ra, p->dec, row->ra * kDeg, row->dec * kDeg);
        EXPECT_LT(sep, c.limitArcsec * kArcsec) << sep / kArcsec << " arcsec";
        std::printf("%s: %.2f arcsec from the reference\n", c.name, sep / kArcsec);
        EXPECT_TRUE(std::isfinite(p->distance));
        EXPECT_GT(p->distance, 0.0);
        delete panel;
        panel = nullptr;
    }
}

// A user star and a user deep-sky object stand where a galaxy of the catalogue at the same
// J2000 place stands (a deep-sky object typed for B1950 too, once precessed); the star's
// magnitude is the record's.
TEST_F(UserObjectInfoTest, StarsAndDeepSkyObjectsStandAtTheirPlace) {
    UOCatalog::Catalogues c = UOCatalogTest::PublishedObjects();
    UOCatalog::StarRecord star = UOCatalog::DefaultStar();
    UOCatalog::SetName(star, "My star");
    star.ra = 279.230755588 * kDeg;
    star.dec = 38.779653470 * kDeg;
    star.magnitude = 3.5;
    UOCatalog::SetIdFromName(star);
    c.stars.emplace(star.id, star);
    UOCatalog::DeepSkyRecord dso = UOCatalog::DefaultDeepSky();
    UOCatalog::SetName(dso, "My cluster");
    dso.selector = 1;  // B1950: the same place as the star's (user_star_b1950.csv)
    dso.ra = 278.811 * kDeg;
    dso.dec = 38.736 * kDeg;
    UOCatalog::SetIdFromName(dso);
    c.deepSky.emplace(dso.id, dso);
    QvDoc::UserObjectSource::Instance().Set(c);

    RecordBuilder b;
    b.Put(1, FieldType::F64, star.ra).Put(2, FieldType::F64, star.dec);
    auto galaxy = b.Make("gala", 5);
    Open(SSO_ID(SSO_Kind("gala"), 5, "Fixture"), galaxy.get(), 2024, 3, 15, 3, 0);
    const tagCURVISIBILITY* there = Place();
    ASSERT_NE(there, nullptr);
    const double ra = there->ra, dec = there->dec;
    delete panel;
    panel = nullptr;

    const struct {
        std::uint32_t kind;
        const char* name;
        double limitArcsec;
    } cases[] = {{SSO_Kind("uSTR"), "My star", 0.001}, {SSO_Kind("uDSO"), "My cluster", 0.2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Open(SSO_ID(k.kind, static_cast<std::int32_t>(Facetra::GetUniqueID(k.name)), k.name),
             QvDoc::UserObjectDatabase(k.kind), 2024, 3, 15, 3, 0);
        EXPECT_EQ(panel->m_objectName, k.name);
        EXPECT_EQ(panel->m_categoryTitle, "");  // no category of their own
        EXPECT_STREQ(panel->m_moreLayout, "media:layouts:OBI_More_000.ldf");
        const tagCURVISIBILITY* p = Place();
        ASSERT_NE(p, nullptr);
        EXPECT_LT(Separation(p->ra, p->dec, ra, dec), k.limitArcsec * kArcsec);
        if (k.kind == SSO_Kind("uSTR")) {
            EXPECT_NEAR(p->magnitude, 3.5, 1e-6);
        }
        delete panel;
        panel = nullptr;
    }
}

// Without its record a user comet or spacecraft is missing (the next page fill closes the
// dialog with its message); a user asteroid is shown from its kind alone.
TEST_F(UserObjectInfoTest, AUserObjectWithoutItsRecord) {
    const struct {
        std::uint32_t kind;
        int missing;
    } cases[] = {{SSO_Kind("uCMT"), 1}, {SSO_Kind("uSCO"), 1}, {SSO_Kind("uAST"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing ? "missing" : "shown");
        MakePanel(SSO_ID(c.kind, 12345, "Gone"));
        panel->AttachDispatcher(&dispatcher, 7);
        CmdDisp::TCmdData<Facetra::BaseDB*> answer(QvDoc::UserObjectDatabase(c.kind));
        EXPECT_EQ(dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0), c.missing);
        EXPECT_EQ(panel->m_objectMissing, c.missing);
        // The asteroid's layout comes from its kind alone.
        EXPECT_EQ(panel->m_categoryTitle, c.missing ? "" : "Asteroid");
        delete panel;
        panel = nullptr;
        DropMessages();
    }
}

}  // namespace
