// QVGUI::CModalPanel, headless: the content panel built from its layout and given the
// dispatcher, Enter leaving the dialog open, Escape closing it, the main window enabled
// again, and the print view writing the content's pages into a PDF file.
#include <cstdio>

#include "CModalPanel.h"
#include "CPrintView.h"
#include "PdfPages.h"

#include <fstream>
#include <iterator>
#include "ToolkitTest.h"
#include "CmdDispatcher.h"
#include "mfc/CView.h"
#include "mfc/CWinApp.h"

using namespace toolkit_test;

namespace {

constexpr UINT kTemplate = 145;  // a plain dialog template of the program's resources

// A content panel with a print interface of two pages ("tpnl" in this test's registry).
class PrintingPanel : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;
    // The creator registered for "tpnl". It is called while a layout is being read, so the test
    // never constructs the panel itself and gets it from the dialog's GetContent.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) { return new PrintingPanel(parent, stream); }
    // Keeps the size it was asked with, for the test to check, and always reports two pages, so
    // PrintPage should be called for pages 1 and 2.
    long GetPrintPageCount(long width, long height) override {
        askedWidth = width;
        askedHeight = height;
        return 2;
    }
    bool PrintPage(CDC* dc, CPrintInfo* info, long, long) override {
        printed.push_back(static_cast<int>(info->m_nCurPage));
        dc->Rectangle(0, 0, 1000, 1000);
        return true;
    }
    short GetPrintOrientation() override { return orientation; }
    bool GetPrintTitle(char* buffer) override {
        std::snprintf(buffer, 256, "Printed title");
        ++titles;
        return true;
    }
    // Static, because the panel does not exist until the dialog reads its layout, and the test has
    // to choose the orientation before that. The value outlives the panel, so TearDown sets it
    // back.
    static inline short orientation = 1;
    std::vector<int> printed;
    long askedWidth = 0, askedHeight = 0;
    int titles = 0;
};

// Registers the printing panel, makes the host the application's main window and answers the print
// dialog, so that a whole modal run with printing needs no user.
class ModalPanelTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ClassCreatorTable::Clear();
        // Must be in place before a dialog opens its layout, since the class code is looked up
        // there.
        ClassCreatorTable::PushBack(Reanimation::FourCC("tpnl"), &PrintingPanel::FromLayout);
        ClassCreatorTable::RegisterAll();
        app.m_pMainWnd = host;
        // A file of each test's own: ctest may run the tests of this file at the same time.
        pdf = std::string(QUORVANE_TEST_BINARY_DIR "/modal_print-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
        // Removes the file of an earlier run, which could otherwise satisfy the page checks when
        // nothing was printed.
        std::remove(pdf.c_str());
        // Stands for the user accepting the print dialog: it directs the output to the test's PDF
        // file and returns true.
        qvwin::SetPrintDialogHook([this](PRINTDLG& pd) {
            pd.setup.outputPath = pdf;
            return true;
        });
    }
    void TearDown() override {
        PrintingPanel::orientation = 1;
        // Both hooks hold references into the test, the idle hook to locals of the test body that
        // are already gone. They must be removed before anything pumps messages again.
        qvwin::SetIdleHook(nullptr);
        qvwin::SetPrintDialogHook(nullptr);
        app.m_pMainWnd = nullptr;
        ToolkitTest::TearDown();
    }
    CWinApp app{"toolkit test"};
    std::string pdf;
};

}  // namespace

