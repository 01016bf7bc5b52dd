// The chart page's objects: the legend's tables and magnitude scale, its two layouts, and
// the page drawn into a PDF device context (rasterised with pdftoppm and checked on pixels).
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ExternalTools.h"
#include "MagnitudeScale.h"
#include "Prenta.h"
#include "PrintLegend.h"
#include "QV4Strings.h"
#include "win/display.h"

namespace {

using testsupport::Output;
using testsupport::PdfPages;
using testsupport::ReadPgm;

class PrintLegendTest : public ::testing::Test {
protected:
    void SetUp() override { Facetra::QV4Strings strings(QUORVANE_SOURCE_DIR "/quorvane/res/QV4Strings.txt"); }
    void TearDown() override { Facetra::QV4Strings::Done(); }

    static int PageWidth(int layout) { return layout == 1 ? 3950 : 6215; }
    static int PageHeight(int layout) { return layout == 1 ? 5640 : 4685; }

    // The page of legend (its layout and scale set) with its captions drawn into stem.pdf on
    // paper of its layout, without margin, and rasterised at dpi (grey; stem.png beside it).
    // labels: the symbols drawn. Empty when the PDF could not be made.
    static std::vector<unsigned char> PrintPage(PrintLegend& legend, const std::string& stem, int dpi, int& w, int& h,
                                                long& labels) {
        const int layout = legend.Layout();
        qvwin::PdfSetup setup;
        setup.path = stem + ".pdf";
        setup.landscape = layout == 2;
        setup.marginMm = 0;  // page units from the paper's corner, as the picture is measured
        HDC hdc = qvwin::CreatePdfDC(setup);
        if (hdc == nullptr)
            return {};
        CDC dc;
        dc.Attach(hdc);
        DOCINFO di{sizeof(DOCINFO), "legend", nullptr, nullptr, 0};
        if (dc.StartDoc(&di) <= 0 || dc.StartPage() <= 0)
            return {};
        legend.SetCaptionLine1("Saturday\n12 December 2026\n21:00:00");
        legend.SetCaptionLine2("Greenwich");
        legend.SetCaptionLine3("Orion\nZoom 1.6");
        // Page units to dots, one factor, as the chart view maps them.
        const int pw = PageWidth(layout), ph = PageHeight(layout);
        dc.SetMapMode(MM_ANISOTROPIC);
        const int W = dc.GetDeviceCaps(HORZRES), H = dc.GetDeviceCaps(VERTRES);
        if (static_cast<double>(H) / ph < static_cast<double>(W) / pw)
            dc.SetWindowExt(static_cast<int>(ph * static_cast<double>(W) / H + 0.5), ph);
        else
            dc.SetWindowExt(pw, static_cast<int>(pw * static_cast<double>(H) / W + 0.5));
        dc.SetViewportExt(W, H);
        legend.InitPrintData(&dc, 0);
        Print_Start();
        EXPECT_EQ(legend.Draw(1.0), 1);
        labels = Print_LabelCount();
        if (dc.EndPage() <= 0 || dc.EndDoc() <= 0)
            return {};
        dc.DeleteDC();
        return testsupport::RasterisePdf(stem + ".pdf", stem, dpi, w, h);
    }

