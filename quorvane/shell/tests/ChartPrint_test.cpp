// Printing the chart of the active sky window: the page description from the view
// settings, the magnitude range, and the whole flow through the print dialog into a PDF
// (pdftotext and pdftoppm read it back), portrait and landscape, and the print preview;
// the chart sent to a printer of a print server of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ExternalTools.h"
#include "ProgramFixture.h"
#include "PrivateCupsd.h"
#include "CameraTexts.h"
#include "DocManager.h"
#include "PayloadTypes.h"
#include "PrintLegend.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "SkyDocument.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "ViewSettings.h"
#include "QvWindow.h"
#include "SettingsData.h"
#include "WndManager.h"
#include "mfc/CPreview.h"
#include "win/display.h"
#include "win/win32.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Output;
using testsupport::PdfPages;
using testsupport::ReadPgm;

using Facetra::FourCC;

// A PNG as grey levels (0 black to 255 white), row by row.
std::vector<unsigned char> ReadPngGrey(const std::string& path, int& w, int& h) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    std::vector<unsigned char> out;
    w = h = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        w = cairo_image_surface_get_width(s);
        h = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                out.push_back(static_cast<unsigned char>(
                    (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100));
            }
    }
    cairo_surface_destroy(s);
    return out;
}

// The states of every legend entry.
std::map<long, long> States(PrintLegend& legend) {
    std::map<long, long> out;
    for (long id = 0; id < 100; ++id)
        if (legend.OptionState(id) >= 0)
            out[id] = legend.OptionState(id);
    return out;
}

class Description : public ::testing::Test {
public:
    void SetUp() override {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        Facetra::QV4Strings strings(QUORVANE_SOURCE_DIR "/quorvane/res/QV4Strings.txt");
        settings = std::make_unique<Facetra::SettingsData>(1, FourCC("QDOC"), "Filters.data");
        camera.instant.day = 2461387;
        camera.instant.fraction = 0.375;
        camera.instant.timeMode = 1;
        doc.EnsureLegend();
        doc.m_pCamera = &camera;
        doc.m_pViewSettings = settings.get();
    }
    void TearDown() override {
        doc.m_pCamera = nullptr;
        doc.m_pViewSettings = nullptr;
        Facetra::QV4Strings::Done();
    }
    template <typename T>
    void Set(const char (&section)[5], const char* key, int index, T value) {
        settings->SetCurSection(FourCC(section));
        ASSERT_TRUE(settings->SetFieldItem(key, &value, index)) << key;
    }
    std::string Box(long id) { return static_cast<const char*>(dynamic_cast<CPrnTextBox*>(doc.m_pLegend->FindItem(id))->Text()); }

    Facetra::Camera camera;
    std::unique_ptr<Facetra::SettingsData> settings;
    CQV_ClientDoc doc;
};

