// The filter panel in the sky window: built from a workspace's "FilterState" (open, place,
// expansion) and "ActiveObjects" (-1 keeps the panel's own word), placed at the bottom-left
// of the work area for a new window, written back by the save, closed and opened again from
// the menu, rebuilt, or closed by its own window with its place, expansion and words kept,
// switched by the window state and given the view settings of command 99. A new window has
// it closed. With the real engine, the boxes of a category page and of its sheet change the
// document's view settings.
#include <filesystem>
#include <memory>

#include "CheckBox.h"
#include "DocManager.h"
#include "FilterPanel.h"
#include "FilterRadio.h"
#include "QvWindow.h"
#include "Reader.h"
#include "SettingsData.h"
#include "ShellTest.h"
#include "SkyWindowFixture.h"
#include "SkyDocument.h"
#include "TabControl.h"
#include "ViewSettings.h"
#include "WndManager.h"
#include "CmdIds.h"

namespace {

using shell_test::ShellTest;
constexpr std::uint32_t kWindow = Facetra::FourCC("WNDS");
constexpr std::uint32_t kSection = Facetra::FourCC("wrks");

class FilterWindowTest : public ShellTest {
protected:
    void TearDown() override {
        delete window;
        ShellTest::TearDown();
    }
    std::vector<std::int32_t> Field(const std::string& path, const char* key, std::size_t count) {
        Facetra::SettingsData record(1, kWindow, "Filters.data");
        record.Read(path.c_str());
        record.SetCurSection(kSection);
        std::vector<std::int32_t> value(count);
        EXPECT_TRUE(record.GetField(key, value.data())) << key;
        return value;
    }
    std::vector<std::int32_t> Saved(const char* key, std::size_t count) {
        const std::string saved = TempPath("filter-window-saved.ws");
        std::filesystem::remove(saved);
        EXPECT_TRUE(window->SaveSettings(1, saved.c_str()));
        return Field(saved, key, count);
    }
    std::vector<long> Words() {
        QVGUI::FilterPanel* panel = window->GetFilterPanel();
        return {panel->ActiveWord(0), panel->ActiveWord(1), panel->ActiveWord(2)};
    }
    std::string Caption() {
        char text[128] = {};
        window->GetFilterPanel()->GetWindowText(text, sizeof text);
        return text;
    }
    // The category's name the caption shows after its prefix, which the narrow panel
    // shortens or leaves out.
    std::string CaptionName() {
        const std::string caption = Caption();
        const std::size_t at = caption.rfind(": ");
        return at == std::string::npos ? caption : caption.substr(at + 2);
    }
    CRect PanelRect() {
        CRect r;
        window->GetFilterPanel()->GetWindowRect(&r);
        return r;
    }

