// The sky diary's shown dates and times: event texts in local time with their ordinal days,
// the rows and eclipse details, and the month and years the pages open on, each the instant
// rounded to the second as every display of the program shows it.
#include "DiaryTest.h"

using namespace diary_test;
using namespace QVGUI;

// The month and the years open on the sky window's date as it is shown: a hair before the
// year's end (UT) is January of the next year, as the sky's label reads it.
TEST_F(DiaryTest, TheMonthAndYearsFollowTheDateAsItIsShown) {
    const struct {
        double seconds;  // after 2026-12-31 23:59 UT
        const char *month, *year;
    } cases[] = {{59.7, "January", "2027"}, {59.2, "December", "2026"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        PlaceWindow(window, 48.85, 2.35, 0.0, 2026, 12, 31);
        SplitJd(Jd(2026, 12, 31, 23, 59) + c.seconds / 86400, &window.date.day, &window.date.fraction);
        ASSERT_NE(Open(), nullptr);
        auto* ecl = Tab<CDiaryEclipses>(2);
        ASSERT_NE(ecl, nullptr);
        panel->RequestObserverData();
        Pump();
        EXPECT_EQ(panel->PanelText(18), c.month);
        EXPECT_EQ(panel->PanelText(20), c.year);
        EXPECT_EQ(ecl->ChildText(462), c.year);
        delete panel;
        panel = nullptr;
    }
}

TEST_F(DiaryTest, EventTextsInLocalTimeAndTheirOrdinalDays) {
    ASSERT_NE(Open(), nullptr);
    auto* events = Tab<CDiaryEvents>(0);
    panel->m_timeZone.offsetHours = 2.0f;
    panel->m_timeZone.daylightShiftHours = 0;
    g_HomeLoc.m_DaylightSaving = 0;
    // 23:30 UT on 10 May 2024 is 01:30 on the 11th two hours east.
    events->FormatEvent(DiaryEvent{Jd(2024, 5, 10, 23, 30), 9, nullptr});
    EXPECT_EQ(events->m_fields[3], "Full Moon");
    EXPECT_EQ(events->m_fields[4], "11 May, 01:30");
    EXPECT_EQ(events->RowLabel(), "11th");
    const struct {
        int day;
        const char* label;
    } ordinals[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {12, "12th"}, {13, "13th"},
                    {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"}};
    for (const auto& o : ordinals) {
        events->FormatEvent(DiaryEvent{Jd(2024, 5, o.day, 12, 0), 7, nullptr});
        EXPECT_EQ(events->RowLabel(), o.label);
    }
    // A Sun event: distance and diameter lines.
    SUNEVENT sun{Jd(2024, 6, 20, 20, 51), 1.0163, 0.004566};
    events->FormatEvent(DiaryEvent{sun.instant, 2, &sun});
    EXPECT_EQ(events->m_fields[3], "June solstice");
    EXPECT_EQ(events->m_fields[6], "Distance of the Sun: 152036315 km");
    EXPECT_EQ(events->m_fields[7], "Apparent diameter of the Sun: 0\xB0 31' 23\"");
    // The time shows the minute of the instant rounded to the second, as every display of the
    // program does (the December solstice of 2026 is at 20:50:14 UT): 20:50:31 is still
    // 20:50, a hair before a minute or midnight is the next one, carried into the next day.
    // Kind 4 keeps universal time, kind 9 (Full Moon) is shown two hours east.
    panel->m_timeZone.offsetHours = 0.0f;
    const struct {
        double jd;
        short kind;
        float offset;
        const char* shown;
    } rounded[] = {{Jd(2026, 12, 21, 20, 50) + 14.0 / 86400, 4, 0, "21 December, 20:50"},
                   {Jd(2026, 12, 21, 20, 50) + 31.0 / 86400, 4, 0, "21 December, 20:50"},
                   {Jd(2026, 12, 21, 20, 49) + 59.6 / 86400, 4, 0, "21 December, 20:50"},
                   {Jd(2026, 12, 21, 20, 49) + 59.4 / 86400, 4, 0, "21 December, 20:49"},
                   {Jd(2026, 12, 21, 20, 51), 4, 0, "21 December, 20:51"},
                   {Jd(2026, 12, 31, 23, 59) + 45.0 / 86400, 4, 0, "31 December, 23:59"},
                   {Jd(2026, 12, 31, 23, 59) + 59.7 / 86400, 4, 0, "1 January, 00:00"},
                   {Jd(2026, 12, 31, 21, 59) + 59.7 / 86400, 9, 2, "1 January, 00:00"},
                   {Jd(2026, 12, 31, 21, 59) + 59.2 / 86400, 9, 2, "31 December, 23:59"}};
    for (const auto& r : rounded) {
        panel->m_timeZone.offsetHours = r.offset;
        events->FormatEvent(DiaryEvent{r.jd, r.kind, nullptr});
        EXPECT_EQ(events->m_fields[4], r.shown) << std::fixed << r.jd;
    }
    panel->m_timeZone.offsetHours = 2.0f;
    // A kind whose template type is not 1-5 keeps universal time.
    EXPECT_FALSE(events->FormatEvent(DiaryEvent{Jd(2024, 5, 10, 23, 30), 0, nullptr}));
    EXPECT_EQ(events->m_fields[4], "10 May, 23:30");
}

// The rows of the conjunctions and eclipses and the eclipses' detail lines show an instant
// as every display does: rounded to the second, a hair before a minute, midnight or a year's
// end read as the next one (they once cut it to the minute and the day before).
TEST_F(DiaryTest, RowsAndEclipseDetailsShowTheInstantRoundedToTheSecond) {
    const struct {
        const char* what;
        double jd;
        const char* row;     // the conjunction's or eclipse's row
        const char* detail;  // the greatest eclipse's line up to its place
    } cases[] = {
        {"a hair before a minute", Jd(2024, 4, 8, 18, 17) + 59.6 / 86400, "April 8, 2024 AD 18:18",
         "April 8, 2024 AD, 18:18 UT"},
        {"a hair after a minute", Jd(2024, 4, 8, 18, 18) + 0.4 / 86400, "April 8, 2024 AD 18:18",
         "April 8, 2024 AD, 18:18 UT"},
        {"half a minute", Jd(2024, 4, 8, 18, 17) + 31.0 / 86400, "April 8, 2024 AD 18:17",
         "April 8, 2024 AD, 18:17 UT"},
        {"a hair before a year's end", Jd(2024, 12, 31, 23, 59) + 59.8 / 86400, "January 1, 2025 AD 00:00",
         "January 1, 2025 AD, 00:00 UT"},
        {"a hair before the end of 1 BC", Jd(-1, 12, 31, 23, 59) + 59.8 / 86400, "January 1, 1 AD 00:00",
         "January 1, 1 AD, 00:00 UT"},
    };
    ASSERT_NE(Open(), nullptr);
    auto* ecl = Tab<CDiaryEclipses>(2);
    ASSERT_NE(ecl, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DateRowText(c.jd), c.row);
        ECLIPSE e;
        e.day = static_cast<long>(std::floor(c.jd));
        e.maximum = c.jd - std::floor(c.jd);
        e.begin = e.maximum - 0.05;
        e.end = e.maximum + 0.05;
        e.central = 5;
        e.type = 1;
        ecl->m_solar = true;
        ecl->FormatDetails(e);
        EXPECT_NE(ecl->m_detailTexts[3].find(c.detail), std::string::npos) << ecl->m_detailTexts[3];
    }
}
