// Tooltips of the windows that ask for them (qvwin::EnableToolTips): the tool under the
// pointer, the wait before the tip shows, the TTN_NEEDTEXT question to the tool's owner, and
// the tip window itself (class "tooltips_class32").
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"

namespace qvwin::detail {

namespace {

constexpr UINT_PTR kShowTimer = 1, kPopTimer = 2;
constexpr UINT kInitialMs = 500, kAutoPopMs = 5000;
// The tip lies this far below the pointer, clear of the cursor's picture.
constexpr int kBelowPointer = 20;

struct TipState {
  std::vector<HWND> owners;  // windows whose child controls have tips
  HWND tip = nullptr;        // the tip window, made at its first use
  HWND owner = nullptr;      // the tool under the pointer and the window that owns it
  HWND tool = nullptr;
  POINT at{0, 0};            // the pointer when the wait began
  bool ended = false;        // a press or a key ended this tool's tip: none until it is left
};

TipState& T() {
  static TipState t;
  return t;
}

bool TipsOn(HWND h) {
  const auto& o = T().owners;
  return std::find(o.begin(), o.end(), h) != o.end();
}

// The tool under a window: the child, holding it, of the nearest window with tips on.
bool FindTool(HWND target, HWND* owner, HWND* tool) {
  HWND child = target;
  for (int depth = 0; depth < 64 && child; ++depth) {
    Window* w = Get(child);
    if (!w || !w->parent) return false;
    if (TipsOn(w->parent)) {
      *owner = w->parent;
      *tool = child;
      return true;
    }
    child = w->parent;
  }
  return false;
}

void PaintTip(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
  FillRect(dc, &r, back);
  DeleteObject(back);
  HBRUSH edge = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
  FrameRect(dc, &r, edge);
  DeleteObject(edge);
  char text[512] = {};
  GetWindowText(hwnd, text, sizeof text);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  RECT inner{r.left + 4, r.top + 2, r.right - 4, r.bottom - 2};
  DrawText(dc, text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

void HideTip() {
  TipState& t = T();
  if (!t.tip || !Get(t.tip)) return;
  KillTimer(t.tip, kShowTimer);
  KillTimer(t.tip, kPopTimer);
  if (IsWindowVisible(t.tip)) ShowWindow(t.tip, SW_HIDE);
}

// The wait is over: the owner is asked for the tool's text, and a text that is not empty is
// shown below the pointer.
void ShowTip() {
  TipState& t = T();
  KillTimer(t.tip, kShowTimer);
  if (!Get(t.owner) || !Get(t.tool) || !TipsOn(t.owner) || t.ended) return;
  TOOLTIPTEXT info{};
  info.hdr.hwndFrom = t.tip;
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(t.tool);
  info.hdr.code = TTN_NEEDTEXT;
  info.uFlags = TTF_IDISHWND;
  info.lpszText = info.szText;
  SendMessage(t.owner, WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(t.tool)), reinterpret_cast<LPARAM>(&info));
  if (!Get(t.tip)) return;
  std::string text;
  if (info.lpszText && !IS_INTRESOURCE(info.lpszText))
    text = info.lpszText;
  else
    text.assign(info.szText, strnlen(info.szText, sizeof info.szText));
  if (text.empty()) return;
  SetWindowText(t.tip, text.c_str());
  HDC dc = GetDC(t.tip);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(t.tip, dc);
  const int width = static_cast<int>(size.cx) + 8, height = static_cast<int>(size.cy) + 4;
  const SIZE screen = qvwin::ScreenSize();
  POINT p;
  GetCursorPos(&p);
  int x = static_cast<int>(p.x), y = static_cast<int>(p.y) + kBelowPointer;
  x = std::max(0, std::min(x, static_cast<int>(screen.cx) - width));
  if (y + height > screen.cy) y = static_cast<int>(p.y) - height - 2;  // above the pointer at the bottom
  SetWindowPos(t.tip, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(t.tip, SW_SHOWNA);
  InvalidateRect(t.tip, nullptr, TRUE);
  SetTimer(t.tip, kPopTimer, kAutoPopMs, nullptr);
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: PaintTip(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_TIMER:
      if (wParam == kShowTimer) ShowTip();
      if (wParam == kPopTimer) HideTip();
      return 0;
    case WM_NCDESTROY:
      if (T().tip == hwnd) T().tip = nullptr;
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The tip window is owned by the top-level window of the tool's owner, so it goes with that
// window (a tip outliving every window that asked for it would never be freed); another
// owner gets a tip window of its own.
HWND TipWindow(HWND owner) {
  TipState& t = T();
  Window* o = Get(owner);
  if (!o) return nullptr;
  HWND top = TopLevelOf(o)->handle;
  if (t.tip) {
    if (Window* tip = Get(t.tip); tip && tip->owner == top) return t.tip;
    if (Get(t.tip)) DestroyWindow(t.tip);
    t.tip = nullptr;
  }
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = TipProc;
    wc.lpszClassName = TOOLTIPS_CLASS;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    registered = RegisterClass(&wc) != 0;
  }
  t.tip = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 10, 10, top,
                         nullptr, nullptr, nullptr);
  return t.tip;
}

}  // namespace

void ToolTipMouse(HWND target, UINT msg) {
  TipState& t = T();
  if (t.owners.empty()) return;
  HWND owner = nullptr, tool = nullptr;
  const bool onTool = target && FindTool(target, &owner, &tool);
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
                     msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK;
  if (!onTool || tool != t.tool) {
    // Another tool (or none): the tip goes, the wait begins again.
    HideTip();
    t.owner = onTool ? owner : nullptr;
    t.tool = onTool ? tool : nullptr;
    t.ended = false;
    if (onTool && !press) {
      GetCursorPos(&t.at);
      if (HWND tip = TipWindow(owner)) SetTimer(tip, kShowTimer, kInitialMs, nullptr);
    }
    if (!press) return;
  }
  if (press) {
    t.ended = true;
    HideTip();
  }
}

void ToolTipKey() {
  if (T().owners.empty() || !T().tool) return;
  T().ended = true;
  HideTip();
}

}  // namespace qvwin::detail

namespace qvwin {

using namespace detail;

bool EnableToolTips(HWND hwnd, bool enable) {
  if (!Get(hwnd)) return false;
  auto& o = T().owners;
  // Windows that are gone leave the list as it changes.
  o.erase(std::remove_if(o.begin(), o.end(), [](HWND h) { return !Get(h); }), o.end());
  const bool was = TipsOn(hwnd);
  if (enable && !was) o.push_back(hwnd);
  if (!enable && was) {
    o.erase(std::remove(o.begin(), o.end(), hwnd), o.end());
    if (T().owner == hwnd) {
      HideTip();
      T().owner = T().tool = nullptr;
    }
  }
  return was;
}

HWND GetToolTipWindow() {
  HWND tip = T().tip;
  return tip && Get(tip) ? tip : nullptr;
}

}  // namespace qvwin
