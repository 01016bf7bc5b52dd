// Printing the Moon's rise and set table at Moscow through the object information dialog into
// PDF files: a landscape page holds 27 rows, so the table of 10 days takes one page and that of
// 30 two; the titles
// and the dashes of January 20, 2025 (no moonrise that day) are found again by pdftotext; the
// first page is left as objinfo_print_riseset.png (pdftoppm). Page counts of a layout whose
// page holds ten rows: ten rows one page, eleven two.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "CPrintView.h"
#include "ObjInfoReference.h"
#include "ObjInfoTestHelpers.h"
#include "PdfPages.h"
#include "ObjInfoText.h"
#include "win/dialog.h"

using namespace objinfo_test;

namespace {

class PrintTest : public ObjInfoTest {
protected:
    void SetUp() override {
        ObjInfoTest::SetUp();
        qvwin::SetPrintDialogHook([this](PRINTDLG& pd) {
            pd.setup.outputPath = pdf;
            return true;
        });
    }
    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        qvwin::SetPrintDialogHook(nullptr);
        Facetra::QV4Strings::Done();  // the installed table again
        std::remove(strings.c_str());
        ObjInfoTest::TearDown();
    }
    // The Moon's table of rows days from 2025 January 15 at Moscow, printed into a file.
    void Print(long rows) {
        pdf = std::string(QUORVANE_TEST_BINARY_DIR) + "/objinfo_print_riseset-" + std::to_string(rows) + ".pdf";
        std::remove(pdf.c_str());
        QVGUI::CObjModalPanel dialog(host, "media:layouts:OBI_Brief.ldf", &dispatcher, 0, SSO_ID(SSO_Kind("moon"), 301, "Moon"));
        int step = 0;
        qvwin::SetIdleHook([&]() {
            auto* p = dynamic_cast<QVGUI::CObjInfoPanel*>(dialog.GetContent());
            switch (step++) {
            case 0:
                if (p != nullptr)
                    p->SwitchLayout(true);
                return true;
            case 1: {
                EXPECT_NE(p, nullptr);
                if (p == nullptr)
                    return true;
                panel = p;
                p->m_observer = RefObserver(kRefPlaces[0]);
                p->m_timeZone = RefZone(kRefPlaces[0]);
                p->m_date = Facetra::Date{kRefDay + 14, 0.5, 1, 0};
                QVGUI::CObjInfoSheet* s = Fill(33301, 110);
                panel = nullptr;
                EXPECT_NE(s, nullptr);
                if (s == nullptr)
                    return true;
                s->AttachSubPanels();
                EXPECT_NE(s->m_page2000, nullptr);
                s->m_stepA = rows;
                s->PrintRiseSetTable();
                return true;
            }
            case 2:
                qvwin::InjectKey(VK_ESCAPE);
                return true;
            default:
                return false;
            }
        });
        dialog.DoModal();
        EXPECT_GE(step, 3);
        qvwin::SetIdleHook(nullptr);
    }
    std::string strings, pdf;
};

TEST_F(PrintTest, RiseAndSetTableOfOneAndTwoPages) {
    for (long rows : {10L, 30L}) {
        Print(rows);
        EXPECT_EQ(PdfPageCount(pdf), rows > 27 ? 2 : 1) << rows;
        const std::string text = PdfText(pdf);
        for (unsigned long id : {7031ul, 7148ul, 7147ul, 7053ul, 7146ul, 1200ul, 7145ul})
            EXPECT_NE(text.find(QVGUI::Str(id)), std::string::npos) << id;
        // January 20: no moonrise, so the rise and its azimuth are dashes on that line.
        const std::size_t day = text.find("2025-01-20");
        ASSERT_NE(day, std::string::npos) << text.substr(0, 600);
        const std::string line = text.substr(day, text.find('\n', day) - day);
        EXPECT_NE(line.find("------"), std::string::npos) << line;
        EXPECT_NE(text.find("2025-01-15"), std::string::npos);
        EXPECT_NE(text.find(rows == 10 ? "2025-01-24" : "2025-02-13"), std::string::npos);
        EXPECT_EQ(text.find(rows == 10 ? "2025-01-25" : "2025-02-14"), std::string::npos);
        if (rows == 30) {
            const std::string png = std::string(QUORVANE_BINARY_DIR) + "/objinfo_print_riseset";
            EXPECT_EQ(std::system(("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
        }
    }
}

// A layout whose page holds ten rows under the titles ((19 - 3.5) / 1.5): ten rows take one
// page, eleven two.
TEST_F(PrintTest, PageCountOfALayoutOfTenRows) {
    std::ifstream in(std::string(QUORVANE_TREE_DIR) + "/QV4Strings.txt", std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table = std::regex_replace(table, std::regex("\n11002 [^\n]*"), "\n11002 19 3 1 2 2 0 1 2 1 2 1 2 0 1 1 1 1");
    strings = std::string(QUORVANE_TEST_BINARY_DIR) + "/objinfo_print_strings.txt";
    std::ofstream(strings, std::ios::binary) << table;
    Facetra::QV4Strings replaced(strings.c_str());
    MakePanel(SSO_ID(SSO_Kind("moon"), 301, "Moon"), "media:layouts:OBI_More_MOO.ldf");
    ASSERT_NE(panel, nullptr);
    QVGUI::CObjInfoSheet* s = Fill(33301, 110);
    ASSERT_NE(s, nullptr);
    s->AttachSubPanels();
    for (const auto& [rows, pages] : {std::pair{10L, 1L}, {11L, 2L}, {20L, 2L}, {21L, 3L}}) {
        s->m_stepA = rows;
        EXPECT_EQ(s->GetPrintPageCount(1100, 700), pages) << rows;
    }
    // A line count of nothing or below one: 80 lines, so (80 - 3.5) / 1.5 = 51 rows a page.
    table = std::regex_replace(table, std::regex("\n11002 [^\n]*"), "\n11002 -3");
    const std::string second = strings + ".2";  // another file: the table is read again
    std::ofstream(second, std::ios::binary) << table;
    Facetra::QV4Strings again(second.c_str());
    s->m_stepA = 51;
    EXPECT_EQ(s->GetPrintPageCount(1100, 800), 1);
    s->m_stepA = 52;
    EXPECT_EQ(s->GetPrintPageCount(1100, 800), 2);
    std::remove(second.c_str());
}

}  // namespace
