// The home-location dialog by the keyboard alone, headless: the focus starts on the
// longitude's degrees, Tab and Shift+Tab go through the controls that take keys in layout
// order, Enter presses OK (the default button) and stores the place typed, Escape leaves
// the home location as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HomePanelFixture.h"

namespace {

constexpr double kDegree = 0.01745329251994278;

class HomePanelKeys : public HomePanelTest {
protected:
    void SetUp() override {
        HomePanelTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        // A place with a zone of the list and no daylight saving: the rule's controls are
        // disabled and out of the Tab order.
        g_HomeLoc.m_Longitude = 10 * kDegree;
        g_HomeLoc.m_Latitude = 20 * kDegree;
        g_HomeLoc.m_UseSystemZone = 0;
        g_HomeLoc.m_DaylightSaving = 0;
    }
    // The dialog shown and active, as its modal loop shows it.
    QVGUI::HomePanel* Open() {
        QVGUI::HomePanel* panel = HomePanelTest::Open();
        dialog->ShowWindow(SW_SHOW);
        Loop();
        return panel;
    }
    // The messages queued, through the dialog's keyboard handling as its modal loop does.
    void Loop() {
        MSG msg;
        for (int guard = 0; guard < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (dialog != nullptr && dialog->m_hWnd != nullptr && dialog->PreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    static int FocusId() { return ::GetDlgCtrlID(::GetFocus()); }
};

TEST_F(HomePanelKeys, TabGoesThroughTheControlsInLayoutOrder) {
    QVGUI::HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(FocusId(), 430) << "the focus starts on the longitude's degrees";
    // The edits of the place, the place finder, the computer's zone, the zone list, daylight
    // saving, OK and Cancel (the rule's controls are disabled).
    const std::vector<int> forward = {431, 433, 445, 446, 448, 2050, 1000, 510, 1100, 2001, 2002, 430};
    std::vector<int> seen;
    for (size_t i = 0; i < forward.size(); ++i) {
        qvwin::InjectKey(VK_TAB);
        Loop();
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, forward);
    // Shift+Tab goes back the same way.
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        qvwin::InjectKeyEvent(VK_SHIFT, true);
        qvwin::InjectKey(VK_TAB);
        qvwin::InjectKeyEvent(VK_SHIFT, false);
        Loop();
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, (std::vector<int>{2002, 2001, 1100}));
    // Daylight saving switched on by Space brings the rule's controls into the order: the
    // year, its era and era menu, each change's rule menu (its day field takes keys only for
    // a rule of calendar dates) and the hours of the changes.
    qvwin::InjectKey(VK_SPACE);
    Loop();
    seen.clear();
    const std::vector<int> rule = {600, 601, 610, 710, 810, 910, 911, 2001};
    for (size_t i = 0; i < rule.size(); ++i) {
        qvwin::InjectKey(VK_TAB);
        Loop();
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, rule);
}

// A menu button reached by Tab opens its choice by the keyboard: the zone list by Space,
// and its drop list takes the keys (Down, then Enter picks the next zone).
TEST_F(HomePanelKeys, TheZoneListOpensByKeys) {
    QVGUI::HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    HWND zones = ::GetDlgItem(panel->m_hWnd, 510);
    ASSERT_NE(zones, nullptr);
    for (int i = 0; i < 12 && ::GetFocus() != zones; ++i) {
        qvwin::InjectKey(VK_TAB);
        Loop();
    }
    ASSERT_EQ(::GetFocus(), zones);
    const long before = panel->Home().m_ZoneIndex;
    qvwin::InjectKey(VK_SPACE);
    Loop();
    HWND list = ::GetFocus();
    ASSERT_NE(list, zones) << "Space did not open the zone list";
    char cls[32] = {};
    ::GetClassName(list, cls, sizeof cls);
    EXPECT_STRCASEEQ(cls, "ListBox");
    qvwin::InjectKey(VK_DOWN);
    qvwin::InjectKey(VK_RETURN);
    Loop();
    EXPECT_FALSE(::IsWindow(list) && ::IsWindowVisible(list)) << "Enter did not close the list";
    EXPECT_NE(panel->Home().m_ZoneIndex, before) << "no zone was taken";
}

TEST_F(HomePanelKeys, ThePlaceIsTypedAndEnterPressesOk) {
    QVGUI::HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // OK is the default button, drawn so.
    EXPECT_EQ(LOWORD(dialog->GetDefID()), 2001);
    EXPECT_EQ(::GetWindowLongPtr(::GetDlgItem(panel->m_hWnd, 2001), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // 75° 30' W, 45° 15' S, typed over the selected texts field by field, Tab to each next
    // one, Enter at the end.
    const char* const fields[] = {"75", "30", "w", "45", "15", "s"};
    for (const char* field : fields) {
        qvwin::InjectText(field);
        qvwin::InjectKey(field == fields[5] ? VK_RETURN : VK_TAB);
    }
    Loop();
    INT_PTR result = 0;
    ASSERT_TRUE(qvwin::DialogEnded(dialog->m_hWnd, &result)) << "Enter did not end the dialog";
    EXPECT_EQ(result, 2001);
    EXPECT_NEAR(g_HomeLoc.m_Longitude, 2 * M_PI - 75.5 * kDegree, 1e-9);
    EXPECT_NEAR(g_HomeLoc.m_Latitude, -45.25 * kDegree, 1e-9);
}

TEST_F(HomePanelKeys, EscapeLeavesTheHomeLocationAsItWas) {
    QVGUI::HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    qvwin::InjectText("99");
    qvwin::InjectKey(VK_ESCAPE);
    Loop();
    INT_PTR result = 0;
    ASSERT_TRUE(qvwin::DialogEnded(dialog->m_hWnd, &result));
    EXPECT_EQ(result, 2002);
    EXPECT_NEAR(g_HomeLoc.m_Longitude, 10 * kDegree, 1e-12);
    EXPECT_NEAR(g_HomeLoc.m_Latitude, 20 * kDegree, 1e-12);
}

}  // namespace
