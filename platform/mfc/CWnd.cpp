// CWnd: attaching objects to windows, message dispatch to the virtual handlers, and the
// window operations.
#include "mfc/CWnd.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "mfc/CWinApp.h"
#include "win/modal.h"
#include "win/placement.h"

namespace {

// Binds C++ objects to native windows and turns each window message into a virtual call. A
// creation hook attaches the object at its window's first message and puts AfxWndProc in place of
// the window's procedure, which is kept for default processing. From then on a message goes
// through AfxWndProc, WindowProc and OnWndMsg to a handler, whose base version passes it to that
// kept procedure. Two maps from handle to object are shared by everything here: one for attached
// objects and one for short-lived wrappers. The stack of current messages must stay balanced,
// because Default reads its top.
std::unordered_map<HWND, CWnd*>& Permanent() {
  static std::unordered_map<HWND, CWnd*> m;
  return m;
}
std::unordered_map<HWND, CWnd*>& Temporary() {
  static std::unordered_map<HWND, CWnd*> m;
  // Temporary objects still held at the end of the program are deleted with it.
  static struct Sweep {
    // The sweep object is built after the map and therefore destroyed before it, so the map still
    // exists while the wrappers are deleted.
    ~Sweep() { CWnd::DeleteTempMap(); }
  } sweep;
  return m;
}

// The object whose window CreateWindowEx is making; attached at its first message.
CWnd*& Creating() {
  static CWnd* w = nullptr;
  return w;
}

// Messages being handled, innermost last (for Default and GetCurrentMessage).
std::vector<MSG>& Current() {
  static std::vector<MSG> v;
  return v;
}

void AttachOnCreate(HWND hwnd, CREATESTRUCT*);


// Registers the hook in its constructor, so that the function-local static in InstallHook does it
// exactly once however often windows are created.
struct HookInstaller {
  HookInstaller() { qvwin::SetCreateHook(AttachOnCreate); }
};

void InstallHook() { static HookInstaller installer; }

// The null background brush means that default processing erases nothing, so a window of this
// class has to paint its whole area itself.
LPCSTR DefaultClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr); }

CWnd* Wnd(HWND h) { return CWnd::FromHandle(h); }

// ModifyStyle and ModifyStyleEx on the style slot index (GWL_STYLE or GWL_EXSTYLE): removes,
// then adds bits; with flags, SetWindowPos applies the change to the frame. FALSE when the
// style stays as it was.
BOOL ModifyStyleSlot(HWND h, int index, DWORD remove, DWORD add, UINT flags) {
  // Bits are removed first and then added, so a bit named in both ends up set. For example 0110
  // with 0010 removed and 1000 added gives 1100.
  DWORD s = static_cast<DWORD>(::GetWindowLongPtr(h, index)), n = (s & ~remove) | add;
  if (s == n) return FALSE;
  ::SetWindowLongPtr(h, index, static_cast<LONG_PTR>(n));
  // The frame is recalculated only when the caller passes flags such as SWP_FRAMECHANGED; size,
  // position and stacking order are left alone in every case.
  if (flags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

}  // namespace

// Attaches the object being created to its new window and routes the window's messages to
// it, keeping the class procedure for the default processing.
struct CWndAccess {
  // The order matters: the object is entered in the map before AfxWndProc is installed, since
  // AfxWndProc finds the object there. The old procedure must be read before it is replaced.
  static void Hook(CWnd* w, HWND h) {
    w->Attach(h);
    w->m_pfnSuper = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
    // A class registered with the framework's own procedure has no other default.
    if (w->m_pfnSuper == AfxWndProc) w->m_pfnSuper = nullptr;
    SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
  }
};

namespace {
void AttachOnCreate(HWND hwnd, CREATESTRUCT*) {
  CWnd* w = Creating();
  if (!w) return;
  // Cleared before hooking, so a window made while this one is still being created is not attached
  // to the same object.
  Creating() = nullptr;
  CWndAccess::Hook(w, hwnd);
}
}  // namespace

// Makes the next window that CreateWindowEx creates belong to wnd (null: none).
void AfxHookWindowCreate(CWnd* wnd) {
  InstallHook();
  // The request stays pending until the next window is created, so it should be set right before
  // that call.
  Creating() = wnd;
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

const CWnd CWnd::wndTop;
// These objects never own a window. SetWindowPos recognises them by address, so a copy of one
// would not work in its place.
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

// ---------------------------------------------------------------- window classes

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // Holds the class names for the life of the program. Elements of a std::set do not move, so the
  // returned pointers stay valid and equal arguments give back the same one.
  static std::set<std::string> names;
  char name[128];
  // The name is made from the arguments themselves, so the same style, cursor, brush and icon
  // share one class and a different value gives a new one.
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  auto it = names.insert(name).first;
  WNDCLASS wc{};
  if (!GetClassInfo(nullptr, it->c_str(), &wc)) {
    wc.style = classStyle;
    // Windows start with the default procedure; for framework objects the creation hook replaces
    // it and keeps it as the one to fall back on.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = it->c_str();
    RegisterClass(&wc);
  }
  return it->c_str();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  CWnd* owner = AfxGetMainWnd();
  return ::MessageBox(owner ? owner->m_hWnd : nullptr, text, app && app->m_pszAppName ? app->m_pszAppName : "Quorvane",
                      type);
}

// Loads the text from the string resources and hands it to the version above, so owner and caption
// are chosen in one place.
int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  CString s;
  s.LoadString(stringId);
  return AfxMessageBox(s, type, helpId);
}

