// The sky diary headless: the panel built from its layouts with its four pages, the
// observer's data from a sky window (602 answered by 600, 601 and 603) or the home
// location, the pages' searches against references (python3-ephem, the USNO tables) and
// what showing a result sends to the sky window.
#include <cctype>

#include "DiaryTest.h"
#include "DiaryPlanetsDraw.h"
#include "MImageBox.h"
#include "win/display.h"
#include "CmdIds.h"

using namespace diary_test;
using namespace QVGUI;

namespace {

// Turns the page's list into one string per row, with the first `columns` cells joined by " | ". A
// page that has no list yields an empty vector, so the callers check the size before indexing.
std::vector<std::string> Rows(CDiarySheet* page, int columns) {
    std::vector<std::string> out;
    if (!page->m_list) return out;
    for (int r = 0; r < page->m_list->GetItemCount(); ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c) line += (c ? " | " : "") + std::string(page->m_list->GetItemText(r, c).GetString());
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST_F(DiaryTest, ThePanelHoldsTheFourPagesAndStartsOnTheTabAsked) {
    ASSERT_NE(Open(), nullptr);
    TabControl* tabs = panel->Tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->ItemCount(), 4);
    EXPECT_NE(dynamic_cast<CDiaryEvents*>(tabs->FindPageById(100)), nullptr);
    EXPECT_NE(dynamic_cast<CDiaryPlanets*>(tabs->FindPageById(200)), nullptr);
    EXPECT_NE(dynamic_cast<CDiaryConj*>(tabs->FindPageById(300)), nullptr);
    EXPECT_NE(dynamic_cast<CDiaryEclipses*>(tabs->FindPageById(400)), nullptr);
    // Tab order differs from id order: the third tab holds page 400 and the fourth page 300. That
    // is why the other tests ask for the eclipses with Tab(2) and the conjunctions with Tab(3).
    const int ids[4] = {100, 200, 400, 300};
    for (int tab = 0; tab < 4; ++tab) {
        Tab<CDiarySheet>(tab);
        ASSERT_NE(panel->m_page, nullptr);
        EXPECT_EQ(panel->m_pageId, ids[tab]);
    }
    EXPECT_NE(panel->m_solSys, nullptr);
}

TEST_F(DiaryTest, AWindowObserverOnTheEarthIsKnownOnlyOnceItsTimeZoneCame) {
    PlaceWindow(window, 40.71, -74.01, -5.0, 2024, 4, 10);
    // The window holds back its time zone, so the panel ends up with a date but no complete
    // observer. That in-between state is what the first half of the test examines.
    window.answerZone = false;
    ASSERT_NE(Open(), nullptr);
    auto* events = Tab<CDiaryEvents>(0);
    ASSERT_NE(events, nullptr);
    panel->RequestObserverData();
    Pump();
    EXPECT_TRUE(panel->m_haveDate);
    EXPECT_FALSE(panel->m_haveObserver);
    EXPECT_FALSE(events->m_searching) << "no search before 603";
    // 602 went with type 12, address window id << 16 and flag 1; 600 asked for 603 alone.
    ASSERT_GE(window.sent.size(), 2u);
    // The order matters here: 602 has to be the first command sent, and the request for the zone
    // alone the second.
    EXPECT_EQ(window.sent[0].id, 602u);
    EXPECT_EQ(window.sent[0].type, 12);
    EXPECT_EQ(window.sent[0].address, 5 << 16);
    EXPECT_EQ(window.sent[0].flag, 1);
    EXPECT_EQ(window.sent[1].id, 603u);
    window.answerZone = true;
    // The late answer is delivered by hand. Only after it may the panel report an observer and the
    // events page begin its search, with no second call of RequestObserverData.
    CmdDisp::TCmdData<Facetra::TimeZone> zone(window.zone);
    window.Run(CmdDisp::CmdObserverTimeZone, 4, &zone, 0);
    Pump();
    EXPECT_TRUE(panel->m_haveObserver);
    EXPECT_TRUE(events->m_searching);
    EXPECT_EQ(panel->PanelText(18), "April");
    EXPECT_EQ(panel->PanelText(20), "2024");
    EXPECT_EQ(panel->PanelText(21), "AD");
    EXPECT_EQ(panel->PanelText(16), DiaryText(6301));
}

TEST_F(DiaryTest, WithoutASkyWindowTheHomeLocationAndTheClockServe) {
    // East longitudes and north latitudes are positive, in radians. The signs become letters in
    // the panel: 10 gives 10° 00' 00" E and -33.5 gives 33° 30' 00" S.
    g_HomeLoc.m_Longitude = 10.0 * kDeg;
    g_HomeLoc.m_Latitude = -33.5 * kDeg;
    g_HomeLoc.m_ZoneOffset = 2.0f;
    g_HomeLoc.m_DaylightSaving = 0;
    ASSERT_NE(Open(0), nullptr);
    Tab<CDiaryConj>(3);
    panel->RequestObserverData();
    Pump();
    EXPECT_TRUE(window.sent.empty());
    EXPECT_TRUE(panel->m_usesHome);
    EXPECT_EQ(g_HomeLoc.m_InUse, 1);
    EXPECT_EQ(panel->PanelText(11), DiaryText(6300));
    // The space after \xB0 is needed: a hex escape takes in every hex digit that follows, so
    // digits directly behind it would become part of the character.
    EXPECT_EQ(panel->PanelText(13), "10\xB0 00' 00\" E");
    EXPECT_EQ(panel->PanelText(15), "33\xB0 30' 00\" S");
    EXPECT_FLOAT_EQ(panel->m_timeZone.offsetHours, 2.0f);
    EXPECT_EQ(panel->m_observer.bodyNumber, 3);
    // The panel is deleted inside the test because the release of the home location is visible
    // only afterwards. The pointer is cleared so that nothing later reaches the freed panel.
    delete panel;
    panel = nullptr;
    EXPECT_EQ(g_HomeLoc.m_InUse, 0) << "the panel gives the home location back";
}

TEST_F(DiaryTest, ThePlaceIsNamedByTheNearestFeatureAskedFirstWithVariantZeroThenOne) {
    // A finder that knows a place in its second catalogue only.
    static std::vector<int> asked;
    // The vector is static so that the finder, a lambda without captures, can use it. It therefore
    // keeps its contents when the test is repeated in one process and has to be emptied first.
    asked.clear();
    SetDiaryFeatureFinder([](char* name, long body, int variant, double latitude, double) {
        asked.push_back(variant);
        // Only the second variant knows a place, and only for body 3. The latitude limit lets the
        // first place of the test through (55.7° N) and turns away the second (10° S).
        if (body != 3 || variant != 1 || latitude < 0.5) return 0;
        std::snprintf(name, 256, "Zvenigorod");
        return 1;
    });
    PlaceWindow(window, 55.7, 36.86, 3.0, 2025, 1, 10);
    ASSERT_NE(Open(), nullptr);
    Tab<CDiaryConj>(3);
    panel->RequestObserverData();
    Pump();
    EXPECT_EQ(panel->PanelText(11), "Zvenigorod");
    EXPECT_EQ(panel->m_placeName, "Zvenigorod");
    // Each naming asks variant 0 first, then 1.
    ASSERT_GE(asked.size(), 2u);
    // Even positions hold 0 and odd ones 1. This works because the finder always refuses variant
    // 0, so each naming goes on to variant 1 and adds exactly two entries.
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i], static_cast<int>(i % 2));
    // No place found and not the home location: no name.
    PlaceWindow(window, -10.0, 36.86, 3.0, 2025, 1, 10);
    panel->RequestObserverData();
    Pump();
    EXPECT_EQ(panel->PanelText(11), "");
    // The finder is taken out again so that it does not go on naming places after this test.
    SetDiaryFeatureFinder(nullptr);
}

