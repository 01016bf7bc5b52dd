// Button control (class "BUTTON"): push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons.
//
// A click (button pressed and released over it, or Space) sends WM_COMMAND with
// MAKEWPARAM(id, BN_CLICKED) and the button's handle to the parent; automatic check boxes
// and radio buttons change their check first. Colours come from the parent's answer to
// WM_CTLCOLORBTN (push buttons) or WM_CTLCOLORSTATIC (the others).
//
// Not supported: BS_ICON, BS_PUSHLIKE drawing, hot tracking, BCM_* messages.
#include <algorithm>
#include <unordered_map>

#include "internal.h"

namespace qvwin::detail {

namespace {

// Implements the BUTTON window class as one window procedure over a map from window handle to
// state. ButtonProc makes the entry at WM_CREATE and erases it at WM_NCDESTROY; in between, mouse,
// keyboard and BM_ messages change it and invalidate the window. Painting picks a function from
// kPaint by the button's type and asks the parent for colours. A completed click ends in Click,
// which changes the check of automatic buttons by sending BM_SETCHECK and then notifies the
// parent, so the parent already sees the new check.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;     // drawn pressed
  bool tracking = false;   // the mouse button went down on it
  bool focus = false;
  HFONT font = nullptr;
  HBITMAP image = nullptr;
};

// Looking up a handle with the index operator creates a default entry if there is none, so code
// that may run after WM_NCDESTROY has to test with count first.
std::unordered_map<HWND, ButtonState>& States() {
  static std::unordered_map<HWND, ButtonState> s;
  return s;
}

UINT Type(HWND h) { return static_cast<UINT>(GetWindowLongPtr(h, GWL_STYLE) & BS_TYPEMASK); }

void Notify(HWND h, WORD code) {
  HWND parent = GetParent(h);
  if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

// Checks this automatic radio button and unchecks the others of its group.
void CheckRadioGroup(HWND h) {
  HWND parent = GetParent(h);
  Window* p = Get(parent);
  if (!p) return;
  std::vector<HWND> order(p->children.rbegin(), p->children.rend());  // creation order
  auto it = std::find(order.begin(), order.end(), h);
  if (it == order.end()) return;
  size_t i = static_cast<size_t>(it - order.begin());
  // A group runs from the nearest button at or before this one with WS_GROUP up to the next one
  // that has it. With A (group), B, C, D (group) and a click on C, the walk back stops at A, and
  // the loop below clears A and B and ends at D.
  size_t first = i;
  while (first > 0 && !(GetWindowLongPtr(order[first], GWL_STYLE) & WS_GROUP)) --first;
  for (size_t j = first; j < order.size(); ++j) {
    if (j > first && (GetWindowLongPtr(order[j], GWL_STYLE) & WS_GROUP)) break;
    // Other kinds of control in the group are left alone.
    if (order[j] != h && Type(order[j]) == BS_AUTORADIOBUTTON) SendMessage(order[j], BM_SETCHECK, BST_UNCHECKED, 0);
  }
  // The clicked button is checked last, so two buttons of the group are never shown checked
  // because of this click.
  SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
}

void Click(HWND h) {
  // Types without a case, such as BS_CHECKBOX, keep their check; it is up to the parent to change
  // it when notified.
  switch (Type(h)) {
    case BS_AUTOCHECKBOX: SendMessage(h, BM_SETCHECK, States()[h].check ? BST_UNCHECKED : BST_CHECKED, 0); break;
    // The check cycles 0, 1, 2, 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: SendMessage(h, BM_SETCHECK, (States()[h].check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON: CheckRadioGroup(h); break;
  }
  Notify(h, BN_CLICKED);
}

void DrawLabel(HWND h, HDC dc, RECT r, UINT format, bool enabled) {
  char text[1024];
  int n = GetWindowText(h, text, sizeof text);
  if (n <= 0) return;
  SetBkMode(dc, TRANSPARENT);
  if (!enabled) {
    // Disabled text is embossed: highlight offset by one pixel, then shadow.
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT o = r;
    OffsetRect(&o, 1, 1);
    DrawText(dc, text, n, &o, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawText(dc, text, n, &r, format);
    SetTextColor(dc, old);
    return;
  }
  DrawText(dc, text, n, &r, format);
}

UINT AlignFormat(DWORD style, UINT defaultH) {
  UINT f = 0;
  // BS_CENTER is the bits of BS_LEFT and BS_RIGHT together, so the mask separates all three. With
  // neither bit set, the caller's default applies: centred for push buttons, left for check boxes.
  switch (style & BS_CENTER) {
    case BS_LEFT: f |= DT_LEFT; break;
    case BS_RIGHT: f |= DT_RIGHT; break;
    case BS_CENTER: f |= DT_CENTER; break;
    default: f |= defaultH;
  }
  f |= (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
  if ((style & BS_MULTILINE) == 0) {
    // DT_VCENTER works on single lines only, which is why top and bottom are handled here and not
    // for BS_MULTILINE.
    if ((style & BS_VCENTER) == BS_TOP) f = (f & ~DT_VCENTER) | DT_TOP;
    if ((style & BS_VCENTER) == BS_BOTTOM) f = (f & ~DT_VCENTER) | DT_BOTTOM;
  }
  return f;
}

void PaintPush(HWND h, HDC dc, ButtonState& s, DWORD style, bool enabled) {
  RECT r;
  GetClientRect(h, &r);
  HBRUSH face = ControlColourBrush(h, dc, WM_CTLCOLORBTN);
  FillRect(dc, &r, face ? face : GetSysColorBrush(COLOR_BTNFACE));
  bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  RECT e = r;
  // The default button gets an extra outer frame, and everything else moves in by one pixel to
  // make room.
  if (isDefault) {
    FrameRect(dc, &e, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&e, -1, -1);
  }
  bool down = s.pushed || (s.check & BST_CHECKED && (style & BS_PUSHLIKE));
  if (down) {
    FrameRect(dc, &e, GetSysColorBrush(COLOR_BTNSHADOW));
  } else if (style & BS_FLAT) {
    FrameRect(dc, &e, GetSysColorBrush(COLOR_WINDOWFRAME));
  } else {
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
  }
  RECT content = e;
  InflateRect(&content, -2, -2);
  // The content moves one pixel right and down while pressed, so the face seems to sink.
  if (down) OffsetRect(&content, 1, 1);
  if ((style & BS_BITMAP) && s.image) {
    BITMAP bm{};
    GetObject(s.image, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.image);
    int x = static_cast<int>((content.left + content.right - bm.bmWidth) / 2);
    int y = static_cast<int>((content.top + content.bottom - bm.bmHeight) / 2);
    BitBlt(dc, x, y, static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight), mem, 0, 0, SRCCOPY);
    // The button's image must be out of the memory DC before that is deleted, as it will be
    // selected again at the next paint.
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    DrawLabel(h, dc, content, AlignFormat(style, DT_CENTER), enabled);
  }
  if (s.focus) {
    RECT f = e;
    InflateRect(&f, -3, -3);
    DrawFocusRect(dc, &f);
  }
}

void PaintCheck(HWND h, HDC dc, ButtonState& s, DWORD style, bool enabled) {
  RECT r;
  GetClientRect(h, &r);
  HBRUSH bg = ControlColourBrush(h, dc, WM_CTLCOLORSTATIC);
  if (bg) FillRect(dc, &r, bg);
  bool radio = (style & BS_TYPEMASK) == BS_RADIOBUTTON || (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
  const int box = 13;
  bool leftText = style & BS_LEFTTEXT;
  // The box is centred vertically: in a control 21 pixels high it starts at (21 - 13) / 2 = 4.
  int top = static_cast<int>((r.top + r.bottom - box) / 2);
  RECT b = leftText ? RECT{r.right - box, top, r.right, top + box} : RECT{r.left, top, r.left + box, top + box};
  UINT state = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (s.check & BST_CHECKED) state |= DFCS_CHECKED;
  if (s.pushed) state |= DFCS_PUSHED;
  // The indeterminate state is drawn as a checked box in the inactive look, which sets it apart
  // from a plain check.
  if (!enabled || (s.check & BST_INDETERMINATE)) state |= DFCS_INACTIVE;
  if (s.check & BST_INDETERMINATE) state |= DFCS_CHECKED;
  DrawFrameControl(dc, &b, DFC_BUTTON, state);
  RECT t = r;
  if (leftText)
    t.right = b.left - 4;
  else
    t.left = b.right + 4;
  DrawLabel(h, dc, t, AlignFormat(style, DT_LEFT), enabled);
  if (s.focus) {
    char text[256];
    int n = GetWindowText(h, text, sizeof text);
    RECT f = t;
    // DT_CALCRECT only measures, so the focus rectangle fits the text and not the whole control.
    // With a height of 21 and text of 13, it runs from 3 to 18, one pixel beyond the text on both
    // sides.
    DrawText(dc, text, n, &f, DT_CALCRECT | DT_SINGLELINE);
    int hgt = static_cast<int>(f.bottom - f.top);
    f.top = (r.top + r.bottom - hgt) / 2 - 1;
    f.bottom = f.top + hgt + 2;
    f.left -= 1;
    f.right += 1;
    DrawFocusRect(dc, &f);
  }
}

void PaintGroup(HWND h, HDC dc, ButtonState&, DWORD style, bool enabled) {
  RECT r;
  GetClientRect(h, &r);
  HBRUSH bg = ControlColourBrush(h, dc, WM_CTLCOLORSTATIC);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  RECT frame = r;
  // The frame starts half a text line down, so that the caption sits across its top edge.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  char text[256];
  int n = GetWindowText(h, text, sizeof text);
  if (n <= 0) return;
  RECT t{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
  RECT calc = t;
  DrawText(dc, text, n, &calc, DT_CALCRECT | DT_SINGLELINE);
  calc.right += 2;
  calc.left -= 2;
  // The background is filled behind the caption, two pixels wider on each side, to interrupt the
  // frame line there. This has to come after DrawEdge and before the text.
  if (bg) FillRect(dc, &calc, bg);
  // The rectangle is exactly one line high at the top, so the vertical alignment styles are taken
  // out.
  DrawLabel(h, dc, t, AlignFormat(style & ~BS_VCENTER, DT_LEFT) & ~DT_VCENTER, enabled);
}

// The button draws nothing itself: the parent gets the DC, the rectangle and the state in
// WM_DRAWITEM and paints all of it.
void PaintOwner(HWND h, HDC dc, ButtonState& s, DWORD, bool enabled) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
  dis.hwndItem = h;
  dis.hDC = dc;
  GetClientRect(h, &dis.rcItem);
  HWND parent = GetParent(h);
  if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

using PaintFunc = void (*)(HWND, HDC, ButtonState&, DWORD, bool);
// One painter per button type (BS_TYPEMASK).
const PaintFunc kPaint[16] = {
    PaintPush,   // BS_PUSHBUTTON
    PaintPush,   // BS_DEFPUSHBUTTON
    PaintCheck,  // BS_CHECKBOX
    PaintCheck,  // BS_AUTOCHECKBOX
    PaintCheck,  // BS_RADIOBUTTON
    PaintCheck,  // BS_3STATE
    PaintCheck,  // BS_AUTO3STATE
    PaintGroup,  // BS_GROUPBOX
    PaintPush,   // BS_USERBUTTON
    PaintCheck,  // BS_AUTORADIOBUTTON
    PaintPush,   // BS_PUSHBOX
    PaintOwner,  // BS_OWNERDRAW
    PaintPush,   PaintPush, PaintPush, PaintPush,
};

void Paint(HWND h, HDC dc) {
  ButtonState& s = States()[h];
  DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
  HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
  // The type mask leaves four bits, so the index stays within the 16 entries of kPaint.
  kPaint[style & BS_TYPEMASK](h, dc, s, style, IsWindowEnabled(h) != FALSE);
  if (oldFont) SelectObject(dc, oldFont);
}

void SetPushed(HWND h, bool pushed) {
  ButtonState& s = States()[h];
  // Mouse moves and repeated key presses call this again and again; without the early return each
  // would cause a repaint.
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  InvalidateRect(h, nullptr, FALSE);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  UINT type = Type(h);
  switch (msg) {
    case WM_CREATE: States()[h] = ButtonState{}; return 0;
    case WM_NCDESTROY: States().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    // The background is reported as erased because the painters fill it themselves, which avoids
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintOrPrintClient(h, msg, wParam, [h](HDC dc) { Paint(h, dc); });
    case WM_SETFONT: return SetControlFont(h, States()[h].font, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(States()[h].font);
    case WM_SETTEXT: return SetTextAndRepaint(h, wParam, lParam);
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    // The dialog manager uses these codes to move the default frame between push buttons and to
    // handle the arrow keys in radio groups.
    case WM_GETDLGCODE:
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
      }
      return DLGC_BUTTON;
    case WM_LBUTTONDBLCLK:
      if (GetWindowLongPtr(h, GWL_STYLE) & BS_NOTIFY || type == BS_OWNERDRAW || type == BS_RADIOBUTTON ||
          type == BS_AUTORADIOBUTTON)
        Notify(h, BN_DOUBLECLICKED);
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      SetFocus(h);
      // With the capture, moves and the release arrive even when the pointer has left the button.
      SetCapture(h);
      States()[h].tracking = true;
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (States()[h].tracking && GetCapture() == h) {
        RECT r;
        GetClientRect(h, &r);
        // The button pops up when the pointer is dragged off it and goes down again on return,
        // while tracking stays on.
        SetPushed(h, PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      }
      return 0;
    case WM_LBUTTONUP: {
      ButtonState& s = States()[h];
      if (!s.tracking) return 0;
      // Tracking ends before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
      // procedure at once.
      s.tracking = false;
      RECT r;
      GetClientRect(h, &r);
      bool inside = PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
      SetPushed(h, false);
      if (GetCapture() == h) ReleaseCapture();
      // A release outside cancels the click. The window is checked again because it may have been
      // destroyed by a handler in the meantime.
      if (inside && IsWindow(h)) Click(h);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The count test keeps a late message from creating a new entry for a window whose state is
      // already erased.
      if (States().count(h) && reinterpret_cast<HWND>(lParam) != h) {
        States()[h].tracking = false;
        SetPushed(h, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) SetPushed(h, true);
      return 0;
    case WM_KEYUP:
      // A release counts only if the button is still pressed; when Space went down in another
      // control, nothing happens here.
      if (wParam == VK_SPACE && States()[h].pushed) {
        SetPushed(h, false);
        Click(h);
      }
      return 0;
    case WM_CHAR: return 0;
    case WM_SETFOCUS:
      States()[h].focus = true;
      InvalidateRect(h, nullptr, FALSE);
      if (GetWindowLongPtr(h, GWL_STYLE) & BS_NOTIFY) Notify(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      States()[h].focus = false;
      // Losing the focus cancels a press made with Space. A press by mouse holds the capture and
      // goes on.
      if (States()[h].pushed && GetCapture() != h) SetPushed(h, false);
      InvalidateRect(h, nullptr, FALSE);
      if (GetWindowLongPtr(h, GWL_STYLE) & BS_NOTIFY) Notify(h, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK: return States()[h].check & (BST_CHECKED | BST_INDETERMINATE);
    case BM_SETCHECK: {
      UINT v = static_cast<UINT>(wParam);
      // Buttons with two states take indeterminate as checked.
      if (type != BS_3STATE && type != BS_AUTO3STATE && v == BST_INDETERMINATE) v = BST_CHECKED;
      ButtonState& s = States()[h];
      if (s.check != v) {
        s.check = v;
        InvalidateRect(h, nullptr, FALSE);
      }
      // Checking a radio button makes it a tab stop.
      if ((type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) && v == BST_CHECKED)
        SetWindowLongPtr(h, GWL_STYLE, GetWindowLongPtr(h, GWL_STYLE) | WS_TABSTOP);
      return 0;
    }
    case BM_GETSTATE: {
      ButtonState& s = States()[h];
      return static_cast<LRESULT>(s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0));
    }
    case BM_SETSTATE: SetPushed(h, wParam != 0); return 0;
    case BM_SETSTYLE:
      // The low 16 bits hold the button's own styles and are replaced; the general window styles
      // above them stay.
      SetWindowLongPtr(h, GWL_STYLE, (GetWindowLongPtr(h, GWL_STYLE) & ~0xFFFF) | (wParam & 0xFFFF));
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      // A click by message skips the pressed look and goes straight to the check and the
      // notification.
      if (IsWindowEnabled(h)) Click(h);
      return 0;
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(States()[h].image);
    case BM_SETIMAGE: return ReplaceImage(h, States()[h].image, wParam, lParam);
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, which BN_DOUBLECLICKED depends on.
  RegisterControlClass("BUTTON", ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC);
}

}  // namespace qvwin::detail