TEST_F(Description, StatesFromTheViewSettings) {
    settings->SetSectionStatus(FourCC("dsnv"), true);
    struct Case {
        const char* name;
        std::function<void(Description&)> change;
        std::map<long, long> expect;
    };
    const std::vector<Case> cases = {
        {"defaults", [](Description&) {},
         {{89, 4}, {82, 4}, {87, 4}, {50, 3}, {51, 3}, {59, 3}, {61, 3}, {54, 3}, {57, 3}, {64, 1}, {20, 5},
          {10, 5}, {12, 5}, {18, 5}, {19, 5}, {30, 0}, {40, 0}, {22, 0}}},
        {"star section off", [](Description& t) { t.settings->SetSectionStatus(FourCC("star"), false); },
         {{89, 0}, {82, 0}, {83, 0}, {84, 0}, {85, 0}, {86, 0}, {87, 0}}},
        {"no binaries, no variables",
         [](Description& t) {
             t.Set<unsigned char>("star", "ShowBinary", 0, 0);
             t.Set<unsigned char>("star", "ShowVariable", 0, 0);
         },
         {{89, 3}, {82, 3}, {87, 3}}},
        {"variable map",
         [](Description& t) {
             t.Set<unsigned char>("star", "VariableDraw", 0, 0);
             t.Set<unsigned char>("star", "VariableDraw", 5, 7);
         },
         {{82, 3}, {83, 4}, {87, 1}}},
        {"cluster draw 4 and -1", [](Description& t) {
             t.Set<signed char>("clst", "ClusterDraw", 0, 4);
             t.Set<signed char>("clst", "ClusterDraw", 1, -1);
         },
         {{50, 0}, {51, 0}}},
        {"draw map", [](Description& t) {
             t.Set<signed char>("nebu", "CloudsDraw", 0, 2);
             t.Set<signed char>("nebu", "CloudsDraw", 1, 3);
             t.Set<signed char>("gala", "GalaxyDraw", 2, 0);
         },
         {{59, 2}, {58, 1}, {53, 0}, {54, 3}}},
        {"sun element 2 of 7", [](Description& t) { t.Set<std::int32_t>("sun_", "SunDraw", 2, 7); }, {{20, 3}}},
        {"planets", [](Description& t) {
             t.Set<std::int32_t>("plnt", "MarsDraw", 2, 0);
             t.Set<std::int32_t>("plnt", "PlutoDraw", 0, 0);
         },
         {{13, 1}, {18, 0}, {17, 5}}},
        {"non-optical element 1 off, asteroids as dots",
         [](Description& t) {
             t.Set<unsigned char>("dsnv", "NonOpticDraw", 1, 0);
             t.Set<unsigned char>("astr", "DrawAs", 0, 2);
         },
         {{64, 1}, {62, 0}, {66, 1}, {30, 3}}},
        {"moon section off", [](Description& t) { t.settings->SetSectionStatus(FourCC("moon"), false); }, {{19, 0}}},
    };
    for (const Case& c : cases) {
        settings->Read(nullptr);
        settings->SetSectionStatus(FourCC("dsnv"), true);
        c.change(*this);
        settings->SetCurSection(FourCC("gala"));
        doc.BuildPrintDescription();
        const auto states = States(*doc.m_pLegend);
        for (const auto& [id, state] : c.expect)
            EXPECT_EQ(states.at(id), state) << c.name << ": entry " << id;
        // The section selected before is selected again.
        EXPECT_EQ(settings->GetCurSection(), FourCC("gala")) << c.name;
    }
}

TEST_F(Description, CaptionLinesLeaveOutEmptyTexts) {
    camera.locationMode = 4;  // in space, at no distance from no named body
    doc.BuildPrintDescription();
    EXPECT_EQ(Box(201), "Saturday\n12 December 2026\n21:00:00 UT");
    // No place name and no named centre: line 2 is empty.
    EXPECT_EQ(Box(202), "");
    // Direction, no slope, zoom: no blank line between direction and zoom.
    EXPECT_EQ(Box(203), "Azimuth 0\xB0" "00', altitude +0\xB0" "00'\nZoom 1, field 0\xB0" "00'");
    std::snprintf(camera.placeName, sizeof camera.placeName, "Greenwich");
    std::snprintf(camera.centre.name, sizeof camera.centre.name, "Earth");
    std::snprintf(camera.target.name, sizeof camera.target.name, "Mars");
    camera.roll = 0.5;
    camera.locationMode = 0;
    doc.BuildPrintDescription();
    EXPECT_EQ(Box(202), "Greenwich\nOn the surface of Earth\nLatitude 0\xB0" "00' N, longitude 0\xB0" "00' E\n");
    EXPECT_EQ(Box(203), "Centred on Mars\nAzimuth 0\xB0" "00', altitude +0\xB0" "00'\nSlope +28\xB0" "39'\nZoom 1, field 0\xB0" "00'");
}