TEST_F(DiaryTest, ConjunctionsOfJupiterAndSaturnIn2020AgreeWithEphem) {
    PlaceWindow(window, 55.75, 37.62, 3.0, 2020, 6, 1);
    ASSERT_NE(Open(), nullptr);
    auto* conj = Tab<CDiaryConj>(3);
    ASSERT_NE(conj, nullptr);
    // The boxes of the planets are numbered 329 plus the planet's number: 334 is Jupiter (5) and
    // 335 is Saturn (6).
    Check(conj, 334, true);
    Check(conj, 335, true);
    ASSERT_EQ(conj->m_objects.size(), 2u);
    EXPECT_FALSE(conj->FindControl(330)->IsWindowEnabled()) << "a third body cannot be ticked";
    // 362 and 372 are the first and the last year of the search. With 2020 in both, exactly one
    // year is searched when 390 starts it.
    SetText(conj, 362, "2020");
    SetText(conj, 372, "2020");
    conj->OnCommand(390, 0);
    ASSERT_TRUE(conj->m_searching);
    RunSearch(conj);
    ASSERT_EQ(conj->m_results.size(), 1u);
    // The references are kept in a local because js below refers into them; a temporary would be
    // gone before the comparisons.
    const auto refs = References();
    // The entry holds the instant as a Julian date, then the separation and Jupiter's elongation,
    // both in degrees. The key must exist, since the result of find is used unchecked.
    const auto& js = refs.find("conj_js_2020")->second;
    // The searcher refines to 0.1 s; ephem's series and ours differ by well under a minute.
    EXPECT_NEAR(conj->m_results[0].instant, js[0], 60.0 / 86400.0);
    // The result's angle is in radians and the reference in degrees, hence the division by kDeg.
    EXPECT_NEAR(conj->m_results[0].angle / kDeg, js[1], 0.01);
    EXPECT_EQ(Cell(conj, 0, 0).substr(0, 12), "December 21,");
    // Saturn is north of Jupiter by the declination difference.
    ASSERT_GT(js[1], 0.0);
    // The buffers leave room for the terminator behind the widths in the scan format: 31
    // characters and 7 characters.
    char north[32] = {}, side[8] = {};
    double separation = 0.0;
    ASSERT_EQ(std::sscanf(Cell(conj, 0, 1).c_str(), "%31s %lf\xB0 %7s", north, &separation, side), 3) << Cell(conj, 0, 1);
    EXPECT_STREQ(north, "Saturn");
    EXPECT_STREQ(side, "N");
    EXPECT_NEAR(separation, js[1], 0.01);
    // Elongation of Jupiter: 30° 17' 49" from ephem, within 1'.
    int d = 0, m = 0, s = 0;
    ASSERT_EQ(std::sscanf(Cell(conj, 0, 2).c_str(), "%d\xB0 %d' %d\"", &d, &m, &s), 3) << Cell(conj, 0, 2);
    // The three parts are brought back to degrees before comparing: 30° 17' 49" is 30 + 17/60 +
    // 49/3600, about 30.297. Comparing the parts one by one would fail whenever a small difference
    // carries over into the minutes.
    EXPECT_NEAR(d + m / 60.0 + s / 3600.0, js[2], 1.0 / 60.0);
    EXPECT_TRUE(conj->m_canPrint);
    // Showing it: the date, the first body, view mode 0, the closing 188.
    const std::size_t before = window.sent.size();
    // ShowSelected works on the list's selection, so the row has to be selected before the call.
    conj->m_list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    conj->ShowSelected();
    const auto sent = window.Since(before);
    ASSERT_EQ(sent.size(), 4u);
    // Only the head of the date command is compared, because the instant behind it comes from the
    // search and its last digits are not fixed.
    EXPECT_EQ(sent[0].substr(0, 8), "80 date ");
    // 1886154356 is the numeric form of the kind "plnt", and 5 is Jupiter. The event test below
    // builds the same target with SSO_Kind("plnt") and expects the same text.
    EXPECT_EQ(sent[1], "64 id 1886154356 5 0");
    EXPECT_EQ(sent[2], "82 char 0");
    EXPECT_EQ(sent[3], "188 int 0");
}

TEST_F(DiaryTest, AMoonConjunctionLateOnTheLastDayIsFoundAndReversedYearsFindNothing) {
    PlaceWindow(window, 51.5, 0.0, 0.0, 2008, 6, 1);
    ASSERT_NE(Open(), nullptr);
    auto* conj = Tab<CDiaryConj>(3);
    ASSERT_NE(conj, nullptr);
    const auto refs = References();
    const auto& late = refs.find("moon_dec31")->second;  // year, planet, instant
    // The planet comes from the reference table, so its box is worked out by the 329 + number
    // rule. The Moon's box, 339, lies outside that rule.
    Check(conj, 329 + static_cast<long>(late[1]), true);
    Check(conj, 339, true);  // the Moon
    const std::string year = std::to_string(static_cast<int>(late[0]));
    SetText(conj, 362, year.c_str());
    SetText(conj, 372, year.c_str());
    conj->OnCommand(390, 0);
    RunSearch(conj);
    // The Moon meets the planet several times in a year, so the test does not fix the count and
    // looks only at the last result.
    ASSERT_FALSE(conj->m_results.empty());
    // A Julian day begins at noon, so the afternoon of 31 December runs from .0 to .5 of a day
    // number that starts within the year. A search cut off at the last whole day number would lose
    // this conjunction.
    EXPECT_NEAR(conj->m_results.back().instant, late[2], 120.0 / 86400.0) << "31 December after noon";

    // The log is emptied so that the single message expected below can only come from the search
    // with reversed years.
    qvwin::ClearMessageBoxLog();
    SetText(conj, 362, "2021");
    SetText(conj, 372, "2020");
    // SetText only changes the field's text; the command tells the page that the field was edited.
    conj->OnCommand(372, 0);
    conj->OnCommand(390, 0);
    EXPECT_EQ(RunSearch(conj), 1) << "the first tick stops it";
    // The results of the first search must be gone as well, from the vector and from the list,
    // although the second search found nothing to replace them.
    EXPECT_TRUE(conj->m_results.empty());
    EXPECT_EQ(conj->m_list->GetItemCount(), 0);
    ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
    EXPECT_EQ(qvwin::MessageBoxLog()[0].text, DiaryText(6303));
}