// ---------------------------------------------------------------- attaching

CWnd::~CWnd() {
  auto t = Temporary().find(m_hWnd);
  // A wrapper from FromHandle does not own its window: it leaves the map and the window lives on.
  if (t != Temporary().end() && t->second == this) {
    Temporary().erase(t);
    return;
  }
  // By now the derived part of the object is gone, so the messages sent during this destruction
  // reach only CWnd's own handlers. PostNcDestroy is then the empty one, which prevents a second
  // delete. A derived class that needs its handlers to run must destroy the window earlier.
  if (m_hWnd && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
  if (m_hWnd) Detach();
}

// Finds only objects truly attached to the window and never makes one; null means the window has
// no object of its own.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  auto it = Permanent().find(hwnd);
  return it == Permanent().end() ? nullptr : it->second;
}

// Gives the attached object if there is one, else a wrapper that is reused until the next
// DeleteTempMap. That runs at idle time, so the result must not be stored beyond the handling of
// the current message.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  auto t = Temporary().find(hwnd);
  if (t != Temporary().end()) return t->second;
  CWnd* w = new CWnd;
  w->m_hWnd = hwnd;
  w->m_bTemporary = true;
  Temporary()[hwnd] = w;
  return w;
}

void CWnd::DeleteTempMap() {
  std::vector<CWnd*> temps;
  for (auto& [h, w] : Temporary()) temps.push_back(w);
  // The map is emptied before the deletes, so the destructors neither find themselves in it nor
  // change it during a walk.
  Temporary().clear();
  for (CWnd* w : temps) {
    // Without a handle the destructor leaves the window alone; only the wrapper goes.
    w->m_hWnd = nullptr;
    delete w;
  }
}

// Refuses a null handle and an object that already has a window, so an object must be detached
// before it can take another one.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd) return FALSE;
  m_hWnd = hwnd;
  Permanent()[hwnd] = this;
  // A temporary object for the same window is no longer needed.
  auto t = Temporary().find(hwnd);
  if (t != Temporary().end()) t->second->m_hWnd = hwnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    auto it = Permanent().find(h);
    // The entry is removed only if it still names this object, because another object may have
    // been attached to the same window since.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hWnd = nullptr;
  return h;
}

// Takes over a window that exists already, such as a dialog control. Attaching comes first so that
// messages arriving through AfxWndProc find their object.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  // Calling AfxWndProc as the default would lead back into this object without end; null selects
  // the system default instead.
  if (m_pfnSuper == AfxWndProc) m_pfnSuper = nullptr;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return item ? SubclassWindow(item) : FALSE;
}

// Gives the window back its former procedure and returns the handle, which the object no longer
// owns. If no procedure was kept, AfxWndProc stays in place and, finding no object, uses the
// system default.
HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