TEST(MagnitudeRange, BytesAndTheCameraLimit) {
    const struct {
        unsigned char camera, bright, faint;
        double first, last;
    } cases[] = {
        {255, 0, 255, -2.0, 23.5},  // the byte ends
        {80, 0, 100, -2.0, 6.0},    // the camera's limit is brighter: it is the faint end
        {120, 10, 80, -1.0, 6.0},   // the setting is brighter: it stays
    };
    for (const auto& c : cases) {
        double first = 0, last = 0;
        CQV_ClientView::MagnitudeRange(c.camera, c.bright, c.faint, first, last);
        EXPECT_NEAR(first, c.first, 1e-12);
        EXPECT_NEAR(last, c.last, 1e-12);
    }
}

// ------------------------------------------------------------------ the program




class ChartPrint : public ProgramFixture {
protected:
    // A new workspace's sky window, stopped at one instant and place, so that the chart is
    // the same whatever the hour: 2026 December 12, 21:00 UT, over Greenwich.
    QVGUI::QvWindow* NewSkyWindow() {
        QVGUI::QvWindow* w = ProgramFixture::NewSkyWindow();
        if (w == nullptr)
            return nullptr;
        ToEngine(w, 80, new CmdDisp::TCmdData<Facetra::Date>({2461387, 0.375, 1, 0}));
        SphCoor greenwich;
        greenwich.lon = 0;
        greenwich.lat = 51.4769 * M_PI / 180;
        greenwich.frame = 2;
        ToEngine(w, 91, new CmdDisp::TCmdData<SphCoor>(greenwich));
        return w;
    }
    // Prints through the print dialog's hook into path, in the orientation given.
    void Print(const std::string& path, short orientation) {
        qvwin::SetPrintDialogHook([path, orientation](PRINTDLG& pd) {
            pd.setup.outputPath = path;
            pd.setup.dmOrientation = orientation;
            return true;
        });
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
        qvwin::PumpMessages();
    }
};

TEST_F(ChartPrint, OnePageInEachOrientationWithTheChartInsideItsBox) {
    EXPECT_FALSE(Enabled(ID_FILE_PRINT));
    ASSERT_NE(NewSkyWindow(), nullptr);
    ASSERT_TRUE(frame_->HasActiveWindow());
    EXPECT_TRUE(Enabled(ID_FILE_PRINT));
    for (short orientation : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
        const bool landscape = orientation == DMORIENT_LANDSCAPE;
        const std::string stem = std::string(QUORVANE_BINARY_DIR) + (landscape ? "/chart_landscape" : "/chart_portrait");
        Print(stem + ".pdf", orientation);
        ASSERT_TRUE(fs::exists(stem + ".pdf")) << stem;
        EXPECT_EQ(PdfPages(stem + ".pdf"), 1);
        const std::string text = Output("pdftotext '" + stem + ".pdf' -");
        for (const char* word : {"Magnitudes", "Planets", "Galaxies", "Printed with Quorvane 4 desktop planetarium"})
            EXPECT_NE(text.find(word), std::string::npos) << word << " in " << stem;
        // The legend's default "Magnitude" bytes 0 and 80 with the window's limit: from >-2.0.
        EXPECT_NE(text.find(">-2.0"), std::string::npos);

        int w = 0, h = 0;
        const auto g = testsupport::RasterisePdf(stem + ".pdf", stem, 30, w, h);
        ASSERT_GT(w, 0);
        EXPECT_EQ(w > h, landscape);
        // Page units per pixel: the page is scaled by one factor into the printable area (the
        // paper less the printer's 5 mm margins) and anchored at its top left.
        const double m = std::ceil(5 / 25.4 * 300) / 300 * 30;  // the margin in pixels at 30 dpi
        const double pageW = landscape ? 6270 : 3955, pageH = landscape ? 4690 : 5645;
        const double u = std::max(pageW / (w - 2 * m), pageH / (h - 2 * m));
        auto dark = [&](double x0, double y0, double x1, double y1) {
            long n = 0, all = 0;
            for (int y = static_cast<int>(m + y0 / u); y < static_cast<int>(m + y1 / u) && y < h; ++y)
                for (int x = static_cast<int>(m + x0 / u); x < static_cast<int>(m + x1 / u) && x < w; ++x, ++all)
                    n += g[static_cast<std::size_t>(y) * w + x] < 160;
            return all > 0 ? static_cast<double>(n) / all : -1.0;
        };
        const PrnRect block = g_LegendBlockRects[landscape ? 1 : 0];
        const PrnRect box = g_ChartBoxRects[landscape ? 1 : 0];
        EXPECT_GT(dark(block.x, block.y, block.x + block.width, block.y + block.height), 0.15) << stem;
        // Between the chart box's frame and its inner rectangle (105 units) the paper is
        // white: the sky stays inside the inner rectangle.
        EXPECT_LT(dark(box.x + 40, box.y + 40, box.x + box.width - 40, box.y + 65), 0.01) << stem;
        EXPECT_LT(dark(box.x + 40, box.y + box.height - 65, box.x + box.width - 40, box.y + box.height - 40), 0.01)
            << stem;
        EXPECT_LT(dark(box.x + 40, box.y + 120, box.x + 65, box.y + box.height - 120), 0.01) << stem;
        EXPECT_LT(dark(box.x + box.width - 65, box.y + 120, box.x + box.width - 40, box.y + box.height - 120), 0.01)
            << stem;
        // The chart itself has something on it.
        EXPECT_GT(dark(box.x + 120, box.y + 120, box.x + box.width - 120, box.y + box.height - 120), 0.001) << stem;
    }
    // The windows draw again after printing.
    EXPECT_FALSE(g_bPrinting);
}