TEST_F(DiaryTest, ThePrintedHeaderNamesTheTickedBodiesByTheirBoxes) {
    ASSERT_NE(Open(), nullptr);
    auto* conj = Tab<CDiaryConj>(3);
    // The Sun is ticked before the Moon and is named first in the header, although its box has the
    // higher number.
    Check(conj, 340, true);  // the Sun
    Check(conj, 339, true);  // the Moon
    char caption[256] = {}, text[256] = {};
    ASSERT_TRUE(conj->GetPrintHeader(caption, text));
    EXPECT_STREQ(text, "Sun, Moon");
    // Two ticked bodies are the maximum and lock the remaining boxes. Unticking one must unlock
    // them, but not box 332 (329 + 3), which is the Earth and stays locked whatever is ticked.
    Check(conj, 340, false);
    EXPECT_TRUE(conj->FindControl(330)->IsWindowEnabled()) << "unticking one enables the boxes again";
    EXPECT_FALSE(conj->FindControl(332)->IsWindowEnabled()) << "but not the Earth's";
}

TEST_F(DiaryTest, YearFieldsAreClampedToTheirEra) {
    ASSERT_NE(Open(), nullptr);
    auto* conj = Tab<CDiaryConj>(3);
    // The limits depend on the era. Year 0 becomes 1, and 4714 is cut to 4713 only before the
    // common era; 4713 BC is the year in which Julian day numbers begin. Values within the range
    // stay as typed.
    const struct {
        const char* typed;
        const char* era;
        const char* shown;
    } cases[] = {{"0", "AD", "1"}, {"4714", "BC", "4713"}, {"4714", "AD", "4714"},
                 {"2020", "BC", "2020"}};
    for (const auto& c : cases) {
        SetText(conj, 362, c.typed);
        // The era is set before the command is sent, because the clamping reads both fields.
        SetText(conj, 363, c.era);
        // The text is read back before the command so that a failure message can show what the
        // field held before clamping.
        const std::string typed = conj->ChildText(362);
        conj->OnCommand(362, 0);
        EXPECT_EQ(conj->ChildText(362), c.shown) << c.typed << " " << c.era << " era shown " << conj->ChildText(363) << " typed " << typed;
    }
    SetText(conj, 362, "5");
    SetText(conj, 363, "BC");
    // A year BC is returned as its negated number, so 5 BC is -5 and not the astronomical -4. The
    // sky window's dates follow the same rule: -44 is shown as 44 BC further down.
    EXPECT_EQ(ReadYear(conj, 362, 363), -5);
}

// The pages of whole years open on the sky window's year (December 2026: 2026, not the
// layout's 2025), follow its date until the user types a year or searches, and show a year
// before the common era with its era.
TEST_F(DiaryTest, TheYearPagesOpenOnTheSkyWindowsYear) {
    PlaceWindow(window, 48.85, 2.35, 1.0, 2026, 12, 21);
    ASSERT_NE(Open(), nullptr);
    auto* ecl = Tab<CDiaryEclipses>(2);
    ASSERT_NE(ecl, nullptr);
    panel->RequestObserverData();
    Pump();
    // The page is looked up by its id instead of being opened by its tab. The eclipses stay in
    // front, and the test sees that a page in the background follows the date too.
    auto* conj = dynamic_cast<CDiaryConj*>(panel->Tabs()->FindPageById(300));
    ASSERT_NE(conj, nullptr);
    for (CDiarySheet* page : {static_cast<CDiarySheet*>(ecl), static_cast<CDiarySheet*>(conj)}) {
        // Both pages number their year fields alike, relative to their own base: +62 is the first
        // year, +63 its era and +72 the last year.
        const long base = page == ecl ? 400 : 300;
        EXPECT_EQ(page->ChildText(base + 62), "2026") << base;
        EXPECT_EQ(page->ChildText(base + 72), "2026") << base;
        EXPECT_EQ(page->ChildText(base + 63), "AD") << base;
    }
    // Another date of the sky window: the years follow it.
    PlaceWindow(window, 48.85, 2.35, 1.0, -44, 3, 15);
    // Moving the window is not enough: the panel learns the new date when it asks for the
    // observer's data again.
    panel->RequestObserverData();
    Pump();
    EXPECT_EQ(ecl->ChildText(462), "44");
    EXPECT_EQ(ecl->ChildText(463), "BC");
    // A year the user typed stays.
    SetText(ecl, 462, "2030");
    // Without this command the page would not know that the year is now the user's, and the next
    // date from the window could overwrite it.
    ecl->OnCommand(462, 0);
    PlaceWindow(window, 48.85, 2.35, 1.0, 2026, 12, 21);
    panel->RequestObserverData();
    Pump();
    EXPECT_EQ(ecl->ChildText(462), "2030");
    // The typed year binds only the page it was typed on; the conjunctions, where nothing was
    // typed, go back to 2026 with the window.
    EXPECT_EQ(conj->ChildText(362), "2026");
}

