// Frames, documents and views: a frame made with a creation context makes its view from the
// view's run-time class and sizes it to its client area, the document tells its views of
// changes, closing the main frame ends the application's loop and the frame and its view
// delete themselves; the file dialog converts its filter and adds the default extension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mfc/afxwin.h"

namespace {

int g_viewsAlive = 0;
int g_updates = 0;

struct ChartView : CView {
  DECLARE_DYNCREATE(ChartView)
  ChartView() { ++g_viewsAlive; }
  ~ChartView() override { --g_viewsAlive; }
  void OnDraw(CDC*) override {}
  void OnUpdate(CView*, LPARAM hint, CObject*) override { g_updates += static_cast<int>(hint); }
};
IMPLEMENT_DYNCREATE(ChartView, CView)

struct App : CWinApp {};

TEST(Frame, MakesItsViewAndEndsTheApplication) {
  qvwin::SelectDisplay(qvwin::Display::headless);
  App app;
  CDocument doc;
  CCreateContext ctx;
  ctx.m_pNewViewClass = RUNTIME_CLASS(ChartView);
  ctx.m_pCurrentDoc = &doc;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Sky", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 410, 310), nullptr, nullptr,
                            0, &ctx));
  app.m_pMainWnd = frame;
  CView* view = frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(g_viewsAlive, 1);
  EXPECT_EQ(view->GetDocument(), &doc) << "the view joined the document of the context";
  CRect c, v;
  frame->GetClientRect(&c);
  view->GetWindowRect(&v);
  EXPECT_EQ(v.Width(), c.Width()) << "the view fills the frame";
  doc.UpdateAllViews(nullptr, 5);
  EXPECT_EQ(g_updates, 5);
  doc.UpdateAllViews(view, 5);
  EXPECT_EQ(g_updates, 5) << "the sender is not told";
  frame->PostMessage(WM_CLOSE);
  EXPECT_EQ(app.Run(), 0) << "closing the main frame ends the loop";
  EXPECT_EQ(g_viewsAlive, 0) << "the view deleted itself with its window";
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(FileDialog, ConvertsItsFilterAndAddsTheDefaultExtension) {
  std::string seenFilter;
  qvwin::SetFileDialogHook([&](bool save, OPENFILENAME& ofn) {
    EXPECT_TRUE(save);
    for (const char* p = ofn.lpstrFilter; p && *p; p += std::strlen(p) + 1) seenFilter += std::string(p) + "|";
    std::strcpy(ofn.lpstrFile, "/tmp/workspace");
    return true;
  });
  CFileDialog dlg(FALSE, "qvw", "untitled", OFN_OVERWRITEPROMPT, "Workspaces (*.qvw)|*.qvw|All files|*||");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(seenFilter, "Workspaces (*.qvw)|*.qvw|All files|*|");
  EXPECT_EQ(dlg.GetPathName(), "/tmp/workspace.qvw");
  EXPECT_EQ(dlg.GetFileName(), "workspace.qvw");
  EXPECT_EQ(dlg.GetFileExt(), "qvw");
  EXPECT_EQ(dlg.GetFileTitle(), "workspace");
  qvwin::SetFileDialogHook([](bool, OPENFILENAME&) { return false; });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  qvwin::SetFileDialogHook(nullptr);
}

}  // namespace
