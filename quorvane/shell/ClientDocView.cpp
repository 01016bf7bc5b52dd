// CQV_ClientDoc and CQV_ClientView: printing the active sky window's chart.
#include "ClientDocView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "CMainFrame.h"
#include "CameraTexts.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "FacetraTypes.h"
#include "Prenta.h"
#include "PrintLegend.h"
#include "SettingsData.h"
#include "TCmdData.h"
#include "mfc/CPreview.h"

// Prints the active sky window's chart as a single page through the framework's print loop.
// OnBeginPrinting sends the dispatcher a request that fills the document's camera and settings
// pointers; the magnitude range, captions and legend states are worked out from those. OnPrepareDC
// then scales the page to the paper, and OnPrint draws the legend and has the chart drawn inside
// its box. The legend held by the document is shared by these steps, so its layout and contents
// must be set before OnPrint runs. Print preview follows the same path, with the main frame
// resized around it.
IMPLEMENT_DYNCREATE(CQV_ClientDoc, CDocument)
IMPLEMENT_DYNCREATE(CQV_ClientView, CView)

namespace {

// Packs four characters into one number, the first in the highest byte: "star" gives 0x73746172.
// The parameter is an array of five, so a literal of any other length does not compile.
constexpr unsigned long Tag(const char (&s)[5]) {
    // The cast through unsigned char keeps a character above 0x7F from being sign-extended over
    // the other bytes.
    return (static_cast<unsigned long>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<unsigned long>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<unsigned long>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<unsigned long>(static_cast<unsigned char>(s[3]));
}

// Legend states of the settings' values.
long VariableState(unsigned char v) { return v == 0 ? 3 : v == 1 ? 4 : 1; }
// Swaps 1 and 3 and keeps 2. Everything else, negative values included, gives 0, the same state
// the callers set for a group that is switched off.
long DrawState(signed char v) {
    switch (v) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}
// Never returns 0, so that state stays free for a body that is not drawn at all.
long BodyState(std::int32_t v) { return v == 0 ? 1 : v == 1 ? 5 : 3; }

// Appends text and, when asked, a line break, when the text is not empty.
void Add(std::string& line, const char* text, bool lineBreak) {
    // An empty text must not leave its line break behind, or the caption would show a blank line.
    if (text[0] == '\0')
        return;
    line += text;
    if (lineBreak)
        line += "\n";
}

}  // namespace

// ------------------------------------------------------------------ document

CQV_ClientDoc::~CQV_ClientDoc() { delete m_pLegend; }

BOOL CQV_ClientDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

// Only takes over the name and clears the modified flag. The file is not read or checked, so the
// answer is TRUE for every path.
BOOL CQV_ClientDoc::OnOpenDocument(LPCSTR path) {
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// OnBeginPrinting, OnPrepareDC and OnPrint all get the legend here, so whichever runs first
// creates it and the others see the same object. It lives until the document is destroyed.
PrintLegend* CQV_ClientDoc::EnsureLegend() {
    if (m_pLegend == nullptr) {
        m_pLegend = new PrintLegend;
        m_pLegend->SetDC(nullptr);
    }
    return m_pLegend;
}

// Needs the camera and settings pointers in place, so OnBeginPrinting calls it after the
// recalculation command. It does not create the legend itself.
void CQV_ClientDoc::BuildPrintDescription() {
    if (m_pCamera == nullptr || m_pViewSettings == nullptr || m_pLegend == nullptr)
        return;
    Facetra::Camera* c = m_pCamera;
    PrintLegend& legend = *m_pLegend;
    // Both buffers are reused by the calls below, so each text has to be copied into line before
    // the next call overwrites it.
    char a[Facetra::kCameraTextSize], b[Facetra::kCameraTextSize];

    Facetra::GetDateString(c, a, b);
    // The second buffer of the date goes on the first line and the first buffer below it. For the
    // time, only the first buffer is used.
    std::string line = std::string(b) + "\n" + a + "\n";
    Facetra::GetTimeString(c, a, b);
    line += a;
    legend.SetCaptionLine1(line.c_str());

    line.clear();
    Facetra::GetLocationString(c, a);
    Add(line, a, true);
    Facetra::GetPositionPointString(c, a);
    Add(line, a, true);
    Facetra::GetPositionCoordString(c, a);
    Add(line, a, true);
    Facetra::GetDistanceString(c, a);
    Add(line, a, false);
    legend.SetCaptionLine2(line.c_str());

    line.clear();
    Facetra::GetCenterOnString(c, a);
    Add(line, a, true);
    Facetra::GetDirectionString(c, a);
    Add(line, a, true);
    Facetra::GetSlopeString(c, a);
    Add(line, a, true);
    Facetra::GetZoomString(c, a);
    Add(line, a, false);
    legend.SetCaptionLine3(line.c_str());

    Facetra::SettingsData& s = *m_pViewSettings;
    // The helpers below change the current section of a settings object that belongs to the
    // engine, so the section is noted here and put back at the end.
    const unsigned long saved = s.GetCurSection();
    // Is the group's section drawn and its key set.
    auto on = [&](unsigned long section, const char* key) {
        // The section stays current after the return, and the item readers below depend on that:
        // they name only a key. Read a group's items before calling this for another group.
        s.SetCurSection(section);
        return s.IsSectionEnabled(section) && s.GetFlag(key);
    };
    auto i8 = [&](const char* key, int index) {
        // Starts at 0 so that the result is defined even if the call writes nothing.
        signed char v = 0;
        s.GetFieldItem(key, &v, index);
        return v;
    };
    auto u8 = [&](const char* key, int index) {
        unsigned char v = 0;
        s.GetFieldItem(key, &v, index);
        return v;
    };
    auto i32 = [&](const char* key, int index) {
        std::int32_t v = 0;
        s.GetFieldItem(key, &v, index);
        return v;
    };

    // Stars: double stars first, then the variable stars.
    s.SetCurSection(Tag("star"));
    const bool stars = s.IsSectionEnabled(Tag("star"));
    // 0 when the star section is off, 4 when double stars are shown, otherwise 3.
    legend.SetOption(89, !stars ? 0 : s.GetFlag("ShowBinary") ? 4 : 3);
    // Entries 82 to 87 take the six items in order. With variable stars off they get 3, the same
    // state VariableState gives for 0.
    const bool variables = stars && s.GetFlag("ShowVariable");
    for (int k = 0; k < 6; ++k)
        legend.SetOption(82 + k, !stars ? 0 : variables ? VariableState(u8("VariableDraw", k)) : 3);

    const bool clusters = on(Tag("clst"), "ClusterDraw");
    legend.SetOption(50, clusters ? DrawState(i8("ClusterDraw", 0)) : 0);
    legend.SetOption(51, clusters ? DrawState(i8("ClusterDraw", 1)) : 0);

    const bool nebulae = on(Tag("nebu"), "CloudsDraw");
    // Indexed by the setting's item number, and not in ascending order: item 0 sets entry 59 and
    // item 1 sets entry 58. The tables for galaxies and non-optical objects work the same way.
    const long nebulaIds[4] = {59, 58, 60, 61};
    for (int k = 0; k < 4; ++k)
        legend.SetOption(nebulaIds[k], nebulae ? DrawState(i8("CloudsDraw", k)) : 0);

    const bool galaxies = on(Tag("gala"), "GalaxyDraw");
    const long galaxyIds[5] = {54, 55, 53, 56, 57};
    for (int k = 0; k < 5; ++k)
        legend.SetOption(galaxyIds[k], galaxies ? DrawState(i8("GalaxyDraw", k)) : 0);

    const bool nonOptic = on(Tag("dsnv"), "NonOpticDraw");
    const long nonOpticIds[3] = {64, 62, 66};
    // These entries know only on and off, so any nonzero item gives 1 and DrawState is not used.
    for (int k = 0; k < 3; ++k)
        legend.SetOption(nonOpticIds[k], nonOptic && u8("NonOpticDraw", k) != 0 ? 1 : 0);

    const bool sun = on(Tag("sun_"), "SunDraw");
    // The key answers as a flag whether the body is drawn; its item 2 selects the state. Planets
    // and moon are read in the same way.
    legend.SetOption(20, sun ? BodyState(i32("SunDraw", 2)) : 0);

    static const char* const kPlanets[9] = {"MercuryDraw", "VenusDraw",  "EarthDraw",   "MarsDraw",  "JupiterDraw",
                                            "SaturnDraw",  "UranusDraw", "NeptuneDraw", "PlutoDraw"};
    // The nine planets share one section but have a key each, so the section is chosen once and
    // each flag is tested in the loop. Entry 10 + k follows the table: EarthDraw, at index 2, sets
    // entry 12.
    s.SetCurSection(Tag("plnt"));
    const bool planets = s.IsSectionEnabled(Tag("plnt"));
    for (int k = 0; k < 9; ++k)
        legend.SetOption(10 + k, planets && s.GetFlag(kPlanets[k]) ? BodyState(i32(kPlanets[k], 2)) : 0);

    const bool moon = on(Tag("moon"), "MoonDraw");
    legend.SetOption(19, moon ? BodyState(i32("MoonDraw", 2)) : 0);

    const bool asteroids = on(Tag("astr"), "DrawAs");
    // 0 when the group is off, 3 for a nonzero first item and 1 for a zero one. Comets follow the
    // same rule.
    legend.SetOption(30, asteroids ? (u8("DrawAs", 0) != 0 ? 3 : 1) : 0);
    const bool comets = on(Tag("comt"), "DrawAs");
    legend.SetOption(40, comets ? (u8("DrawAs", 0) != 0 ? 3 : 1) : 0);
    legend.SetOption(22, on(Tag("scft"), "Favourite") ? 1 : 0);

    if (saved != 0)
        s.SetCurSection(saved);
}

// ------------------------------------------------------------------ view

CmdDisp::CmdDispatcher* CQV_ClientView::Dispatcher() const {
    // The cast gives null when there is no parent or it is another kind of window, so callers must
    // test the result.
    auto* frame = dynamic_cast<CMainFrame*>(GetParent());
    return frame != nullptr ? frame->GetDispatcher() : nullptr;
}

// A byte counts tenths of a magnitude from -2.0: 0 is -2.0, 20 is 0.0 and 85 is 6.5. With a camera
// limit of 85 and a faint byte of 100 the range ends at 6.5, not 8.0, because larger magnitudes
// are fainter and the chart shows none beyond the camera's limit.
void CQV_ClientView::MagnitudeRange(std::uint8_t cameraLimit, std::uint8_t brightByte, std::uint8_t faintByte,
                                    double& first, double& last) {
    const double a = cameraLimit * 0.1 - 2.0;
    first = brightByte * 0.1 - 2.0;
    last = std::min(a, faintByte * 0.1 - 2.0);
}

BOOL CQV_ClientView::OnCmdMsg(UINT id, int code) {
    if (code == 0) {
        switch (id) {
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_DIRECT: RunPrint(); return TRUE;
        case ID_FILE_PRINT_PREVIEW: RunPrintPreview(); return TRUE;
        default: break;
        }
    }
    return CView::OnCmdMsg(id, code);
}

BOOL CQV_ClientView::OnUpdateCmdUI(CCmdUI* ui) {
    if (ui->m_nID != ID_FILE_PRINT && ui->m_nID != ID_FILE_PRINT_PREVIEW)
        return CView::OnUpdateCmdUI(ui);
    auto* frame = dynamic_cast<CMainFrame*>(GetParent());
    // Without a main frame of the expected class the items are disabled as well.
    ui->Enable(frame != nullptr && frame->HasActiveWindow());
    return TRUE;
}

void CQV_ClientView::NameAfterChart() {
    auto* frame = dynamic_cast<CMainFrame*>(GetParent());
    CQV_ClientDoc* doc = GetDocument();
    if (frame == nullptr || doc == nullptr)
        return;
    std::string name;
    std::error_code ec;
    const std::string& path = frame->GetWorkspacePath();
    // The error code overload answers false instead of throwing when the path cannot be examined.
    // A folder is not a regular file, so it too falls through to the window's name.
    if (frame->GetWorkspaceHasFile() && !path.empty() && std::filesystem::is_regular_file(path, ec))
        name = std::filesystem::path(path).stem().string();
    // If no record has the active id, the name stays empty and the document keeps its present
    // title.
    if (name.empty())
        for (const CMainFrame::WindowRecord& r : frame->GetWindowList())
            if (r.id == frame->GetActiveId())
                name = r.text;
    if (!name.empty())
        doc->SetTitle(name.c_str());
}

void CQV_ClientView::RunPrint() {
    // The title has to be set before the print run starts, since the run takes its name from the
    // document.
    NameAfterChart();
    OnFilePrint();
}

void CQV_ClientView::RunPrintPreview() {
    CWnd* frame = GetParent();
    if (frame == nullptr)
        return;
    NameAfterChart();
    // Taken before the resize below; OnEndPrintPreview needs the old size to undo it.
    frame->GetWindowRect(&m_savedFrame);
    // Makes the frame as tall as the room below its present bottom edge. With a full-screen height
    // of 700, frame borders of 4, a menu and caption of 20 each and a bottom edge at 100, the
    // height is 700 + 16 + 20 + 20 - 100 = 656.
    const int height = GetSystemMetrics(SM_CYFULLSCREEN) + 4 * GetSystemMetrics(SM_CYFRAME) +
                       GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION) - m_savedFrame.bottom;
    frame->SetWindowPos(nullptr, 0, 0, m_savedFrame.right - m_savedFrame.left, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The sizing border and maximize box are lent to the frame for the preview only;
    // OnEndPrintPreview removes them again.
    frame->ModifyStyle(0, WS_THICKFRAME | WS_MAXIMIZEBOX);
    OnFilePrintPreview();
}

void CQV_ClientView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    if (CWnd* frame = GetParent()) {
        // Only the size is restored. SWP_NOMOVE leaves the frame where it is now, even if it was
        // moved during the preview.
        frame->SetWindowPos(nullptr, 0, 0, m_savedFrame.right - m_savedFrame.left,
                            m_savedFrame.bottom - m_savedFrame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
    }
    CView::OnEndPrintPreview(dc, info, point, view);
}

// The view paints nothing itself. Printing does not pass through here either, because OnPrint is
// overridden without calling the base.
void CQV_ClientView::OnDraw(CDC*) {}

BOOL CQV_ClientView::OnPreparePrinting(CPrintInfo* info) {
    // Set before DoPreparePrinting, which uses the page range for the print dialog.
    info->SetMaxPage(1);
    return DoPreparePrinting(info);
}

void CQV_ClientView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    CQV_ClientDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    PrintLegend* legend = doc->EnsureLegend();
    if (info != nullptr && info->m_pPD != nullptr) {
        const DEVMODE* mode = info->m_pPD->m_pd.hDevMode;
        // Portrait, layout 1, is also the choice when the printer gives no device mode. The layout
        // comes before the box is measured below, so that any effect it has on the box reaches the
        // chart size sent to the engine.
        legend->SetLayout(mode != nullptr && mode->dmOrientation == DMORIENT_LANDSCAPE ? 2 : 1);
    }
    CmdDisp::CmdDispatcher* disp = Dispatcher();
    if (disp == nullptr)
        return;
    long inner[4];
    legend->Client().GetRect(inner);
    // The command writes into this local through the address stored below, and InitPrintData
    // receives the result afterwards. It stays 0 if nothing is written.
    std::uint32_t printContext = 0;
    Facetra::CameraRecalcStruct recalc;
    // The addresses of the document's own pointers are passed, not their values, so the command
    // can store the camera and settings there.
    recalc.camera = &doc->m_pCamera;
    recalc.settings = &doc->m_pViewSettings;
    recalc.printContext = &printContext;
    recalc.reserved4 = 0;
    recalc.reserved5 = 0;
    recalc.chartWidth = inner[2] - inner[0];
    recalc.chartHeight = inner[3] - inner[1];
    recalc.reserved8 = -1;
    recalc.printerDC = dc != nullptr ? dc->m_hDC : nullptr;
    // Whole-number division drops the remainder: a width of 1003 gives 200.
    recalc.chartWidthFifth = recalc.chartWidth / 5;
    recalc.chartHeightFifth = recalc.chartHeight / 5;
    CmdDisp::TCmdData<Facetra::CameraRecalcStruct> payload(recalc);
    disp->Run(CmdDisp::CmdCameraRecalc, 52, &payload, 0);

    // With no camera stored (no active document answered) the chart box prints empty,
    // without a magnitude range or description.
    if (doc->m_pCamera != nullptr && doc->m_pViewSettings != nullptr) {
        Facetra::SettingsData& s = *doc->m_pViewSettings;
        const unsigned long saved = s.GetCurSection();
        // "Magnitude" is looked up in the current section, so the star section must be chosen
        // first; the earlier one is put back after the reads.
        s.SetCurSection(Tag("star"));
        std::uint8_t bright = 0, faint = 0;
        s.GetFieldItem("Magnitude", &bright, 0);
        s.GetFieldItem("Magnitude", &faint, 1);
        double first = 0, last = 0;
        MagnitudeRange(doc->m_pCamera->limitingMagnitude, bright, faint, first, last);
        legend->SetMagnitudeRange(first, last);
        s.SetCurSection(saved);
    }
    legend->InitPrintData(dc, static_cast<long>(printContext));
    doc->BuildPrintDescription();
}

void CQV_ClientView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    CView::OnPrepareDC(dc, info);
    // Without print information this is ordinary screen drawing, which keeps the mapping of the
    // base class.
    if (info == nullptr || dc == nullptr)
        return;
    // Millimetres to inches to device pixels: 210 mm at 300 dots per inch is 2480.3, cut to 2480.
    const double W = std::trunc(dc->GetDeviceCaps(HORZSIZE) * 0.03937007874015748 * dc->GetDeviceCaps(LOGPIXELSX));
    const double H = std::trunc(dc->GetDeviceCaps(VERTSIZE) * 0.03937007874015748 * dc->GetDeviceCaps(LOGPIXELSY));
    CQV_ClientDoc* doc = GetDocument();
    PrintLegend* legend = doc != nullptr ? doc->EnsureLegend() : nullptr;
    if (legend == nullptr || W <= 0 || H <= 0)
        return;
    // The page from its origin to the chart box's right and to the footer line below the
    // chart box (45 units): the page is anchored at its origin, so the units left of the
    // legend block and above it count too, or a paper narrower than the page's proportions
    // (Letter landscape) cuts the chart box's frame and the footer at the right.
    const PrnRect& box = legend->Client().Rect();
    const double w = box.x + box.width;
    const double h = box.y + box.height + 45;
    // The extents set below take effect only in a mode that allows free scaling, so the mode comes
    // first.
    dc->SetMapMode(MM_ANISOTROPIC);
    // The tighter direction fixes the scale and the other extent is enlarged to match, so both
    // axes scale alike and the page fits. For a paper of 2480 by 3508 and a page of 1000 by 1200,
    // the width is tighter (2.48 against 2.92), and the window becomes 1000 by 1415.
    if (H / h < W / w)
        dc->SetWindowExt(static_cast<int>(std::trunc(h * W / H + 0.5)), static_cast<int>(h));
    else
        dc->SetWindowExt(static_cast<int>(w), static_cast<int>(std::trunc(w * H / W + 0.5)));
    dc->SetViewportExt(static_cast<int>(W), static_cast<int>(H));
}