TEST_F(DiaryTest, SolarEclipsesOf2017AndLunarEclipsesOf2018) {
    PlaceWindow(window, 36.16, -86.78, -6.0, 2017, 1, 1);
    ASSERT_NE(Open(), nullptr);
    auto* ecl = Tab<CDiaryEclipses>(2);
    ASSERT_NE(ecl, nullptr);
    SetText(ecl, 462, "2017");
    SetText(ecl, 472, "2017");
    ecl->OnCommand(490, 0);
    RunSearch(ecl);
    const auto solar = Rows(ecl, 2);
    ASSERT_EQ(solar.size(), 2u);
    EXPECT_EQ(solar[0].substr(0, 11), "February 26");
    EXPECT_EQ(solar[1].substr(0, 9), "August 21");
    EXPECT_NE(solar[1].find(DiaryText(6095)), std::string::npos) << "central";

    // Lunar 2018: the two total eclipses, with their detail lines.
    auto* kind = dynamic_cast<ImgPopButton*>(ecl->FindControl(423));
    ASSERT_NE(kind, nullptr);
    kind->SetCurrentItem(1);
    // The button's choice is set first and then reported by hand, as a click would do. Item 1
    // switches the page from solar to lunar eclipses.
    ecl->OnCommand(423, 1);
    EXPECT_FALSE(ecl->m_solar);
    // Box 424 limits solar eclipses to those seen from the observer's place; it is hidden for
    // lunar ones.
    EXPECT_FALSE(ecl->FindControl(424)->IsWindowVisible());
    SetText(ecl, 462, "2018");
    SetText(ecl, 472, "2018");
    ecl->OnCommand(490, 0);
    RunSearch(ecl);
    const auto lunar = Rows(ecl, 2);
    ASSERT_EQ(lunar.size(), 2u);
    // The text before the separator is taken from the row itself, so this line tests only the
    // second column, which must equal the text 6098 exactly. The dates are compared in the next
    // two lines.
    EXPECT_EQ(lunar[0], std::string(lunar[0].substr(0, lunar[0].find('|'))) + "| " + DiaryText(6098));
    EXPECT_EQ(lunar[0].substr(0, 10), "January 31");
    EXPECT_EQ(lunar[1].substr(0, 7), "July 27");
    // FormatDetails fills m_detailTexts for one result. A line that does not apply is left empty
    // and keeps its index, so index 8 can be tested for absence.
    ecl->FormatDetails(ecl->m_results[0]);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(ecl->m_detailTexts[i].empty()) << i;
    EXPECT_TRUE(ecl->m_detailTexts[8].empty()) << "no magnitude line for a total eclipse";
    EXPECT_EQ(ecl->m_detailTexts[2].substr(0, 18), "Greatest eclipse: ");
}

TEST_F(DiaryTest, EachViewChoiceSendsItsCommandsInOrder) {
    PlaceWindow(window, 36.16, -86.78, -6.0, 2017, 1, 1);
    ASSERT_NE(Open(), nullptr);
    auto* ecl = Tab<CDiaryEclipses>(2);
    ECLIPSE e;
    // Day 2457987 begins at noon on 21 August 2017, and 0.2 of a day is 4 h 48 min, so the maximum
    // lies at 16:48 UT.
    e.day = 2457987;
    e.maximum = 0.2;
    e.maxLongitude = -1.5;
    e.maxLatitude = 0.6;
    // The result is put in by hand, without a search. The list needs a row of its own at the same
    // index, since the selected row number picks the entry of m_results.
    ecl->m_results = {e};
    ecl->BindResultList();
    ecl->m_list->InsertItem(0, "row");
    ecl->m_list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Each case holds what differs between the views: the opening commands, the target, the
    // fraction of the day and the closing command. Views 0, 3 and -1 start 0.010416666666666666 of
    // a day, a quarter of an hour, before the maximum; views 1 and 2 start at the maximum itself.
    const struct {
        int view;
        std::vector<std::string> first;
        std::string target;
        double fraction;
        std::string last;
    } cases[] = {
        {0, {"65 double 10", "89 point 0 2", "90 id 1886154356 3 1", "91 sph 0 -1.5 0.59999999999999998 0 2",
             "65 double 10"}, "64 id 1886154356 10 1", 0.2 - 0.010416666666666666, "102 int 0"},
        {1, {"89 point 1 2", "90 id 1886154356 3 1", "91 sph 4.6792109868390558e-05 -1.5 0.59999999999999998 0 2"},
         "64 id 1886154356 3 1", 0.2, "102 int 0"},
        {2, {"89 point 3 0", "90 id 1886154356 3 1", "91 sph 0.00013369174248111589 0 0 2 0"},
         "64 id 1886154356 3 1", 0.2, "102 int 0"},
        {3, {"89 point 0 2", "90 id 1836019566 301 1", "91 sph 0 0 0 0 2"}, "64 id 1886154356 3 1",
         0.2 - 0.010416666666666666, "102 int 0"},
        {-1, {"65 double 10"}, "64 id 1886154356 10 0", 0.2 - 0.010416666666666666, "188 int 0"},
    };
    for (const auto& c : cases) {
        ecl->m_viewChoice = c.view;
        const std::size_t before = window.sent.size();
        ecl->ShowSelected();
        const auto sent = window.Since(before);
        // The full list is put together in sending order: the view's own commands, then step,
        // date, target, 82 and the closing command. Comparing whole vectors also catches an extra,
        // missing or swapped command.
        std::vector<std::string> want = c.first;
        want.push_back("74 step 3 0.003472222222222222");
        std::ostringstream date;
        // Seventeen digits write a double so that it can be told from its neighbours, and the
        // recorded commands are written the same way: 0.6 appears as 0.59999999999999998. With
        // fewer digits the texts would not match.
        date.precision(17);
        date << "80 date 2457987 " << c.fraction << " 1";
        want.push_back(date.str());
        want.push_back(c.target);
        want.push_back("82 char 0");
        want.push_back(c.last);
        EXPECT_EQ(sent, want) << "view " << c.view;
    }
}

namespace {

// The home location's daylight saving by the rule of New York (second Sunday of March to
// the first Sunday of November).
void NewYorkRule() {
    // Months, weeks and weekdays count from zero here: month 2 is March, week 1 the second week,
    // month 10 November, week 0 the first, and weekday 0 Sunday.
    g_HomeLoc.m_DaylightSaving = 1;
    g_HomeLoc.m_RuleFormat = 0;
    g_HomeLoc.m_StartMonth = 2;
    g_HomeLoc.m_StartWeek = 1;
    g_HomeLoc.m_StartWeekday = 0;
    g_HomeLoc.m_EndMonth = 10;
    g_HomeLoc.m_EndWeek = 0;
    g_HomeLoc.m_EndWeekday = 0;
}

}  // namespace