// ---------------------------------------------------------------- creation

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // An override may change any creation value, and the window is built from the changed structure.
  // Only a missing class name is filled in here.
  if (!cs.lpszClass) cs.lpszClass = DefaultClass();
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;
  InstallHook();
  // The initialiser follows the member order of CREATESTRUCT, in which height comes before width
  // and y before x.
  CREATESTRUCT cs{param, AfxGetInstanceHandle(), idOrMenu, parent, height, width, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  if (!PreCreateWindow(cs)) {
    // This may delete the object, as it does for CView, so nothing in it may be used after the
    // call.
    PostNcDestroy();
    return FALSE;
  }
  Creating() = this;
  HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                            cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // If creation failed before any message arrived, the object is still pending and would otherwise
  // be attached to the next unrelated window.
  if (Creating() == this) Creating() = nullptr;
  if (!h) {
    // The window went away during creation (WM_CREATE answered -1): its object is told.
    if (m_hWnd) Detach();
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  // Turns edges into a size: a rectangle with left 10, top 20, right 110 and bottom 70 becomes
  // position 10, 20 with width 100 and height 50.
  return CreateEx(exStyle, className, windowName, style, static_cast<int>(rect.left), static_cast<int>(rect.top),
                  static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top),
                  parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
  // WS_CHILD is added in every case, so top-level windows must go through CreateEx. The context
  // travels as the creation parameter, where CView::OnCreate picks it up.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

// The object may delete itself while this call runs, so the caller must not use a self-deleting
// one afterwards.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------- dispatch

LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* w = CWnd::FromHandlePermanent(hwnd);
  // Messages for a window without an attached object get the system default; a temporary wrapper
  // is not looked for and so receives none.
  if (!w) return ::DefWindowProc(hwnd, msg, wParam, lParam);
  // Recorded so that Default can repeat the message with its original values. Nested messages
  // stack up, and the pop below brings the outer one back.
  Current().push_back(MSG{hwnd, msg, wParam, lParam, GetMessageTime(), {0, 0}});
  LRESULT r = w->WindowProc(msg, wParam, lParam);
  Current().pop_back();
  if (msg == WM_NCDESTROY) {
    // The window is gone: the object lets go of it and may delete itself.
    CWnd* still = CWnd::FromHandlePermanent(hwnd);
    // Handlers may have detached or deleted the object meanwhile, so it is looked up again and
    // compared before it is touched.
    if (still == w) {
      w->Detach();
      // Called after Detach and as the last use of the object, which is what makes "delete this"
      // in an override possible.
      w->PostNcDestroy();
    }
  }
  return r;
}

// OnWndMsg answers FALSE for messages it does not handle, and those go on to default processing,
// whose result is then returned.
LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (!OnWndMsg(msg, wParam, lParam, &r)) r = DefWindowProc(msg, wParam, lParam);
  return r;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, msg, wParam, lParam);
  return ::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