void CQV_ClientView::OnPrint(CDC* dc, CPrintInfo*) {
    Print_Start();
    CQV_ClientDoc* doc = GetDocument();
    if (doc == nullptr || dc == nullptr)
        return;
    PrintLegend* legend = doc->EnsureLegend();
    // Drawn before the origin moves and the clip is set, because the legend uses page coordinates
    // and reaches outside the chart box.
    legend->Draw(1.0);
    long inner[4];
    legend->Client().GetRect(inner);
    // A negative window origin moves logical 0,0 to the inner rectangle's corner: with a left edge
    // of 120, x = 0 lands 120 units into the page. The chart can then be drawn from 0,0.
    const CPoint oldOrigin = dc->SetWindowOrg(static_cast<int>(-inner[0]), static_cast<int>(-inner[1]));
    // The clip region in device units: the inner rectangle's corners through the attribute
    // context's mapping (viewport origin included), with the origin just set.
    POINT corners[2] = {{0, 0}, {inner[2] - inner[0], inner[3] - inner[1]}};
    ::LPtoDP(dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc->m_hDC, corners, 2);
    // In preview the corners are still in printer pixels while the clip applies to the screen, so
    // they are converted first.
    if (auto* preview = dynamic_cast<CPreviewDC*>(dc)) {
        preview->PrinterDPtoScreenDP(&corners[0]);
        preview->PrinterDPtoScreenDP(&corners[1]);
    }
    CRgn region;
    region.CreateRectRgn(static_cast<int>(corners[0].x), static_cast<int>(corners[0].y),
                         static_cast<int>(corners[1].x), static_cast<int>(corners[1].y));
    dc->SelectClipRgn(&region);
    if (CmdDisp::CmdDispatcher* disp = Dispatcher()) {
        CmdDisp::TCmdData<void*> payload(nullptr);
        disp->Run(CmdDisp::CmdPrintDraw, 12, &payload, 0);
    }
    // The device context clips with its own copy of the region, so deleting this one is allowed
    // before the clip is lifted.
    region.DeleteObject();
    ::SelectClipRgn(dc->m_hDC, nullptr);
    // Gives back page coordinates to whatever draws on this context next.
    dc->SetWindowOrg(oldOrigin);
}

// Tells the engine that the run is over. The document's legend is not freed here, so the next
// print run uses it again.
void CQV_ClientView::OnEndPrinting(CDC*, CPrintInfo*) {
    if (CmdDisp::CmdDispatcher* disp = Dispatcher()) {
        CmdDisp::TCmdData<void*> payload(nullptr);
        disp->Run(CmdDisp::CmdPrintEnd, 12, &payload, 0);
    }
}