// Runs the events page over April of a year at New York and checks the Moon's phases
// against the references of key (the events page shows them in local time, EDT).
static void CheckPhases(CDiaryEvents* events, const std::string& key) {
    // An entry holds the kind of phase, 0 to 3, and its instant. The kinds match the event codes 7
    // to 10 in order, from new moon to last quarter.
    const auto refs = References();
    int phases = 0, expected = 0;
    // The entries are counted beforehand because the loop below starts from the events found and
    // would not notice a phase that is missing.
    for (auto it = refs.lower_bound(key); it != refs.upper_bound(key); ++it) ++expected;
    for (std::size_t i = 0; i < events->m_events.size(); ++i) {
        const DiaryEvent& e = events->m_events[i];
        if (e.code < 7 || e.code > 10) continue;
        ++phases;
        events->FormatEvent(e);
        bool matched = false;
        for (auto it = refs.lower_bound(key); it != refs.upper_bound(key); ++it) {
            // A difference of up to a day only serves to pair an event with its reference. The
            // same phase returns after about 29.5 days, so no wrong pairing is possible; the
            // strict limit of 60 seconds follows.
            if (static_cast<int>(it->second[0]) != e.code - 7 || std::fabs(e.instant - it->second[1]) > 1.0) continue;
            matched = true;
            EXPECT_NEAR(e.instant, it->second[1], 60.0 / 86400.0) << key << " kind " << e.code;
            long day;
            double f;
            // The reference is moved to Eastern Daylight Time, UT minus 4 hours, before it is
            // split, so that the calendar day is the local one as well. An instant at 02:00 UT
            // belongs to the previous day there.
            SplitJd(it->second[1] - 4.0 / 24.0, &day, &f);
            short y, m, d, h, mi;
            double frac, s;
            JD(day, f, &y, &m, &d, &frac, &h, &mi, &s);
            int shownDay = 0, shownHour = 0, shownMinute = 0;
            char month[32] = {};
            // The field has the form "8 April, 14:20". The letter set ends the month at the comma,
            // and all four values must be read before any of them is compared.
            ASSERT_EQ(std::sscanf(events->m_fields[4].c_str(), "%d %31[A-Za-z], %d:%d", &shownDay, month, &shownHour,
                                  &shownMinute),
                      4)
                << events->m_fields[4];
            EXPECT_EQ(shownDay, d) << events->m_fields[4];
            // The line shows whole minutes (cut, not rounded) of an instant within a minute.
            EXPECT_NEAR(shownHour * 60 + shownMinute + 0.5, h * 60 + mi + s / 60.0, 1.5) << events->m_fields[4];
        }
        EXPECT_TRUE(matched) << key << " kind " << e.code;
    }
    EXPECT_EQ(phases, expected) << key;
}

TEST_F(DiaryTest, TheEventsOfApril2024AtNewYorkInLocalTime) {
    // The window is placed at UT minus 5 hours, but the phases are compared at minus 4. The
    // missing hour comes from this rule, so it must be in force before the search runs.
    NewYorkRule();
    PlaceWindow(window, 40.71, -74.01, -5.0, 2024, 4, 10);
    ASSERT_NE(Open(), nullptr);
    auto* events = Tab<CDiaryEvents>(0);
    ASSERT_NE(events, nullptr);
    panel->RequestObserverData();
    Pump();
    ASSERT_TRUE(events->m_searching);
    // RunSearch returns the number of ticks, not of steps, so this page gives one more than
    // m_steps.
    EXPECT_EQ(RunSearch(events), 28) << "27 steps, and the tick after the last stops the search";
    EXPECT_EQ(events->m_steps, 27);
    ASSERT_FALSE(events->m_events.empty());
    // Rows and events must correspond one to one: below, row i is read as the text of event i.
    ASSERT_EQ(events->m_list->GetItemCount(), static_cast<int>(events->m_events.size()));
    for (std::size_t i = 1; i < events->m_events.size(); ++i)
        EXPECT_LE(events->m_events[i - 1].instant, events->m_events[i].instant) << "sorted by time";
    EXPECT_TRUE(events->m_canPrint);
    bool eclipse = false, lyrids = false;
    for (std::size_t i = 0; i < events->m_events.size(); ++i) {
        const DiaryEvent& e = events->m_events[i];
        events->FormatEvent(e);
        const std::string label = Cell(events, static_cast<int>(i), 0);
        EXPECT_EQ(Cell(events, static_cast<int>(i), 1), events->m_fields[3]);
        if (e.code == 20) {
            eclipse = true;
            EXPECT_EQ(label, "8th");
        }
        // The code is tested first because only a 28 carries a DiaryShower as its detail; for
        // another code the cast would read a different type.
        if (e.code == 28 && static_cast<const DiaryShower*>(e.detail)->name == "Lyrids") {
            lyrids = true;
            EXPECT_EQ(label, "22nd");
        }
    }
    EXPECT_TRUE(eclipse);
    EXPECT_TRUE(lyrids);
    CheckPhases(events, "phase2024");

    // Another month restarts the search and empties the planet page's list.
    auto* planets = dynamic_cast<CDiaryPlanets*>(panel->Tabs()->FindPageById(200));
    ASSERT_NE(planets, nullptr);
    // The planets page has not been opened in this test, so its list is bound by hand before a row
    // can be put into it.
    planets->BindResultList();
    planets->m_list->InsertItem(0, "stale");
    auto* months = dynamic_cast<ImgPopButton*>(panel->FindControl(19));
    ASSERT_NE(months, nullptr);
    // The month button counts from zero: item 4 is May and, further down, item 3 is April.
    months->SetCurrentItem(4);
    panel->OnCommand(19, 4);
    Pump();
    EXPECT_TRUE(events->m_searching);
    EXPECT_EQ(planets->m_list->GetItemCount(), 0);
    EXPECT_EQ(panel->PanelText(18), "May");
    // The search for May is run to its end so that the next one starts from a page at rest.
    RunSearch(events);

    // April 2020 against the USNO table.
    panel->SetPanelText(20, "2020");
    // The year was written to the panel just before, and this one command starts the search with
    // both values, April and 2020.
    months->SetCurrentItem(3);
    panel->OnCommand(19, 3);
    Pump();
    ASSERT_TRUE(events->m_searching);
    RunSearch(events);
    CheckPhases(events, "phase2020");
}

TEST_F(DiaryTest, ShowingAnEventSendsItsDateTargetAndTheClosingCommand) {
    PlaceWindow(window, 40.71, -74.01, -5.0, 2024, 4, 10);
    ASSERT_NE(Open(), nullptr);
    auto* events = Tab<CDiaryEvents>(0);
    ROZEVENT conjunction;
    conjunction.object = SSO_ID(SSO_Kind("plnt"), 5, "");
    // This instant differs on purpose from that of the event holding it, 2460401.5, so the
    // commands show which of the two each date was taken from.
    conjunction.instant = 2460400.25;
    DiaryShower shower;
    shower.shower.radiantRA = 1.25;
    shower.shower.radiantDec = 0.5;
    events->m_events = {DiaryEvent{2460400.5, 13, nullptr}, DiaryEvent{2460401.5, 22, &conjunction},
                        DiaryEvent{2460402.5, 16, nullptr}, DiaryEvent{2460403.5, 28, &shower}};
    events->BindResultList();
    for (int i = 0; i < 4; ++i) events->m_list->InsertItem(i, "row");
    // The event's own date comes first. A conjunction then sends its own instant and its body, and
    // a shower sends the direction of its radiant. Events without a detail go straight from the
    // date to the closing 188.
    const std::vector<std::vector<std::string>> want = {
        {"80 date 2460400 0.5 0", "188 int 0"},
        {"80 date 2460401 0.5 0", "80 date 2460400 0.25 0", "64 id 1886154356 5 0", "82 char 0", "188 int 0"},
        {"80 date 2460402 0.5 0", "188 int 0"},
        {"80 date 2460403 0.5 0", "82 char 0", "154 view 1.25 0.5 0 0", "188 int 0"},
    };
    for (int i = 0; i < 4; ++i) {
        // The previous row is deselected so that exactly one row is selected at each call.
        if (i > 0) events->m_list->SetItemState(i - 1, 0, LVIS_SELECTED);
        events->m_list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        const std::size_t before = window.sent.size();
        events->ShowSelected();
        EXPECT_EQ(window.Since(before), want[i]) << "event " << i;
    }
    // The events point to the locals conjunction and shower. They are removed here so that the
    // page is not left with pointers to objects that have gone.
    events->m_events.clear();
}