TEST_F(ModalPanelTest, EnterKeepsItOpenPrintingWritesThePagesEscapeClosesIt) {
    CmdDisp::CmdDispatcher dispatcher;
    QVGUI::CModalPanel dialog(host, "media:layouts:modal.ldf", &dispatcher, 7, kTemplate);
    host->EnableWindow(FALSE);  // opened from a disabled main window
    int step = 0;
    bool openAfterEnter = false;
    bool printed = false;
    INT_PTR ended = 0;
    // DoModal does not return until the dialog ends, so the test acts from the idle hook, one step
    // at each call. A key injected in one step is handled by the dialog before the next step looks
    // at the result; checking in the same step would be too early.
    qvwin::SetIdleHook([&]() {
        switch (step++) {
        case 0:
            qvwin::InjectKey(VK_RETURN);
            return true;
        case 1:
            openAfterEnter = ::IsWindow(dialog.GetSafeHwnd()) && !qvwin::DialogEnded(dialog.GetSafeHwnd(), &ended);
            // Printing needs the content's window, so it is done while the dialog is open.
            printed = dialog.PrintContent(dialog.GetContent());
            return true;
        case 2:
            qvwin::InjectKey(VK_ESCAPE);
            return true;
        default:
            return false;
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterEnter) << "Enter does not end a modal panel";
    EXPECT_TRUE(printed);
    EXPECT_TRUE(host->IsWindowEnabled()) << "the main window is enabled again";
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "the wait cursor of the initialisation is over";

    // The content object is still there after DoModal has returned, so what it recorded can be
    // read now.
    auto* content = dynamic_cast<PrintingPanel*>(dialog.GetContent());
    ASSERT_NE(content, nullptr);
    // The dispatcher and the number 7 given to the dialog's constructor must have been handed on
    // to the content.
    EXPECT_EQ(content->m_dispatcher, &dispatcher);
    EXPECT_EQ(content->m_context, 7);
    EXPECT_EQ(content->askedWidth, 3950);
    EXPECT_EQ(content->askedHeight, 4788);
    EXPECT_EQ(content->printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(content->titles, 2) << "the title is asked for each page frame";
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

// The windows are examined from the idle hook, because they exist only while the dialog runs.
TEST_F(ModalPanelTest, ContentAndPrintViewAreChildrenOfTheDialog) {
    CmdDisp::CmdDispatcher dispatcher;
    QVGUI::CModalPanel dialog(host, "media:layouts:modal.ldf", &dispatcher, 3, kTemplate);
    bool checked = false;
    qvwin::SetIdleHook([&]() {
        if (checked)
            return false;
        checked = true;
        QVGUI::BasePanel* content = dialog.GetContent();
        EXPECT_NE(content, nullptr);
        // A lambda that returns a value cannot use ASSERT, so null is tested by hand. The code
        // must reach EndDialog in any case, or DoModal would not return.
        if (content != nullptr) {
            EXPECT_EQ(::GetParent(content->GetSafeHwnd()), dialog.GetSafeHwnd());
        }
        CPrintView* view = dialog.GetPrintView();
        EXPECT_NE(view, nullptr);
        if (view != nullptr) {
            EXPECT_EQ(::GetParent(view->GetSafeHwnd()), dialog.GetSafeHwnd());
            EXPECT_EQ(view->GetStyle() & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD)) << "invisible child";
            EXPECT_EQ(view->GetDlgCtrlID(), -1);
            EXPECT_EQ(view->GetRuntimeClass(), RUNTIME_CLASS(CPrintView));
        }
        dialog.EndDialog(IDCANCEL);
        return true;
    });
    dialog.DoModal();
    // Shows that the hook ran; without this the test would pass with none of its checks made.
    EXPECT_TRUE(checked);
}

// A layout that cannot be opened does not stop the dialog: it opens empty, still makes its print
// view and closes on Escape as usual.
TEST_F(ModalPanelTest, MissingLayoutGivesNoContentButAPrintView) {
    CmdDisp::CmdDispatcher dispatcher;
    QVGUI::CModalPanel dialog(host, "media:layouts:nothere.ldf", &dispatcher, 0, kTemplate);
    bool hadView = false;
    int step = 0;
    qvwin::SetIdleHook([&]() {
        if (step++ > 0)
            return false;
        // Noted while the dialog is open and checked after it has closed.
        hadView = dialog.GetPrintView() != nullptr;
        qvwin::InjectKey(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetContent(), nullptr);
    EXPECT_TRUE(hadView);
    EXPECT_TRUE(Messages().empty()) << "nothing is reported";
}

TEST_F(ModalPanelTest, LandscapePanelPrintsLandscapePages) {
    // Set before the dialog is built, so the panel already answers 2 when printing asks for the
    // orientation.
    PrintingPanel::orientation = 2;
    CmdDisp::CmdDispatcher dispatcher;
    QVGUI::CModalPanel dialog(host, "media:layouts:modal.ldf", &dispatcher, 0, kTemplate);
    int step = 0;
    qvwin::SetIdleHook([&]() {
        switch (step++) {
        case 0:
            dialog.PrintContent(dialog.GetContent());
            return true;
        case 1:
            qvwin::InjectKey(VK_ESCAPE);
            return true;
        default:
            return false;
        }
    });
    dialog.DoModal();
    std::ifstream in(pdf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Takes the first page box of the PDF, whose four numbers are left, bottom, right and top. The
    // paper is landscape if the width x1 - x0 is greater than the height y1 - y0, whatever the
    // paper size.
    const std::size_t box = text.find("/MediaBox");
    ASSERT_NE(box, std::string::npos);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + box, "/MediaBox [ %lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
    EXPECT_GT(x1 - x0, y1 - y0) << "orientation 2 asks for landscape paper";
}