// Uses the message as it arrived, not the handler's arguments, so changing an argument before
// calling the base handler has no effect. Outside any message it returns 0.
LRESULT CWnd::Default() {
  if (Current().empty()) return 0;
  // Copied because default processing can send further messages, and growth of the vector would
  // leave a reference dangling.
  const MSG m = Current().back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

// The pointer leads into the message stack and can become invalid as soon as another message is
// handled; copy the values if they are needed longer.
const MSG* CWnd::GetCurrentMessage() const { return Current().empty() ? nullptr : &Current().back(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// A control that has an object is offered its own notification first and can end the matter by
// returning TRUE. Otherwise, and for menu commands, where lParam is zero, the id and the
// notification code go to OnCmdMsg.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control) {
    if (CWnd* child = FromHandlePermanent(control)) {
      LRESULT r = 0;
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
    }
  }
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// FALSE means that no child took the notification; OnWndMsg then reports it as unhandled and
// default processing follows.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->hwndFrom)
    if (CWnd* child = FromHandlePermanent(hdr->hwndFrom))
      if (child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  return FALSE;
}

static CScrollBar* ScrollBarOf(LPARAM lParam) {
  // lParam is zero when the message comes from the window's own scroll bar rather than from a
  // control, and the handler then receives null.
  return lParam ? static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))) : nullptr;
}

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Handlers that return nothing leave this at 0, which becomes the answer to their message.
  LRESULT r = 0;
  // Only the mouse and context menu cases use this point; for other messages it has no meaning.
  CPoint pt(lParam);
  switch (msg) {
    case WM_COMMAND:
      // A command nobody took counts as unhandled, so the window's former procedure still gets to
      // see it.
      if (!OnCommand(wParam, lParam)) return FALSE;
      break;
    case WM_NOTIFY:
      if (!OnNotify(wParam, lParam, &r)) return FALSE;
      break;
    case WM_CREATE: r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_NCDESTROY: OnNcDestroy(); break;
    case WM_CLOSE: OnClose(); break;
    case WM_PAINT: OnPaint(); break;
    case WM_NCPAINT: OnNcPaint(); break;
    case WM_ERASEBKGND: r = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); break;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    // The cast to short keeps the sign: a window 10 pixels left of the origin arrives as 0xFFF6
    // and must become -10, not 65526.
    case WM_MOVE: OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); break;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); break;
    case WM_ENABLE: OnEnable(static_cast<BOOL>(wParam)); break;
    case WM_TIMER: OnTimer(wParam); break;
    case WM_SETFOCUS: OnSetFocus(Wnd(reinterpret_cast<HWND>(wParam))); break;
    case WM_KILLFOCUS: OnKillFocus(Wnd(reinterpret_cast<HWND>(wParam))); break;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam), Wnd(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)); break;
    case WM_MOUSEACTIVATE: r = OnMouseActivate(Wnd(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_SETCURSOR: r = OnSetCursor(Wnd(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), pt); break;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), pt); break;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), pt); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), pt); break;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), pt); break;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), pt); break;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(static_cast<UINT>(wParam), pt); break;
    case WM_MBUTTONDOWN: OnMButtonDown(static_cast<UINT>(wParam), pt); break;
    case WM_MBUTTONUP: OnMButtonUp(static_cast<UINT>(wParam), pt); break;
    // The wheel distance is signed as well: one notch back arrives as 0xFF88 and is passed on as
    // -120.
    case WM_MOUSEWHEEL: r = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt); break;
    case WM_CAPTURECHANGED: OnCaptureChanged(Wnd(reinterpret_cast<HWND>(lParam))); break;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_SYSKEYDOWN: OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_GETDLGCODE: r = OnGetDlgCode(); break;
    case WM_HSCROLL: OnHScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam)); break;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam)); break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The seven colour messages have consecutive numbers, so the difference gives the control
      // type from 0 for a message box to 6 for a static text, matching the CTLCOLOR constants.
      r = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                               Wnd(reinterpret_cast<HWND>(lParam)), msg - WM_CTLCOLORMSGBOX));
      break;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      // A control with its own object draws itself and its answer is used. Menu items are left out
      // because hwndItem then holds a menu, not a window.
      if (dis && dis->CtlType != ODT_MENU)
        if (CWnd* child = FromHandlePermanent(dis->hwndItem))
          if (child->OnChildNotify(msg, wParam, lParam, &r)) break;
      OnDrawItem(static_cast<int>(wParam), dis);
      r = TRUE;
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
      // This message carries no window handle, so the control is found through its id. One without
      // an object is measured by the parent's OnMeasureItem.
      if (mis && mis->CtlType != ODT_MENU)
        if (CWnd* child = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID))))
          if (child->OnChildNotify(msg, wParam, lParam, &r)) break;
      OnMeasureItem(static_cast<int>(wParam), mis);
      r = TRUE;
      break;
    }
    case WM_SYSCOMMAND: OnSysCommand(static_cast<UINT>(wParam), lParam); break;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); break;
    case WM_WINDOWPOSCHANGING: OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case WM_WINDOWPOSCHANGED: OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case WM_SIZING: OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); break;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_CONTEXTMENU: OnContextMenu(Wnd(reinterpret_cast<HWND>(wParam)), pt); break;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); break;
    case WM_PARENTNOTIFY: OnParentNotify(LOWORD(wParam), lParam); break;
    // Handlers exist only for the messages listed above; an override of WindowProc or OnWndMsg is
    // needed to catch others.
    default: return FALSE;
  }
  *result = r;
  return TRUE;
}