TEST_F(DiaryTest, ThePlanetsOfJanuary2025AtMoscowAgreeWithEphem) {
    PlaceWindow(window, 55.75, 37.62, 3.0, 2025, 1, 10);
    ASSERT_NE(Open(), nullptr);
    auto* planets = Tab<CDiaryPlanets>(1);
    ASSERT_NE(planets, nullptr);
    panel->RequestObserverData();
    Pump();
    ASSERT_TRUE(planets->m_searching);
    // One tick makes one row, and unlike on the events page no further tick is needed to end the
    // search.
    EXPECT_EQ(RunSearch(planets), 7);
    ASSERT_EQ(planets->m_rows.size(), 7u);
    ASSERT_EQ(planets->m_list->GetItemCount(), 7);
    EXPECT_EQ(panel->PanelText(16), DiaryText(6302));
    const auto refs = References();
    int compared = 0;
    for (auto it = refs.lower_bound("planet2025"); it != refs.upper_bound("planet2025"); ++it, ++compared) {
        const int number = static_cast<int>(it->second[0]);
        const DiaryRow* row = nullptr;
        for (const DiaryRow& r : planets->m_rows)
            if (r.id.number == number) row = &r;
        ASSERT_NE(row, nullptr) << number;
        // The list shows whole seconds of time and of arc; the Moon's series is good to 10".
        const double raTolerance = number == 301 ? 10.0 / 15.0 : 1.0;  // seconds of time
        const double decTolerance = number == 301 ? 10.0 : 1.0;       // arc seconds
        double dra = row->ra - it->second[1];
        // Right ascension jumps from 2π to 0, so the plain difference of two neighbours can be
        // almost a full turn. Sine and cosine bring it into -π to π: 6.2831 against 0.0001 becomes
        // about -0.0002.
        dra = std::atan2(std::sin(dra), std::cos(dra));
        // The sky turns one degree in 240 seconds of time, so the difference in degrees times 240
        // is in seconds. The Moon's 10" of arc are 10/15, about 0.67 seconds.
        EXPECT_LT(std::fabs(dra) / kDeg * 240.0, raTolerance) << row->id.name;
        EXPECT_LT(std::fabs(row->dec - it->second[2]) / kDeg * 3600.0, decTolerance) << row->id.name;
        // A track of one point a day, 31 in January.
        EXPECT_EQ(row->track.size(), 31u) << row->id.name;
    }
    // Without this count the loop would pass silently if the references held no planets at all.
    EXPECT_EQ(compared, 7);
    // The Sun, first row, is all lit.
    ASSERT_EQ(planets->m_rows[0].id.number, 10);
    EXPECT_EQ(Cell(planets, 0, 8), "100%");
    // The Moon's row uses the image of its phase at mid-month (a waxing gibbous Moon near full).
    EXPECT_EQ(planets->ImageOf(SSO_ID(SSO_Kind("moon"), 301, "")), 10 + planets->m_moonImage);
    EXPECT_FALSE(planets->m_moonMarks.empty());
    // The images go round the cycle: 0 is the dark Moon, 3 the waxing gibbous, 4 the full Moon, 5
    // the waning gibbous and 6 the waning half. At full the direction makes no difference, so both
    // flags give 4.
    const struct {
        double fraction;
        bool waning;
        int image;
    } images[] = {{1.0, false, 4}, {1.0, true, 4}, {0.7, true, 5}, {0.7, false, 3}, {0.0, true, 0}, {0.5, true, 6}};
    for (const auto& c : images) EXPECT_EQ(CDiaryPlanets::MoonImage(c.fraction, c.waning), c.image);

    // December ends at 1 January of the next year; a leap February has 29 daily points.
    const struct {
        int year, month;
        std::size_t days;
    } months[] = {{2024, 12, 31}, {2024, 2, 29}, {2023, 2, 28}};
    for (const auto& m : months) {
        // Midnight falls on .5 of a Julian day, so the date is split into its whole number and
        // 0.5: 10 February 2024 is 2460350.5, stored as 2460350 and 0.5.
        panel->m_date.day = static_cast<long>(std::floor(Jd(m.year, m.month, 10)));
        panel->m_date.fraction = 0.5;
        // The date was written straight into the panel without any command, so the search has to
        // be started by hand.
        planets->StartSearch();
        RunSearch(planets);
        ASSERT_EQ(planets->m_rows.size(), 7u);
        EXPECT_EQ(planets->m_rows[0].track.size(), m.days) << m.year << "-" << m.month;
        // The end of the month is the first midnight of the next one, which is why the track of
        // December 2024 has 31 points and not 32.
        EXPECT_DOUBLE_EQ(planets->m_monthEnd, Jd(m.month == 12 ? m.year + 1 : m.year, m.month == 12 ? 1 : m.month + 1, 1));
    }
}

TEST_F(DiaryTest, SolarEclipsesSeenFromNashvilleIn2017KeepAugustWithTheCanonsContacts) {
    // The window reports the place with its geocentric latitude, as the engine does.
    const double geodetic = 36.16 * kDeg;
    const double f = 1.0 / 298.257;
    // The tangent of the geocentric latitude is (1 - f)² times that of the geodetic one. For
    // 36.16° this gives about 35.98°, a shift of some 20 km on the ground, which would matter for
    // contacts compared to within 20 seconds.
    const double geocentric = std::atan((1.0 - f) * (1.0 - f) * std::tan(geodetic));
    PlaceWindow(window, geocentric / kDeg, -86.78, -5.0, 2017, 1, 1);
    ASSERT_NE(Open(), nullptr);
    auto* ecl = Tab<CDiaryEclipses>(2);
    ASSERT_NE(ecl, nullptr);
    panel->RequestObserverData();
    Pump();
    ASSERT_TRUE(panel->m_haveObserver);
    // With this box ticked the search keeps only eclipses visible from the observer's place, so
    // the observer must be known by now.
    Check(ecl, 424, true);
    EXPECT_TRUE(ecl->m_forLocation);
    SetText(ecl, 462, "2017");
    SetText(ecl, 472, "2017");
    ecl->OnCommand(490, 0);
    RunSearch(ecl);
    ASSERT_EQ(ecl->m_results.size(), 1u) << "the annular eclipse of February is not seen there";
    EXPECT_EQ(Cell(ecl, 0, 0).substr(0, 9), "August 21");
    // Contacts from the canon's Besselian elements (the events library's reference table,
    // almavent/tests/data/canon_local.txt): first, second, maximum, third, last (UT).
    std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/almavent/tests/data/canon_local.txt");
    std::string line;
    std::vector<double> canon;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind, name;
        s >> kind >> name;
        if (name != "nashville") continue;
        double value;
        std::vector<double> all;
        while (s >> value) all.push_back(value);
        // The contacts are the last five numbers of the line; earlier numeric columns are skipped.
        // The line must therefore hold at least five numbers.
        canon.assign(all.end() - 5, all.end());
    }
    // A missing file or place leaves the vector empty and stops the test here, before the elements
    // are read.
    ASSERT_EQ(canon.size(), 5u);
    const ECLIPSE& e = ecl->m_results[0];
    // All five contacts are fractions counted from the same e.day, listed in the order of the
    // canon's columns.
    const double found[5] = {e.day + e.begin, e.day + e.centralBegin, e.day + e.maximum, e.day + e.centralEnd,
                             e.day + e.end};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(found[i], canon[i], 20.0 / 86400.0) << "contact " << i;
}

