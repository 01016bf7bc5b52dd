// Camera texts of a printed chart: the calendar against ERFA's eraCal2jd (python3-erfa:
// cal2jd of each date gives the Julian date of its 0h, the day number + 0.5 below; the
// weekdays from Python's calendar), and each text's rule for when it is empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraTexts.h"
#include "QV4Strings.h"

namespace {

class CameraTextsTest : public ::testing::Test {
protected:
    void SetUp() override { Facetra::QV4Strings strings(QUORVANE_SOURCE_DIR "/quorvane/res/QV4Strings.txt"); }
    void TearDown() override { Facetra::QV4Strings::Done(); }
};

TEST_F(CameraTextsTest, CalendarDatesOfKnownDays) {
    const struct {
        long jd;
        int year, month, day, weekday;
    } days[] = {
        {2451545, 2000, 1, 1, 6},    // J2000.0: Saturday
        {2299161, 1582, 10, 15, 5},  // first Gregorian day: Friday
        {2299160, 1582, 10, 4, 4},   // last Julian day: Thursday
        {0, -4712, 1, 1, 1},         // the count's epoch: Monday, 1 January 4713 BC
        {2461387, 2026, 12, 12, 6},  // Saturday
        {2436116, 1957, 10, 4, 5},   // Sputnik 1: Friday
    };
    for (const auto& d : days) {
        int y, m, dd, wd;
        Facetra::CalendarDate(d.jd, y, m, dd, wd);
        EXPECT_EQ(y, d.year) << d.jd;
        EXPECT_EQ(m, d.month) << d.jd;
        EXPECT_EQ(dd, d.day) << d.jd;
        EXPECT_EQ(wd, d.weekday) << d.jd;
    }
}

TEST_F(CameraTextsTest, TextsOfACamera) {
    Facetra::Camera c;
    // 12 December 2026, 21:00 UT: Julian date 2461387.375 (day number and fraction from noon).
    c.instant.day = 2461387;
    c.instant.fraction = 0.375;
    c.instant.timeMode = 1;
    char a[Facetra::kCameraTextSize], b[Facetra::kCameraTextSize];
    Facetra::GetDateString(&c, a, b);
    EXPECT_STREQ(a, "12 December 2026");
    EXPECT_STREQ(b, "Saturday");
    Facetra::GetTimeString(&c, a, b);
    EXPECT_STREQ(a, "21:00:00 UT");
    EXPECT_STREQ(b, "JD 2461387.37500");
    // Local time three hours ahead crosses midnight into Sunday.
    c.instant.timeMode = 0;
    c.zone.localTimeAvailable = 1;
    c.zone.offsetHours = 3.0f;
    Facetra::GetDateString(&c, a, b);
    EXPECT_STREQ(a, "13 December 2026");
    EXPECT_STREQ(b, "Sunday");
    Facetra::GetTimeString(&c, a, b);
    EXPECT_STREQ(a, "00:00:00 local time (UT+3.0 h)");

    // On the Earth's surface: place, point and coordinates; no distance.
    std::snprintf(c.placeName, sizeof c.placeName, "Greenwich");
    std::snprintf(c.centre.name, sizeof c.centre.name, "Earth");
    c.locationMode = 0;
    c.observer.geodeticLatitude = 51.4769 * M_PI / 180;
    c.observer.longitude = -0.0005 * M_PI / 180;
    Facetra::GetLocationString(&c, a);
    EXPECT_STREQ(a, "Greenwich");
    Facetra::GetPositionPointString(&c, a);
    EXPECT_STREQ(a, "On the surface of Earth");
    Facetra::GetPositionCoordString(&c, a);
    EXPECT_STREQ(a, "Latitude 51\xB0" "29' N, longitude 0\xB0" "00' W");
    Facetra::GetDistanceString(&c, a);
    EXPECT_STREQ(a, "");
    // In space: a distance, no surface coordinates.
    c.locationMode = 4;
    c.observer.r = 0.00257;
    Facetra::GetDistanceString(&c, a);
    EXPECT_STREQ(a, "0.00257 AU from the centre of Earth");
    Facetra::GetPositionCoordString(&c, a);
    EXPECT_STREQ(a, "");

    // The view: no target, azimuth and altitude, no roll, zoom.
    c.directionFrame = 1;
    c.directionLon = M_PI;
    c.directionLat = M_PI / 6;
    c.zoom = 1.6;
    c.field = 60 * M_PI / 180;
    Facetra::GetCenterOnString(&c, a);
    EXPECT_STREQ(a, "");
    Facetra::GetDirectionString(&c, a);
    EXPECT_STREQ(a, "Azimuth 180\xB0" "00', altitude +30\xB0" "00'");
    Facetra::GetSlopeString(&c, a);
    EXPECT_STREQ(a, "");
    Facetra::GetZoomString(&c, a);
    EXPECT_STREQ(a, "Zoom 1.6, field 60\xB0" "00'");
    c.roll = -0.25 * M_PI / 180;
    Facetra::GetSlopeString(&c, a);
    EXPECT_STREQ(a, "Slope -0\xB0" "15'");
    c.directionFrame = 0;
    c.directionLon = 83.82 * M_PI / 180;
    c.directionLat = -5.39 * M_PI / 180;
    Facetra::GetDirectionString(&c, a);
    EXPECT_STREQ(a, "RA 5h35m, Dec -5\xB0" "23'");
    std::snprintf(c.target.name, sizeof c.target.name, "Orion Nebula");
    Facetra::GetCenterOnString(&c, a);
    EXPECT_STREQ(a, "Centred on Orion Nebula");

    // No camera: every text empty.
    a[0] = 'x';
    Facetra::GetZoomString(nullptr, a);
    EXPECT_STREQ(a, "");
}

}  // namespace
