// The encyclopaedia window on a real X server, over the books of the installation tree:
// the Dictionary opened as its menu item opens it (the main frame's browser services), a
// chapter drawn by litehtml with its text, its picture and its links; a click on a link
// through XTest opens another chapter and adds a history item; printing the chapter writes
// a PDF whose page carries the text; the Photo Gallery shows a picture of the sky engine,
// and the mouse wheel over Mars's page scrolls it.
// x11_browser_mars.png, x11_browser_phobos.png and x11_browser_photo.png are left in the
// build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CMainFrame.h"
#include "CQVBrowserFrame.h"
#include "CmdDispatcher.h"
#include "QuorvanePath.h"
#include "win/dialog.h"
#include "win/display.h"
#include "win/win32.h"
#include "X11Test.h"  // Xlib after the test framework

using namespace x11_test;
namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Pixels of r near colour (tolerance tol per channel), r in screen co-ordinates.
int Near(const Screenshot& shot, const CRect& r, COLORREF colour, int tol) { return shot.Count(r, colour, tol); }

}  // namespace

TEST(BrowserX11, DictionaryChapterLinkAndPrint) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (run under xvfb-run)";
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    // Chapter pages go to a temporary folder of this test's own (tests run side by side).
    const fs::path temp = fs::path(QUORVANE_TEST_BINARY_DIR) / ("browserx11-tmp-" + std::to_string(getpid()));
    fs::create_directories(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    BrowserBook::ForgetPages();
    CQVBrowserFrame::Install();
    CmdDisp::CmdDispatcher dispatcher;
    auto& services = CMainFrame::GetServices();
    CWnd* window = services.makeBrowser(nullptr, false, &dispatcher);
    ASSERT_NE(window, nullptr);
    auto* frame = dynamic_cast<CQVBrowserFrame*>(window);
    ASSERT_NE(frame, nullptr);
    services.selectChapter(frame, 120);  // what "Dictionary..." does
    Settle(dpy, 300);
    EXPECT_EQ(frame->GetBook(), 1);

    // Mars: its chapter in the tree of the Dictionary.
    MTreeCtrl* tree = frame->GetBookTree(1);
    ASSERT_NE(tree, nullptr);
    int mars = -1;
    for (int i = 0; i < tree->GetCount(); ++i)
        if (tree->GetItem(i).title == "Mars") mars = i;
    ASSERT_GE(mars, 0);
    const std::string marsLink = tree->GetItem(mars).links;
    frame->OpenLink(marsLink.c_str());
    Settle(dpy, 500);
    char title[256];
    frame->GetWindowText(title, sizeof title);
    EXPECT_NE(std::string(title).find(": Mars"), std::string::npos) << title;

    MHtmlView* view = frame->GetView();
    const CRect viewRect = ScreenRect(view);
    Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy, viewRect));
    shot.SavePng(QUORVANE_TEST_BINARY_DIR "/x11_browser_mars.png");
    // The picture: Mars in red beside the blue Earth on a dark sky, at the right of the page.
    RECT picture{};
    ASSERT_TRUE(view->GetElementRect("img", picture));
    const CRect pic(viewRect.left + picture.left, viewRect.top + picture.top, viewRect.left + picture.right,
                    viewRect.top + picture.bottom);
    EXPECT_GT(pic.left, viewRect.left + viewRect.Width() / 2) << "the picture floats at the right";
    EXPECT_GT(Near(shot, pic, RGB(8, 12, 40), 12), pic.Width() * pic.Height() / 3) << "the dark sky";
    EXPECT_GT(Near(shot, pic, RGB(190, 90, 50), 40), 300) << "the red planet";
    EXPECT_GT(Near(shot, pic, RGB(65, 110, 190), 40), 600) << "the blue Earth";
    // The heading: dark blue text at the top left, where the layout puts it.
    RECT heading{};
    ASSERT_TRUE(view->GetElementRect("h1", heading));
    const CRect h(viewRect.left + heading.left, viewRect.top + heading.top, viewRect.left + heading.left + 80,
                  viewRect.top + heading.bottom);
    EXPECT_GT(Near(shot, h, RGB(27, 47, 107), 60), 40) << "the title's letters";
    EXPECT_LT(heading.top, 40);

    // A click on the link to Phobos.
    RECT link{};
    ASSERT_TRUE(view->GetAnchorRect("Phobos", link));
    MTreeCtrl* history = frame->GetHistoryTree();
    const int before = history->GetCount();
    Click(dpy, viewRect.left + (link.left + link.right) / 2, viewRect.top + (link.top + link.bottom) / 2);
    Settle(dpy, 600);
    frame->GetWindowText(title, sizeof title);
    EXPECT_NE(std::string(title).find(": Phobos"), std::string::npos) << title;
    EXPECT_EQ(history->GetCount(), before + 1);
    EXPECT_EQ(history->GetItem(history->GetCount() - 1).title, "Phobos");
    ASSERT_TRUE(shot.Take(dpy, ScreenRect(frame)));
    shot.SavePng(QUORVANE_TEST_BINARY_DIR "/x11_browser_phobos.png");

    // Printing the chapter: a PDF whose page has the chapter's text.
    const std::string pdf = QUORVANE_TEST_BINARY_DIR "/browser_print.pdf";
    fs::remove(pdf);
    qvwin::SetPrintDialogHook([&](PRINTDLG& pd) {
        pd.setup.outputPath = pdf;
        return true;
    });
    frame->GetButtonBar()->Press(119);
    qvwin::SetPrintDialogHook(nullptr);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("Phobos"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("Equatorial radius"), std::string::npos);
    const std::string png = QUORVANE_TEST_BINARY_DIR "/browser_print";
    Shell("pdftoppm -r 40 -f 1 -l 1 -png '" + pdf + "' '" + png + "'");
    EXPECT_TRUE(fs::exists(png + "-1.png") || fs::exists(png + "-01.png"));

    // The Photo Gallery: a picture the sky engine rendered at build time, on the page.
    frame->GetButtonBar()->Press(121);
    frame->OpenLink("photo:1");
    Settle(dpy, 500);
    EXPECT_EQ(frame->GetBook(), 2);
    RECT photo{};
    ASSERT_TRUE(view->GetElementRect("img", photo));
    EXPECT_EQ(photo.right - photo.left, 520);
    ASSERT_TRUE(shot.Take(dpy, viewRect));
    shot.SavePng(QUORVANE_TEST_BINARY_DIR "/x11_browser_photo.png");
    const CRect sky(viewRect.left + photo.left, viewRect.top + photo.top,
                    std::min(viewRect.right, viewRect.left + photo.right), std::min(viewRect.bottom, viewRect.top + photo.bottom));
    EXPECT_GT(Near(shot, sky, RGB(0, 0, 0), 40), sky.Width() * sky.Height() / 2) << "the night sky";
    EXPECT_GT(Near(shot, sky, RGB(255, 255, 255), 60), 20) << "its stars";

    // The mouse wheel over Mars's page scrolls it (the focus elsewhere, on the contents
    // tree), down to its end and back up to the top.
    frame->GetButtonBar()->Press(120);
    frame->OpenLink(marsLink.c_str());
    CRect whole = ScreenRect(frame);
    frame->MoveWindow(whole.left, whole.top, whole.Width(), 300, TRUE);  // a view shorter than the page
    Settle(dpy, 500);
    tree = frame->GetBookTree(1);
    ASSERT_NE(tree, nullptr);
    tree->SetFocus();
    view = frame->GetView();
    const CRect page = ScreenRect(view);
    ASSERT_GT(view->GetDocumentHeight(), page.Height() + 60) << "a page longer than the view";
    ASSERT_EQ(view->GetScrollY(), 0);
    auto wheel = [&](int button, int notches) {
        XTestFakeMotionEvent(dpy, -1, page.CenterPoint().x, page.CenterPoint().y, 0);
        for (int i = 0; i < notches; ++i) {
            XTestFakeButtonEvent(dpy, static_cast<unsigned>(button), 1, 0);
            XTestFakeButtonEvent(dpy, static_cast<unsigned>(button), 0, 0);
        }
        XFlush(dpy);
        Settle(dpy, 300);
    };
    wheel(5, 1);
    const int notch = view->GetScrollY();
    EXPECT_GT(notch, 0) << "a notch down scrolls the page";
    wheel(5, 12);
    const int bottom = view->GetScrollY();
    EXPECT_GT(bottom, notch) << "more notches, further down";
    EXPECT_GE(bottom + page.Height(), view->GetDocumentHeight() - 4) << "as far as the end of the page";
    wheel(4, 40);
    EXPECT_EQ(view->GetScrollY(), 0) << "up to the top, and no further";

    delete frame;
    XCloseDisplay(dpy);
    unsetenv("TMPDIR");
    fs::remove_all(temp);
}
