// Static control (class "STATIC"): text labels, filled and framed rectangles, etched
// lines and bitmaps. Text colours come from the parent's answer to WM_CTLCOLORSTATIC.
// Without SS_NOTIFY the control lets mouse input through to its parent.
//
// Not supported: SS_ICON, SS_ENHMETAFILE, SS_ENDELLIPSIS.
#include <unordered_map>

#include "internal.h"

namespace qvwin::detail {

namespace {

// Implements the STATIC control class: StaticProc handles the messages and picks a painter from a
// table by the type bits of the style. Font and image are kept per window in a map, filled at
// WM_CREATE and erased at WM_NCDESTROY. Painters get a DC with the control's font already
// selected, and PaintOwner hands the drawing to the parent. With SS_NOTIFY, clicks and enabling
// are reported to the parent as WM_COMMAND.
struct StaticState {
  HFONT font = nullptr;
  HBITMAP image = nullptr;
};

std::unordered_map<HWND, StaticState>& States() {
  static std::unordered_map<HWND, StaticState> s;
  return s;
}

void PaintText(HWND h, HDC dc, DWORD style) {
  RECT r;
  GetClientRect(h, &r);
  // Asked for before the text is drawn, since the parent may set text colours on the DC while
  // answering.
  HBRUSH bg = ControlColourBrush(h, dc, WM_CTLCOLORSTATIC);
  if (bg) FillRect(dc, &r, bg);
  char text[4096];
  // Text beyond the buffer is cut, so at most 4095 characters are drawn.
  int n = GetWindowText(h, text, sizeof text);
  if (n <= 0) return;
  UINT type = style & SS_TYPEMASK;
  UINT format = DT_EXPANDTABS;
  switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // DrawText centres vertically only for a single line, so word wrapping is taken out again here.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
  // Comes after the parent's answer, so grey wins over the parent's text colour while the control
  // is disabled.
  if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text, n, &r, format);
}

void PaintRect(HWND h, HDC dc, DWORD style) {
  RECT r;
  GetClientRect(h, &r);
  switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP | BF_BOTTOM); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT | BF_RIGHT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
  }
}

void PaintBitmap(HWND h, HDC dc, DWORD style) {
  RECT r;
  GetClientRect(h, &r);
  HBRUSH bg = ControlColourBrush(h, dc, WM_CTLCOLORSTATIC);
  if (bg) FillRect(dc, &r, bg);
  HBITMAP image = States()[h].image;
  // Without an image the control still shows its background.
  if (!image) return;
  BITMAP bm{};
  GetObject(image, sizeof bm, &bm);
  int x = 0, y = 0;
  if (style & SS_CENTERIMAGE) {
    // An image larger than the control gets a negative offset and is cropped on both sides: 140
    // wide in a client area of 100 starts at -20.
    x = static_cast<int>((r.right - bm.bmWidth) / 2);
    y = static_cast<int>((r.bottom - bm.bmHeight) / 2);
  }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, image);
  BitBlt(dc, x, y, static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight), mem, 0, 0, SRCCOPY);
  // The bitmap must be taken out of the memory DC before the DC is deleted, and it stays in use
  // for the next paint.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void PaintOwner(HWND h, HDC dc, DWORD) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
  dis.hwndItem = h;
  dis.hDC = dc;
  GetClientRect(h, &dis.rcItem);
  // SendMessage returns after the parent has drawn, so passing the address of a local structure
  // works. Without a parent nothing is drawn.
  if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

using PaintFunc = void (*)(HWND, HDC, DWORD);
// One painter per static type (SS_TYPEMASK).
const PaintFunc kPaint[19] = {
    PaintText,    // SS_LEFT
    PaintText,    // SS_CENTER
    PaintText,    // SS_RIGHT
    PaintBitmap,  // SS_ICON (drawn as its image, when one is set)
    PaintRect,    // SS_BLACKRECT
    PaintRect,    // SS_GRAYRECT
    PaintRect,    // SS_WHITERECT
    PaintRect,    // SS_BLACKFRAME
    PaintRect,    // SS_GRAYFRAME
    PaintRect,    // SS_WHITEFRAME
    PaintText,    // 10: SS_USERITEM
    PaintText,    // SS_SIMPLE
    PaintText,    // SS_LEFTNOWORDWRAP
    PaintOwner,   // SS_OWNERDRAW
    PaintBitmap,  // SS_BITMAP
    PaintText,    // 15: SS_ENHMETAFILE
    PaintRect,    // SS_ETCHEDHORZ
    PaintRect,    // SS_ETCHEDVERT
    PaintRect,    // SS_ETCHEDFRAME
};

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
  switch (msg) {
    case WM_CREATE: States()[h] = StaticState{}; return 0;
    case WM_NCDESTROY: States().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    // Reported as done so that no separate erase runs; the text and bitmap painters fill the
    // background with the brush from the parent.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // Shares one drawing routine between screen painting and WM_PRINTCLIENT, where the caller
      // supplies the DC.
      return PaintOrPrintClient(h, msg, wParam, [h, style](HDC dc) {
        // A control that was given no font draws with whatever the DC already holds, and then
        // there is nothing to put back.
        HFONT font = States()[h].font;
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        UINT type = style & SS_TYPEMASK;
        // The type bits can hold values up to 31, beyond the table's 19 entries; those are painted
        // as left-aligned text.
        kPaint[type < 19 ? type : 0](h, dc, style);
        if (old) SelectObject(dc, old);
      });
    case WM_SETFONT: return SetControlFont(h, States()[h].font, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(States()[h].font);
    case WM_SETTEXT: return SetTextAndRepaint(h, wParam, lParam);
    case WM_ENABLE:
      // Repaints because disabled text is drawn in grey.
      InvalidateRect(h, nullptr, TRUE);
      if (style & SS_NOTIFY)
        if (HWND parent = GetParent(h))
          SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), wParam ? STN_ENABLE : STN_DISABLE),
                      reinterpret_cast<LPARAM>(h));
      return 0;
    // HTTRANSPARENT passes the mouse on to the window beneath, so a label doesn't block clicks
    // meant for its parent.
    case WM_NCHITTEST: return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Checked again because a button message can also be sent directly, without a hit test.
      if (style & SS_NOTIFY)
        if (HWND parent = GetParent(h))
          SendMessage(parent, WM_COMMAND,
                      MAKEWPARAM(GetDlgCtrlID(h), msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK),
                      reinterpret_cast<LPARAM>(h));
      return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(States()[h].image);
    case STM_SETIMAGE: return ReplaceImage(h, States()[h].image, wParam, lParam);
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and with it STN_DBLCLK.
void RegisterStaticClass() { RegisterControlClass("STATIC", StaticProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qvwin::detail
