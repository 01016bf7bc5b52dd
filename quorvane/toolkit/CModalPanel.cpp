// QVGUI::CModalPanel: a modal dialog whose content is a panel built from a layout file.
#include "CModalPanel.h"

#include "BasePanel.h"
#include "CPrintView.h"
#include "LayoutFile.h"
#include "mfc/CWinApp.h"
#include "win/placement.h"

#include <strings.h>

#include <string>

namespace QVGUI {

namespace {

void EnableMainWindow() {
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(TRUE);
}

}  // namespace

CModalPanel::CModalPanel(CWnd* parent, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher, long context,
                         UINT templateId)
    : CDialog(templateId, parent),
      m_context(context),
      m_dispatcher(dispatcher),
      m_parent(parent),
      m_layoutName(layoutName != nullptr ? layoutName : "") {}

CModalPanel::~CModalPanel() { delete m_content; }

void FitDialogClient(CWnd* dialog, int width, int height) {
    if (dialog == nullptr || dialog->m_hWnd == nullptr) return;
    CRect window(0, 0, width, height);
    ::AdjustWindowRectEx(&window, dialog->GetStyle(), FALSE, dialog->GetExStyle());
    CRect now;
    dialog->GetWindowRect(&now);
    if (now.Width() == window.Width() && now.Height() == window.Height()) return;
    const RECT placed =
        qvwin::KeepOnWorkArea(dialog->m_hWnd, RECT{now.left, now.top, now.left + window.Width(), now.top + window.Height()});
    dialog->MoveWindow(placed.left, placed.top, window.Width(), window.Height(), TRUE);
}

void FitDialogToPanel(CWnd* dialog, CWnd* panel) {
    if (panel == nullptr || panel->m_hWnd == nullptr) return;
    CRect r;
    panel->GetWindowRect(&r);
    FitDialogClient(dialog, r.Width(), r.Height());
}

BOOL CModalPanel::OnInitDialog() {
    BeginWaitCursor();
    CDialog::OnInitDialog();

    CWnd* object = BuildLayoutFile(m_layoutName.c_str(), this);
    m_content = dynamic_cast<BasePanel*>(object);
    if (m_content == nullptr)
        delete object;  // not a panel: of no use here
    if (m_content != nullptr)
        m_content->AttachDispatcher(m_dispatcher, m_context);

    m_printView = static_cast<CPrintView*>(RUNTIME_CLASS(CPrintView)->CreateObject());
    if (m_printView != nullptr) {
        m_printView->CreateChild(this);
        if (!::IsWindow(m_printView->GetSafeHwnd())) {
            delete m_printView;  // a view deletes itself only once it had a window
            m_printView = nullptr;
        }
    }
    if (HWND ok = ContentButton("OK")) {
        SetDefID(static_cast<UINT>(::GetDlgCtrlID(ok)));
        ::SendMessage(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    // The wait cursor lasts while the content is built; leaving it on would keep the
    // application's wait count raised after every modal panel.
    EndWaitCursor();
    return TRUE;
}

HWND CModalPanel::ContentButton(const char* text) const {
    if (m_content == nullptr)
        return nullptr;
    for (CWnd* control : m_content->GetControls()) {
        const HWND h = control != nullptr ? control->GetSafeHwnd() : nullptr;
        if (h == nullptr || !(::SendMessage(h, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        char caption[64] = {};
        ::GetWindowText(h, caption, sizeof caption);
        std::string plain;
        for (const char* c = caption; *c != 0; ++c)
            if (*c != '&')
                plain += *c;
        if (strcasecmp(plain.c_str(), text) == 0)
            return h;
    }
    return nullptr;
}

void CModalPanel::OnDestroy() {
    m_printView = nullptr;  // the view goes with the dialog's window
    CDialog::OnDestroy();
}

void CModalPanel::OnOK() { EnableMainWindow(); }

void CModalPanel::OnCancel() {
    EnableMainWindow();
    // The content's own Cancel does what the content does on leaving.
    // (Once: a content whose Cancel asks the dialog to cancel comes back here.)
    HWND cancel = m_cancelling ? nullptr : ContentButton("Cancel");
    if (cancel != nullptr && ::IsWindowEnabled(cancel)) {
        m_cancelling = true;
        ::SendMessage(::GetParent(cancel), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(cancel), BN_CLICKED),
                      reinterpret_cast<LPARAM>(cancel));
        m_cancelling = false;
    }
    if (m_hWnd != nullptr && !qvwin::DialogEnded(m_hWnd, nullptr))
        CDialog::OnCancel();
}

bool CModalPanel::PrintContent(BasePanel* object) {
    if (m_printView == nullptr)
        return false;
    m_printView->SetPanel(object);
    m_printView->Print();
    return true;
}

}  // namespace QVGUI
