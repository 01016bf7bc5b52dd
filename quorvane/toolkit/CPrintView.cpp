// CPrintView: the hidden view through which a modal panel prints its content panel.
#include "CPrintView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "BasePanel.h"
#include "PrintLegend.h"
#include "PrnObjects.h"
#include "QV4Strings.h"
#include "mfc/CWinApp.h"

// Lets the framework create the view from its run-time class, which needs the default constructor;
// CreateChild names the same class in its context.
IMPLEMENT_DYNCREATE(CPrintView, CView)

namespace {

constexpr std::size_t kTextBuffer = 256;
const PrnStyle kHeaderStyle{100, 5, 55, PALETTERGB(0, 0, 0)};
const PrnStyle kTextStyle{0, 0, 55, PALETTERGB(0x50, 0x05, 0x05)};

const char* Shared(unsigned long id) {
    const char* s = Facetra::QV4Strings().GetString(id);
    return s != nullptr ? s : "";
}

}  // namespace

// The order of the three entries is fixed: HeaderBox, OnPrepareDC and OnDraw address them as 0, 1
// and 2. OnPrepareDC later replaces positions and widths but passes each object's height back in,
// so the heights 200, 400 and 400 given here carry through to the printed page.
CPrintView::CPrintView() {
    m_header.push_back(new CQV4Icon(100, &kHeaderStyle, 0, ""));
    auto* header = new CNavPanel(200, &kHeaderStyle, 0, Shared(1743));
    auto* headerText = new CPrnTextBox(201, &kTextStyle, 5, "");
    headerText->SetText("XXXX");
    headerText->SetTextFontHeight(48);
    // OnDraw looks for the text box as the panel's first child, so it must stay the first one
    // added.
    header->Add(headerText);
    m_header.push_back(header);
    auto* sub = new CNavPanel(300, &kHeaderStyle, 0, Shared(1744));
    auto* subText = new CPrnTextBox(301, &kTextStyle, 5, "");
    subText->SetText("OOOOO");
    subText->SetTextFontHeight(48);
    sub->Add(subText);
    m_header.push_back(sub);
    m_header[0]->SetRect(15, 15, 1000, 200);
    m_header[1]->SetRect(1030, 15, 750, 400);
    m_header[2]->SetRect(1795, 15, 750, 400);
    m_pageText = CString(Shared(1742)) + "  1/1";
}

CPrintView::~CPrintView() {
    for (tag_PrnObj* o : m_header)
        delete o;
}

// Gives null for an index out of range or an object that is no CPrnWindow. OnPrepareDC and OnDraw
// use the result for 0 to 2 without a test, so all three entries must exist and be of that type.
CPrnWindow* CPrintView::HeaderBox(int index) const {
    return index >= 0 && index < static_cast<int>(m_header.size()) ? dynamic_cast<CPrnWindow*>(m_header[index])
                                                                    : nullptr;
}

BOOL CPrintView::CreateChild(CWnd* parent) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPrintView);
    Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), parent, static_cast<UINT>(-1), &context);
    return 1;
}

BOOL CPrintView::Print() {
    // Returns only when the print run is over or cancelled. MFC enables the main window again at
    // its end, which is why the window states are set after it.
    OnFilePrint();
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(FALSE);
    CWnd* parent = GetParent();
    return parent != nullptr ? parent->EnableWindow(TRUE) : FALSE;
}

// Answers directly, without the base class's search for a parent frame in which to make this the
// active view.
int CPrintView::OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }

BOOL CPrintView::OnPreparePrinting(CPrintInfo* info) {
    if (m_panel != nullptr) {
        m_orientation = m_panel->GetPrintOrientation();
        // The count rests on the body size held at this moment: 3950 x 4788 before the first
        // print, afterwards whatever the last OnPrepareDC left.
        m_pageCount = m_panel->GetPrintPageCount(m_bodyWidth, m_bodyHeight);
    }
    // A panel that reports no pages still gets one, so the range in the dialog and the page text
    // stay valid.
    if (m_pageCount < 1)
        m_pageCount = 1;
    info->SetMaxPage(static_cast<UINT>(m_pageCount));
    // The dialog proposes the panel's orientation; the pages get it in any case (ResetDC).
    if (info->m_pPD != nullptr)
        info->m_pPD->m_pd.setup.dmOrientation = m_orientation == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // Shows the print dialog, so the page range and orientation must be in place before it; a
    // false result, as on cancel, ends the print command.
    return DoPreparePrinting(info);
}

void CPrintView::OnBeginPrinting(CDC*, CPrintInfo* info) {
    m_printing = info;
    if (info == nullptr || info->m_pPD == nullptr)
        return;
    // A provisional size from the stored corners, 3965 - 15 = 3950 wide at first; OnPrepareDC
    // works it out again for each page from the real paper.
    m_bodyWidth = m_bodyRight - m_bodyLeft;
    m_bodyHeight = m_bodyBottom - m_bodyTop;
    info->SetMaxPage(static_cast<UINT>(m_pageCount));
    info->m_nCurPage = 1;
}

// The print information belongs to the print command and goes away with it, so the pointer must
// not be kept longer.
void CPrintView::OnEndPrinting(CDC*, CPrintInfo*) { m_printing = nullptr; }

void CPrintView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    CView::OnPrepareDC(dc, info);
    if (dc == nullptr || info == nullptr || info->m_pPD == nullptr)
        return;
    // The printer takes the panel's orientation.
    DEVMODE mode;
    if (const DEVMODE* chosen = info->m_pPD->m_pd.hDevMode)
        std::memcpy(&mode, chosen, std::min<std::size_t>(sizeof mode, chosen->dmSize + chosen->dmDriverExtra));
    mode.dmOrientation = m_orientation == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    ::ResetDC(dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc->m_hDC, &mode);
    m_headerHeight = 400;
    long pageW = 0, pageH = 0;
    if (m_orientation == 2) {
        pageW = 5798;
        pageH = 3980;
        long y = 415;
        // The boxes stand at y = 415, 830 and 1245, all 1000 wide; the body then starts at 15 +
        // 1000 + 15 = 1030.
        for (int k = 0; k < 3; ++k) {
            CPrnWindow* o = HeaderBox(k);
            o->SetRect(15, y, 1000, o->Height());
            y += 415;
        }
        m_bodyLeft = 1030;
        m_bodyTop = 415;
        m_bodyRight = 4753;
        m_bodyBottom = 3550;
    } else {
        pageW = 3980;
        pageH = 5798;
        long x = 415;
        // The boxes stand at x = 415, 1430 and 2195, the last ending at 2945; below them the body
        // starts at 15 + 400 + 15 = 430.
        for (int k = 0; k < 3; ++k) {
            CPrnWindow* o = HeaderBox(k);
            const long w = k == 0 ? 1000 : 750;
            o->SetRect(x, 15, w, o->Height());
            x += w + 15;
        }
        m_bodyLeft = 400;
        m_bodyTop = 430;
        m_bodyRight = 3565;
        m_bodyBottom = 5353;
    }
    // Must follow ResetDC, because the orientation decides the HORZRES and VERTRES read next.
    dc->SetMapMode(MM_ANISOTROPIC);
    const double R = dc->GetDeviceCaps(HORZRES), V = dc->GetDeviceCaps(VERTRES);
    CSize ext;
    // Both axes get the same scale, set by the tighter one, and the other extent grows to fill the
    // paper. Portrait on 4800 x 6600 pixels: 6600 / 5798 = 1.138 is less than 4800 / 3980 = 1.206,
    // so the height stays 5798 and the width becomes 5798 * 4800 / 6600 = 4217.
    if (V / pageH < R / pageW)
        ext = CSize(static_cast<int>(std::trunc(pageH * R / V + 0.5)), static_cast<int>(pageH));
    else
        ext = CSize(static_cast<int>(pageW), static_cast<int>(std::trunc(pageW * V / R + 0.5)));
    dc->SetWindowExt(ext.cx, ext.cy);
    dc->SetViewportExt(static_cast<int>(R), static_cast<int>(V));
    // The panel may use the room from the body's corner to the far edge of the extent, not just to
    // m_bodyRight: with 4217 x 5798 that is 3817 x 5368.
    m_bodyWidth = ext.cx - m_bodyLeft;
    m_bodyHeight = ext.cy - m_bodyTop;
}

void CPrintView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (dc == nullptr || info == nullptr)
        return;
    char page[64];
    std::snprintf(page, sizeof page, "  %u/%u", info->m_nCurPage, info->GetMaxPage());
    // Rebuilt for each page before OnDraw, which prints it.
    m_pageText = CString(Shared(1742)) + page;
    OnDraw(dc);
    if (m_panel == nullptr)
        return;
    const bool dialog = info->m_pPD != nullptr;
    // A window origin of (-400, -430) puts the panel's point (0, 0) at (400, 430) on the page, so
    // PrintPage can draw from zero. The old origin is put back afterwards because the header is
    // laid out from the page corner.
    const CPoint oldOrigin = dc->SetWindowOrg(dialog ? static_cast<int>(-m_bodyLeft) : 0,
                                              dialog ? static_cast<int>(-m_bodyTop) : 0);
    m_panel->PrintPage(dc, info, m_bodyWidth, m_bodyHeight);
    dc->SetWindowOrg(oldOrigin);
}

// Paints from back to front: black background, grey title box, texts, and the header boxes last so
// that they lie on the black. Without a title only the boxes are drawn.
void CPrintView::OnDraw(CDC* dc) {
    if (dc == nullptr)
        return;
    const CString footer = FooterText("\n");
    char title[kTextBuffer] = {};
    if (m_panel != nullptr && m_panel->GetPrintTitle(title)) {
        // The panel fills the buffer itself; ending it here bounds the strlen below at 255.
        title[kTextBuffer - 1] = '\0';
        const CPrnWindow* logo = HeaderBox(0);
        const CPrnWindow* sub = HeaderBox(2);
        const long x0 = logo->X(), y0 = logo->Y();
        const long L = x0 - 15, T = y0 - 15;
        // The background leaves a margin of 15 round the boxes: portrait (400, 0) - (2960, 430),
        // landscape (0, 400) - (1030, 1660).
        const long R = (m_orientation == 2 ? logo->X() + logo->Width() : sub->X() + sub->Width()) + 15;
        const long B = sub->Y() + sub->Height() + 15;
        const CSize ext = dc->GetWindowExt();
        const long EW = ext.cx, EH = ext.cy;
        CBrush black(RGB(0, 0, 0)), grey(RGB(128, 128, 128));
        CPen none(PS_NULL, 0, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&none);
        CBrush* oldBrush = dc->SelectObject(&black);
        dc->Rectangle(static_cast<int>(L), static_cast<int>(T), static_cast<int>(R), static_cast<int>(B));
        dc->SelectObject(&grey);
        // Fills the gap under the logo, which is 200 high beside boxes of 400: in portrait from y
        // = 215 to 415.
        RECT titleBox{static_cast<LONG>(x0), static_cast<LONG>(y0 + logo->Height()), static_cast<LONG>(x0 + 1000),
                      static_cast<LONG>(T + 415)};
        dc->Rectangle(&titleBox);
        // The local brushes and pen must be out of the device context before they are destroyed.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        PrnInk ink(dc, RGB(0, 0, 0));
        {
            PrnFont font(dc, -90, FW_BOLD);
            dc->DrawText(title, static_cast<int>(std::strlen(title)), &titleBox,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            // Portrait puts the page text to the right of the header band, landscape at the foot
            // of the left column. The footer below uses the last 240 units of the same area.
            RECT pageBox = m_orientation == 2 ? RECT{static_cast<LONG>(L), static_cast<LONG>(EH - 400),
                                                     static_cast<LONG>(R - 15), static_cast<LONG>(EH)}
                                              : RECT{static_cast<LONG>(R), static_cast<LONG>(T + 15),
                                                     static_cast<LONG>(EW - 15), static_cast<LONG>(B)};
            dc->DrawText(m_pageText, &pageBox, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        {
            PrnFont font(dc, -40, FW_NORMAL);
            RECT footerBox = m_orientation == 2 ? RECT{static_cast<LONG>(L), static_cast<LONG>(EH - 240),
                                                       static_cast<LONG>(R), static_cast<LONG>(EH)}
                                                : RECT{static_cast<LONG>(R), static_cast<LONG>(B - 240),
                                                       static_cast<LONG>(EW), static_cast<LONG>(B)};
            dc->DrawText(footer, &footerBox, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    char caption[kTextBuffer] = {}, text[kTextBuffer] = {};
    // Both calls share the two buffers: the panel fills them while the argument is evaluated, then
    // the lambda reads them. When the panel gives nothing, the box keeps its former texts.
    auto apply = [&](int index, bool given) {
        if (!given)
            return;
        caption[kTextBuffer - 1] = text[kTextBuffer - 1] = '\0';
        auto* panel = dynamic_cast<CPrnPanel*>(HeaderBox(index));
        panel->SetCaption(caption);
        if (auto* box = dynamic_cast<CPrnTextBox*>(panel->Children().empty() ? nullptr : panel->Children()[0])) {
            box->SetTextFontHeight(55);
            box->SetText(text);
        }
    };
    apply(1, m_panel != nullptr && m_panel->GetPrintHeader(caption, text));
    apply(2, m_panel != nullptr && m_panel->GetPrintSubHeader(caption, text));
    for (tag_PrnObj* o : m_header)
        o->Draw(dc, 1.0);
}
