// The filter panel over small layouts of its own (a panel with two tab pages of category
// items, three category sheets): the layout by window state, the action buttons by
// selection and current object, a category whose sheet does not resolve, the caption (kept
// whole on a narrow panel for every category's name, its prefix shortened), the expansion, the window state disabling the surface-only categories, and the commands of the
// four action buttons (the Sun's location mode, a comet's favourite kind, 'sun_' given as
// 'plnt', the brief information through the main frame), and the picked object kept when the
// sky window builds its panel again (as going to a body does) or the sheet is reloaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../../toolkit/tests/LayoutBytes.h"
#include "SheetHost.h"
#include "CheckBox.h"
#include "ClassCreatorTable.h"
#include "FilterClasses.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FilterPanel.h"
#include "FilterRadio.h"
#include "FilterStateSource.h"
#include "MenuValues.h"
#include "QuorvanePath.h"
#include "Reader.h"
#include "SettingsData.h"
#include "PayloadTypes.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "TabControl.h"
#include "orbitane.h"
#include "win/win32.h"

namespace fs = std::filesystem;

namespace {

using Fields = std::vector<std::string>;

using Settings = filters_test::Settings;

// The sky window's dispatcher: what reaches it for the engine (4) and the main frame (176).
struct Window {
    long On(unsigned long id, CmdDisp::CmdData* data) {
        auto* envelope = dynamic_cast<CmdDisp::Command*>(data);
        if (!envelope) return 1;
        std::string text = std::to_string(id) + ":" + std::to_string(envelope->m_innerId);
        if (auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(envelope->m_payload))
            text += " (" + std::to_string(p->m_value.x) + ", " + std::to_string(p->m_value.y) + ")";
        else if (auto* o = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(envelope->m_payload))
            text += " " + std::to_string(o->m_value.kind) + " " + std::to_string(o->m_value.number);
        else if (auto* c = dynamic_cast<CmdDisp::TCmdData<char>*>(envelope->m_payload))
            text += " " + std::to_string(static_cast<int>(c->m_value));
        else if (auto* i = dynamic_cast<CmdDisp::TCmdData<int>*>(envelope->m_payload))
            text += " " + std::to_string(i->m_value);
        seen.push_back(text);
        return 0;
    }
    std::vector<std::string> seen;
};

// A filter radio item: its object number, whether it is shown (number 2) and active.
Fields Item(int id, const char* text, const char* sheet, int number, bool shown = true, bool active = true) {
    return {"frad", "0", std::to_string(id), "0", std::to_string((id % 20) * 18), "90", "18", text, active ? "1" : "0", "1",
            "0", "2", "0", "0", sheet, "0", std::to_string(number), shown ? "1" : "0", "0"};
}
Fields Category(int id, const char* tag) {
    return {"fchx", "0", std::to_string(id), "96", std::to_string((id % 20) * 18), "16", "18", "", "1", "1",
            "0", "0", "0", tag, "1", "3", "0", "0"};
}

constexpr std::uint32_t kPlnt = QVGUI::KindCode("plnt");
constexpr std::uint32_t kComt = QVGUI::KindCode("comt");

class FilterPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("filterpanel-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "media" / "layouts");
        QuorvanePath::SetInstallDir(dir.string().c_str());
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::RegisterFilterClasses();
        owner.CreateEx(0, nullptr, "Sky", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr);
        for (unsigned long id : {4ul, 176ul})
            dispatcher.Insert(id, new CmdDisp::THandlesrItem<Window>(static_cast<std::uint32_t>(id), &window, &Window::On));

        // The panel (selection and category ids from 10, twenty of them; 420 wide expanded).
        LayoutBytes panel;
        panel.U32(1).Record({"fltp", "0", "0", "0", "0", "240", "300", "Sky filters", "1", "1", "10", "0", "10", "20",
                             "420"});
        const Fields controls[] = {
            {"tabc", "0", "399", "0", "0", "240", "220", "", "1", "1", "0",
             "media:layouts:TestPage1.ldf media:layouts:TestPage2.ldf"},
            {"pbtn", "0", "400", "10", "270", "100", "22", "More filters >>", "1", "1", "0", "0"},
            {"pbtn", "0", "1402", "10", "230", "50", "22", "Go", "1", "1", "0", "0"},
            {"pbtn", "0", "1404", "60", "230", "50", "22", "Look", "1", "1", "0", "0"},
            {"pbtn", "0", "1405", "110", "230", "50", "22", "View", "1", "1", "0", "0"},
            {"pbtn", "0", "1403", "160", "230", "50", "22", "Info", "1", "1", "0", "0"},
        };
        panel.U32(static_cast<std::uint32_t>(std::size(controls)));
        for (const Fields& c : controls) panel.Record(c);
        for (const char* name : {"FiltersFC", "FiltersPS"}) ASSERT_TRUE(panel.Save(Path(name)));

        // Page 1: the Sun (16), the planets (17), the comets (18), the stars (11, no sheet)
        // and the default selection 19.
        Page("TestPage1", 397, {Item(16, "Sun", "media:layouts:TestSun.ldf", 0), Category(16, "sun_"),
                                Item(17, "Planets", "media:layouts:TestPlanets.ldf", 0), Category(17, "plnt"),
                                Item(18, "Comets", "media:layouts:TestComets.ldf", 0), Category(18, "comt"),
                                Item(11, "Stars", "media:layouts:Absent.ldf", 0), Category(11, "star"),
                                Item(19, "Sky", "media:layouts:Absent.ldf", 0),
                                Item(20, "Moons", "media:layouts:TestMoons.ldf", 0), Category(20, "moon")});
        // Page 2: the surface-only categories 26 and 27 (26 moves to 27 off the surface).
        Page("TestPage2", 398, {Item(26, "Horizon", "media:layouts:Absent.ldf", 0), Item(27, "Grid", "media:layouts:Absent.ldf", 0)});
        Sheet("TestSun", {Item(100, "Sun", "", 10)});
        Sheet("TestPlanets", {Item(100, "Venus", "", 2), Item(101, "Mars", "", 4), Item(102, "Jupiter", "", 5)});
        Sheet("TestComets", {Item(100, "Halley", "", 1)});
        // The moons: a moon sheet whose one planet page (built after a posted command) lists
        // the Moon.
        LayoutBytes moons;
        moons.U32(0).Record({"msht", "0", "500", "0", "24", "240", "190", "TestMoons", "1", "1", "0", "300", "20", "0", "0",
                             "", "moon", "media:layouts:TestMoonsEarth.ldf"});
        moons.U32(2).Record({"sclv", "0", "300", "0", "40", "240", "140", "", "1", "1", "0", "", "0", "0"});
        moons.Record({"sppb", "0", "9000", "0", "0", "80", "24", "Planet", "1", "1"});
        ASSERT_TRUE(moons.Save(Path("TestMoons")));
        LayoutBytes earth;
        earth.U32(0).Record({"ftst", "0", "0", "0", "0", "220", "100", "Earth", "1", "1", "0"});
        earth.U32(1).Record(Item(310, "Moon", "", 301));
        ASSERT_TRUE(earth.Save(Path("TestMoonsEarth")));
    }
    void TearDown() override {
        delete filters;
        dispatcher.RemoveAll();
        owner.DestroyWindow();
        ClassCreatorTable::Clear();
        QuorvanePath::SetInstallDir("");
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / "media" / "layouts" / (std::string(name) + ".ldf")).string(); }
    void Page(const char* name, int id, const std::vector<Fields>& controls) {
        LayoutBytes b;
        b.U32(0).Record({"ftst", "0", std::to_string(id), "0", "24", "240", "190", name, "1", "1", "0", "10", "20", "0", "0", "",
                         "    "});
        b.U32(static_cast<std::uint32_t>(controls.size()));
        for (const Fields& c : controls) b.Record(c);
        ASSERT_TRUE(b.Save(Path(name)));
    }
    void Sheet(const char* name, const std::vector<Fields>& controls) { Page(name, 500, controls); }
    void Build(std::uint16_t state) {
        filters = new QVGUI::FilterPanel(&dispatcher, &owner, &settings, state, 9);
    }
    // Builds the panel again as the sky window does when its state changes: the tab and
    // selection words and the expansion taken from the old panel into the new one, its
    // category shown again.
    void Rebuild(std::uint16_t state, CWnd* sky = nullptr, long windowId = 9) {
        long words[3];
        for (int k = 0; k < 3; ++k) words[k] = filters->ActiveWord(k);
        const bool expanded = filters->Expanded();
        delete filters;
        filters = new QVGUI::FilterPanel(&dispatcher, sky ? sky : &owner, &settings, state, windowId);
        ASSERT_TRUE(::IsWindow(filters->GetSafeHwnd()));
        for (int k = 0; k < 3; ++k) filters->SetActiveWord(k, words[k]);
        filters->SetExpanded(expanded);
        filters->ShowTab();
        qvwin::PumpMessages();
    }
    QVGUI::BasePanel* FirstPage() {
        auto* tabs = dynamic_cast<QVGUI::TabControl*>(filters->FindControl(399));
        return tabs ? dynamic_cast<QVGUI::BasePanel*>(tabs->FindPageById(397)) : nullptr;
    }
    // The ids of the filter radio items selected under the current sheet (its moon page
    // included).
    std::vector<long> SelectedItems() {
        std::vector<long> ids;
        if (!filters->Sheet()) return ids;
        ::EnumChildWindows(
            filters->Sheet()->GetSafeHwnd(),
            [](HWND h, LPARAM p) -> BOOL {
                if (auto* radio = dynamic_cast<QVGUI::FilterRadio*>(CWnd::FromHandle(h)); radio && radio->m_state == 1)
                    reinterpret_cast<std::vector<long>*>(p)->push_back(radio->GetDlgCtrlID());
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&ids));
        return ids;
    }
    void Click(CWnd* control) {
        control->GetParent()->SendMessage(WM_COMMAND, static_cast<WPARAM>(control->GetDlgCtrlID()),
                                          reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
        qvwin::PumpMessages();
    }
    // Picks the sheet's item id (its command goes through the sheet to the panel).
    void Pick(long id) {
        auto* sheet = dynamic_cast<QVGUI::BasePanel*>(filters->Sheet());
        ASSERT_NE(sheet, nullptr);
        Click(sheet->FindControl(id));
    }
    std::vector<bool> Buttons() {
        std::vector<bool> out;
        for (long id : {1402, 1404, 1405, 1403}) out.push_back(filters->FindControl(id)->IsWindowEnabled() != FALSE);
        return out;
    }
    void Press(UINT id) {
        window.seen.clear();
        filters->SendMessage(WM_COMMAND, id, 0);
    }

    fs::path dir;
    CWnd owner;
    CmdDisp::CmdDispatcher dispatcher;
    Window window;
    Settings settings;
    QVGUI::FilterPanel* filters = nullptr;
};

