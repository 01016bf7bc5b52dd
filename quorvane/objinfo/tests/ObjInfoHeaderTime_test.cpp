// The object information's header reads its instant as every display of the program does:
// rounded to the second, the second carried into the minute, hour and date. Instants a
// hair before a second, a minute, midnight, a month's and a year's end, on Greenwich's clock
// and on clocks east and west of it (the report's 11:44:59.9 reads 11:45:00, 22:15:09.6
// reads 22:15:10, and the time panel's 60-minute step a hair before 1999-08-13 reads that
// day's 00:00:00), against ERFA's eraD2dtf on the same instants
// (platform/utils/tests/shown_time_erfa.txt, made by shown_time_erfa.py there).
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HomeLocation.h"
#include "ObjInfoControls.h"
#include "ObjInfoText.h"
#include "ObjInfoTestHelpers.h"
#include "mfc/CButton.h"

using objinfo_test::ItemText;
using objinfo_test::ListLine;
using objinfo_test::ObjInfoTest;

namespace {

class HeaderTimeTest : public ObjInfoTest {
protected:
    void SetUp() override {
        ObjInfoTest::SetUp();
        saved = g_HomeLoc;
    }
    void TearDown() override {
        g_HomeLoc = saved;
        ObjInfoTest::TearDown();
    }
    Facetra::HomeLocation saved;
};

// One instant of the reference table and the date and time ERFA rounds it to.
struct Rounded {
    long day = 0;
    double fraction = 0, offset = 0;
    std::string what, date, time;
};

std::vector<Rounded> ReferenceInstants() {
    std::vector<Rounded> out;
    std::ifstream in(QUORVANE_SOURCE_DIR "/platform/utils/tests/shown_time_erfa.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        Rounded r;
        if (!(row >> r.day >> r.fraction >> r.offset >> r.what >> r.date >> r.time))
            ADD_FAILURE() << "unreadable reference line: " << line;
        else
            out.push_back(r);
    }
    EXPECT_GE(out.size(), 17u);
    return out;
}

// At home on the Earth, in a zone of the offset's hours without summer time.
void AtHomeInZone(double offset) {
    g_HomeLoc.SetDefault();
    g_HomeLoc.m_ZoneOffset = static_cast<float>(offset);
    g_HomeLoc.m_DaylightSaving = 0;
}

TEST_F(HeaderTimeTest, TheHeaderReadsTheInstantRoundedToTheSecond) {
    for (const Rounded& r : ReferenceInstants()) {
        SCOPED_TRACE(r.what);
        AtHomeInZone(r.offset);
        MakePanel(SSO_ID(SSO_Kind("plnt"), 10, "Sun"));
        ASSERT_NE(panel, nullptr);
        panel->AttachDispatcher(&dispatcher, 0);
        panel->m_date = Facetra::Date{r.day, r.fraction, 1, 0};
        QVGUI::CObjInfoSheet* page = Fill(33300, 200);
        ASSERT_NE(page, nullptr);
        const std::string header = ListLine(page, 305);
        EXPECT_NE(header.find(r.date + " "), std::string::npos) << header;
        EXPECT_NE(header.find(":" + r.time + " "), std::string::npos) << header;
        delete panel;
        panel = nullptr;
    }
}

// The detailed dialog's lists and tables by the same rule: the rise and set list's header,
// the five-day table's first date, and the dates and clock times of its rows (shown to the
// minute: the minute of the rounded second, so 11:44:59.9 reads 11:45 and a hair before
// midnight reads the next day's 00:00, where the lists once cut to 11:44 and 23:59 of the
// day before). The local day the tables start with is the date their header names.
TEST_F(HeaderTimeTest, ListsAndTablesReadTheInstantRoundedToTheSecond) {
    for (const Rounded& r : ReferenceInstants()) {
        SCOPED_TRACE(r.what);
        AtHomeInZone(r.offset);
        MakePanel(SSO_ID(SSO_Kind("plnt"), 10, "Sun"), "media:layouts:OBI_More_PLN.ldf");
        ASSERT_NE(panel, nullptr);
        panel->AttachDispatcher(&dispatcher, 0);
        panel->m_date = Facetra::Date{r.day, r.fraction, 1, 0};
        QVGUI::CObjInfoSheet* s = Fill(33302, 110);
        ASSERT_NE(s, nullptr);
        s->AttachSubPanels();
        EXPECT_NE(ListLine(s, 405).find(r.date), std::string::npos) << ListLine(s, 405);
        const double jd = static_cast<double>(r.day) + r.fraction;
        EXPECT_EQ(s->LocalDate(r.day, r.fraction), " " + r.date);
        EXPECT_EQ(s->LocalClock(jd), r.time.substr(0, 5));
        ASSERT_NE(s->m_page2000, nullptr);
        s->m_dirtyTableA = 1;
        s->RefillRiseSetTable();
        EXPECT_EQ(ItemText(s->m_page2000, QVGUI::ObjInfoControls::kFirstRiseSetDate), " " + r.date);
        delete panel;
        panel = nullptr;
    }
}

// The one formatter of every list, axis, read-out and printed table, on instants the
// reference table does not hold: a hair on either side of a minute and of midnight, and
// an instant before the common era (historical years: -44 is 44 BC).
TEST_F(HeaderTimeTest, TheMinuteShownIsThatOfTheRoundedSecond) {
    const double second = 1.0 / 86400.0;
    const double midnight = 2460416.5;  // 2024-04-16 00:00 UT
    const struct {
        const char* what;
        double jd;
        const char* date;
        const char* clock;
    } cases[] = {
        {"0.4 s before midnight", midnight - 0.4 * second, " 2024-04-16", "00:00"},
        {"0.6 s before midnight", midnight - 0.6 * second, " 2024-04-15", "23:59"},
        {"0.4 s after midnight", midnight + 0.4 * second, " 2024-04-16", "00:00"},
        {"11:44:59.9", midnight - 1 + (11 * 3600 + 44 * 60 + 59.9) * second, " 2024-04-15", "11:45"},
        {"11:44:59.4", midnight - 1 + (11 * 3600 + 44 * 60 + 59.4) * second, " 2024-04-15", "11:44"},
        {"11:44:30", midnight - 1 + (11 * 3600 + 44 * 60 + 30) * second, " 2024-04-15", "11:44"},
        {"44 BC, a hair before midnight", 1705425.5 - 0.2 * second, " 0044-03-15 BC", "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QVGUI::CivilTime t = QVGUI::CivilMinute(c.jd);
        EXPECT_EQ(QVGUI::FormatDate(t), c.date);
        EXPECT_EQ(QVGUI::FormatClock(t), c.clock);
    }
}

}  // namespace
