// The home panel's fixture: the panel in its modal panel made as a window of its own,
// headless, in a private configuration folder, the home location at its default before
// and after each test, and the TZ of the run given back.
#ifndef QVPANELLOCATION_TESTS_HOMEPANELFIXTURE_H
#define QVPANELLOCATION_TESTS_HOMEPANELFIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CModalPanel.h"
#include "ClassCreatorTable.h"
#include "HomeLocation.h"
#include "HomePanel.h"
#include "QuorvanePath.h"
#include "win/display.h"
#include "win/win32.h"

// Gives each test a fresh home panel to drive by messages, with the global home location and the
// class table reset around it. A test sets g_HomeLoc first, then calls Open, then types and clicks
// through Type and Command and reads back with Text and Enabled. The window is held in dialog,
// which TearDown deletes, so a test that opens a second one deletes the first and sets the pointer
// to null.
class HomePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
        // The process id and test name keep tests running side by side out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("qvhome-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        // Copied at once, since a later setenv may invalidate the pointer; hadTz tells an unset TZ
        // from an empty one.
        const char* tz = std::getenv("TZ");
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        qvwin::ClearMessageBoxLog();
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::HomePanel::Register();
    }
    void TearDown() override {
        // Null when no panel was opened, which delete accepts.
        delete dialog;
        qvwin::PumpMessages();
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library takes up the restored TZ here.
        tzset();
        std::filesystem::remove_all(dir);
    }
    // The modal panel made as a window of its own (its content starts as in DoModal).
    QVGUI::HomePanel* Open() {
        dialog = new QVGUI::CModalPanel(nullptr, "media:layouts:HomeLocation.ldf", nullptr, 0,
                                        QVGUI::HomePanel::kDialogTemplate);
        EXPECT_TRUE(dialog->Create(QVGUI::HomePanel::kDialogTemplate, nullptr));
        qvwin::PumpMessages();
        auto* panel = dynamic_cast<QVGUI::HomePanel*>(dialog->GetContent());
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    static std::string Text(QVGUI::HomePanel* panel, long id) {
        // A missing control reads as an empty text.
        char text[256] = {};
        if (CWnd* c = panel->FindControl(id))
            c->GetWindowText(text, sizeof text);
        return text;
    }
    static void Type(QVGUI::HomePanel* panel, long id, const char* text) {
        CWnd* edit = panel->FindControl(id);
        ASSERT_NE(edit, nullptr) << id;
        // The flag is 0 only while the text is replaced; one EN_CHANGE is then sent by hand with
        // it back at 1.
        panel->m_bNotify = 0;
        edit->SetWindowText(text);
        panel->m_bNotify = 1;
        panel->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit->GetSafeHwnd()));
    }
    static void Command(QVGUI::HomePanel* panel, long id, LPARAM l = 0) {
        // For a menu button l is the entry chosen: id 510 with 10 picks zone 10.
        panel->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), l);
        qvwin::PumpMessages();
    }
    static bool Enabled(QVGUI::HomePanel* panel, long id) { return panel->FindControl(id)->IsWindowEnabled() != FALSE; }

    std::filesystem::path dir;
    std::string savedTz;
    bool hadTz = false;
    QVGUI::CModalPanel* dialog = nullptr;
};

#endif  // QVPANELLOCATION_TESTS_HOMEPANELFIXTURE_H
