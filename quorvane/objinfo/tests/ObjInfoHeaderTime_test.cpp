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

#include "HomeLocation.h"
#include "ObjInfoTestHelpers.h"
#include "mfc/CButton.h"

using objinfo_test::ObjInfoTest;

namespace {

std::string ListLine(QVGUI::BasePanel* page, int id, int line = 0) {
    auto* list = dynamic_cast<CListBox*>(page != nullptr ? page->FindControl(id) : nullptr);
    if (list == nullptr || list->GetCount() <= line)
        return "<none>";
    CString text;
    list->GetText(line, text);
    return std::string(text);
}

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

TEST_F(HeaderTimeTest, TheHeaderReadsTheInstantRoundedToTheSecond) {
    std::ifstream in(QUORVANE_SOURCE_DIR "/platform/utils/tests/shown_time_erfa.txt");
    std::string line;
    int compared = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        long day = 0;
        double fraction = 0, offset = 0;
        std::string what, date, time;
        ASSERT_TRUE(static_cast<bool>(row >> day >> fraction >> offset >> what >> date >> time)) << line;
        SCOPED_TRACE(what);
        // At home on the Earth, in a zone of the offset's hours without summer time.
        g_HomeLoc.SetDefault();
        g_HomeLoc.m_ZoneOffset = static_cast<float>(offset);
        g_HomeLoc.m_DaylightSaving = 0;
        MakePanel(SSO_ID(SSO_Kind("plnt"), 10, "Sun"));
        ASSERT_NE(panel, nullptr);
        panel->AttachDispatcher(&dispatcher, 0);
        panel->m_date = Facetra::Date{day, fraction, 1, 0};
        QVGUI::CObjInfoSheet* page = Fill(33300, 200);
        ASSERT_NE(page, nullptr);
        const std::string header = ListLine(page, 305);
        EXPECT_NE(header.find(date + " "), std::string::npos) << header;
        EXPECT_NE(header.find(":" + time + " "), std::string::npos) << header;
        delete panel;
        panel = nullptr;
        ++compared;
    }
    EXPECT_GE(compared, 17);
}

}  // namespace
