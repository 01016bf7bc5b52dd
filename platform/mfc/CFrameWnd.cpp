// CFrameWnd: top-level frame windows with their views.
#include "mfc/CFrameWnd.h"

#include <algorithm>
#include <cstring>

#include "mfc/CWinApp.h"

// Runs a frame window from creation to self-deletion. LoadFrame collects title, menu and
// accelerators for Create, and the window's creation message leads through OnCreate and
// OnCreateClient to CreateView, with the create context carried along. Later, resizing fits the
// view above the status bar. Commands and their enabling rules both try the active view, then the
// frame, then the application.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
  CWinApp* app = AfxGetApp();
  // Leaves no pointer to a deleted frame in the application.
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
                       DWORD exStyle, CCreateContext* context) {
  if (!className)
    className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
  HMENU menu = nullptr;
  if (menuName && m_menu.LoadMenu(menuName)) menu = m_menu.m_hMenu;
  // Set before CreateEx because creation messages arrive during that call, and cleared afterwards
  // because the context belongs to the caller.
  m_pCreateContext = context;
  int x = static_cast<int>(rect.left), y = static_cast<int>(rect.top);
  int w = static_cast<int>(rect.right - rect.left), h = static_cast<int>(rect.bottom - rect.top);
  // rectDefault holds no usable size, so a default left edge makes width and height default too.
  if (rect.left == CW_USEDEFAULT) w = h = CW_USEDEFAULT;
  BOOL ok = CreateEx(exStyle, className, title, style, x, y, w, h, parent ? parent->m_hWnd : nullptr, nullptr, context);
  if (ok && menu) ::SetMenu(m_hWnd, menu);
  m_pCreateContext = nullptr;
  return ok;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // The title is the first part of the string of that id (a document string holds more
  // parts after '\n').
  CString text;
  text.LoadString(resourceId);
  const char* all = text;
  const char* end = std::strchr(all, '\n');
  CString title(all, end ? static_cast<int>(end - all) : text.GetLength());
  // Menu and accelerators are optional; looking first keeps a missing one from being requested.
  bool hasMenu = qvwin::FindMenuTemplate(static_cast<int>(resourceId)) != nullptr;
  if (qvwin::FindAccelerators(static_cast<int>(resourceId))) LoadAccelTable(MAKEINTRESOURCE(resourceId));
  return Create(nullptr, title, style, rectDefault, parent, hasMenu ? MAKEINTRESOURCE(resourceId) : nullptr, 0,
                context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // This is the last argument Create gave to CreateEx.
  auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
  // Returning -1 cancels the window, so a view that cannot be made also fails the frame's Create.
  if (!OnCreateClient(cs, context)) return -1;
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // A frame without a view class is valid and simply stays without a pane.
  if (context && context->m_pNewViewClass) {
    CWnd* view = CreateView(context, AFX_IDW_PANE_FIRST);
    if (!view) return FALSE;
    if (view->IsKindOf(RUNTIME_CLASS(CView))) SetActiveView(static_cast<CView*>(view));
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  CObject* object = context->m_pNewViewClass->CreateObject();
  if (!object) return nullptr;
  // The view class must derive from CWnd, as the cast is not checked.
  auto* view = static_cast<CWnd*>(object);
  // The empty size is temporary: RecalcLayout below gives the view its place.
  CRect r(0, 0, 0, 0);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, id, context)) {
    // A view that failed to be created deletes itself in PostNcDestroy only when it got a
    // window; otherwise it is ours to delete.
    if (!view->m_hWnd) delete view;
    return nullptr;
  }
  RecalcLayout();
  return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_pViewActive = view; }

void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
  HWND status = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
  if (status && ::IsWindowVisible(status)) {
    // Screen coordinates will do here, since only the height is used.
    RECT sr;
    ::GetWindowRect(status, &sr);
    client.bottom -= (sr.bottom - sr.top);
  }
  // A client area of 600 with a status bar of 20 leaves the pane 580. The max stops a negative
  // height when the frame is lower than its bar.
  if (pane) ::MoveWindow(pane, 0, 0, client.Width(), std::max(0, client.Height()), TRUE);
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
  BringWindowToTop();
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR name) {
  // The first table stays for the frame's life; a second load is refused.
  if (m_hAccelTable) return FALSE;
  m_hAccelTable = ::LoadAccelerators(nullptr, name);
  return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  // With a table loaded, the accelerator result is final for keys: FALSE lets the key go on to
  // normal dispatch, and the base class is not asked.
  if (msg && m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg) != 0;
  return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::SetMessageText(LPCSTR text) {
  if (HWND status = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR)) ::SetWindowText(status, text);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised frame has no useful client area, so the pane keeps its size.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() { DestroyWindow(); }

BOOL CFrameWnd::OnCmdMsg(UINT id, int code) {
  // The active view first, then the frame, then the application.
  if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code)) return TRUE;
  if (CWnd::OnCmdMsg(id, code)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code);
}

BOOL CFrameWnd::RouteUpdateCmdUI(CCmdUI* ui) {
  if (m_pViewActive && ui->DoUpdate(m_pViewActive)) return TRUE;
  // The frame's own rules (OnUpdateCmdUI of the class derived from it).
  ui->m_bContinueRouting = FALSE;
  // The frame's rule starts with a clear flag, and the earlier value is merged back afterwards, so
  // a mark left by the view survives when the frame does nothing.
  BOOL before = ui->m_bHandled;
  ui->m_bHandled = FALSE;
  // The frame's answer ends the search only if the rule did not ask to continue; otherwise the
  // application is tried.
  BOOL own = OnUpdateCmdUI(ui) && !ui->m_bContinueRouting;
  ui->m_bHandled = ui->m_bHandled || before;
  if (own) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && ui->DoUpdate(app);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  CWnd::OnInitMenuPopup(popup, index, sysMenu);
  if (sysMenu || !popup) return;
  CCmdUI ui;
  ui.m_pMenu = popup;
  ui.m_nIndexMax = popup->GetMenuItemCount();
  for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ++ui.m_nIndex) {
    UINT id = popup->GetMenuItemID(static_cast<int>(ui.m_nIndex));
    if (id == 0 || id == 0xFFFFFFFFu) continue;  // separators and pop-ups
    ui.m_nID = id;
    RouteUpdateCmdUI(&ui);
    // A rule may have added or removed items.
    UINT count = popup->GetMenuItemCount();
    if (count != ui.m_nIndexMax) {
      // Steps back so that items which moved up are not skipped. If the rule for item 4 removes
      // that item, the index drops to 3 and the loop returns to 4. The min keeps the unsigned
      // index from wrapping below zero.
      if (count < ui.m_nIndexMax) ui.m_nIndex -= std::min(ui.m_nIndex, ui.m_nIndexMax - count);
      ui.m_nIndexMax = count;
    }
  }
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // lParam 0: a menu (high word 0) or an accelerator (1), not a control.
  if (lParam == 0 && HIWORD(wParam) <= 1) {
    CCmdUI ui;
    ui.m_nID = LOWORD(wParam);
    // Runs the rules again at the moment of the command, because an accelerator can arrive without
    // its menu having been opened. A disabled command is swallowed here.
    if (RouteUpdateCmdUI(&ui) && !ui.m_bEnabled) return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// Frames must therefore be created with new, and no member may be touched after this call.
void CFrameWnd::PostNcDestroy() { delete this; }
// No count is kept: one EndModalState enables the frame however often this was called.
void CFrameWnd::BeginModalState() { EnableWindow(FALSE); }
void CFrameWnd::EndModalState() { EnableWindow(TRUE); }
