// Import of a two-line file as a user meets it, on a real X server driven through XTest,
// without a window manager and under openbox: the Import button clicked, the file named in
// the system's file dialog and its Open button clicked; the message of the file's refused
// set (its number, the line at fault, why) shown and answered with Enter; the selection
// dialog listing the file's two valid sets, both moved over and taken with OK; the list
// then shows them. A file with nothing valid shows its message and no selection dialog.
// Screenshots x11_import_file_dialog*.png, x11_import_refused*.png and
// x11_import_selection*.png are left in the build folder and checked on their pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CmdDispatcher.h"
#include "UserObjectControls.h"
#include "UserObjectIds.h"
#include "UserObjectPanel.h"
#include "UserObjectsWork.h"
#include "win/display.h"
#include "win/win32.h"

#include "X11Fixture.h"  // Xlib after the test framework

using namespace x11_test;

namespace {

using namespace QVGUI::UserObjectControls;

const std::string kIss1 = "1 25544U 98067A   04006.15396207  .00011497  00000-0  99998-4 0  9993";
const std::string kIss2 = "2 25544  51.6451 263.9434 0004898 136.2003 300.5838 15.71066837291811";
const std::string kStarlink1 = "1 44713U 19074A   24060.91667824  .00002117  00000-0  16056-3 0  9997";
const std::string kStarlink2 = "2 44713  53.0545 184.1234 0001428  86.1234 273.9876 15.06391216236787";

std::string Bad(std::string line) {
    line.back() = line.back() == '0' ? '1' : '0';
    return line;
}

void ClickOn(::Display* dpy, HWND w) {
    RECT r{};
    ::GetWindowRect(w, &r);
    Click(dpy, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A screenshot of a window saved in the build folder; the count of its dark (text) pixels.
int Shoot(::Display* dpy, HWND w, const std::string& name) {
    RECT r{};
    ::GetWindowRect(w, &r);
    const CRect rect(r.left, r.top, r.right, r.bottom);
    Screenshot shot;
    EXPECT_TRUE(shot.Take(dpy, rect)) << name;
    EXPECT_TRUE(shot.SavePng((std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name).c_str())) << name;
    return shot.Count(rect, RGB(0, 0, 0), 80);
}

class UserObjectImportX11 : public OnX11<> {
protected:
    struct Outcome {
        bool selectionShown = false;
        std::vector<std::string> message, offered, listed;
    };
    // Imports the text through the dialog's Import button; suffix names the screenshots.
    Outcome Import(const std::string& name, const std::string& text, const std::string& suffix) {
        UserObjectsWork files;
        EXPECT_FALSE(files.dir.empty());
        const std::string path = files.dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        Outcome out;
        CWnd host;
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        CmdDisp::CmdDispatcher dispatcher;
        QVGUI::CUserObjectPanel dialog(&host, &dispatcher, 1, QVGUI::kUserObjectsTemplate, UOCatalog::kCraft);
        const bool valid = text.find(kStarlink1) != std::string::npos;
        auto texts = [](HWND w) {
            std::vector<std::string> lines;
            const int n = static_cast<int>(::SendMessage(w, LB_GETCOUNT, 0, 0));
            for (int k = 0; k < n; ++k) {
                char t[256] = {};
                ::SendMessage(w, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(t));
                lines.push_back(t);
            }
            return lines;
        };
        ModalScript script(dpy, std::chrono::seconds(20));
        script
            .OnWindow("the user objects dialog",
                      [&]() -> HWND { return dialog.List() != nullptr ? dialog.GetSafeHwnd() : nullptr; },
                      [&](HWND) {
                          dialog.List()->SetInstant(2453011.0);  // 2004-01-06 12h UT
                          ClickOn(dpy, dialog.List()->FindControl(kImportButton)->GetSafeHwnd());
                      })
            .OnWindow("the file dialog", [] { return ::FindWindow(nullptr, "Open"); },
                      [&](HWND open) {
                          // The name as typed into its field, then a click on Open.
                          ::SetDlgItemText(open, 1152, path.c_str());
                          Settle(dpy, 100);
                          EXPECT_GT(Shoot(dpy, open, "x11_import_file_dialog" + suffix + ".png"), 100);
                          ClickOn(dpy, ::GetDlgItem(open, IDOK));
                      })
            .OnWindow("the message of the refused set", [] { return ::FindWindow(nullptr, "User objects"); },
                      [&](HWND box) {
                          Settle(dpy, 100);
                          EXPECT_GT(Shoot(dpy, box, "x11_import_refused" + suffix + ".png"), 200) << "its text drawn";
                          // The box's texts as it shows them (its button's too).
                          for (HWND c = ::GetWindow(box, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
                              char t[1024] = {};
                              ::GetWindowText(c, t, sizeof t);
                              if (t[0] && std::string(t) != "OK") out.message.push_back(t);
                          }
                          Key(dpy, XK_Return);
                      });
        if (valid)
            script.OnWindow(
                "the selection dialog",
                []() -> HWND {
                    QVGUI::CUserObjectExport* s = QVGUI::CUserObjectExport::s_current;
                    return s != nullptr && s->GetParent() != nullptr ? s->GetParent()->GetSafeHwnd() : nullptr;
                },
                [&](HWND selection) {
                    QVGUI::CUserObjectExport* panel = QVGUI::CUserObjectExport::s_current;
                    out.selectionShown = true;
                    HWND available = panel->FindControl(kAvailableList)->GetSafeHwnd();
                    out.offered = texts(available);
                    Settle(dpy, 100);
                    EXPECT_GT(Shoot(dpy, selection, "x11_import_selection" + suffix + ".png"), 100);
                    ::SendMessage(available, LB_SETSEL, TRUE, -1);
                    ClickOn(dpy, panel->FindControl(kMoveRightButton)->GetSafeHwnd());
                    Settle(dpy, 100);
                    ClickOn(dpy, panel->FindControl(kExportOkButton)->GetSafeHwnd());
                });
        script.Then(
            "the dialog again", [&] { return QVGUI::CUserObjectExport::s_current == nullptr && ::FindWindow(nullptr, "User objects") == nullptr; },
            [&] {
                out.selectionShown = out.selectionShown || QVGUI::CUserObjectExport::s_current != nullptr;
                out.listed = texts(dialog.List()->FindControl(kObjectList)->GetSafeHwnd());
                dialog.EndDialog(IDCANCEL);
            });
        qvwin::ClearMessageBoxLog();
        script.Start();
        dialog.DoModal();
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        return out;
    }
};

TEST_F(UserObjectImportX11, ValidSetsOfferedRefusedSetToldNothingLeftNoDialog) {
    for (const bool withManager : {false, true}) {
        std::unique_ptr<WindowManager> manager;
        if (withManager) {
            manager = std::make_unique<WindowManager>(std::getenv("DISPLAY"));
            if (!manager->Started()) {
                ADD_FAILURE() << "openbox did not start";
                continue;
            }
        }
        const std::string suffix = withManager ? "_openbox" : "";
        SCOPED_TRACE(withManager ? "under openbox" : "without a window manager");
        // A three-line set, a bad two-line set (its line 2), a two-line set.
        const Outcome mixed = Import("mixed.tle",
                                     "ISS (ZARYA)\n" + kIss1 + "\n" + kIss2 + "\n" + kIss1 + "\n" + Bad(kIss2) + "\n" +
                                         kStarlink1 + "\n" + kStarlink2 + "\n",
                                     suffix);
        EXPECT_TRUE(mixed.selectionShown);
        EXPECT_EQ(mixed.offered, (std::vector<std::string>{"ISS (ZARYA)", "NORAD 44713"}));
        EXPECT_EQ(mixed.listed, (std::vector<std::string>{"ISS (ZARYA)", "NORAD 44713 (outside validity)"}));
        EXPECT_EQ(mixed.message, (std::vector<std::string>{"Error in user object catalog\nmixed.tle:\nset 2, line 5: "
                                                           "bad checksum (" + kIss1 + ")"}));
        // Nothing valid: the message, no selection dialog, nothing in the list.
        const Outcome none = Import("none.tle", "ISS (ZARYA)\n" + Bad(kIss1) + "\n" + kIss2 + "\n", suffix + "_none");
        EXPECT_FALSE(none.selectionShown);
        EXPECT_TRUE(none.listed.empty());
        EXPECT_EQ(none.message, (std::vector<std::string>{"Error in user object catalog\nnone.tle:\nset 1, line 2: "
                                                          "bad checksum (ISS (ZARYA))"}));
    }
}

}  // namespace
