// Two-line sets taken into the user-objects dialog (no X server; the file dialog answers
// through its hook): every valid set of an imported file is offered in the selection
// dialog, two-line and three-line sets mixed; each refused set is told by its place in the
// file, the line at fault and why; a file with nothing to take opens no selection dialog. A
// set pasted into the page and applied is valid from its epoch, as an imported one is.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include "TwoLineElements.h"
#include "ephemix.h"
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
    // Runs the dialog on the spacecraft: the steps one per idle turn, then it ends.
    void Run(const std::vector<std::function<void(QVGUI::CUserObjectPanel&)>>& steps) {
        CmdDisp::CmdDispatcher dispatcher;
        QVGUI::CUserObjectPanel dialog(host, &dispatcher, 1, QVGUI::kUserObjectsTemplate, UOCatalog::kCraft);
        std::size_t step = 0;
        qvwin::SetIdleHook([&]() {
            if (step < steps.size()) {
                steps[step++](dialog);
                return true;
            }
            if (step++ == steps.size()) dialog.EndDialog(IDCANCEL);
            return false;
        });
        dialog.DoModal();
        qvwin::SetIdleHook(nullptr);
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

// The ISS's set of 2004-01-06 03:41:42 UT pasted into the two-line page's name field and
// applied: the list judges it within its validity at 03:41:53 UT (it used to be marked until
// the epoch date's noon, the page keeping the validity as whole days) and outside it a second
// before its epoch; the catalogue written keeps the set's epoch as its first instant.
TEST_F(UserObjectImportTest, APastedSetIsValidFromItsEpoch) {
    const UOCatalog::TwoLineImport set = UOCatalog::ReadTwoLineText("ISS (ZARYA)\n" + kIss1 + "\n" + kIss2 + "\n");
    ASSERT_EQ(set.records.size(), 1u);
    const double epoch = set.records[0].validFrom, second = 1.0 / 86400.0;
    long day = 0;
    double fraction = 0;
    DJ(&day, &fraction, 2004, 1, 6, 3, 41, 53.0);
    const double issue = static_cast<double>(day) + fraction;
    Run({[&](QVGUI::CUserObjectPanel& d) {
        d.OnEditObject(&set.records[0]);  // the two-line page
        CWnd* name = d.Page()->FindControl(102);
        ASSERT_NE(name, nullptr);
        name->SetWindowText("");
        qvwin::SetClipboardText("ISS (ZARYA)\r\n" + kIss1 + "\r\n" + kIss2 + "\r\n");
        name->SendMessage(WM_PASTE, 0, 0);
        d.Page()->SendMessage(WM_COMMAND, 165, 0);  // Apply
        EXPECT_TRUE(qvwin::MessageBoxLog().empty());
        const struct {
            double jd;
            const char* shown;
        } instants[] = {{issue, "ISS (ZARYA)"},
                        {epoch - second, "ISS (ZARYA) (outside validity)"},
                        {issue + 29.0, "ISS (ZARYA)"}};
        for (const auto& at : instants) {
            d.List()->SetInstant(at.jd);
            EXPECT_EQ(Items(d.List()->FindControl(QVGUI::UserObjectControls::kObjectList)),
                      std::vector<std::string>{at.shown})
                << at.jd;
        }
    }});
    UOCatalog::Catalogues back;
    UOCatalog::LoadReport reports[UOCatalog::kKindCount];
    UOCatalog::ReadAll(files->dir, back, reports);
    ASSERT_EQ(back.crafts.size(), 1u);
    // The page shows the epoch to the second: the set's epoch as stored, within a second of
    // the file's, is its first valid instant.
    const UOCatalog::CraftRecord& stored = back.crafts.begin()->second;
    EXPECT_EQ(stored.validFrom, static_cast<double>(stored.epochDay) + stored.epochFraction);
    EXPECT_NEAR((stored.validFrom - epoch) * 86400.0, 0.0, 1.0);
}

}  // namespace
