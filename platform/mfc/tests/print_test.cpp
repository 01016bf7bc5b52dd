// The framework's print loop: a view made from its run-time class prints through the
// print dialog into a PDF file of the right number of pages and orientation, calling its
// printing steps in order, with the main window disabled while it prints; or sends its
// pages to a printer of the system, which may refuse them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExternalTools.h"
#include "PrivateCupsd.h"
#include "mfc/afxwin.h"
#include "win/printers.h"

namespace {

// Drives a view's print command while the test supplies the dialog's answer, the output file or
// the printer, then compares what happened with what was asked. The view's overridden steps log
// their names into g_calls and leave their findings in the globals below, which the tests read
// once the command has been handled. The hook that answers the print dialog must be set before the
// command is sent. The globals outlive a test and SetUp clears only g_calls, so a test sets the
// page limit it relies on.
std::vector<std::string> g_calls;
int g_maxPage = 3;
bool g_landscape = false;
bool g_mainDisabledWhilePrinting = false;
short g_paper = 0;         // the paper of the print setup printed with
int g_paperWidthDots = 0;  // the width of the printer's paper

struct PageView : CView {
  DECLARE_DYNCREATE(PageView)
  void OnDraw(CDC*) override {}
  // The page limit and orientation go into info before DoPreparePrinting, where the dialog is
  // answered. A refusal there ends the print before OnBeginPrinting, as the cancelled test shows.
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    g_calls.push_back("OnPreparePrinting");
    if (g_maxPage > 0) info->SetMaxPage(static_cast<UINT>(g_maxPage));
    info->m_pPD->m_pd.setup.dmOrientation = g_landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return DoPreparePrinting(info);
  }
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
    // A wrong device context is logged under another name, so it shows up as a mismatch when
    // g_calls is compared.
    g_calls.push_back(dc->IsPrinting() ? "OnBeginPrinting" : "OnBeginPrinting on a screen DC");
    g_paper = info->m_pPD->m_pd.setup.dmPaperSize;
    g_paperWidthDots = dc->GetDeviceCaps(PHYSICALWIDTH);
  }
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    g_calls.push_back("OnPrint " + std::to_string(info->m_nCurPage));
    // Each page overwrites the flag, so the last page printed decides it; with no main window it
    // is false.
    g_mainDisabledWhilePrinting = AfxGetMainWnd() && !AfxGetMainWnd()->IsWindowEnabled();
    dc->Rectangle(info->m_rectDraw);
    dc->TextOut(100, 100, CString("page"));
  }
  void OnEndPrinting(CDC*, CPrintInfo*) override { g_calls.push_back("OnEndPrinting"); }
};
IMPLEMENT_DYNCREATE(PageView, CView)

struct App : CWinApp {};

// A file that cannot be opened gives an empty string, so a missing PDF counts as 0 pages.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts page objects by their text. "/Type /Page" also matches the page tree's "/Type /Pages",
// which the 12-character compare leaves out: three pages and one tree node make four matches and
// give 3.
int PageCount(const std::string& pdf) {
  int n = 0;
  for (size_t p = pdf.find("/Type /Page"); p != std::string::npos; p = pdf.find("/Type /Page", p + 1))
    if (pdf.compare(p, 12, "/Type /Pages") != 0) ++n;
  return n;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::SelectDisplay(qvwin::Display::headless);
    g_calls.clear();
    app_.m_pMainWnd = &main_;
    // The view becomes a child of main_, so this window has to exist first.
    main_.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    // The view is made from its run-time class as an invisible child, as the modal panels do.
    view_ = static_cast<CView*>(RUNTIME_CLASS(PageView)->CreateObject());
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(PageView);
    ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), &main_, static_cast<UINT>(-1), &ctx));
  }
  void TearDown() override {
    qvwin::SetPrintDialogHook(nullptr);
    // main_ stops being the application's main window before it is destroyed, because in MFC the
    // end of the main window also ends the application's loop.
    app_.m_pMainWnd = nullptr;
    main_.DestroyWindow();  // the view deletes itself with its window
  }
  void Print(const std::string& path, bool accept = true) {
    // A PDF left by an earlier run would otherwise satisfy the checks, or make a cancelled print
    // look as if it had written one.
    std::remove(path.c_str());
    // The hook stays set after this call returns, so it holds copies of path and accept, not
    // references.
    qvwin::SetPrintDialogHook([path, accept](PRINTDLG& pd) {
      pd.setup.outputPath = path;
      return accept;
    });
    // SendMessage returns only when the view has handled the command, so the caller can read
    // g_calls and the file straight away.
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
  }
  void PrintOn(const std::string& printer) {
    qvwin::SetPrintDialogHook([printer](PRINTDLG& pd) {
      pd.setup.printer = printer;
      return true;
    });
    view_->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
  }
  App app_;
  CWnd main_;
  CView* view_ = nullptr;
};