TEST(FilterPanelLayouts, ByWindowStateAndButtonTable) {
    EXPECT_STREQ(QVGUI::FilterPanel::LayoutFor(0), "media:layouts:FiltersPS.ldf");
    EXPECT_STREQ(QVGUI::FilterPanel::LayoutFor(1), "media:layouts:FiltersFS.ldf");
    EXPECT_STREQ(QVGUI::FilterPanel::LayoutFor(2), "media:layouts:FiltersFC.ldf");
    EXPECT_STREQ(QVGUI::FilterPanel::LayoutFor(3), "media:layouts:FiltersSS.ldf");
    EXPECT_EQ(QVGUI::FilterPanel::LayoutFor(4), nullptr);
    struct Case {
        long index;
        bool object;
        std::vector<bool> flags;
    } cases[] = {
        {0, true, {0, 0, 0, 0}},  {5, true, {0, 0, 0, 0}},  {6, true, {1, 1, 1, 1}},   {11, true, {1, 1, 1, 1}},
        {12, true, {0, 0, 0, 0}}, {18, true, {0, 1, 1, 0}}, {19, true, {0, 0, 0, 0}},  {7, false, {0, 0, 0, 0}},
        {-1, true, {0, 0, 0, 0}}, {20, true, {0, 0, 0, 0}}, {49, true, {0, 0, 0, 0}},  // any difference of ids
    };
    for (const Case& c : cases) {
        bool out[4];
        QVGUI::FilterPanel::ButtonFlags(c.index, c.object, out);
        EXPECT_EQ((std::vector<bool>{out[0], out[1], out[2], out[3]}), c.flags) << c.index << " " << c.object;
    }
}

