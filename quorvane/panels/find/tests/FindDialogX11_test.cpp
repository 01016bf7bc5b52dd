// The find dialog on a real X server, opened as the main frame opens it (its find service),
// driven through XTest: "Mars" typed into the search field, "List Links" clicked, the action
// "Center on Mars" double-clicked; the command text and object name come back. The dialog
// is left in the build folder as find_dialog.png, with the keyword list's chosen row and the
// chosen action highlighted. Without DISPLAY the test is skipped.
#include "FindFixture.h"

#include <chrono>
#include <thread>

#include "CEditSearch.h"
#include "FrameServices.h"
#include "X11Test.h"  // Xlib after the test framework

using namespace find_test;
using namespace x11_test;

namespace {

CWnd* FindDialogWindow() { return CWnd::FromHandle(::FindWindow(nullptr, "Find")); }

void EndStuckDialog(HWND dialog, UINT, UINT_PTR, DWORD) { ::EndDialog(dialog, IDABORT); }

class FindDialogX11Test : public FindTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (run under xvfb-run)";
        ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
        FindTest::SetUp();
        dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
    }
    void TearDown() override {
        if (dpy != nullptr) XCloseDisplay(dpy);
        FindTest::TearDown();
    }
    void ClickItem(CWnd* dialog, int id) {
        const CRect r = ScreenRect(dialog->GetDlgItem(id));
        Click(dpy, r.CenterPoint().x, r.CenterPoint().y);
    }
    ::Display* dpy = nullptr;
};

TEST_F(FindDialogX11Test, MarsFoundAndCentredThroughTheFindService) {
    CFind::SetCategory(1);
    std::vector<std::function<void(CWnd*)>> steps = {
        // The field has the focus with its text selected: typing replaces it.
        [&](CWnd*) { TypeText(dpy, "Mars"); },
        [&](CWnd* d) {
            EXPECT_EQ(Text(*d, CFind::kSearchEdit), "Mars");
            ClickItem(d, CFind::kListLinks);
        },
        [&](CWnd* d) {
            ASSERT_EQ(Actions(*d), (std::vector<std::string>{"Center on Mars", "Information on Mars", "Stay on surface Mars"}));
            // The dialog as the user sees it: the keyword's row and the first action chosen.
            Screenshot shot;
            const CRect whole = ScreenRect(d);
            ASSERT_TRUE(shot.Take(dpy, whole));
            shot.SavePng((std::string(QUORVANE_BINARY_DIR) + "/find_dialog.png").c_str());
            const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
            auto rowRect = [&](CWnd* list, const RECT& r) {
                CRect s(r);
                list->ClientToScreen(&s);
                s.DeflateRect(2, 2);
                return s;
            };
            // The keyword list: "Mars (planet)" is the third row, drawn highlighted.
            CWnd* keywords = d->GetDlgItem(CFind::kKeywordList);
            auto* list = dynamic_cast<CLList*>(keywords);
            ASSERT_NE(list, nullptr);
            CRect client;
            keywords->GetClientRect(&client);
            const long h = list->GetRowHeight();
            const CRect marsRow = rowRect(keywords, CRect(0, h * kMarsRow, client.right, h * (kMarsRow + 1)));
            const CRect earthRow = rowRect(keywords, CRect(0, 0, client.right, h));
            EXPECT_GT(shot.Count(marsRow, highlight, 24), marsRow.Width() * marsRow.Height() / 3);
            EXPECT_EQ(shot.Count(earthRow, highlight, 24), 0);
            // The action list: its first row highlighted.
            CWnd* actions = d->GetDlgItem(CFind::kActionList);
            RECT item{};
            actions->SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            const CRect first = rowRect(actions, item);
            EXPECT_GT(shot.Count(first, highlight, 24), first.Width() * first.Height() / 3);
            // The search field on its own blue.
            const CRect edit = rowRect(d->GetDlgItem(CFind::kSearchEdit), CRect(0, 0, 200, 18));
            EXPECT_GT(shot.Count(edit, RGB(200, 200, 255), 8), edit.Width() * edit.Height() / 3);
            // Dark text in both lists.
            EXPECT_GT(shot.Count(marsRow, RGB(255, 255, 255), 40) + shot.Count(first, RGB(255, 255, 255), 40), 20);
        },
        [&](CWnd* d) {
            CWnd* actions = d->GetDlgItem(CFind::kActionList);
            RECT item{};
            actions->SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            CRect s(item);
            actions->ClientToScreen(&s);
            DoubleClick(dpy, s.CenterPoint().x, s.CenterPoint().y);
        },
    };
    std::size_t next = 0;
    bool raised = false;
    auto last = std::chrono::steady_clock::now();
    qvwin::SetIdleHook([&]() {
        CWnd* d = FindDialogWindow();
        if (d == nullptr || !::IsWindowVisible(d->m_hWnd) || !ShownOnServer(dpy, d->m_hWnd)) return false;
        if (!raised) {
            raised = true;
            ::SetTimer(d->m_hWnd, 77, 20000, &EndStuckDialog);
            XRaiseWindow(dpy, qvwin::NativeWindow(d->m_hWnd));
        }
        XSync(dpy, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(300)) return true;
        last = std::chrono::steady_clock::now();
        if (next < steps.size()) steps[next++](d);
        // The steps' own message pumping may end the dialog: a message wakes its loop.
        d->PostMessage(WM_NULL, 0, 0);
        return true;
    });
    std::string text, name;
    const int end = GetFrameServices().find(nullptr, -1, text, name);
    qvwin::SetIdleHook(nullptr);
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(end, IDOK);
    EXPECT_EQ(text, "64 1886154356 4;");
    EXPECT_EQ(name, "Mars");
}

}  // namespace