TEST_F(PrintTest, PrintsEveryPageIntoThePdfInOrder) {
  g_maxPage = 3;
  g_landscape = false;
  std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/print_three_pages.pdf";
  Print(path);
  const std::vector<std::string> want = {"OnPreparePrinting", "OnBeginPrinting", "OnPrint 1", "OnPrint 2",
                                         "OnPrint 3",         "OnEndPrinting"};
  EXPECT_EQ(g_calls, want);
  std::string pdf = Slurp(path);
  EXPECT_EQ(PageCount(pdf), 3);
  // A4 is 210 mm wide: 210 / 25.4 * 72 = 595.27 points.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.27"), std::string::npos) << "A4 portrait";
  EXPECT_TRUE(g_mainDisabledWhilePrinting);
  EXPECT_TRUE(main_.IsWindowEnabled()) << "the main window is enabled again afterwards";
}

TEST_F(PrintTest, LandscapeAndUnknownLastPage) {
  g_maxPage = 0;  // no SetMaxPage: only the first page prints
  g_landscape = true;
  std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/print_landscape.pdf";
  Print(path);
  std::string pdf = Slurp(path);
  EXPECT_EQ(PageCount(pdf), 1);
  // The width is now A4's long side: 297 / 25.4 * 72 = 841.89 points.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 841.8"), std::string::npos) << "A4 landscape";
}

TEST_F(PrintTest, CancelledDialogPrintsNothing) {
  g_maxPage = 2;
  std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/print_cancelled.pdf";
  Print(path, false);
  EXPECT_EQ(g_calls, std::vector<std::string>{"OnPreparePrinting"});
  EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(PrintTest, PagesGoToThePrinterOrItsRefusalIsSaid) {
  if (!testsupport::PrivateCupsd::Installed()) GTEST_SKIP() << testsupport::PrivateCupsd::NotInstalled();
  testsupport::PrivateCupsd server({{"Office", "Office printer", true, false, "", ""},
                                    {"Stopped", "Printer in the hall", false, true, "Out of paper", ""}});
  ASSERT_TRUE(server.Running()) << server.Log();
  g_maxPage = 2;
  g_landscape = false;
  // Both checks of the log below count its entries, so messages of earlier tests must be gone.
  qvwin::ClearMessageBoxLog();
  PrintOn("Office");
  ASSERT_TRUE(server.WaitForOutput("Office")) << server.Log();
  EXPECT_EQ(testsupport::PdfPages(server.Output("Office")), 2);
  EXPECT_TRUE(qvwin::MessageBoxLog().empty()) << "a print the printer took is not questioned";

  // The print on "Office" filled the log; without this its steps would precede those compared
  // below.
  g_calls.clear();
  PrintOn("Stopped");
  // The refusal does not cut the steps short: both pages are drawn and OnEndPrinting runs as for a
  // print that succeeds.
  const std::vector<std::string> want = {"OnPreparePrinting", "OnBeginPrinting", "OnPrint 1", "OnPrint 2",
                                         "OnEndPrinting"};
  EXPECT_EQ(g_calls, want);
  ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
  const std::string text = qvwin::MessageBoxLog()[0].text;
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("Printing on \"Stopped\" failed: ", 0), 0u) << text;
  EXPECT_NE(text.find("not accepting jobs"), std::string::npos) << text;
  EXPECT_NE(text.find("Nothing was printed."), std::string::npos) << text;
  EXPECT_FALSE(std::ifstream(server.Output("Stopped")).good());
  EXPECT_TRUE(main_.IsWindowEnabled());
}

TEST_F(PrintTest, ThePreviewShowsThePaperOfTheDefaultPrinter) {
  if (!testsupport::PrivateCupsd::Installed()) GTEST_SKIP() << testsupport::PrivateCupsd::NotInstalled();
  testsupport::PrivateCupsd server(
      {{"Letter_Only", "Letter and Legal", true, false, "", std::string(QUORVANE_SOURCE_DIR) +
                                                                "/platform/win/tests/letter_legal.ppd"}});
  ASSERT_TRUE(server.Running()) << server.Log();
  g_maxPage = 1;
  view_->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  qvwin::PumpMessages();
  HWND preview = ::FindWindow(nullptr, "Print Preview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(g_paper, DMPAPER_LETTER);
  // 8.5 * 300 = 2550; A4 would give about 2480, so the width tells the two papers apart.
  EXPECT_EQ(g_paperWidthDots, 2550) << "8.5 inches at 300 dots per inch";
  ::DestroyWindow(preview);
  qvwin::PumpMessages();
}

}  // namespace
