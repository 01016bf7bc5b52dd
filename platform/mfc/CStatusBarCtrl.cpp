// The status bar control (class "msctls_statusbar32") and its wrapper CStatusBarCtrl.
// The bar keeps itself at the bottom of its parent's client area whenever it is sized.
//
// Not supported: size grip, owner-drawn parts, tool tips, icons.
#include "mfc/CStatusBarCtrl.h"

#include <cstring>
#include <unordered_map>
#include <vector>

// Implements a status bar as a window class whose state sits in a map keyed by window handle.
// CStatusBarCtrl keeps no copy of that state: its methods send SB_ messages, and StatusProc
// changes the Bar entry and invalidates the window, so drawing happens later in WM_PAINT. The
// entry lives from WM_CREATE to WM_NCDESTROY. Position is not left to the caller, since sizing the
// bar or changing its minimum height makes Dock put it back along the parent's bottom edge.
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

namespace {

// State of one bar. The vectors edges, texts and types run in parallel, one entry per part, and
// must keep the same length. An edge is the part's right side in client pixels; a negative one
// means up to the end of the bar, as in the single part a new bar starts with.
struct Bar {
  std::vector<int> edges{-1};
  std::vector<std::string> texts{std::string()};
  std::vector<int> types{0};
  std::string simpleText;
  bool simple = false;
  int minHeight = 0;
  HFONT font = nullptr;
};

// Looking up with [] creates a default entry for an unknown handle, so the references taken in the
// handlers below are valid.
std::unordered_map<HWND, Bar>& Bars() {
  static std::unordered_map<HWND, Bar> m;
  return m;
}

int BarHeight(HWND h) {
  Bar& b = Bars()[h];
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, b.font ? b.font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // The old font goes back in before the context is released, so the bar's font is not left
  // selected.
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  // Text height plus 8 for borders and padding, unless the minimum is larger: a font 13 high gives
  // 21, or 30 with a minimum of 30.
  return std::max<int>(b.minHeight, static_cast<int>(tm.tmHeight) + 8);
}

void Dock(HWND h) {
  HWND parent = GetParent(h);
  if (!parent) return;
  RECT pr;
  GetClientRect(parent, &pr);
  int height = BarHeight(h);
  SetWindowPos(h, nullptr, 0, static_cast<int>(pr.bottom) - height, static_cast<int>(pr.right), height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each part starts 2 pixels after the previous edge. Edges 100, 200, -1 in a bar 300 wide give 0
// to 100, 102 to 200 and 202 to 300. The index must be below the number of edges.
RECT PartRect(HWND h, size_t i) {
  Bar& b = Bars()[h];
  RECT c;
  GetClientRect(h, &c);
  int left = i == 0 ? 0 : b.edges[i - 1] + 2;
  int right = b.edges[i] < 0 ? static_cast<int>(c.right) : b.edges[i];
  return RECT{left, 2, right, c.bottom};
}

void Paint(HWND h, HDC dc) {
  Bar& b = Bars()[h];
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, b.font ? b.font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  auto drawPart = [&](RECT r, const std::string& text, int type) {
    if (!(type & SBT_NOBORDERS)) DrawEdge(dc, &r, (type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&r, -3, -1);
    // Ampersands are drawn as they are, not turned into underlines.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  if (b.simple) {
    drawPart(RECT{0, 2, c.right, c.bottom}, b.simpleText, 0);
  } else {
    for (size_t i = 0; i < b.edges.size(); ++i) drawPart(PartRect(h, i), b.texts[i], b.types[i]);
  }
  SelectObject(dc, old);
}

LRESULT CALLBACK StatusProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: Bars()[h] = Bar{}; return 0;
    case WM_NCDESTROY: Bars().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_SIZE:
      // Any size request docks the bar at the bottom of its parent again.
      if (GetParent(h)) {
        RECT r, pr;
        GetWindowRect(h, &r);
        GetClientRect(GetParent(h), &pr);
        POINT p{r.left, r.top};
        ScreenToClient(GetParent(h), &p);
        // Dock resizes the window and so brings WM_SIZE back here. Docking just when something
        // differs ends that loop once the bar is in place.
        if (p.x != 0 || r.right - r.left != pr.right || r.bottom - r.top != BarHeight(h) ||
            p.y != pr.bottom - BarHeight(h))
          Dock(h);
      }
      return 0;
    // Paint fills the whole client area itself, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETFONT:
      // The handle is stored, not copied, so the font must outlive its use by the bar.
      Bars()[h].font = reinterpret_cast<HFONT>(wParam);
      // Any nonzero lParam asks for a redraw (panels pass their font object there).
      if (lParam != 0) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Bars()[h].font);
    case WM_SETTEXT: {
      DefWindowProc(h, msg, wParam, lParam);
      Bar& b = Bars()[h];
      const char* text = reinterpret_cast<const char*>(lParam);
      // The window text stands for whichever text is showing: the simple text, or part 0
      // otherwise.
      if (b.simple) b.simpleText = text ? text : "";
      else b.texts[0] = text ? text : "";
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_SETPARTS: {
      int n = static_cast<int>(wParam);
      const int* edges = reinterpret_cast<const int*>(lParam);
      if (n <= 0 || n > 256 || !edges) return FALSE;
      Bar& b = Bars()[h];
      // All three vectors change together. Parts that remain keep their text and type, new ones
      // start empty and sunken.
      b.edges.assign(edges, edges + n);
      b.texts.resize(static_cast<size_t>(n));
      b.types.resize(static_cast<size_t>(n));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      Bar& b = Bars()[h];
      int n = static_cast<int>(wParam);
      int* out = reinterpret_cast<int*>(lParam);
      // Copies no more than the caller has room for, but the total is returned, so a null buffer
      // serves to ask for the count.
      for (int i = 0; out && i < n && i < static_cast<int>(b.edges.size()); ++i) out[i] = b.edges[static_cast<size_t>(i)];
      return static_cast<LRESULT>(b.edges.size());
    }
    case SB_SETTEXT: {
      Bar& b = Bars()[h];
      // The low byte is the part and the high byte the drawing type: 0x0202 means part 2 with
      // SBT_POPOUT. Part 0xFF sets the simple text, which has no type.
      int part = static_cast<int>(wParam & 0xFF);
      const char* text = reinterpret_cast<const char*>(lParam);
      if (part == 0xFF) {
        b.simpleText = text ? text : "";
      } else {
        if (part >= static_cast<int>(b.texts.size())) return FALSE;
        b.texts[static_cast<size_t>(part)] = text ? text : "";
        b.types[static_cast<size_t>(part)] = static_cast<int>(wParam & 0xFF00);
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
      Bar& b = Bars()[h];
      size_t part = wParam;
      if (part >= b.texts.size()) return 0;
      const std::string& t = b.texts[part];
      // No size comes with the message, so the buffer must hold the text and its end mark; callers
      // ask for SB_GETTEXTLENGTH first.
      if (msg == SB_GETTEXT && lParam) std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      // Length in the low word, type in the high word, which GetText takes apart again.
      return MAKELRESULT(static_cast<WORD>(t.size()), static_cast<WORD>(b.types[part]));
    }
    case SB_SETMINHEIGHT:
      Bars()[h].minHeight = static_cast<int>(wParam);
      // The height may have changed, so the bar is placed again at once.
      Dock(h);
      return 0;
    case SB_SIMPLE:
      Bars()[h].simple = wParam != 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case SB_GETRECT: {
      Bar& b = Bars()[h];
      if (wParam >= b.edges.size() || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = PartRect(h, wParam);
      return TRUE;
    }
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

void RegisterStatusClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StatusProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = STATUSCLASSNAME;
  RegisterClass(&wc);
}

}  // namespace

BOOL CStatusBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The window class must exist before the window is created; later calls do nothing.
  RegisterStatusClass();
  if (!CWnd::Create(STATUSCLASSNAME, nullptr, style | WS_CHILD, rect, parent, id)) return FALSE;
  Dock(m_hWnd);
  return TRUE;
}

BOOL CStatusBarCtrl::SetParts(int count, const int* rightEdges) {
  return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
}

int CStatusBarCtrl::GetParts(int count, int* rightEdges) const {
  return static_cast<int>(::SendMessage(m_hWnd, SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
}

BOOL CStatusBarCtrl::SetText(LPCSTR text, int part, int type) {
  return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>(part | type), reinterpret_cast<LPARAM>(text)));
}

// Asks for the length first to size the buffer. A part that does not exist gives length 0 and an
// empty string.
CString CStatusBarCtrl::GetText(int part, int* type) const {
  LRESULT r = ::SendMessage(m_hWnd, SB_GETTEXTLENGTH, static_cast<WPARAM>(part), 0);
  std::vector<char> buf(LOWORD(r) + 1u);
  r = ::SendMessage(m_hWnd, SB_GETTEXT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(buf.data()));
  if (type) *type = HIWORD(r);
  return CString(buf.data());
}

void CStatusBarCtrl::SetMinHeight(int height) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(height), 0); }
BOOL CStatusBarCtrl::SetSimple(BOOL simple) { return static_cast<BOOL>(SendMessage(SB_SIMPLE, static_cast<WPARAM>(simple), 0)); }
BOOL CStatusBarCtrl::GetRect(int part, LPRECT rect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(rect)));
}