// The default of every handler is the default processing of its message.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() {
  // The application ends when its main window is gone.
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // Cleared at once so that AfxGetMainWnd no longer returns a window that is going away; the
    // posted quit message then ends the message loop.
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  Default();
}
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
  // For a menu item, hwndItem holds the menu handle. Only a CMenu the program keeps can draw it,
  // so the lookup accepts no temporary object.
  if (item && item->CtlType == ODT_MENU) {
    if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem))) {
      menu->DrawItem(item);
      return;
    }
  }
  Default();
}
namespace {
// The menu at or below menu that holds the command item id itself; null when none does.
HMENU MenuHoldingItem(HMENU menu, UINT id, int depth = 0) {
  const int count = ::GetMenuItemCount(menu);
  // Bounds the recursion, so a menu that somehow contains itself cannot exhaust the stack.
  if (depth > 64) return nullptr;
  for (int i = 0; i < count; ++i) {
    // Submenus are searched depth first and the first match wins. An item that opens a submenu is
    // entered, not compared with the id.
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      if (HMENU found = MenuHoldingItem(sub, id, depth + 1)) return found;
    } else if (::GetMenuItemID(menu, i) == id) {
      return menu;
    }
  }
  return nullptr;
}
}  // namespace

// WM_MEASUREITEM names a menu item by its id alone: the item's menu is found in the pop-up
// being tracked, and its CMenu (when the program holds one) measures it.
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
  if (item && item->CtlType == ODT_MENU) {
    if (HMENU tracked = qvwin::TrackedPopupMenu()) {
      if (HMENU holder = MenuHoldingItem(tracked, item->itemID)) {
        if (CMenu* menu = CMenu::FromHandlePermanent(holder)) {
          menu->MeasureItem(item);
          return;
        }
      }
    }
  }
  // Reached for controls, and for menu items when no menu is being tracked or the item's menu has
  // no CMenu.
  Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }

// ---------------------------------------------------------------- modal loops

int CWnd::RunModalLoop(DWORD) {
  m_bModalRunning = true;
  // The result stays -1 when the loop ends without EndModalLoop, for example because the window
  // was destroyed.
  m_nModalResult = -1;
  // A copy is needed because m_hWnd becomes null when the window is destroyed, while the loop test
  // and the clean-up still need the handle.
  HWND self = m_hWnd;
  // Offers a message to the windows from its target up to this one; true when one took it.
  auto preTranslate = [self](MSG& m) {
    bool eaten = false;
    for (HWND h = m.hwnd; h && !eaten; h = ::GetParent(h)) {
      if (CWnd* w = FromHandlePermanent(h)) eaten = w->PreTranslateMessage(&m);
      // The walk stops at the modal window, so windows above it are not offered the message. A
      // target outside it is followed up to its topmost parent.
      if (h == self) break;
    }
    return eaten;
  };
  // A pump running inside the loop (an idle hook, a handler that pumps) offers them too.
  qvwin::PushLoopHandler(preTranslate);
  // Both pushes must be undone on each way out of the loop, in reverse order, as the early return
  // and the normal end do.
  qvwin::PushModalWindow(self);
  MSG msg;
  while (m_bModalRunning && ::IsWindow(self)) {
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      // The quit message has been consumed here, so it is posted again for the outer loop, which
      // would otherwise keep running.
      PostQuitMessage(static_cast<int>(msg.wParam));
      m_bModalRunning = false;
      qvwin::PopModalWindow(self);
      qvwin::PopLoopHandler();
      return -1;
    }
    if (!preTranslate(msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    // Asked after each message, so a handler that ends the loop takes effect before another
    // message is fetched.
    if (!ContinueModal()) break;
  }
  qvwin::PopModalWindow(self);
  qvwin::PopLoopHandler();
  m_bModalRunning = false;
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_bModalRunning; }

void CWnd::EndModalLoop(int result) {
  // RunModalLoop resets both fields when it starts, so this call counts only while the loop is
  // running.
  m_nModalResult = result;
  m_bModalRunning = false;
  // Wake the loop, even when a pump nested in it takes the messages.
  qvwin::WakeMessageLoop();
}

void CWnd::BeginModalState() {}
void CWnd::EndModalState() {}

// ---------------------------------------------------------------- attributes

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Returns the previous id, as SetWindowLongPtr does.
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, id)); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  return ModifyStyleSlot(m_hWnd, GWL_STYLE, remove, add, flags);
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ModifyStyleSlot(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}
void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLength(m_hWnd);
  // One byte more than the length for the terminator: a text of 5 characters needs 6, and an empty
  // one still has a valid buffer of 1.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  ::GetWindowText(m_hWnd, buf.data(), n + 1);
  text = buf.data();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