TEST_F(DiaryTest, EventsShowTheirPicturesAndAnEventWithoutOneNoBox) {
    ASSERT_NE(Open(), nullptr);
    auto* events = Tab<CDiaryEvents>(0);
    ASSERT_NE(events, nullptr);
    auto* box = dynamic_cast<QVGUI::MImageBox*>(events->FindControl(121));
    ASSERT_NE(box, nullptr);
    // Shows a single event of the given code and reports the selection as the list would. The
    // instant is the same for every code and there is no detail, so only the code can change the
    // picture.
    auto show = [&](int code) {
        events->m_events = {DiaryEvent{Jd(2024, 5, 10, 12, 0), code, nullptr}};
        events->m_selected = 0;
        events->SelectionChanged();
        Pump();
    };
    CRect client;
    box->GetClientRect(&client);
    const int cx = client.Width() / 2, cy = client.Height() / 2;
    // Pixels are addressed from the middle of the box, so the checks do not depend on its exact
    // size.
    auto at = [&](int dx, int dy) { return qvwin::WindowPixel(box->GetSafeHwnd(), cx + dx, cy + dy); };
    // The sum of the three channels runs from 0 for black to 765 for white; the limits below are
    // on this scale.
    auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    // The Moon's phases as seen from the north: lit on the right while waxing.
    const struct {
        int code;
        bool leftLit, rightLit;
    } phases[] = {{7, false, false}, {8, false, true}, {9, true, true}, {10, true, false}};
    for (const auto& p : phases) {
        show(p.code);
        ASSERT_NE(box->m_image, nullptr) << "event " << p.code << ": " << events->m_fields[2];
        // Ten pixels to the left and right of the centre lie on the two halves of the disc, well
        // away from the line between light and shadow.
        EXPECT_EQ(light(at(-10, 0)) > 400, p.leftLit) << "event " << p.code;
        EXPECT_EQ(light(at(10, 0)) > 400, p.rightLit) << "event " << p.code;
        EXPECT_LT(light(at(-21, -21)), 200) << "the night sky around the Moon";
    }
    // A solar eclipse: the Moon's black disc in the corona; a lunar eclipse: a copper Moon.
    show(20);
    ASSERT_NE(box->m_image, nullptr);
    EXPECT_LT(light(at(0, 0)), 30);
    EXPECT_GT(light(at(14, 0)), 350);
    show(21);
    ASSERT_NE(box->m_image, nullptr);
    const COLORREF copper = at(0, 0);
    // Copper means red well above green and green above blue; a grey Moon would have all three
    // nearly equal.
    EXPECT_GT(GetRValue(copper), GetGValue(copper) + 40);
    EXPECT_GT(GetGValue(copper), GetBValue(copper));
    EXPECT_TRUE(box->IsWindowVisible());
    // The June solstice has no picture: no box, neither empty nor with the eclipse; the
    // next picture brings it back.
    show(2);
    EXPECT_TRUE(events->m_fields[2].empty());
    EXPECT_EQ(box->m_image, nullptr);
    EXPECT_FALSE(box->IsWindowVisible());
    show(9);
    EXPECT_NE(box->m_image, nullptr);
    EXPECT_TRUE(box->IsWindowVisible());
    events->m_events.clear();
}

TEST_F(DiaryTest, ThePlanetsPageTipsAndTheChartsCursor) {
    DWORD now = 50000;
    // The clock is replaced by the local variable, captured by reference, so the test makes time
    // pass by adding to now instead of waiting.
    qvwin::SetTickSource([&now] { return now; });
    ASSERT_NE(Open(), nullptr);
    auto* planets = Tab<CDiaryPlanets>(1);
    ASSERT_NE(planets, nullptr);
    // The chart shows the program's cross cursor (164), not the arrow it falls back to.
    auto* chart = dynamic_cast<QVGUI::CDiaryPlanetsDraw*>(planets->FindControl(202));
    ASSERT_NE(chart, nullptr);
    // The cursor must exist for the following comparison to mean anything; otherwise two null
    // handles could count as equal.
    ASSERT_NE(app.LoadCursor(164), nullptr);
    EXPECT_EQ(chart->m_cursorHandle, app.LoadCursor(164));
    EXPECT_NE(chart->m_cursorHandle, ::LoadCursor(nullptr, IDC_ARROW));
    // The pointer resting on the chart and on the list: their tips, whole (the chart's is
    // longer than the notification's buffer).
    const struct {
        long id;
        unsigned long text;
    } tools[] = {{202, 6326}, {210, 6327}};
    for (const auto& t : tools) {
        CRect r;
        planets->FindControl(t.id)->GetWindowRect(&r);
        qvwin::InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
        Pump();
        // The pointer has rested for 600 ms once the clock is moved on, enough for the tip to
        // appear on the next pumping of messages.
        now += 600;
        qvwin::PumpMessages();
        HWND tip = qvwin::GetToolTipWindow();
        ASSERT_TRUE(tip != nullptr && ::IsWindowVisible(tip)) << t.id;
        char text[256] = {};
        ::GetWindowText(tip, text, sizeof text);
        EXPECT_EQ(std::string(text), DiaryText(t.text)) << t.id;
    }
    // The buffer in a tooltip notification holds 80 characters including the terminator. The
    // chart's text must be longer than 79, or the check above would not show that long texts
    // arrive whole.
    ASSERT_GT(DiaryText(6326).size(), 79u);
    // Off the page's controls no tip.
    CRect page;
    planets->GetWindowRect(&page);
    qvwin::InjectMouseMove(page.right + 40, page.bottom + 40);
    Pump();
    now += 600;
    qvwin::PumpMessages();
    EXPECT_FALSE(::IsWindowVisible(qvwin::GetToolTipWindow()));
    // The clock refers to the local variable now, so it has to be removed before the test returns.
    qvwin::SetTickSource(nullptr);
}

