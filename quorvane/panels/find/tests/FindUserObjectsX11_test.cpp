// The user's satellite found by name in the find dialog on a real X server, without a
// window manager and under openbox, opened as the main frame opens it: "ISS" typed through
// XTest selects "ISS (ZARYA)", the user's object, among the installed keywords; "List Links"
// clicked lists the actions of a user spacecraft; "Information on ISS" double-clicked hands
// back the command text that names the user's object. The dialog is left in the build
// folder as find_user_object*.png, the satellite's row and the chosen action highlighted.
#include "FindUserObjectsFixture.h"

#include <cstdlib>
#include <memory>

#include "FrameServices.h"
#include "X11Test.h"  // Xlib after the test framework

using namespace find_test;
using namespace x11_test;

namespace {

class FindUserObjectsX11Test : public FindUserObjectsTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (run under xvfb-run)";
        dpy = OpenServer();
        ASSERT_NE(dpy, nullptr);
        FindUserObjectsTest::SetUp();
    }
    void TearDown() override {
        FindUserObjectsTest::TearDown();
        if (dpy != nullptr) XCloseDisplay(dpy);
        qvwin::SelectDisplay(qvwin::Display::headless);
    }
    void ClickItem(HWND dialog, int id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(dialog, id), &r);
        Click(dpy, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    ::Display* dpy = nullptr;
};

TEST_F(FindUserObjectsX11Test, TheUsersSatelliteIsFoundByItsName) {
    constexpr long kIssRow = 3;
    for (const bool withManager : {false, true}) {
        std::unique_ptr<WindowManager> manager;
        if (withManager) {
            manager = std::make_unique<WindowManager>(std::getenv("DISPLAY"));
            if (!manager->Started()) {
                ADD_FAILURE() << "openbox did not start";
                continue;
            }
        }
        SCOPED_TRACE(withManager ? "under openbox" : "without a window manager");
        CFind::SetCategory(1);
        CFind::SetCategory(0);
        auto dialog = [] { return CWnd::FromHandle(::FindWindow(nullptr, "Find")); };
        ModalScript script(dpy);
        script.OnWindow("the find dialog", [] { return ::FindWindow(nullptr, "Find"); },
                        [&](HWND) { TypeText(dpy, "ISS"); })
            .Then("the typed name", [&] { return Text(*dialog(), CFind::kSearchEdit) == "ISS"; },
                  [&] {
                      EXPECT_EQ(static_cast<CFind*>(dialog())->KeywordList()->GetCurSel(), kIssRow);
                      ClickItem(dialog()->GetSafeHwnd(), CFind::kListLinks);
                  })
            .Then("the satellite's actions", [&] { return !Actions(*dialog()).empty(); },
                  [&] {
                      CWnd* d = dialog();
                      EXPECT_EQ(Actions(*d), (std::vector<std::string>{"Center on ISS", "Information on ISS"}));
                      Settle(dpy, 200);
                      Screenshot shot;
                      const CRect whole = ScreenRect(d);
                      ASSERT_TRUE(shot.Take(dpy, whole));
                      shot.SavePng((std::string(QUORVANE_BINARY_DIR) + "/find_user_object" +
                                    (withManager ? "_openbox" : "") + ".png")
                                       .c_str());
                      // The satellite's row of the keyword list highlighted, the row above not.
                      const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
                      CWnd* keywords = d->GetDlgItem(CFind::kKeywordList);
                      const long h = dynamic_cast<CLList*>(keywords)->GetRowHeight();
                      CRect client;
                      keywords->GetClientRect(&client);
                      auto onScreen = [](CWnd* w, CRect r) {
                          w->ClientToScreen(&r);
                          r.DeflateRect(2, 2);
                          return r;
                      };
                      const CRect issRow = onScreen(keywords, CRect(0, h * kIssRow, client.right, h * (kIssRow + 1)));
                      const CRect above = onScreen(keywords, CRect(0, h * (kIssRow - 1), client.right, h * kIssRow));
                      EXPECT_GT(shot.Count(issRow, highlight, 24), issRow.Width() * issRow.Height() / 3);
                      EXPECT_EQ(shot.Count(above, highlight, 24), 0);
                      EXPECT_GT(shot.Count(issRow, RGB(255, 255, 255), 40), 20) << "its name drawn";
                      // "Information on ISS" double-clicked.
                      CWnd* actions = d->GetDlgItem(CFind::kActionList);
                      RECT item{};
                      actions->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
                      CRect s(item);
                      actions->ClientToScreen(&s);
                      DoubleClick(dpy, s.CenterPoint().x, s.CenterPoint().y);
                  });
        script.Start();
        std::string text, name;
        const int end = GetFrameServices().find(nullptr, -1, text, name);
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(end, IDOK);
        EXPECT_EQ(text, "39 1968390991 123456789;");
        EXPECT_EQ(name, "ISS");
    }
}

}  // namespace
