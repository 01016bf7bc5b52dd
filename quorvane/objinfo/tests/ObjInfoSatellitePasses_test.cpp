// The rise and set list and the five-day table of a user's Earth satellite show, for each
// local day the sheet names, the first pass that rises in that day: its rising, highest
// point and setting as python3-sgp4 through skyfield has them (the visibility search's
// reference almavent/tests/data/iss_passes_2004_jan.csv, made by iss_passes_2004_jan.py
// beside it: the geometric altitude crossing -34' at sea level, no refraction applied).
// The ISS's set of 2004 January 6 at 82 deg 10' W, 34 deg 12' N (zone UT-5) and at Tokyo
// (UT+9), from instants whose UT date is not the local one. At UT-5, 2004-01-06 03:41:53 UT
// is still 2004-01-05: that day's first pass rises at 11:46 local and peaks 4.8 deg high;
// the pass at 12:11 local (17:11 UT) rises on the 6th. Times within 2 s (the search finds
// them within a second of the reference), azimuths within 0.1 deg, the highest altitude
// within 0.05 deg.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../almavent/tests/refs.h"
#include "ObjInfoTestHelpers.h"
#include "TwoLineElements.h"
#include "UserObjectEphemeris.h"
#include "ephemix.h"

using namespace objinfo_test;

namespace {

constexpr double kDegree = 0.017453292519943295;

using Event = refs::PassEvent;

std::vector<Event> ReadReference() {
    return refs::ReadPassEvents(QUORVANE_SOURCE_DIR "/almavent/tests/data/iss_passes_2004_jan.csv");
}

double Jd(int y, int m, int d, int h, int mi, double s) {
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, static_cast<short>(y), static_cast<short>(m), static_cast<short>(d), static_cast<short>(h),
       static_cast<short>(mi), s);
    return static_cast<double>(day) + fraction;
}

class SatellitePassDaysTest : public EngineSheetTest {};

TEST_F(SatellitePassDaysTest, EachLocalDayShowsItsFirstPass) {
    const UOCatalog::TwoLineImport set = UOCatalog::ReadTwoLineText(kIss2004January);
    ASSERT_EQ(set.records.size(), 1u);
    const SSO_ID iss(SSO_Kind("uSCO"), set.records[0].id, "");
    const std::vector<Event> reference = ReadReference();
    ASSERT_FALSE(reference.empty());

    const struct {
        const char* name;
        double lat, lon;
        int zone;
        double instant;  // UT: an instant of the first local day, 2004-01-05, on another UT date
    } places[] = {{"anderson", 34.2, -(82.0 + 10.0 / 60.0), -5, Jd(2004, 1, 6, 3, 41, 53.0)},
                  {"tokyo", 35.6895, 139.6917, 9, Jd(2004, 1, 4, 20, 30, 0.0)}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        OBSERVER o;
        o.placeKind = 0;
        o.mode = 2;
        o.bodyKind = SSO_Kind("plnt");
        o.bodyNumber = 3;
        o.longitude = p.lon * kDegree;
        const double b = 1.0 - 1.0 / 298.257;
        o.latitude = std::atan(b * b * std::tan(p.lat * kDegree));
        o.geodeticLatitude = p.lat * kDegree;
        o.r = 0.0;
        sheet->m_observer = o;
        zone = Facetra::TimeZone{};
        zone.localTimeAvailable = 1;
        zone.offsetHours = static_cast<float>(p.zone);
        sheet->m_object = iss;
        UOCatalog::Designate(*orbitane, iss, set.records[0], false);

        // The five-day table from the instant: its first three rows are the local days
        // 2004-01-05 to 2004-01-07; the rise and set list of each day from an instant in it.
        sheet->m_dateA = DateOf(p.instant);
        sheet->ComputeVisibilityTable(555);
        for (int day = 0; day < 3; ++day) {
            SCOPED_TRACE(day);
            const double midnight = Jd(2004, 1, 5 + day, 0, 0, 0.0) - p.zone / 24.0;  // local midnight, UT
            std::size_t first = reference.size();
            for (std::size_t i = 0; i < reference.size() && first == reference.size(); ++i)
                if (reference[i].place == p.name && reference[i].kind == 0 && reference[i].ut >= midnight)
                    first = i;
            ASSERT_LT(first + 2, reference.size());
            const Event &rise = reference[first], &culm = reference[first + 1], &setting = reference[first + 2];
            ASSERT_LT(rise.ut, midnight + 1.0) << "a pass rises in every local day";
            sheet->m_baseDate = DateOf(day == 0 ? p.instant : midnight + 0.5);
            sheet->ComputeVisibilityTable(111);
            for (const VISIBILITY* row : {&sheet->m_briefRiseSet, sheet->m_weekRows[static_cast<std::size_t>(day)]}) {
                EXPECT_NEAR((row->rising - rise.ut) * 86400.0, 0.0, 2.0);
                EXPECT_NEAR((row->transit - culm.ut) * 86400.0, 0.0, 2.0);
                EXPECT_NEAR((row->setting - setting.ut) * 86400.0, 0.0, 2.0);
                EXPECT_NEAR(std::remainder(row->risingAzimuth / kDegree - rise.value, 360.0), 0.0, 0.1);
                EXPECT_NEAR(std::remainder(row->settingAzimuth / kDegree - setting.value, 360.0), 0.0, 0.1);
                EXPECT_NEAR(row->transitAltitude / kDegree, culm.value, 0.05);
            }
        }
    }
}

}  // namespace