    QVGUI::QvWindow* window = nullptr;
};

TEST_F(FilterWindowTest, TheWorkspaceOpensPlacesAndRestoresThePanel) {
    const std::string path = TempPath("filter-window.ws");
    WriteOneWindow(path, {{"WndRect", {10, 100, 510, 400}},
                          {"FilterState", {1, 300, 200, 1}},
                          {"ActiveObjects", {398, -1, 28}}});
    window = new QVGUI::QvWindow(4, app, frame, path.c_str(), 1);
    qvwin::PumpMessages();
    ASSERT_NE(window->GetFilterPanel(), nullptr);
    EXPECT_EQ(window->FilterPanelCheck(), 2);
    EXPECT_EQ(PanelRect().TopLeft(), CPoint(300, 200));
    EXPECT_TRUE(window->GetFilterPanel()->Expanded());
    EXPECT_EQ(Words(), (std::vector<long>{398, 19, 28})) << "-1 keeps the panel's own selection";
    EXPECT_EQ(Caption(), "Sky filters : Ecliptic");
    EXPECT_EQ(Saved("FilterState", 4), (std::vector<std::int32_t>{1, 300, 200, 1}));
    EXPECT_EQ(Saved("ActiveObjects", 3), (std::vector<std::int32_t>{398, 19, 28}));

    // The user moves it, chooses the stars and narrows it; the menu closes it, the panel's
    // state is kept, and the menu opens it again as it was.
    window->GetFilterPanel()->SetWindowPos(nullptr, 340, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window->GetFilterPanel()->SetActiveWord(0, 397);
    window->GetFilterPanel()->SetActiveWord(1, 12);
    window->GetFilterPanel()->ShowTab();
    window->GetFilterPanel()->SetExpanded(false);
    const CRect moved = PanelRect();
    EXPECT_EQ(window->CloseFilterPanel(true), 1);
    qvwin::PumpMessages();
    EXPECT_EQ(window->GetFilterPanel(), nullptr);
    EXPECT_EQ(window->FilterPanelCheck(), 1);
    EXPECT_EQ(Saved("FilterState", 4), (std::vector<std::int32_t>{0, 340, 220, 0}));
    EXPECT_EQ(Saved("ActiveObjects", 3), (std::vector<std::int32_t>{397, 12, 28}));
    window->CloseFilterPanel(true);
    ASSERT_NE(window->GetFilterPanel(), nullptr);
    EXPECT_EQ(PanelRect(), moved);
    EXPECT_FALSE(window->GetFilterPanel()->Expanded());
    EXPECT_EQ(Words(), (std::vector<long>{397, 12, 28}));
    EXPECT_EQ(CaptionName(), "Stars");

    // Closed by its own window: command 10 with lParam 1 lets the window keep it the same way.
    window->GetFilterPanel()->DestroyWindow();
    qvwin::PumpMessages();
    EXPECT_EQ(window->GetFilterPanel(), nullptr);
    EXPECT_EQ(Saved("FilterState", 4), (std::vector<std::int32_t>{0, 340, 220, 0}));
    // The window manager's rebuild replaces an open panel with one showing the same; the
    // old panel's notice does not take the new one away.
    window->CloseFilterPanel(true);
    ASSERT_NE(window->GetFilterPanel(), nullptr);
    window->CreateFilterPanel();
    qvwin::PumpMessages();
    ASSERT_NE(window->GetFilterPanel(), nullptr);
    EXPECT_EQ(PanelRect(), moved);
    EXPECT_EQ(Words(), (std::vector<long>{397, 12, 28}));
    EXPECT_EQ(CaptionName(), "Stars");
    window->CloseFilterPanel(true);
    qvwin::PumpMessages();
    // Without a panel the same command only refreshes the view.
    engine->log.clear();
    window->SendMessage(WM_COMMAND, 10, 1);
    ASSERT_EQ(engine->Requests().size(), 1u);
    EXPECT_EQ(engine->Requests()[0].inner, 100u);
}

TEST_F(FilterWindowTest, ANewWindowHasItClosedAndTheMenuOpensItWithItsOwnWords) {
    window = new QVGUI::QvWindow(5, app, frame, nullptr, 1);
    qvwin::PumpMessages();
    EXPECT_EQ(window->GetFilterPanel(), nullptr) << "closed by default";
    EXPECT_EQ(window->FilterPanelCheck(), 1);
    window->CloseFilterPanel(true);
    ASSERT_NE(window->GetFilterPanel(), nullptr);
    EXPECT_EQ(Words(), (std::vector<long>{397, 19, 27}));
    EXPECT_EQ(CaptionName(), "Planets");
    EXPECT_FALSE(window->GetFilterPanel()->Expanded());
}

TEST_F(FilterWindowTest, WindowStateAndViewSettingsReachThePanel) {
    const std::string path = TempPath("filter-state.ws");
    WriteOneWindow(path, {{"WndRect", {10, 100, 510, 400}},
                          {"FilterState", {1, 0, 0, 0}},
                          {"ActiveObjects", {398, 19, 26}}});
    window = new QVGUI::QvWindow(6, app, frame, path.c_str(), 1);
    qvwin::PumpMessages();
    QVGUI::FilterPanel* panel = window->GetFilterPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(CaptionName(), "Horizon grid");
    // Off the surface: the horizon grid gives way to the equatorial grid.
    CmdDisp::TCmdData<short> state(2);
    EXPECT_EQ(window->Run(CmdDisp::CmdSetWindowState16, 4, &state, 0), 0);
    qvwin::PumpMessages();
    EXPECT_EQ(panel->TabSelection(398), 27);
    EXPECT_EQ(CaptionName(), "Equatorial grid");
    auto* page = dynamic_cast<QVGUI::BasePanel*>(
        dynamic_cast<QVGUI::TabControl*>(panel->FindControl(QVGUI::FilterPanel::kTabs))->FindPageById(398));
    ASSERT_NE(page, nullptr);
    int switched = 0;
    for (CWnd* c : page->GetControls()) {
        const int id = c->GetDlgCtrlID();
        if (id == 26 || id == 31 || id == 54 || id == 59) {
            ++switched;
            EXPECT_EQ(dynamic_cast<Reanimation::Reader*>(c)->m_enabled, 0) << "box, item and icon: " << id;
        }
    }
    EXPECT_EQ(switched, 6);

    // The view settings of 99: the sheet's controls read them (the planets' "Show" boxes).
    auto settings = std::make_unique<QvDoc::ViewSettings>(1, Facetra::SettingsSchema::Load("Filters.data"));
    settings->SetCurSection(Facetra::FourCC("plnt"));
    const std::int32_t marsHidden[3] = {0, 1, 1};
    ASSERT_TRUE(settings->SetField("MarsDraw", marsHidden));
    CmdDisp::TCmdData<Facetra::SettingsData*> give(settings.get());
    EXPECT_EQ(window->Run(CmdDisp::CmdSetViewSettings, 4, &give, 0), 0);
    panel->SetActiveWord(0, 397);
    panel->ShowTab();
    ASSERT_NE(panel->Sheet(), nullptr);
    auto* sheet = dynamic_cast<QVGUI::BasePanel*>(panel->Sheet());
    EXPECT_EQ(sheet->FindControl(511)->SendMessage(BM_GETCHECK, 0, 0), 1) << "Venus shown";
    EXPECT_EQ(sheet->FindControl(513)->SendMessage(BM_GETCHECK, 0, 0), 0) << "Mars hidden";
    delete window;
    window = nullptr;
}

// The control's command as its page or sheet passes it on.
void Click(CWnd* control) {
    ASSERT_NE(control, nullptr);
    control->GetParent()->SendMessage(WM_COMMAND, static_cast<WPARAM>(control->GetDlgCtrlID()),
                                      reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
    qvwin::PumpMessages();
}

using FilterPanelWithTheEngine = shell_test::SkyWindowTest<QvDoc::DocManager, shell_test::Headless>;

TEST_F(FilterPanelWithTheEngine, BoxesOfAPageAndOfASheetChangeTheDocumentsSettings) {
    qvwin::PumpMessages();
    QVGUI::QvWindow* window = manager->GetActiveWindow();
    ASSERT_EQ(window, sky) << "the new window is the active one";
    QvDoc::ViewSettings& settings = engine->Document(static_cast<long>(window->GetWindowId()))->Settings();
    ASSERT_EQ(window->GetViewSettings(), &settings) << "the document's settings, given with 99";
    window->CloseFilterPanel(true);
    QVGUI::FilterPanel* panel = window->GetFilterPanel();
    ASSERT_NE(panel, nullptr);
    auto* page = dynamic_cast<QVGUI::BasePanel*>(
        dynamic_cast<QVGUI::TabControl*>(panel->FindControl(QVGUI::FilterPanel::kTabs))->FindPageById(397));
    ASSERT_NE(page, nullptr);
    constexpr unsigned long kPlanets = Facetra::FourCC("plnt");
    ASSERT_TRUE(settings.IsSectionEnabled(kPlanets));

    // Mars's "Show" box on the planets' sheet clears the first element of "MarsDraw".
    ASSERT_NE(panel->Sheet(), nullptr) << "the planets, the first page's default";
    auto* sheet = dynamic_cast<QVGUI::BasePanel*>(panel->Sheet());
    CWnd* marsShown = sheet->FindControl(513);
    ASSERT_NE(marsShown, nullptr);
    EXPECT_EQ(marsShown->SendMessage(BM_GETCHECK, 0, 0), 1);
    marsShown->SendMessage(BM_SETCHECK, 0, 0);
    Click(marsShown);
    std::int32_t mars[3] = {-1, -1, -1};
    const unsigned long before = settings.SetCurSection(kPlanets);
    for (int k = 0; k < 3; ++k)
        settings.GetFieldItem("MarsDraw", &mars[k], k);
    settings.SetCurSection(before);
    EXPECT_EQ(std::vector<std::int32_t>(mars, mars + 3), (std::vector<std::int32_t>{0, 1, 1}));

    // The planets' box on the page switches the whole section.
    CWnd* planetsBox = nullptr;
    for (CWnd* c : page->GetControls())
        if (dynamic_cast<QVGUI::CheckBox*>(c) && c->GetDlgCtrlID() == 19)
            planetsBox = c;
    ASSERT_NE(planetsBox, nullptr);
    planetsBox->SendMessage(BM_SETCHECK, 0, 0);
    Click(planetsBox);
    EXPECT_FALSE(settings.IsSectionEnabled(kPlanets));
}

}  // namespace