// The legend's "Variable Stars" block says how each class is drawn, as the window's view
// settings say: the classes set to their symbol show it (Prenta's shape of the class), a
// ringed one reads "marked", a plain one "dot". The block is kept as chart_variables.png.
TEST_F(ChartPrint, TheLegendShowsHowEachClassOfVariableStarsIsDrawn) {
    QVGUI::QvWindow* w = NewSkyWindow();
    ASSERT_NE(w, nullptr);
    QvDoc::SkyDocument* document = frame_->GetDocManager()->Document(static_cast<long>(w->GetWindowId()));
    ASSERT_NE(document, nullptr);
    QvDoc::ViewSettings& s = document->Settings();
    s.SetCurSection(Facetra::FourCC("star"));
    ASSERT_TRUE(s.SetKeyStatus("ShowVariable", true));
    const unsigned char styles[6] = {2, 2, 2, 1, 2, 0};  // symbols, Mira stars ringed, the others plain
    for (int k = 0; k < 6; ++k)
        ASSERT_TRUE(s.SetFieldItem("VariableDraw", &styles[k], k));
    const std::string stem = std::string(QUORVANE_BINARY_DIR) + "/chart_variables";
    Print(stem + ".pdf", DMORIENT_LANDSCAPE);
    ASSERT_TRUE(fs::exists(stem + ".pdf"));
    const std::string text = Output("pdftotext -layout '" + stem + ".pdf' -");
    for (const char* line : {"Variable Stars", "Eclipsing", "Cepheids", "RR Lyrae", "Long-period", "Irregular",
                             "Other variables"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    auto stateOf = [&text](const char* label) {
        const std::size_t at = text.find(label);
        if (at == std::string::npos)
            return std::string();
        const std::size_t end = text.find('\n', at);
        std::istringstream rest(text.substr(at + std::strlen(label), end - at - std::strlen(label)));
        std::string state;
        rest >> state;
        return state;
    };
    EXPECT_EQ(stateOf("Eclipsing"), "symbol");
    EXPECT_EQ(stateOf("Long-period"), "marked");
    EXPECT_EQ(stateOf("Other variables"), "dot");
    // The block (landscape: panel 300 of the legend's column) at 150 dots per inch.
    ASSERT_EQ(std::system(("pdftoppm -r 150 -f 1 -l 1 -singlefile -png -x 10 -y 300 -W 300 -H 360 '" + stem +
                           ".pdf' '" + stem + "'").c_str()),
              0);
    EXPECT_TRUE(fs::exists(stem + ".png"));
}

TEST_F(ChartPrint, PrintSetupChoosesThePaperOrientationAndPrinterOfThePrintsThatFollow) {
    ASSERT_NE(NewSkyWindow(), nullptr);
    const std::string pdf = std::string(QUORVANE_BINARY_DIR) + "/chart_letter_landscape.pdf";
    std::remove(pdf.c_str());
    // Print Setup: Letter, landscape, printing to pdf.
    int setups = 0;
    qvwin::SetPrintDialogHook([&](PRINTDLG& pd) {
        ++setups;
        EXPECT_TRUE(pd.Flags & PD_PRINTSETUP);
        EXPECT_FALSE(pd.Flags & PD_RETURNDC);
        pd.setup.dmPaperSize = DMPAPER_LETTER;
        pd.setup.dmOrientation = DMORIENT_LANDSCAPE;
        pd.setup.outputPath = pdf;
        return true;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(1, setups);
    EXPECT_FALSE(fs::exists(pdf)) << "the setup prints nothing";
    // The next print starts from the setup: the dialog is taken as it comes.
    qvwin::SetPrintDialogHook([&](PRINTDLG& pd) {
        EXPECT_FALSE(pd.Flags & PD_PRINTSETUP);
        EXPECT_EQ(DMPAPER_LETTER, pd.setup.dmPaperSize);
        EXPECT_EQ(DMORIENT_LANDSCAPE, pd.setup.dmOrientation);
        EXPECT_EQ(pdf, pd.setup.outputPath);
        return true;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
    qvwin::PumpMessages();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = "\n" + Output("pdfinfo '" + pdf + "'");
    // A line of pdfinfo's answer without its name and blanks.
    auto field = [&](const std::string& name) {
        const std::size_t at = info.find("\n" + name + ":");
        if (at == std::string::npos)
            return std::string();
        const std::size_t from = info.find_first_not_of(' ', at + name.size() + 2);
        return info.substr(from, info.find('\n', from) - from);
    };
    EXPECT_EQ("792 x 612 pts (letter)", field("Page size"));
    // The title is the chart's: the window of an unsaved workspace.
    EXPECT_EQ("Sky Window 1", field("Title"));
    // Margins: nothing is drawn within 5 mm of the paper's edges (at 72 dpi, 14 pixels),
    // and the page comes close to them (the footer near the bottom, the caption at the top).
    int w = 0, h = 0;
    const auto g = testsupport::RasterisePdf(pdf, std::string(QUORVANE_BINARY_DIR) + "/chart_letter_landscape", 72, w, h);
    ASSERT_EQ(w, 792);
    ASSERT_EQ(h, 612);
    auto inked = [&](int x0, int y0, int x1, int y1) {
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += g[static_cast<std::size_t>(y) * w + x] < 200;
        return n;
    };
    const int edge = 14;
    EXPECT_EQ(0, inked(0, 0, w, edge)) << "top margin";
    EXPECT_EQ(0, inked(0, h - edge, w, h)) << "bottom margin";
    EXPECT_EQ(0, inked(0, 0, edge, h)) << "left margin";
    EXPECT_EQ(0, inked(w - edge, 0, w, h)) << "right margin";
    EXPECT_GT(inked(edge, edge, w - edge, edge + 40), 0) << "the page begins at the margin";
    // The whole page is on the paper: near the right margin stand both upright lines of
    // the chart box, its frame and its inner rectangle (columns inked over the middle half
    // of the paper's height), not the inner rectangle alone.
    int lines = 0;
    bool inLine = false;
    for (int x = w - edge - 1; x > w - edge - 40; --x) {
        const bool full = inked(x, h / 4, x + 1, h * 3 / 4) > h / 2 * 9 / 10;
        lines += full && !inLine;
        inLine = full;
    }
    EXPECT_EQ(2, lines) << "the chart box's frame and inner rectangle at the right";
    // The setup is kept in the settings for the next start.
    std::ifstream in(qvwin::RegistryFilePath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Print Setup"), std::string::npos);
    EXPECT_NE(text.str().find("\"Orientation\" = dword 2"), std::string::npos) << text.str();
}

// The chart sent to the system's default printer arrives there as one page titled with the
// workspace's name; a printer that refuses it is named with the server's reason, and nothing
// is printed.
TEST_F(ChartPrint, TheChartGoesToThePrinterTitledWithTheWorkspace) {
    if (!testsupport::PrivateCupsd::Installed())
        GTEST_SKIP() << testsupport::PrivateCupsd::NotInstalled();
    testsupport::PrivateCupsd server({{"Office", "Office printer", true, false, "", ""},
                                      {"Stopped", "Printer in the hall", false, true, "Out of paper", ""}});
    ASSERT_TRUE(server.Running()) << server.Log();
    ASSERT_NE(NewSkyWindow(), nullptr);
    const std::string workspace = (dir_ / "work" / "Orion tonight.ws").string();
    qvwin::SetFileDialogHook([workspace](bool, OPENFILENAME& ofn) {
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", workspace.c_str());
        return true;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32863, 0);  // Save Workspace As
    qvwin::PumpMessages();
    qvwin::SetFileDialogHook(nullptr);
    ASSERT_TRUE(fs::exists(workspace));
    std::string proposed;
    qvwin::SetPrintDialogHook([&proposed](PRINTDLG& pd) {
        proposed = pd.setup.printer;
        return true;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(proposed, "Office") << "the default printer is proposed";
    ASSERT_TRUE(server.WaitForOutput("Office")) << server.Log();
    const std::string pdf = server.Output("Office");
    EXPECT_EQ(PdfPages(pdf), 1);
    const std::string info = Output("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Title:           Orion tonight\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(Output("pdftotext '" + pdf + "' -").find("Printed with Quorvane 4 desktop planetarium"), std::string::npos);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    qvwin::SetPrintDialogHook([](PRINTDLG& pd) {
        pd.setup.printer = "Stopped";
        return true;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
    qvwin::PumpMessages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Printing on \"Stopped\" failed: ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("not accepting jobs"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Nothing was printed."), std::string::npos) << boxes[0];
    EXPECT_FALSE(fs::exists(server.Output("Stopped")));
    EXPECT_FALSE(g_bPrinting) << "the windows draw again";
}

TEST_F(ChartPrint, PreviewDrawsThePrintedPage) {
    ASSERT_NE(NewSkyWindow(), nullptr);
    RECT before;
    ::GetWindowRect(frame_->m_hWnd, &before);
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    qvwin::PumpMessages();
    HWND previewWnd = ::FindWindow(nullptr, "Print Preview");
    ASSERT_NE(previewWnd, nullptr);
    auto* preview = dynamic_cast<CPreviewView*>(CWnd::FromHandlePermanent(previewWnd));
    ASSERT_NE(preview, nullptr);
    const std::string png = std::string(QUORVANE_BINARY_DIR) + "/chart_preview.png";
    ASSERT_TRUE(qvwin::SaveDCPng(preview->PageImage(), png));
    const std::string windowPng = std::string(QUORVANE_BINARY_DIR) + "/chart_preview_window.png";
    EXPECT_TRUE(qvwin::SaveWindowPng(previewWnd, windowPng));
    // The whole sheet is in the window, scaled to it below the tool bar, with grey around.
    RECT client;
    ::GetClientRect(previewWnd, &client);
    const CRect sheet = preview->SheetRect();
    EXPECT_GE(sheet.left, 0);
    EXPECT_GE(sheet.top, CPreviewView::kBarHeight);
    EXPECT_LE(sheet.right, client.right);
    EXPECT_LE(sheet.bottom, client.bottom);
    EXPECT_TRUE(sheet.Width() >= client.right - 40 || sheet.Height() >= client.bottom - CPreviewView::kBarHeight - 40)
        << "the sheet fills the window in one direction";
    EXPECT_NEAR(static_cast<double>(sheet.Width()) / sheet.Height(), 210.0 / 297, 0.01);
    {
        int ww = 0, wh = 0;
        const auto shot = ReadPngGrey(windowPng, ww, wh);
        // The picture is of the whole window, frame and caption included.
        RECT frame;
        ::GetWindowRect(previewWnd, &frame);
        POINT origin{0, 0};
        ::ClientToScreen(previewWnd, &origin);
        const int ox = origin.x - frame.left, oy = origin.y - frame.top;
        ASSERT_GE(ww, client.right + ox);
        ASSERT_GE(wh, client.bottom + oy);
        auto grey = [&](int x, int y) { return shot[static_cast<std::size_t>(y + oy) * ww + x + ox]; };
        // Paper white just inside the sheet's corners (its margins), grey outside them.
        for (auto [x, y] : {std::pair{sheet.left + 3, sheet.top + 3}, std::pair{sheet.right - 4, sheet.bottom - 4}})
            EXPECT_GT(grey(x, y), 240) << x << "," << y;
        EXPECT_NEAR(grey(sheet.left - 6, sheet.top + 20), 128, 12);
        // The footer line near the sheet's bottom is drawn: ink in the lowest tenth.
        long ink = 0;
        for (int y = sheet.bottom - sheet.Height() / 10; y < sheet.bottom - 2; ++y)
            for (int x = sheet.left + 2; x < sheet.right - 2; ++x)
                ink += grey(x, y) < 128;
        EXPECT_GT(ink, 10) << "the bottom of the page is shown";
    }
    // The tool bar: one page, so no next or previous page; zoom in shows the sheet larger
    // with scroll bars, zoom out brings it back.
    for (UINT id : {CPreviewView::kNextId, CPreviewView::kPrevId})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(previewWnd, static_cast<int>(id))));
    for (UINT id : {CPreviewView::kZoomInId, static_cast<UINT>(ID_FILE_PRINT), CPreviewView::kCloseId})
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(previewWnd, static_cast<int>(id))));
    ::SendMessage(previewWnd, WM_COMMAND, CPreviewView::kZoomInId, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(1, preview->Zoom());
    EXPECT_NEAR(preview->SheetRect().Width(), 2 * sheet.Width(), 2);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(previewWnd, CPreviewView::kZoomOutId)));
    EXPECT_TRUE(qvwin::SaveWindowPng(previewWnd, std::string(QUORVANE_BINARY_DIR) + "/chart_preview_zoomed.png"));
    ::SendMessage(previewWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    qvwin::PumpMessages();
    EXPECT_LT(preview->SheetRect().top, sheet.top) << "scrolled down";
    ::SendMessage(previewWnd, WM_COMMAND, CPreviewView::kZoomOutId, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(sheet, preview->SheetRect());
    // The same page printed (portrait, the printer's default), at the preview's dots per
    // inch: the two pictures agree pixel by pixel but for antialiasing.
    const std::string stem = std::string(QUORVANE_BINARY_DIR) + "/chart_preview_print";
    auto* view = dynamic_cast<CQV_ClientView*>(frame_->GetActiveView());
    ASSERT_NE(view, nullptr);
    CPreviewDC* pdc = preview->PreviewDC();
    const int pw = pdc->ScreenWidth(), ph = pdc->ScreenHeight();
    const int dpi = pdc->ImageDpi();  // the preview and its device context go with Close
    std::vector<unsigned char> b(static_cast<std::size_t>(pw) * ph);
    // Pixels are read in device units.
    ::SetMapMode(pdc->m_hDC, MM_TEXT);
    ::SetWindowOrgEx(pdc->m_hDC, 0, 0, nullptr);
    ::SetViewportOrgEx(pdc->m_hDC, 0, 0, nullptr);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const COLORREF c = ::GetPixel(pdc->m_hDC, x, y);
            b[static_cast<std::size_t>(y) * pw + x] =
                static_cast<unsigned char>((GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100);
        }
    preview->Close();
    qvwin::PumpMessages();
    EXPECT_EQ(::FindWindow(nullptr, "Print Preview"), nullptr);
    // The frame has its size back.
    RECT after;
    ::GetWindowRect(frame_->m_hWnd, &after);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    Print(stem + ".pdf", DMORIENT_PORTRAIT);
    ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(dpi) + " -singlefile -gray '" + stem + ".pdf' '" +
                           stem + "'")
                              .c_str()),
              0);
    int w1 = 0, h1 = 0;
    const auto a = ReadPgm(stem + ".pgm", w1, h1);
    const int w2 = pw, h2 = ph;
    ASSERT_NEAR(w1, pw, 1);
    ASSERT_NEAR(h1, ph, 1);
    // Compared in cells of 8 x 8 dots (text and lines are smoothed differently by the two
    // rasterisers) over the legend block and over the chart in the middle of the sheet: the
    // cells' mean greys agree.
    auto compareCells = [&](int top, int bottom, long& cells, long& differ, long& inked) {
        cells = differ = inked = 0;
        for (int cy = top; cy + 8 <= bottom; cy += 8)
            for (int cx = std::min(w1, w2) / 10; cx + 8 <= std::min(w1, w2) * 9 / 10; cx += 8) {
                long sa = 0, sb = 0;
                for (int y = cy; y < cy + 8; ++y)
                    for (int x = cx; x < cx + 8; ++x) {
                        sa += a[static_cast<std::size_t>(y) * w1 + x];
                        sb += b[static_cast<std::size_t>(y) * w2 + x];
                    }
                ++cells;
                differ += std::abs(sa - sb) / 64 > 48;
                inked += sb / 64 < 224;
            }
    };
    long cells = 0, differ = 0, inked = 0;
    compareCells(std::min(h1, h2) * 35 / 100, std::min(h1, h2) * 90 / 100, cells, differ, inked);
    EXPECT_GT(inked, cells / 50) << "the preview has the chart";
    EXPECT_LT(differ, cells / 100) << "preview and print differ in " << differ << " of " << cells << " cells";
    compareCells(std::min(h1, h2) * 2 / 100, std::min(h1, h2) * 21 / 100, cells, differ, inked);
    EXPECT_LT(differ, cells / 50) << "the legend blocks differ in " << differ << " of " << cells << " cells";
    // The legend's texts are as large on the screen as on paper: the footer line below the
    // chart box ("Printed with ...", the lowest ink of the page) measured in both pictures,
    // the print's scaled to the preview's dots per inch.
    struct Ink {
        int top = -1, bottom = -1, left = -1, right = -1;
    };
    auto footer = [](const std::vector<unsigned char>& g, int w, int h) {
        auto inkedRow = [&](int y) {
            for (int x = 0; x < w; ++x)
                if (g[static_cast<std::size_t>(y) * w + x] < 128)
                    return true;
            return false;
        };
        Ink ink;
        int y = h - 1;
        while (y >= 0 && !inkedRow(y))
            --y;
        ink.bottom = y + 1;
        while (y >= 0 && inkedRow(y))
            --y;
        ink.top = y + 1;
        for (y = ink.top; y < ink.bottom; ++y)
            for (int x = 0; x < w; ++x)
                if (g[static_cast<std::size_t>(y) * w + x] < 128) {
                    ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                    ink.right = std::max(ink.right, x + 1);
                }
        return ink;
    };
    const double toPreview = static_cast<double>(pw) / w1;  // print pixels to preview pixels
    const Ink printed = footer(a, w1, h1), shown = footer(b, w2, h2);
    ASSERT_GT(printed.bottom - printed.top, 0);
    EXPECT_NEAR(shown.bottom - shown.top, (printed.bottom - printed.top) * toPreview, 1.5) << "footer text height";
    EXPECT_NEAR(shown.right - shown.left, (printed.right - printed.left) * toPreview,
                0.03 * (printed.right - printed.left) * toPreview)
        << "footer text width";
    std::remove((stem + ".pgm").c_str());
}

}  // namespace