TEST_F(FilterPanelTest, StateChoosesTheLayout) {
    Build(2);
    ASSERT_TRUE(::IsWindow(filters->GetSafeHwnd()));
    EXPECT_EQ(Buttons(), (std::vector<bool>{0, 0, 0, 0})) << "index 5 at the start";
    delete filters;
    filters = nullptr;
    Build(7);
    EXPECT_FALSE(::IsWindow(filters->GetSafeHwnd())) << "no layout above 3";
    delete filters;
    filters = nullptr;
    Build(1);  // FiltersFS.ldf is not there
    EXPECT_FALSE(::IsWindow(filters->GetSafeHwnd()));
}

TEST_F(FilterPanelTest, CategoriesSheetsCaptionAndButtons) {
    Build(0);
    filters->ShowTab();  // tab 397, selection 19: no sheet resolves
    EXPECT_EQ(filters->Sheet(), nullptr);
    EXPECT_EQ(filters->SelectionIndex(), 9);
    char caption[128] = {};
    filters->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Sky filters : Sky");

    // The planets: their sheet, their section current, buttons off until an object is picked.
    auto* page = dynamic_cast<QVGUI::BasePanel*>(dynamic_cast<QVGUI::TabControl*>(filters->FindControl(399))->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    Click(page->FindControl(17));
    EXPECT_TRUE(filters->Expanded()) << "a category widens the panel";
    ASSERT_NE(filters->Sheet(), nullptr);
    EXPECT_EQ(filters->Category(), kPlnt);
    EXPECT_EQ(settings.current, kPlnt);
    EXPECT_EQ(filters->TabSelection(397), 17);
    EXPECT_EQ(Buttons(), (std::vector<bool>{0, 0, 0, 0}));
    filters->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Sky filters : Planets");
    Pick(101);
    EXPECT_EQ(filters->CurrentObject(), 4);
    EXPECT_EQ(Buttons(), (std::vector<bool>{1, 1, 1, 1}));
    Press(1404);
    EXPECT_EQ(window.seen, std::vector<std::string>{"4:64 " + std::to_string(kPlnt) + " 4"});

    // The stars: no sheet, the buttons by the table, the old sheet gone.
    Click(page->FindControl(11));
    EXPECT_EQ(filters->Sheet(), nullptr);
    EXPECT_EQ(filters->SelectionIndex(), 1);
    EXPECT_EQ(filters->CurrentObject(), -1);
    EXPECT_EQ(Buttons(), (std::vector<bool>{0, 0, 0, 0}));
    EXPECT_TRUE(filters->SheetPath().empty());
}

// The caption's text by the width it has, on a measure of 6 pixels a character: the prefix
// gives way before the name, which is never cut.
TEST(FilterPanelCaption, ThePrefixGivesWayBeforeTheName) {
    const auto sixEach = [](const std::string& t) { return static_cast<int>(t.size()) * 6; };
    struct Case {
        const char* format;
        const char* name;
        int width;
        const char* caption;
    } cases[] = {
        {"Sky filters : %s", "Planets", 200, "Sky filters : Planets"},       // 21 characters fit in 126
        {"Sky filters : %s", "Planets", 126, "Sky filters : Planets"},
        {"Sky filters : %s", "Planets", 125, "Sky filter\x85: Planets"},      // one pixel less: the prefix cut
        {"Sky filters : %s", "Planets", 89, "Sky\x85: Planets"},               // the space before the cut dropped
        {"Sky filters : %s", "Planets", 77, "Sk\x85: Planets"},
        {"Sky filters : %s", "Planets", 66, "S\x85: Planets"},
        {"Sky filters : %s", "Planets", 65, "Planets"},                       // the name alone
        {"Sky filters : %s", "Supernova remnants", 20, "Supernova remnants"},  // too narrow even so: whole
        {"Sky filters : %s", "", 10, ""},
        {"Sky filters", "Planets", 10, "Sky filters"},                        // no place for a name
        {"Filters: %s (sky)", "Sun", 90, "Fil\x85: Sun (sky)"},              // what follows the name kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVGUI::FilterPanel::CaptionText(c.format, c.name, c.width, sixEach), c.caption)
            << c.name << " in " << c.width;
}

// The narrow panel (196 pixels, as the program's layouts make it) keeps every category's
// name whole in its caption and the caption within the title bar's text area; widened, the
// caption reads in full again. The categories' names are those of the program's pages.
TEST_F(FilterPanelTest, TheNarrowCaptionKeepsEveryCategoryName) {
    Build(0);
    filters->ShowTab();
    auto* page = dynamic_cast<QVGUI::BasePanel*>(dynamic_cast<QVGUI::TabControl*>(filters->FindControl(399))->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    CWnd* item = page->FindControl(17);
    ASSERT_NE(item, nullptr);
    HDC dc = ::GetDC(filters->GetSafeHwnd());
    HGDIOBJ font = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const auto widthOf = [dc](const std::string& t) {
        SIZE size{};
        ::GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &size);
        return static_cast<int>(size.cx);
    };
    int shortened = 0;
    for (const char* name : {"Asteroids", "Comets", "Constellations", "Ecliptic", "Equatorial grid", "Field of view",
                             "Galactic grid", "Galaxies", "Horizon grid", "Milky Way", "Moons", "Nebulae", "Planets",
                             "Sky colour", "Spacecraft", "Star clusters", "Stars", "Status text", "Sun",
                             "Supernova remnants"}) {
        SCOPED_TRACE(name);
        item->SetWindowText(name);
        Click(item);  // the category chosen: the panel widens
        char caption[128] = {};
        filters->GetWindowText(caption, sizeof caption);
        EXPECT_EQ(std::string(caption), std::string("Sky filters : ") + name) << "in full on the wide panel";
        filters->SetExpanded(false);
        filters->SetWindowPos(nullptr, 0, 0, 196, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        filters->GetWindowText(caption, sizeof caption);
        const std::string text = caption;
        const std::string tail = std::string(": ") + name;
        EXPECT_TRUE(text == name || (text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0))
            << "\"" << text << "\" cuts the name";
        EXPECT_TRUE(text == name || widthOf(text) * 7 / 6 <= QVGUI::FilterPanel::CaptionWidth(196))
            << "\"" << text << "\" is " << widthOf(text) << " pixels wide";
        shortened += text != std::string("Sky filters : ") + name;
    }
    ::SelectObject(dc, font);
    ::ReleaseDC(filters->GetSafeHwnd(), dc);
    EXPECT_GT(shortened, 10) << "most names do not fit with the whole prefix at 196 pixels";
}

TEST_F(FilterPanelTest, ActionCommands) {
    Build(0);
    filters->ShowTab();
    auto* page = dynamic_cast<QVGUI::BasePanel*>(dynamic_cast<QVGUI::TabControl*>(filters->FindControl(399))->GetCurrentPage());
    const std::string sun = std::to_string(QVGUI::KindCode("sun_"));
    const std::string plnt = std::to_string(kPlnt);
    // The Sun: going there is location mode (4, 3); the others take it as a planet.
    Click(page->FindControl(16));
    Pick(100);
    Press(1402);
    EXPECT_EQ(window.seen, (std::vector<std::string>{"4:89 (4, 3)", "4:102 0"}));
    Press(1405);
    EXPECT_EQ(window.seen, (std::vector<std::string>{"4:64 " + plnt + " 10", "4:82 1"}));
    Press(1403);
    EXPECT_EQ(window.seen, (std::vector<std::string>{"176:39 " + plnt + " 10"}));
    // A comet: its favourite kind (element 5 of "Favourite") replaces 'comt'.
    Click(page->FindControl(18));
    Pick(100);
    Press(1402);
    EXPECT_EQ(window.seen, (std::vector<std::string>{"4:89 (3, 0)", "4:90 " + std::to_string(kComt) + " 1", "4:102 0"}));
    const std::uint32_t userComet = QVGUI::KindCode("uCMT");
    settings.favourite[0] = 1;
    settings.favourite[5] = static_cast<std::int32_t>(userComet);
    settings.favourite[6] = 0x7F;
    Press(1404);
    EXPECT_EQ(window.seen, (std::vector<std::string>{"4:64 " + std::to_string(userComet) + " 1"}));
}

TEST_F(FilterPanelTest, ExpansionAndWindowState) {
    Build(0);
    filters->ShowTab();
    CRect r;
    filters->GetWindowRect(&r);
    const int width = r.Width();
    for (int round = 0; round < 2; ++round) {
        filters->SendMessage(WM_COMMAND, 400, 0);
        filters->GetWindowRect(&r);
        EXPECT_EQ(r.Width(), width + 180);
        char text[64] = {};
        filters->FindControl(400)->GetWindowText(text, sizeof text);
        EXPECT_STREQ(text, "<<");
        filters->SendMessage(WM_COMMAND, 400, 0);
        filters->GetWindowRect(&r);
        EXPECT_EQ(r.Width(), width);
        filters->FindControl(400)->GetWindowText(text, sizeof text);
        EXPECT_STREQ(text, "More filters >>");
    }
    // Tab 398 with 26: off the surface 26 is disabled and the selection moves to 27.
    auto* tabs = dynamic_cast<QVGUI::TabControl*>(filters->FindControl(399));
    tabs->SelectAndNotify(1);
    qvwin::PumpMessages();
    EXPECT_EQ(filters->CurrentTab(), 398);
    auto* page2 = dynamic_cast<QVGUI::BasePanel*>(tabs->GetCurrentPage());
    Click(page2->FindControl(26));
    EXPECT_EQ(filters->TabSelection(398), 26);
    filters->ApplyWindowState(1);
    EXPECT_FALSE(page2->FindControl(26)->IsWindowEnabled());
    EXPECT_EQ(filters->TabSelection(398), 27);
    EXPECT_EQ(filters->Selection(), 27);
    filters->ApplyWindowState(0);
    EXPECT_TRUE(page2->FindControl(26)->IsWindowEnabled());
}

// Going to Jupiter changes the sky window's state, and the window builds its filter panel
// again. The new panel still has Jupiter picked, selected in its list, and its actions act on
// it at once, through any number of such rebuilds.
TEST_F(FilterPanelTest, ThePickOutlivesThePanelBuiltAgainAfterGoingThere) {
    const std::string plnt = std::to_string(kPlnt);
    Build(0);
    filters->ShowTab();
    Click(FirstPage()->FindControl(17));
    Pick(102);
    ASSERT_EQ(filters->CurrentObject(), 5);
    Press(1402);
    EXPECT_EQ(window.seen, (std::vector<std::string>{"4:89 (3, 0)", "4:90 " + plnt + " 5", "4:102 0"}));
    for (std::uint16_t state : {2, 0}) {
        SCOPED_TRACE(state);
        Rebuild(state);
        EXPECT_EQ(filters->TabSelection(397), 17);
        EXPECT_EQ(filters->CurrentObject(), 5);
        EXPECT_EQ(SelectedItems(), std::vector<long>{102});
        EXPECT_EQ(Buttons(), (std::vector<bool>{1, 1, 1, 1}));
        Press(1404);
        EXPECT_EQ(window.seen, std::vector<std::string>{"4:64 " + plnt + " 5"}) << "Look at names Jupiter";
        Press(1405);
        EXPECT_EQ(window.seen, (std::vector<std::string>{"4:64 " + plnt + " 5", "4:82 1"}));
        Press(1403);
        EXPECT_EQ(window.seen, std::vector<std::string>{"176:39 " + plnt + " 5"});
    }
}

// The rebuilt panel keeps the pick only where its list still holds the same object, shown
// and active, in the same category and for the same sky window; otherwise nothing is picked,
// the actions are greyed and pressing one sends nothing (never an empty target).
TEST_F(FilterPanelTest, TheRebuiltListDecidesWhetherThePickStays) {
    CWnd otherSky;
    otherSky.CreateEx(0, nullptr, "Other sky", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr);
    const Fields venus = Item(100, "Venus", "", 2), mars = Item(101, "Mars", "", 4);
    struct Case {
        const char* change;
        std::function<void()> before;
        CWnd* sky;
        bool kept;
    } cases[] = {
        {"nothing", [] {}, nullptr, true},
        {"Jupiter left out of the list", [&] { Sheet("TestPlanets", {venus, mars}); }, nullptr, false},
        {"Jupiter not shown", [&] { Sheet("TestPlanets", {venus, mars, Item(102, "Jupiter", "", 5, false)}); }, nullptr, false},
        {"Jupiter inactive", [&] { Sheet("TestPlanets", {venus, mars, Item(102, "Jupiter", "", 5, true, false)}); }, nullptr, false},
        {"another body in Jupiter's place", [&] { Sheet("TestPlanets", {venus, mars, Item(102, "Saturn", "", 6)}); }, nullptr, false},
        {"the comets shown, an item of Jupiter's id and number among them",
         [&] {
             filters->SetActiveWord(1, 18);
             Sheet("TestComets", {Item(102, "Comet", "", 5)});
         },
         nullptr, false},
        {"the panel of another sky window", [] {}, &otherSky, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        delete filters;
        Build(0);
        filters->ShowTab();
        Click(FirstPage()->FindControl(17));
        Pick(102);
        ASSERT_EQ(filters->CurrentObject(), 5);
        c.before();
        Rebuild(2, c.sky);
        Press(1404);
        if (c.kept) {
            EXPECT_EQ(filters->CurrentObject(), 5);
            EXPECT_EQ(SelectedItems(), std::vector<long>{102});
            EXPECT_EQ(window.seen, std::vector<std::string>{"4:64 " + std::to_string(kPlnt) + " 5"});
        } else {
            EXPECT_EQ(filters->CurrentObject(), -1);
            EXPECT_EQ(SelectedItems(), std::vector<long>{});
            EXPECT_EQ(Buttons(), (std::vector<bool>{0, 0, 0, 0}));
            EXPECT_EQ(window.seen, std::vector<std::string>{}) << "a greyed action sends nothing";
            for (UINT id : {1402u, 1405u, 1403u}) {
                Press(id);
                EXPECT_EQ(window.seen, std::vector<std::string>{}) << id;
            }
        }
        Sheet("TestPlanets", {venus, mars, Item(102, "Jupiter", "", 5)});
        Sheet("TestComets", {Item(100, "Halley", "", 1)});
    }
    delete filters;  // before the other sky window goes
    filters = nullptr;
    otherSky.DestroyWindow();
}

// Reloading the filters builds the sheet again: the pick stays while its item is there and
// goes, with the actions greyed, once it is not.
TEST_F(FilterPanelTest, ReloadingTheSheetKeepsThePickWhileItsItemIsThere) {
    Build(0);
    filters->ShowTab();
    Click(FirstPage()->FindControl(17));
    Pick(102);
    filters->ReloadSheet();
    EXPECT_EQ(filters->CurrentObject(), 5);
    EXPECT_EQ(SelectedItems(), std::vector<long>{102});
    Press(1404);
    EXPECT_EQ(window.seen, std::vector<std::string>{"4:64 " + std::to_string(kPlnt) + " 5"});
    Sheet("TestPlanets", {Item(100, "Venus", "", 2), Item(101, "Mars", "", 4)});
    filters->ReloadSheet();
    EXPECT_EQ(filters->CurrentObject(), -1);
    EXPECT_EQ(Buttons(), (std::vector<bool>{0, 0, 0, 0}));
    Press(1404);
    EXPECT_EQ(window.seen, std::vector<std::string>{});
}

// A moon sheet lists its moons on a page it builds after a posted command: the pick of the
// Moon waits for that page on the rebuilt panel and is selected on it.
TEST_F(FilterPanelTest, APickedMoonComesBackOnceItsPageIsBuilt) {
    Build(0);
    filters->ShowTab();
    Click(FirstPage()->FindControl(20));
    qvwin::PumpMessages();
    ASSERT_EQ(filters->Category(), QVGUI::KindCode("moon"));
    CWnd* moon = nullptr;
    ::EnumChildWindows(
        filters->Sheet()->GetSafeHwnd(),
        [](HWND h, LPARAM p) -> BOOL {
            if (CWnd* w = CWnd::FromHandle(h); dynamic_cast<QVGUI::FilterRadio*>(w) && w->GetDlgCtrlID() == 310) {
                *reinterpret_cast<CWnd**>(p) = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&moon));
    ASSERT_NE(moon, nullptr) << "the page of moons";
    Click(moon);
    ASSERT_EQ(filters->CurrentObject(), 301);
    Rebuild(2);
    EXPECT_EQ(filters->CurrentObject(), 301);
    EXPECT_EQ(SelectedItems(), std::vector<long>{310});
    Press(1404);
    EXPECT_EQ(window.seen, std::vector<std::string>{"4:64 " + std::to_string(QVGUI::KindCode("moon")) + " 301"});
}

}  // namespace