// The window does not take ownership, so the font object must live as long as the window uses it.
// Null selects the system font.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

// ---------------------------------------------------------------- relations

CWnd* CWnd::GetParent() const { return Wnd(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* newParent) { return Wnd(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }
CWnd* CWnd::GetOwner() const {
  // An owned top-level window gives its owner; a child window has none, so its parent is used.
  HWND o = ::GetWindow(m_hWnd, GW_OWNER);
  return Wnd(o ? o : ::GetParent(m_hWnd));
}
// Follows parents only, not owners, so for a control in a dialog this gives the dialog, not the
// window that owns it.
CWnd* CWnd::GetTopLevelParent() const { return Wnd(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int id) const { return Wnd(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* out) const {
  if (out) *out = ::GetDlgItem(m_hWnd, id);
}
CWnd* CWnd::GetWindow(UINT relation) const { return Wnd(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextWindow(UINT relation) const { return Wnd(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetTopWindow() const { return Wnd(::GetTopWindow(m_hWnd)); }
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return Wnd(::ChildWindowFromPoint(m_hWnd, point)); }
// Gives null instead of an object, so the result must be tested before use.
CWnd* CWnd::GetDesktopWindow() { return nullptr; }

// ---------------------------------------------------------------- geometry

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right - rect->left),
             static_cast<int>(rect->bottom - rect->top), repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // The four constant objects stand for special positions, not windows, so their addresses are
  // compared first. Null keeps the null handle, which equals HWND_TOP; pass SWP_NOZORDER to leave
  // the order unchanged.
  HWND after = nullptr;
  if (insertAfter == &wndTop) after = HWND_TOP;
  else if (insertAfter == &wndBottom) after = HWND_BOTTOM;
  else if (insertAfter == &wndTopMost) after = HWND_TOPMOST;
  else if (insertAfter == &wndNoTopMost) after = HWND_NOTOPMOST;
  else if (insertAfter) after = insertAfter->m_hWnd;
  return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
// A rectangle is converted as two points, its top left and bottom right corners, hence the count
// of 2.
void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::CenterWindow(CWnd* alternateOwner) {
  CRect r, area;
  GetWindowRect(&r);
  // A window passed by the caller takes precedence over the parent as the one to centre on.
  CWnd* owner = alternateOwner ? alternateOwner : GetParent();
  int x = 0, y = 0;
  if (GetStyle() & WS_CHILD) {
    area = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Without an owner the whole screen remains the area to centre in.
    if (owner) owner->GetWindowRect(&area);
    // Half the spare room goes on each side. An area starting at 100, 100 and measuring 400 by 300
    // puts a 200 by 100 window at 200, 200 on the screen. The point is then converted, because a
    // child is positioned relative to its parent's client area.
    POINT p{area.left + (area.Width() - r.Width()) / 2, area.top + (area.Height() - r.Height()) / 2};
    ::ScreenToClient(::GetParent(m_hWnd), &p);
    x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  } else {
    // A top-level window: on its owner when the owner can hold it, else on the work area
    // (no owner, the desktop, or an owner as small as the main frame's strip).
    const bool owned = owner && ::IsWindow(owner->m_hWnd) && ::IsWindowVisible(owner->m_hWnd);
    if (owned) owner->GetWindowRect(&area);
    const RECT placed = qvwin::CentreOnWorkArea(r, owned ? &area : nullptr);
    x = static_cast<int>(placed.left), y = static_cast<int>(placed.top);
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
BOOL CWnd::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }

// ---------------------------------------------------------------- state

BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }

BOOL CWnd::EnableToolTips(BOOL enable) {
  // Checked first because the call below needs an existing window; FALSE tells the caller that
  // nothing was changed.
  if (!::IsWindow(m_hWnd)) return FALSE;
  qvwin::EnableToolTips(m_hWnd, enable != FALSE);
  return TRUE;
}
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
// Returns nonzero if the window was disabled before the call, not whether the call succeeded;
// CView::OnFilePrint relies on this.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
// Returns the window that had the focus before, or null. The object may be a temporary wrapper, so
// keep its handle if the focus is to be restored later.
CWnd* CWnd::SetFocus() { return Wnd(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return Wnd(::GetFocus()); }
CWnd* CWnd::SetCapture() { return Wnd(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return Wnd(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return Wnd(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return Wnd(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return Wnd(::GetForegroundWindow()); }

// ---------------------------------------------------------------- painting

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
// A null region marks the whole client area, just as a null rectangle does in InvalidateRect.
void CWnd::InvalidateRgn(CRgn* region, BOOL erase) { ::InvalidateRgn(m_hWnd, region ? static_cast<HRGN>(*region) : nullptr, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
// Paints at once if something is marked for painting, instead of waiting for the message loop to
// run out of other messages.
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
  return ::RedrawWindow(m_hWnd, rect, region ? static_cast<HRGN>(*region) : nullptr, flags);
}
// Each context obtained here must be given back with ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  // The handle is saved first because the wrapper's own fields are cleared further down.
  HDC h = dc->m_hDC;
  int r = ::ReleaseDC(m_hWnd, h);
  // The temporary wrapper goes with its device context.
  if (CDC::FromHandle(h) == dc && dc->m_hDC == h) {
    // A caller that kept the wrapper then finds null handles instead of a context that has already
    // been released.
    dc->m_hDC = dc->m_hAttribDC = nullptr;
  }
  return r;
}

// ---------------------------------------------------------------- messages and timers

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return ::SendMessage(m_hWnd, msg, wParam, lParam); }
BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return ::PostMessage(m_hWnd, msg, wParam, lParam); }
// Each child gets the message before its own children do. With deep false only the direct children
// are reached.
static void SendToDescendants(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep) {
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    ::SendMessage(c, msg, wParam, lParam);
    if (deep) SendToDescendants(c, msg, wParam, lParam, deep);
  }
}
void CWnd::SendMessageToDescendants(UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep) {
  SendToDescendants(m_hWnd, msg, wParam, lParam, deep);
}
// Without a callback the timer arrives as WM_TIMER and so reaches OnTimer with the same id.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// ---------------------------------------------------------------- dialog items

void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, LPSTR buffer, int size) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, size));
}
int CWnd::GetDlgItemText(int id, CString& text) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  // Emptied before the lookup, so a missing item leaves an empty text and a length of 0 rather
  // than the caller's old contents.
  text.Empty();
  if (!item) return 0;
  Wnd(item)->GetWindowText(text);
  return text.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
// Zero can be a real value or a failed conversion; only translated tells the two apart.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendDlgItemMessage(m_hWnd, id, msg, wParam, lParam);
}
int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  CWinApp* app = AfxGetApp();
  // Without a caption the application's name is used, and a fixed name if there is no application
  // object or it has no name.
  return ::MessageBox(m_hWnd, text, caption ? caption : (app && app->m_pszAppName ? app->m_pszAppName : "Quorvane"),
                      type);
}

// ---------------------------------------------------------------- scroll bars

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
  if (!info) return FALSE;
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  return TRUE;
}
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
  if (!info) return FALSE;
  // The mask argument replaces whatever the caller had put into fMask, so the fields wanted are
  // chosen by the argument alone.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}
// Returns the position before the change, not the new one.
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}
void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
void CWnd::ScrollWindow(int dx, int dy, LPCRECT rect, LPCRECT clip) { ::ScrollWindow(m_hWnd, dx, dy, rect, clip); }

// Uses the system's scroll bar class. The creation hook keeps that class's procedure, so default
// processing still draws and runs the control.
BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SCROLLBAR", nullptr, style, rect, parent, id);
}
// These versions address the control itself through SB_CTL, whereas those of CWnd take the number
// of a bar on the window's edge.
int CScrollBar::SetScrollPos(int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
}
void CScrollBar::GetScrollRange(LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos); }
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
  if (!info) return FALSE;
  ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
  if (!info) return FALSE;
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}
// The control is a window of its own, so it is shown or hidden like one.
void CScrollBar::ShowScrollBar(BOOL show) { ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE); }
