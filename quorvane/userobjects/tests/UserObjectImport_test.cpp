// Import of a two-line file through the user-objects dialog (no X server; the file dialog
// answers through its hook): every valid set of the file is offered in the selection
// dialog, two-line and three-line sets mixed; each refused set is told by its place in the
// file, the line at fault and why; a file with nothing to take opens no selection dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CmdDispatcher.h"
#include "UserObjectControls.h"
#include "UserObjectIds.h"
#include "UserObjectPanel.h"
#include "UserObjectsWork.h"
#include "win/win32.h"

namespace {

const std::string kIss1 = "1 25544U 98067A   04006.15396207  .00011497  00000-0  99998-4 0  9993";
const std::string kIss2 = "2 25544  51.6451 263.9434 0004898 136.2003 300.5838 15.71066837291811";
const std::string kStarlink1 = "1 44713U 19074A   24060.91667824  .00002117  00000-0  16056-3 0  9997";
const std::string kStarlink2 = "2 44713  53.0545 184.1234 0001428  86.1234 273.9876 15.06391216236787";

std::vector<std::string> Items(CWnd* list) {
    std::vector<std::string> out;
    const int n = list ? static_cast<int>(list->SendMessage(LB_GETCOUNT, 0, 0)) : 0;
    for (int k = 0; k < n; ++k) {
        char text[256] = {};
        list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

class UserObjectImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = std::make_unique<UserObjectsWork>();
        ASSERT_FALSE(files->dir.empty());
        qvwin::ClearMessageBoxLog();
        host = new CWnd;
        host->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
    }
    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        qvwin::SetFileDialogHook(nullptr);
        delete host;
        files.reset();
    }
    // Imports the text as a file named name through the list's Import button (94): what the
    // selection dialog offered (nothing when it did not open), OK taking all of it; the
    // object list just after the import.
    struct Outcome {
        bool selectionOpened = false;
        std::vector<std::string> offered, listed;
    };
    Outcome Import(const std::string& name, const std::string& text) {
        const std::string path = files->dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        qvwin::SetFileDialogHook([path](bool save, OPENFILENAME& ofn) {
            if (save) return false;
            std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", path.c_str());
            return true;
        });
        Outcome out;
        CmdDisp::CmdDispatcher dispatcher;
        QVGUI::CUserObjectPanel dialog(host, &dispatcher, 1, QVGUI::kUserObjectsTemplate, UOCatalog::kCraft);
        int step = 0;
        qvwin::SetIdleHook([&]() {
            switch (step++) {
            case 0:
                // The list judges the sets' validity at 2004-01-06 12h UT: the ISS's.
                dialog.List()->SetInstant(2453011.0);
                dialog.List()->SendMessage(WM_COMMAND, 94, 0);
                out.listed = Items(dialog.List()->FindControl(QVGUI::UserObjectControls::kObjectList));
                return true;
            case 1:
                // Inside the selection dialog when it opened: all moved over, then OK.
                if (QVGUI::CUserObjectExport* panel = QVGUI::CUserObjectExport::s_current) {
                    out.selectionOpened = true;
                    out.offered = Items(panel->FindControl(QVGUI::UserObjectControls::kAvailableList));
                    CWnd* available = panel->FindControl(QVGUI::UserObjectControls::kAvailableList);
                    available->SendMessage(LB_SETSEL, TRUE, -1);  // every line selected
                    panel->SendMessage(WM_COMMAND, QVGUI::UserObjectControls::kMoveRightButton, 0);
                    panel->SendMessage(WM_COMMAND, QVGUI::UserObjectControls::kExportOkButton, 0);
                }
                return true;
            default:
                dialog.EndDialog(IDCANCEL);
                return false;
            }
        });
        dialog.DoModal();
        qvwin::SetIdleHook(nullptr);
        return out;
    }
    std::unique_ptr<UserObjectsWork> files;
    CWnd* host = nullptr;
};

TEST_F(UserObjectImportTest, ValidSetsAreOfferedAndEachRefusedSetIsTold) {
    std::string badIss2 = kIss2;
    badIss2.back() = '2';
    // Three sets, CR LF: a three-line set, a bad two-line one (its line 2), a two-line one.
    const std::string text = "ISS (ZARYA)\r\n" + kIss1 + "\r\n" + kIss2 + "\r\n" + kIss1 + "\r\n" + badIss2 + "\r\n" +
                             kStarlink1 + "\r\n" + kStarlink2 + "\r\n";
    const Outcome got = Import("mixed.tle", text);
    EXPECT_TRUE(got.selectionOpened);
    EXPECT_EQ(got.offered, (std::vector<std::string>{"ISS (ZARYA)", "NORAD 44713"}));
    EXPECT_EQ(got.listed, (std::vector<std::string>{"ISS (ZARYA)", "NORAD 44713 (outside validity)"}));
    ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
    EXPECT_EQ(qvwin::MessageBoxLog()[0].text,
              "Error in user object catalog\nmixed.tle:\nset 2, line 5: bad checksum (" + kIss1 + ")");
}

TEST_F(UserObjectImportTest, AFileWithNothingToTakeOpensNoSelectionDialog) {
    std::string badIss1 = kIss1;
    badIss1.back() = '0';
    const struct {
        const char* name;
        std::string text;
        const char* message;  // the message box's text, empty for none
    } cases[] = {
        {"bad.tle", "ISS (ZARYA)\n" + badIss1 + "\n" + kIss2 + "\n",
         "Error in user object catalog\nbad.tle:\nset 1, line 2: bad checksum (ISS (ZARYA))"},
        {"empty.tle", "", ""},
        {"names.txt", "ISS (ZARYA)\n", ""},
    };
    for (const auto& c : cases) {
        qvwin::ClearMessageBoxLog();
        const Outcome got = Import(c.name, c.text);
        EXPECT_FALSE(got.selectionOpened) << c.name;
        EXPECT_TRUE(got.listed.empty()) << c.name;
        if (*c.message) {
            ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u) << c.name;
            EXPECT_EQ(qvwin::MessageBoxLog()[0].text, c.message) << c.name;
        } else {
            EXPECT_TRUE(qvwin::MessageBoxLog().empty()) << c.name;
        }
    }
}

}  // namespace
