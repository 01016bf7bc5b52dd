// QVGUI::CModalPanel: a modal dialog whose content is a panel built from a layout file.
#include "CModalPanel.h"

#include "BasePanel.h"
#include "CPrintView.h"
#include "LayoutFile.h"
#include "mfc/CWinApp.h"
#include "win/placement.h"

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
    // The wait cursor lasts while the content is built; leaving it on would keep the
    // application's wait count raised after every modal panel.
    EndWaitCursor();
    return TRUE;
}

void CModalPanel::OnDestroy() {
    m_printView = nullptr;  // the view goes with the dialog's window
    CDialog::OnDestroy();
}

void CModalPanel::OnOK() { EnableMainWindow(); }

void CModalPanel::OnCancel() {
    EnableMainWindow();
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
