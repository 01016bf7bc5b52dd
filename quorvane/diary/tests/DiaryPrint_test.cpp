// Printing the sky diary's pages through its dialog into PDF files: the headings and rows
// found again by pdftotext, and the page counts of N and N + 1 rows.
#include <cstdio>
#include <cstdlib>

#include "CPrintView.h"
#include "DiaryTest.h"
#include "PdfPages.h"
#include "win/dialog.h"

using namespace diary_test;
using namespace QVGUI;

namespace {

// Each test fills a page through Print, which runs the real dialog, then reads the resulting file
// back. The pdf member ties the steps together: Print sets it, the print hook hands it to the
// printing code, and the test opens it afterwards.
class DiaryPrintTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        // The hook reads pdf when it is called, not when it is installed, so one hook serves
        // several Print calls with different paths.
        qvwin::SetPrintDialogHook([this](PRINTDLG& pd) {
            pd.setup.outputPath = pdf;
            return true;
        });
    }
    void TearDown() override {
        // Both hooks go before the base class tears down the window and panel. The print hook
        // holds this, so it must not outlive the fixture.
        qvwin::SetIdleHook(nullptr);
        qvwin::SetPrintDialogHook(nullptr);
        DiaryTest::TearDown();
    }
    // Opens the dialog on a tab, lets fill prepare the page, prints it into a file named
    // after the test and the label, and closes the dialog.
    template <typename Page>
    void Print(int tab, const std::string& label, const std::function<void(Page*)>& fill) {
        pdf = std::string(QUORVANE_TEST_BINARY_DIR "/diary_print-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + label + ".pdf";
        // A file left by an earlier run would otherwise satisfy the checks even if nothing was
        // printed now.
        std::remove(pdf.c_str());
        CDiaryDialog dialog(host, "media:layouts:Diary.ldf", &window, 5, CDiaryDialog::kTemplate, tab);
        int step = 0;
        // DoModal blocks, so the work is done from its idle calls: the first prints, the second
        // sends Escape, later ones do nothing. The lambda refers to locals of Print and is
        // therefore removed before they go out of scope.
        qvwin::SetIdleHook([&]() {
            switch (step++) {
                case 0: {
                    auto* content = dynamic_cast<CDiaryPanel*>(dialog.GetContent());
                    auto* page = content ? dynamic_cast<Page*>(content->m_page) : nullptr;
                    // A failed check does not leave the hook, so the next idle call still sends
                    // Escape and the modal loop can end.
                    EXPECT_NE(page, nullptr);
                    if (page) {
                        // Stopped before fill runs, so that a search under way does not mix its
                        // own results with the prepared ones.
                        if (page->m_searching) page->StopSearch();
                        fill(page);
                        EXPECT_TRUE(dialog.PrintContent(page));
                    }
                    return true;
                }
                case 1:
                    qvwin::InjectKey(VK_ESCAPE);
                    return true;
                default:
                    return false;
            }
        });
        const INT_PTR ended = dialog.DoModal();
        // A count of 2 means that both the printing call and the Escape call took place.
        EXPECT_GE(step, 2) << "the dialog ended with " << ended << " before it printed";
        qvwin::SetIdleHook(nullptr);
        for (const auto& m : qvwin::MessageBoxLog()) ADD_FAILURE() << "message box: " << m.text;
    }
    std::string pdf;
};

}  // namespace

TEST_F(DiaryPrintTest, ConjunctionsPrintTheirHeadingsAndRowsAndTakeAPageMoreForOneRowMore) {
    PlaceWindow(window, 51.5, 0.0, 0.0, 2020, 6, 1);
    // The body of a printed page is 4788 units high: line 60, pitch 90, 52 rows a page.
    for (int rows : {52, 53}) {
        Print<CDiaryConj>(3, std::to_string(rows), [rows](CDiaryConj* page) {
            page->m_objects = {SSO_ID(SSO_Kind("plnt"), 5, ""), SSO_ID(SSO_Kind("plnt"), 6, "")};
            page->m_results.clear();
            // Julian day 2459205.0 is noon on 21 December 2020, so row 0 carries the date looked
            // for below and each further row is a day later.
            for (int i = 0; i < rows; ++i) page->m_results.push_back(CONJUN{2459205.0 + i, 0.0018});
        });
        EXPECT_EQ(PdfPageCount(pdf), rows == 52 ? 1 : 2) << rows;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("Date (UT)"), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find("Separation"), std::string::npos);
        EXPECT_NE(text.find("December 21, 2020 AD"), std::string::npos);
        EXPECT_NE(text.find("Conjunctions"), std::string::npos) << "the page's title";
    }
}

TEST_F(DiaryPrintTest, EclipsesEventsAndPlanetsPrintTheirTexts) {
    PlaceWindow(window, 40.71, -74.01, -5.0, 2024, 4, 10);
    Print<CDiaryEclipses>(2, "eclipses", [](CDiaryEclipses* page) {
        ECLIPSE e;
        // The day number starts at noon and the times are fractions of a day after it: 2460409
        // with 0.298 is 8 April 2024, about 19:09.
        e.day = 2460409;
        e.maximum = 0.298;
        e.begin = 0.2;
        e.end = 0.4;
        e.central = 5;
        e.type = 1;
        e.magnitude = 1.0566;
        page->m_results = {e};
    });
    std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Greatest eclipse:"), std::string::npos) << text.substr(0, 600);
    EXPECT_NE(text.find("Magnitude:"), std::string::npos);
    EXPECT_NE(text.find("Total"), std::string::npos);

    // The second event keeps only a pointer to this record, so it is declared outside the lambda
    // and lives until printing is over.
    ROZEVENT r;
    r.object = SSO_ID(SSO_Kind("plnt"), 5, "");
    r.magnitude = -2.0f;
    r.distance = 5.5;
    Print<CDiaryEvents>(0, "events", [&r](CDiaryEvents* page) {
        page->m_events = {DiaryEvent{2460400.5, 9, nullptr}, DiaryEvent{2460405.5, 18, &r}};
    });
    text = PdfText(pdf);
    EXPECT_NE(text.find("Full Moon"), std::string::npos) << text.substr(0, 600);
    EXPECT_NE(text.find("Opposition of Jupiter"), std::string::npos);
    EXPECT_NE(text.find("Distance 5.500 AU"), std::string::npos);

    Print<CDiaryPlanets>(1, "planets", [](CDiaryPlanets* page) {
        page->BindResultList();
        // Emptied first, so the inserted Mars row is the only one and the page count of 1 below
        // holds.
        page->m_list->DeleteAllItems();
        page->m_list->InsertItem(0, "Mars");
        page->m_list->SetItemText(0, 1, "07h 38m 10s");
    });
    text = PdfText(pdf);
    EXPECT_NE(text.find("Right ascension"), std::string::npos) << text.substr(0, 600);
    EXPECT_NE(text.find("07h 38m 10s"), std::string::npos);
    EXPECT_EQ(PdfPageCount(pdf), 1);
}