    // Every entry's state, by entry id.
    static std::map<long, long> States(PrintLegend& legend) {
        std::map<long, long> out;
        for (long id = 0; id < 100; ++id)
            if (legend.OptionState(id) >= 0)
                out[id] = legend.OptionState(id);
        return out;
    }
};

TEST_F(PrintLegendTest, SetOptionReachesOnlyTheBoxOfItsRange) {
    PrintLegend legend;
    const auto before = States(legend);
    ASSERT_EQ(before.size(), 35u);
    // Ids in no range, and ids of a range whose box lacks them, change nothing.
    std::vector<long> none = {21, 88, 52};
    for (long id = 41; id <= 49; ++id)
        none.push_back(id);
    for (long id = 67; id <= 81; ++id)
        none.push_back(id);
    for (long id = 23; id <= 39; ++id)
        if (id != 30)
            none.push_back(id);
    for (long id : none)
        EXPECT_EQ(legend.SetOption(id, 4), 0) << id;
    EXPECT_EQ(States(legend), before);

    // 22, 30 and 40 are the entries of box 504; each id lands in its own box.
    const struct {
        long entry, box;
    } cases[] = {{22, 504}, {30, 504}, {40, 504}, {89, 302}, {82, 303}, {87, 303}, {50, 401}, {51, 401},
                 {58, 402}, {61, 402}, {53, 403}, {57, 403}, {62, 404}, {66, 404}, {20, 501}, {10, 502},
                 {18, 502}, {19, 503}};
    for (const auto& c : cases) {
        EXPECT_EQ(legend.SetOption(c.entry, 5), 1) << c.entry;
        auto* box = dynamic_cast<CPrnDataBox*>(legend.FindItem(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        bool found = false;
        for (const auto& e : box->Entries())
            found = found || (e.id == c.entry && e.state == 5);
        EXPECT_TRUE(found) << c.entry << " in " << c.box;
    }
    // The entries start as built: 22 (spacecraft) off, the rest with their symbol.
    EXPECT_EQ(before.at(30), 1);
    EXPECT_EQ(before.at(22), 0);
    EXPECT_EQ(before.at(10), 1);
}

TEST_F(PrintLegendTest, MagnitudeTextsAndHalfSteps) {
    const struct {
        double v;
        const char* text;
    } texts[] = {{2.0, "2.0"}, {2.5, "2.5"}, {-2.0, "-2.0"}, {0.0, "0.0"}, {10.0, "10.0"}, {-1.9, "-1.9"}};
    for (const auto& t : texts)
        EXPECT_EQ(MagnitudeText(t.v), t.text) << t.v;
    const struct {
        double v, half;
    } halves[] = {{-1.0, -1.5}, {-1.2, -1.5}, {3.7, 3.5}, {-1.5, -2.0}, {0.4, 0.0}, {6.0, 6.0}};
    for (const auto& h : halves)
        EXPECT_DOUBLE_EQ(Facetra::HalfMagnitudeStep(h.v), h.half) << h.v;
}

TEST_F(PrintLegendTest, MagnitudeRangeChoosesStepAndSymbols) {
    const struct {
        double first, last;
        long count;
        double step;
        double legendFirst;
        const char* firstLabel;
        const char* lastLabel;
    } cases[] = {
        {-3.0, 8.0, 6, 2.0, -2.0, ">-2.0 ", "<6.0"},
        {0.0, 1.0, 3, 1.0, 0.0, ">0.0 ", "<1.0"},
        {0.0, 20.0, 8, 3.0, 0.0, ">0.0 ", "<18.0"},
        {-0.4, 8.0, 10, 1.0, -0.5, ">-0.5 ", "<7.5"},
    };
    for (const auto& c : cases) {
        PrintLegend legend;
        legend.SetMagnitudeRange(c.first, c.last);
        auto* scale = dynamic_cast<CPrnMagnitudes*>(legend.FindItem(301));
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(legend.MagnitudeCount(), c.count) << c.first << " " << c.last;
        EXPECT_DOUBLE_EQ(legend.MagnitudeStep(), c.step) << c.first << " " << c.last;
        EXPECT_DOUBLE_EQ(legend.FirstMagnitude(), c.legendFirst) << c.first;
        const auto labels = scale->Labels();
        ASSERT_EQ(static_cast<long>(labels.size()), c.count);
        EXPECT_EQ(labels.front(), c.firstLabel);
        EXPECT_EQ(labels.back(), c.lastLabel);
    }
    PrintLegend legend;
    legend.SetMagnitudeRange(0.0, 1.0);
    EXPECT_EQ(dynamic_cast<CPrnMagnitudes*>(legend.FindItem(301))->Labels(),
              (std::vector<std::string>{">0.0 ", "0.1-1.0 ", "<1.0"}));
}

TEST_F(PrintLegendTest, PortraitIsARowLandscapeAColumn) {
    PrintLegend legend;
    EXPECT_EQ(legend.Layout(), 2);
    for (int layout : {1, 2}) {
        legend.SetLayout(layout);
        const auto& items = legend.Items();
        ASSERT_EQ(items.size(), 5u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (layout == 1) {
                EXPECT_EQ(items[i]->Y(), 20) << i;
                EXPECT_EQ(items[i]->Height(), 1190) << i;
                if (i > 0) {
                    EXPECT_EQ(items[i]->X(), items[i - 1]->X() + items[i - 1]->Width() + 15) << i;
                }
            } else {
                EXPECT_EQ(items[i]->X(), 70) << i;
                EXPECT_EQ(items[i]->Width(), 1000) << i;
                if (i > 0) {
                    EXPECT_EQ(items[i]->Y(), items[i - 1]->Y() + items[i - 1]->Height()) << i;
                }
            }
        }
        const CPrnWindow* last = items.back();
        const PrnRect& block = legend.BlockRect();
        EXPECT_LE(last->X() + last->Width(), block.x + block.width);
        EXPECT_LE(last->Y() + last->Height(), block.y + block.height);
    }
    // The caption boxes share their panel's inner height; the tables are stacked.
    legend.SetLayout(1);
    auto* captions = dynamic_cast<CPrnPanel*>(legend.Items()[1]);
    ASSERT_EQ(captions->Children().size(), 3u);
    EXPECT_EQ(captions->Children()[1]->Y(), captions->Children()[0]->Y() + captions->Children()[0]->Height());
    auto* stars = dynamic_cast<CPrnPanel*>(legend.Items()[2]);
    EXPECT_EQ(stars->Children()[0]->Height(), 60 + 8 * 60);
    EXPECT_EQ(stars->Children()[1]->Y(), stars->Children()[0]->Y() + 540);
    long inner[4];
    legend.Client().GetRect(inner);
    EXPECT_EQ(inner[0], 110);
    EXPECT_EQ(inner[1], 1355);
    EXPECT_EQ(inner[2], 3850);
    EXPECT_EQ(inner[3], 5495);
}


TEST_F(PrintLegendTest, PageDrawnIntoAPdf) {
    for (int layout : {1, 2}) {
        const std::string stem = std::string(QUORVANE_BINARY_DIR) + (layout == 1 ? "/legend_portrait" : "/legend_landscape");
        PrintLegend legend;
        legend.SetLayout(layout);
        legend.SetMagnitudeRange(-1.0, 6.5);
        long labels = 0;
        int w = 0, h = 0;
        const auto g = PrintPage(legend, stem, 30, w, h, labels);
        // A symbol per row of the scale and per entry in state 1 (all but spacecraft).
        EXPECT_EQ(labels, legend.MagnitudeCount() + 34);
        const int pw = PageWidth(layout), ph = PageHeight(layout);
        ASSERT_GT(w, 0);
        // Page units per pixel of the 30 dpi picture.
        const double u = std::max(static_cast<double>(pw) / w, static_cast<double>(ph) / h);
        auto dark = [&](double x0, double y0, double x1, double y1) {
            long n = 0, all = 0;
            for (int y = static_cast<int>(y0 / u); y < static_cast<int>(y1 / u) && y < h; ++y)
                for (int x = static_cast<int>(x0 / u); x < static_cast<int>(x1 / u) && x < w; ++x, ++all)
                    n += g[static_cast<std::size_t>(y) * w + x] < 128;
            return all > 0 ? static_cast<double>(n) / all : -1.0;
        };
        long inner[4];
        legend.Client().GetRect(inner);
        // Inside the chart's inner rectangle the paper stays white; the legend block has
        // its black frame and title bands.
        EXPECT_LT(dark(inner[0] + 30, inner[1] + 30, inner[2] - 30, inner[3] - 30), 0.001) << layout;
        const PrnRect& block = legend.BlockRect();
        EXPECT_GT(dark(block.x, block.y, block.x + block.width, block.y + block.height), 0.15) << layout;
        if (layout == 1)
            EXPECT_GT(dark(0, 0, 3950, 1225), 5 * dark(0, 1300, 3950, 5600) + 0.05);
        else
            EXPECT_GT(dark(0, 0, 1100, 4645), 5 * dark(1200, 0, 6200, 4645) + 0.05);
    }
}

// The logo box of each layout is filled by the emblem, not left an empty black box with the
// emblem in a corner: the drawn (not black) pixels inside the box's frame reach from near its
// top to near its bottom and across most of its width. The picture: legend_logo_*.png.
TEST_F(PrintLegendTest, TheLogoFillsItsBoxInBothLayouts) {
    for (int layout : {1, 2}) {
        SCOPED_TRACE(layout);
        const std::string stem =
            std::string(QUORVANE_BINARY_DIR) + (layout == 1 ? "/legend_logo_portrait" : "/legend_logo_landscape");
        PrintLegend legend;
        legend.SetLayout(layout);
        long labels = 0;
        int w = 0, h = 0;
        const auto g = PrintPage(legend, stem, 150, w, h, labels);
        ASSERT_GT(w, 0);
        const double u = std::max(static_cast<double>(PageWidth(layout)) / w, static_cast<double>(PageHeight(layout)) / h);
        // Inside the box's white frame (margin 5) and the black line within it.
        const CPrnWindow* logo = legend.Items()[0];
        const long inset = 2 * logo->Margin() + 10;
        const int x0 = static_cast<int>((logo->X() + inset) / u), x1 = static_cast<int>((logo->X() + logo->Width() - inset) / u);
        const int y0 = static_cast<int>((logo->Y() + inset) / u), y1 = static_cast<int>((logo->Y() + logo->Height() - inset) / u);
        int top = y1, bottom = y0, left = x1, right = x0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (g[static_cast<std::size_t>(y) * w + x] > 20) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        ASSERT_LT(top, bottom) << "nothing drawn in the logo box";
        const double height = y1 - y0, width = x1 - x0;
        // The emblem's disc touches the box's sides in the portrait layout (the name below it)
        // and its top and bottom in the landscape one (the name beside it).
        EXPECT_GT((right - left) / width, 0.85) << "drawn from x " << left << " to " << right << " of " << x0 << "-" << x1;
        if (layout == 2) {
            EXPECT_LT((top - y0) / height, 0.1) << "drawn from y " << top << " of " << y0 << "-" << y1;
            EXPECT_GT((bottom - y0) / height, 0.9) << "drawn to y " << bottom << " of " << y0 << "-" << y1;
        }
    }
}

}  // namespace
