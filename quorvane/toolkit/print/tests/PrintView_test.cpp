// The panel print view: pages of a panel printed through the print dialog into a PDF,
// read back with pdfinfo, pdftotext and pdftoppm: the page count, the header texts, the
// title block, and the header's place by the panel's orientation; the same pages sent to a
// printer of a print server of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "ExternalTools.h"
#include "PrivateCupsd.h"
#include "BasePanel.h"
#include "CPrintView.h"
#include "PrnObjects.h"
#include "QV4Strings.h"
#include "mfc/afxwin.h"
#include "win/display.h"

namespace {

using testsupport::Output;
using testsupport::PdfPages;
using testsupport::ReadPgm;



// A panel that prints pages of a number written large, with or without title and headers.
class PagesPanel : public QVGUI::BasePanel {
public:
    long pages = 3;
    short orientation = 1;
    bool title = true, header = true;
    long bodyWidth = 0, bodyHeight = 0;
    long GetPrintPageCount(long width, long height) override {
        bodyWidth = width;
        bodyHeight = height;
        return pages;
    }
    short GetPrintOrientation() override { return orientation; }
    bool GetPrintTitle(char* buffer) override {
        std::snprintf(buffer, 256, "Sky Diary");
        return title;
    }
    bool GetPrintHeader(char* caption, char* text) override {
        std::snprintf(caption, 256, "Place");
        std::snprintf(text, 256, "Greenwich");
        return header;
    }
    bool GetPrintSubHeader(char* caption, char* text) override {
        std::snprintf(caption, 256, "Dates");
        std::snprintf(text, 256, "December 2026");
        return header;
    }
    bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height) override {
        char text[32];
        std::snprintf(text, sizeof text, "Body page %u", info->m_nCurPage);
        CBrush grey(RGB(160, 160, 160));
        RECT body{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        dc->FillRect(&body, &grey);
        dc->TextOut(100, 100, text, static_cast<int>(std::strlen(text)));
        return true;
    }
};

class PrintViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        Facetra::QV4Strings strings(QUORVANE_SOURCE_DIR "/quorvane/res/QV4Strings.txt");
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
        view = static_cast<CPrintView*>(RUNTIME_CLASS(CPrintView)->CreateObject());
        view->CreateChild(&host);
        ASSERT_TRUE(::IsWindow(view->GetSafeHwnd()));
    }
    void TearDown() override {
        qvwin::SetPrintDialogHook(nullptr);
        host.DestroyWindow();
        Facetra::QV4Strings::Done();
    }
    std::string Print(const std::string& stem) {
        const std::string pdf = std::string(QUORVANE_BINARY_DIR) + "/" + stem + ".pdf";
        qvwin::SetPrintDialogHook([pdf](PRINTDLG& pd) {
            pd.setup.outputPath = pdf;
            return true;
        });
        view->SetPanel(&panel);
        view->Print();
        return pdf;
    }
    CWnd host;
    CPrintView* view = nullptr;
    PagesPanel panel;
};

TEST_F(PrintViewTest, PagesTitleAndHeaders) {
    const std::string pdf = Print("panel_print_portrait");
    EXPECT_EQ(PdfPages(pdf), 3);
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    for (const char* word : {"Sky Diary", "Page 1/3", "Page 3/3", "Greenwich", "December 2026", "Body page 2",
                             "Printed with Quorvane 4"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    EXPECT_EQ(text.find("XXXX"), std::string::npos);
    // The body the panel was asked to fill: portrait, right of the header's left margin.
    EXPECT_EQ(view->m_bodyLeft, 400);
    EXPECT_EQ(view->m_bodyTop, 430);
    ASSERT_EQ(std::system(("pdftoppm -r 30 -f 1 -l 1 -singlefile -gray -png '" + pdf + "' '" +
                           std::string(QUORVANE_BINARY_DIR) + "/panel_print_portrait'").c_str()), 0);

    // No title: no title block, page text or footer; no headers: the placeholder texts.
    panel.title = false;
    panel.header = false;
    panel.pages = 2;
    auto fresh = [&]() {
        view->DestroyWindow();  // deletes the view
        view = static_cast<CPrintView*>(RUNTIME_CLASS(CPrintView)->CreateObject());
        view->CreateChild(&host);
    };
    fresh();
    const std::string bare = Print("panel_print_bare");
    EXPECT_EQ(PdfPages(bare), 2);
    const std::string bareText = Output("pdftotext -layout '" + bare + "' -");
    for (const char* word : {"XXXX", "OOOOO", "Observer", "Period", "Body page 2"})
        EXPECT_NE(bareText.find(word), std::string::npos) << word;
    for (const char* word : {"Sky Diary", "Page 1/2", "1/2", "Printed with"})
        EXPECT_EQ(bareText.find(word), std::string::npos) << word;
}

TEST_F(PrintViewTest, LandscapePutsTheHeaderInAColumn) {
    panel.orientation = 2;
    panel.pages = 1;
    const std::string pdf = Print("panel_print_landscape");
    EXPECT_EQ(PdfPages(pdf), 1);
    // The printer was turned to the panel's orientation: a page wider than high.
    const std::string info = Output("pdfinfo '" + pdf + "'");
    double w = 0, h = 0;
    const std::size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2);
    EXPECT_GT(w, h);
    EXPECT_EQ(view->m_bodyLeft, 1030);
    EXPECT_EQ(view->m_bodyTop, 415);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(view->HeaderBox(k)->X(), 15) << k;
        EXPECT_EQ(view->HeaderBox(k)->Width(), 1000) << k;
        EXPECT_EQ(view->HeaderBox(k)->Y(), 415 * (k + 1)) << k;
    }
    // The wider body of landscape.
    EXPECT_GT(view->m_bodyWidth, view->m_bodyHeight);
    ASSERT_EQ(std::system(("pdftoppm -r 30 -singlefile -gray -png '" + pdf + "' '" + std::string(QUORVANE_BINARY_DIR) +
                           "/panel_print_landscape'").c_str()), 0);
}

TEST_F(PrintViewTest, APanelPrintoutGoesToThePrinterChosen) {
    if (!testsupport::PrivateCupsd::Installed())
        GTEST_SKIP() << testsupport::PrivateCupsd::NotInstalled();
    testsupport::PrivateCupsd server({{"Office", "Office printer", true, false, "", ""}});
    ASSERT_TRUE(server.Running()) << server.Log();
    panel.pages = 2;
    // The dialog proposes the server's default printer and is taken as it comes.
    qvwin::SetPrintDialogHook([](PRINTDLG& pd) { return pd.setup.printer == "Office"; });
    view->SetPanel(&panel);
    view->Print();
    ASSERT_TRUE(server.WaitForOutput("Office")) << server.Log();
    const std::string pdf = server.Output("Office");
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    for (const char* word : {"Sky Diary", "Page 2/2", "Greenwich", "Body page 2", "Printed with Quorvane 4"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace
