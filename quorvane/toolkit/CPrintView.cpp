// CPrintView: the hidden view through which a modal panel prints its content panel.
#include "CPrintView.h"

#include <cstring>

#include "BasePanel.h"
#include "mfc/CWinApp.h"

IMPLEMENT_DYNCREATE(CPrintView, CView)

namespace {

constexpr int kPageUnitsWide = 3980;   // page units across the printable area
constexpr int kPageUnitsHigh = 5308;   // and down
constexpr int kFrameTextHeight = 55;   // page units
constexpr std::size_t kTextBuffer = 256;

}  // namespace

CPrintView::CPrintView() = default;
CPrintView::~CPrintView() = default;

BOOL CPrintView::CreateChild(CWnd* parent) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPrintView);
    Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), parent, static_cast<UINT>(-1), &context);
    return 1;
}

BOOL CPrintView::Print() {
    OnFilePrint();
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(FALSE);
    CWnd* parent = GetParent();
    return parent != nullptr ? parent->EnableWindow(TRUE) : FALSE;
}

void CPrintView::OnDraw(CDC*) {}

BOOL CPrintView::OnPreparePrinting(CPrintInfo* info) {
    if (m_panel != nullptr) {
        m_orientation = m_panel->GetPrintOrientation();
        m_pageCount = m_panel->GetPrintPageCount(m_bodyWidth, m_bodyHeight);
    }
    if (m_pageCount < 1)
        m_pageCount = 1;
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<UINT>(m_pageCount));
    if (info->m_pPD != nullptr)
        info->m_pPD->m_pd.setup.dmOrientation = m_orientation == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return DoPreparePrinting(info);
}

void CPrintView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    CView::OnPrepareDC(dc, info);
    if (info == nullptr)
        return;
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(kPageUnitsWide, kPageUnitsHigh);
    dc->SetViewportExt(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    dc->SetWindowOrg(0, 0);
}

void CPrintView::DrawFrame(CDC* dc) {
    char title[kTextBuffer] = {};
    char caption[kTextBuffer] = {};
    char text[kTextBuffer] = {};
    CFont font;
    font.CreateFont(-kFrameTextHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY,
                    0x20, "Arial");
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    int y = 15;
    if (m_panel != nullptr && m_panel->GetPrintTitle(title)) {
        title[kTextBuffer - 1] = '\0';
        dc->TextOut(static_cast<int>(m_bodyLeft), y, title, static_cast<int>(std::strlen(title)));
    }
    y += 2 * kFrameTextHeight;
    auto line = [&](bool ok) {
        if (!ok)
            return;
        caption[kTextBuffer - 1] = '\0';
        text[kTextBuffer - 1] = '\0';
        CString s = CString(caption) + "  " + text;
        dc->TextOut(static_cast<int>(m_bodyLeft), y, s);
        y += 2 * kFrameTextHeight;
    };
    line(m_panel != nullptr && m_panel->GetPrintHeader(caption, text));
    line(m_panel != nullptr && m_panel->GetPrintSubHeader(caption, text));
    dc->SelectObject(old);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(static_cast<int>(m_bodyLeft), static_cast<int>(m_bodyTop), static_cast<int>(m_bodyLeft + m_bodyWidth),
                  static_cast<int>(m_bodyTop + m_bodyHeight));
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}

void CPrintView::OnPrint(CDC* dc, CPrintInfo* info) {
    DrawFrame(dc);
    if (m_panel == nullptr)
        return;
    const CPoint oldOrigin = dc->SetWindowOrg(static_cast<int>(-m_bodyLeft), static_cast<int>(-m_bodyTop));
    m_panel->PrintPage(dc, info, m_bodyWidth, m_bodyHeight);
    dc->SetWindowOrg(oldOrigin);
}
