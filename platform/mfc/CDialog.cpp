// CDialog: modal and modeless dialogs from dialog templates.
#include "mfc/CDialog.h"

#include <cstdlib>

#include "mfc/CWinApp.h"
#include "win/modal.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

void AfxHookWindowCreate(CWnd* wnd);

namespace {

const qvwin::DialogTemplate* TemplateOf(LPCSTR name) {
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) return qvwin::FindDialogTemplate(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
  if (name[0] == '#') return qvwin::FindDialogTemplate(std::atoi(name + 1));
  return nullptr;
}

}  // namespace

INT_PTR AfxDlgProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  CWnd* w = CWnd::FromHandlePermanent(hwnd);
  auto* dlg = w && w->IsKindOf(RUNTIME_CLASS(CDialog)) ? static_cast<CDialog*>(w) : nullptr;
  return dlg ? dlg->OnInitDialog() : TRUE;
}

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}
CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

// Creates the dialog window through the template with this object attached.
static HWND CreateAttached(CDialog* dlg, const qvwin::DialogTemplate& tpl, HWND parent, bool forceHidden) {
  qvwin::DialogTemplate t = tpl;
  if (forceHidden) t.style &= ~WS_VISIBLE;
  // The first window the template makes is the dialog: the creation hook attaches it.
  AfxHookWindowCreate(dlg);
  HWND h = qvwin::CreateDialogFromTemplate(t, parent, AfxDlgProc, 0);
  AfxHookWindowCreate(nullptr);
  return h;
}

INT_PTR CDialog::DoModal() {
  const qvwin::DialogTemplate* tpl = TemplateOf(m_lpszTemplateName);
  if (!tpl) return -1;
  CWnd* parentWnd = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND parent = parentWnd ? parentWnd->m_hWnd : nullptr;
  HWND owner = parent ? ::GetAncestor(parent, GA_ROOT) : nullptr;
  bool enableOwner = false;
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    enableOwner = true;
  }
  m_nModalResult = -1;
  m_bModalRunning = true;  // EndDialog during OnInitDialog ends the loop at once
  HWND h = CreateAttached(this, *tpl, parent, true);
  if (h && m_bModalRunning) {
    // Named the innermost modal loop's window before it shows: it is shown above every window
    // of the program and given the keyboard, as the loop that follows keeps it.
    qvwin::PushModalWindow(h);
    ::ShowWindow(h, SW_SHOW);
    RunModalLoop(0);
    qvwin::PopModalWindow(h);
  }
  m_bModalRunning = false;
  if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  // The owner is enabled before the dialog goes, so that it becomes active again.
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (owner && ::IsWindow(owner) && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd) DestroyWindow();
  return h ? m_nModalResult : -1;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  if (parent) m_pParentWnd = parent;
  const qvwin::DialogTemplate* tpl = TemplateOf(templateName);
  if (!tpl) return FALSE;
  CWnd* p = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return CreateAttached(this, *tpl, p ? p->m_hWnd : nullptr, false) != nullptr;
}

void CDialog::EndDialog(int result) {
  if (m_bModalRunning) EndModalLoop(result);
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
void CDialog::OnSetFont(CFont*) {}
void CDialog::PreInitDialog() {}
BOOL CDialog::UpdateData(BOOL) { return TRUE; }

void CDialog::NextDlgCtrl() const {
  HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
  if (next) ::SetFocus(next);
}
void CDialog::PrevDlgCtrl() const {
  HWND prev = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
  if (prev) ::SetFocus(prev);
}
void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) ::SetFocus(control->m_hWnd);
}
void CDialog::SetDefID(UINT id) { ::SendMessage(m_hWnd, DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || !msg) return FALSE;
  // Keyboard input of the dialog and its controls goes through the dialog manager.
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) return ::IsDialogMessage(m_hWnd, msg);
  return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT id, int code) {
  if (code == BN_CLICKED) {
    if (id == IDOK) {
      OnOK();
      return TRUE;
    }
    if (id == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
  }
  return CWnd::OnCmdMsg(id, code);
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      PreInitDialog();
      // The dialog manager calls OnInitDialog through the dialog procedure.
      return CWnd::DefWindowProc(msg, wParam, lParam);
    }
    case WM_SETFONT:
      m_hDlgFont = reinterpret_cast<HFONT>(wParam);
      OnSetFont(CFont::FromHandle(m_hDlgFont));
      break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

void CDialog::OnClose() { Default(); }