namespace {

// The signed elongations of data/ephem_elongations.py: body → (JD UT, degrees), every 3 h.
std::map<int, std::vector<std::pair<double, double>>> Elongations() {
    std::map<int, std::vector<std::pair<double, double>>> out;
    std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/data/elongations.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        int body = 0;
        double jd = 0, e = 0;
        // Lines that do not give all three numbers are passed over. The points of a body keep the
        // order of the file, though the search for the nearest one does not depend on it.
        if (std::sscanf(line.c_str(), "%d %lf %lf", &body, &jd, &e) == 3) out[body].emplace_back(jd, e);
    }
    return out;
}

}  // namespace

// Every Moon and planet event of December 2026 and January 2027 at Greenwich (Moon-planet and
// Moon-star conjunctions, quadratures, elongations) against python3-ephem's signed elongation
// at the nearest three-hour point: east of the Sun is the evening sky, west the morning sky.
// Near conjunction and opposition (within 10 degrees) the side is left unchecked. Degrees
// within 1.5 (the text truncates; the planets move little in 1.5 h) and 3 for the Moon (it
// moves 0.75 degree in 1.5 h; parallax up to 1 degree).
TEST_F(DiaryTest, EventElongationsAreEastInTheEveningAndWestInTheMorningAsInEphem) {
    const auto refs = Elongations();
    ASSERT_EQ(refs.size(), 9u);
    std::vector<DiaryStar> stars;
    ASSERT_TRUE(LoadOccultationStars(stars));
    PlaceWindow(window, 51.4769, -0.0005, 0.0, 2026, 12, 10);
    ASSERT_NE(Open(), nullptr);
    auto* events = Tab<CDiaryEvents>(0);
    ASSERT_NE(events, nullptr);
    panel->RequestObserverData();
    Pump();
    ASSERT_TRUE(events->m_searching);
    // These counters guard against an empty success: a search without events, or one that lands on
    // a single side of the Sun, would otherwise pass every check.
    int checked = 0, east = 0, west = 0, starEvents = 0;
    // Checks the events now held by the page, so it is called once after each month's search. A
    // failed ASSERT inside it leaves only the lambda, and the test itself goes on.
    auto check = [&] {
        for (const DiaryEvent& e : events->m_events) {
            // The eclipses, 20 and 21, and events without a detail are left out before the cast,
            // because what follows reads the detail as a ROZEVENT.
            if (e.code < 11 || e.code > 27 || e.code == 20 || e.code == 21 || e.detail == nullptr) continue;
            const auto* r = static_cast<const ROZEVENT*>(e.detail);
            events->FormatEvent(e);
            // The additional checks on stars do not replace the one on elongation: these events
            // carry on below with their object, like the others.
            if (e.code == 24 || e.code == 25) {
                // The star's magnitude is the list's, not a placeholder.
                ++starEvents;
                const auto it = events->m_starNames.find(e.detail);
                ASSERT_NE(it, events->m_starNames.end());
                // (Two stars of the list may share a name.)
                bool found = false;
                for (const DiaryStar& s : stars) found = found || (it->second == s.name && r->secondMagnitude == s.magnitude);
                EXPECT_TRUE(found) << it->second << " " << r->secondMagnitude;
                EXPECT_NE(events->m_fields[7].find(" and "), std::string::npos);
                // A designation reads "47 Rho Leo": the number stands apart from the letter.
                for (std::size_t k = 1; k < it->second.size(); ++k)
                    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(it->second[k - 1])) &&
                                 std::isalpha(static_cast<unsigned char>(it->second[k])))
                        << it->second;
                EXPECT_EQ(events->m_fields[7].find("20.0"), std::string::npos) << events->m_fields[7];
            }
            const int body = r->object.number;
            const auto ref = refs.find(body);
            ASSERT_NE(ref, refs.end()) << body;
            const auto& samples = ref->second;
            const auto near = std::min_element(samples.begin(), samples.end(), [&](const auto& a, const auto& b) {
                return std::fabs(a.first - r->instant) < std::fabs(b.first - r->instant);
            });
            // Points 3 hours apart put every instant within 1.5 hours, or 0.0625 of a day, of one
            // of them. A distance beyond 0.07 means that the references do not cover the event.
            ASSERT_LT(std::fabs(near->first - r->instant), 0.07) << body << " " << r->instant;
            // "Elongation 91° W, morning sky", or "46° E of the Sun, evening sky" at a greatest
            // elongation.
            std::string line;
            int degrees = -1;
            char side[8] = {}, sky[16] = {};
            // The elongation does not stand in a fixed field, so all are tried in both wordings.
            // %15s stops at the space and leaves "evening" or "morning" without "sky".
            for (const std::string& f : events->m_fields)
                if (std::sscanf(f.c_str(), "Elongation %d\xB0 %7[EW], %15s", &degrees, side, sky) == 3 ||
                    std::sscanf(f.c_str(), "%d\xB0 %7[EW] of the Sun, %15s", &degrees, side, sky) == 3) {
                    line = f;
                    break;
                }
            ASSERT_FALSE(line.empty()) << events->m_fields[3];
            const double e0 = near->second;
            // The text gives the size and the side separately, so the sign is dropped here: -91.4
            // is compared as 91.4 with the 91 of "91° W".
            EXPECT_NEAR(degrees, std::fabs(e0), body == 301 ? 3.0 : 1.5) << events->m_fields[3] << ": " << line;
            // Close to 0 or 180 degrees the sign can change between the event and the nearest
            // point, so these events count for the degrees only.
            if (std::fabs(e0) < 10.0 || std::fabs(e0) > 170.0) continue;
            ++checked;
            (e0 > 0 ? east : west) += 1;
            EXPECT_STREQ(side, e0 > 0 ? "E" : "W") << events->m_fields[3] << " " << events->m_fields[4] << ": " << line;
            EXPECT_STREQ(sky, e0 > 0 ? "evening" : "morning") << events->m_fields[3] << ": " << line;
        }
    };
    RunSearch(events);
    check();
    // January 2027.
    auto* months = dynamic_cast<ImgPopButton*>(panel->FindControl(19));
    ASSERT_NE(months, nullptr);
    // The year is written before the month command, which starts the search with both. Item 0 is
    // January.
    panel->SetPanelText(20, "2027");
    months->SetCurrentItem(0);
    panel->OnCommand(19, 0);
    Pump();
    ASSERT_TRUE(events->m_searching);
    RunSearch(events);
    check();
    EXPECT_GE(checked, 20);
    EXPECT_GE(east, 5);
    EXPECT_GE(west, 5);
    EXPECT_GE(starEvents, 1);
}
