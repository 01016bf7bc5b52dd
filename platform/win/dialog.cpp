// Dialog boxes: creation from templates, the dialog procedure's default (DefDlgProc),
// keyboard handling (IsDialogMessage), modal dialog boxes, message boxes, and the file and
// print dialogs answered by hooks.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "win/modal.h"
#include "win/placement.h"
#include "win/printers.h"

namespace qvwin::detail {

namespace {

struct DialogState {
  qvwin::MessageBoxHook messageBoxHook;
  std::vector<qvwin::MessageBoxRecord> log;
  qvwin::FileDialogHook fileHook;
  qvwin::PrintDialogHook printHook;
};

DialogState& D() {
  static DialogState d;
  return d;
}

DLGPROC DialogProcOf(HWND hwnd) { return reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC)); }

bool IsTabStop(HWND h) {
  Window* w = Get(h);
  return w && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

// Controls of a dialog in tab order: creation order, which is bottom to top of the z-order.
// A shown and enabled child marked WS_EX_CONTROLPARENT (a panel built into the dialog)
// lends its own controls, in their order, at its place.
void AppendTabOrder(const Window* parent, std::vector<HWND>& out, int depth) {
  for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it) {
    out.push_back(*it);
    const Window* c = Get(*it);
    if (c && depth < 16 && (c->exStyle & WS_EX_CONTROLPARENT) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
      AppendTabOrder(c, out, depth + 1);
  }
}

std::vector<HWND> TabOrder(HWND dialog) {
  std::vector<HWND> out;
  if (const Window* d = Get(dialog)) AppendTabOrder(d, out, 0);
  return out;
}

// Gives a control the focus as the dialog manager does: a control that keeps a selection
// (an edit) has all of its text selected, to be typed over.
void FocusControl(HWND h) {
  SetFocus(h);
  if (GetFocus() == h && (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) SendMessage(h, EM_SETSEL, 0, -1);
}

HWND FirstTabStop(HWND dialog) {
  for (HWND h : TabOrder(dialog))
    if (IsTabStop(h)) return h;
  return nullptr;
}

bool IsPushButton(HWND h) {
  char cls[16] = {};
  return h && GetClassName(h, cls, sizeof cls) && strcasecmp(cls, "BUTTON") == 0 &&
         (GetWindowLongPtr(h, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

// The default button: the one DM_SETDEFID named (among the controls of the panels within
// too), or else the first with BS_DEFPUSHBUTTON.
HWND DefaultButton(HWND dialog) {
  const LRESULT r = SendMessage(dialog, DM_GETDEFID, 0, 0);
  const std::vector<HWND> order = TabOrder(dialog);
  for (HWND h : order)
    if (HIWORD(r) == DC_HASDEFID && GetDlgCtrlID(h) == LOWORD(r)) return h;
  for (HWND h : order)
    if (IsPushButton(h) && (GetWindowLongPtr(h, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return h;
  return nullptr;
}

// Where a dialog's DM_SETDEFID id is kept: after the three documented slots.
constexpr int kDefIdSlot = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));
// Where the dialog's font (WM_SETFONT) is kept.
constexpr int kFontSlot = kDefIdSlot + static_cast<int>(sizeof(LONG_PTR));
// The font the template made for the dialog, deleted with it.
constexpr int kOwnedFontSlot = kFontSlot + static_cast<int>(sizeof(LONG_PTR));

// The font of a dialog template at the display's pixels per inch.
HFONT TemplateFont(const qvwin::DialogTemplate& tpl) {
  return CreateFont(-MulDiv(tpl.fontPoints, CurrentBackend().dpi(), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                    DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, tpl.fontFace.c_str());
}

// Dialog base units of a font, as Windows computes them: the extent of the 52 letters
// halved per letter pair and rounded, and the font's height.
SIZE BaseUnits(HFONT font) {
  HDC dc = qvwin::CreateImageDC(8, 8);
  HGDIOBJ old = SelectObject(dc, font);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{0, 0};
  GetTextExtentPoint32(dc, kLetters, 52, &extent);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{std::max<LONG>(1, (extent.cx / 26 + 1) / 2), std::max<LONG>(1, tm.tmHeight)};
}

// A template's length in pixels: dialog units through the font's base units (four across
// and eight down to a unit), or pixels at 96 per inch grown to the display's.
struct TemplateScale {
  bool dialogUnits;
  SIZE base;
  int dpi;
  int X(int v) const { return dialogUnits ? MulDiv(v, static_cast<int>(base.cx), 4) : MulDiv(v, dpi, 96); }
  int Y(int v) const { return dialogUnits ? MulDiv(v, static_cast<int>(base.cy), 8) : MulDiv(v, dpi, 96); }
};

}  // namespace

}  // namespace qvwin::detail

using namespace qvwin::detail;

LONG GetDialogBaseUnits() {
  qvwin::DialogTemplate standard;
  HFONT font = TemplateFont(standard);
  const SIZE base = BaseUnits(font);
  DeleteObject(font);
  return MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy));
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect || !Get(dialog)) return FALSE;
  HFONT font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
  HFONT made = font ? nullptr : TemplateFont(qvwin::DialogTemplate{});
  const SIZE base = BaseUnits(font ? font : made);
  if (made) DeleteObject(made);
  const TemplateScale scale{true, base, 96};
  rect->left = scale.X(static_cast<int>(rect->left));
  rect->right = scale.X(static_cast<int>(rect->right));
  rect->top = scale.Y(static_cast<int>(rect->top));
  rect->bottom = scale.Y(static_cast<int>(rect->bottom));
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(dialog);
  if (!w) return 0;
  DLGPROC proc = DialogProcOf(dialog);
  SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
  INT_PTR handled = proc ? proc(dialog, msg, wParam, lParam) : 0;
  if (!Get(dialog)) return handled;
  switch (msg) {
    // These answer with the dialog procedure's own result.
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      if (handled) return handled;
      break;
    default:
      if (handled) return GetWindowLongPtr(dialog, DWLP_MSGRESULT);
  }
  switch (msg) {
    case WM_INITDIALOG: return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_SETFOCUS: {
      HWND first = FirstTabStop(dialog);
      if (first) FocusControl(first);
      return 0;
    }
    case DM_GETDEFID: {
      LONG_PTR id = GetWindowLongPtr(dialog, kDefIdSlot);
      return id ? MAKELRESULT(static_cast<WORD>(id), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: SetWindowLongPtr(dialog, kDefIdSlot, static_cast<LONG_PTR>(wParam)); return TRUE;
    case WM_SETFONT: SetWindowLongPtr(dialog, kFontSlot, static_cast<LONG_PTR>(wParam)); return 0;
    case WM_GETFONT: return GetWindowLongPtr(dialog, kFontSlot);
    case WM_NCDESTROY:
      DeleteObject(reinterpret_cast<HGDIOBJ>(GetWindowLongPtr(dialog, kOwnedFontSlot)));
      return DefWindowProc(dialog, msg, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(dialog, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_COMMAND:
    case WM_NOTIFY: return 0;
  }
  return DefWindowProc(dialog, msg, wParam, lParam);
}

namespace qvwin::detail {

// The dialog class; its procedure is DefDlgProc and it keeps the dialog longs.
void RegisterDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = kOwnedFontSlot + static_cast<int>(sizeof(LONG_PTR));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  RegisterClass(&wc);
}

}  // namespace qvwin::detail

namespace qvwin {

HWND CreateDialogFromTemplate(const DialogTemplate& tpl, HWND parent, DLGPROC proc, LPARAM param) {
  DWORD style = tpl.style & ~WS_VISIBLE;
  bool child = style & WS_CHILD;
  if (!child) style |= WS_POPUP;
  // The dialog's font, and the pixels of the template's units with it.
  HFONT font = TemplateFont(tpl);
  const TemplateScale scale{tpl.dialogUnits, BaseUnits(font), CurrentBackend().dpi()};
  int x = scale.X(tpl.x), y = scale.Y(tpl.y);
  RECT wr{0, 0, scale.X(tpl.cx), scale.Y(tpl.cy)};
  AdjustWindowRectEx(&wr, style, FALSE, tpl.exStyle);
  int width = static_cast<int>(wr.right - wr.left), height = static_cast<int>(wr.bottom - wr.top);
  if (!child) {
    // Position relative to the owner's top-left corner; DS_CENTER centres it on the owner,
    // or on the work area when there is no owner or the owner cannot hold it (the main
    // frame's strip). Either way the dialog lies wholly on the work area.
    RECT owner = qvwin::WorkArea();
    const HWND root = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    const bool owned = root && GetWindowRect(root, &owner);
    RECT placed{x, y, x + width, y + height};
    if (tpl.style & DS_CENTER) {
      placed = qvwin::CentreOnWorkArea(placed, owned ? &owner : nullptr);
    } else {
      OffsetRect(&placed, static_cast<int>(owner.left), static_cast<int>(owner.top));
      placed = qvwin::KeepOnWorkArea(placed);
    }
    // A dialog of a dialog that would lie on its owner's corner is moved down and right by
    // a caption's height: the owner's caption and buttons stay in sight beside it.
    char ownerClass[16] = {};
    if (owned && GetClassName(root, ownerClass, sizeof ownerClass) && std::strcmp(ownerClass, WC_DIALOG) == 0 &&
        placed.left == owner.left && placed.top == owner.top) {
      const int step = GetSystemMetrics(SM_CYCAPTION);
      OffsetRect(&placed, step, step);
      placed = qvwin::KeepOnWorkArea(placed);
      if (placed.left == owner.left && placed.top == owner.top)  // up and left at the work area's corner
        placed = qvwin::KeepOnWorkArea(RECT{placed.left - step, placed.top - step, placed.right - step, placed.bottom - step});
    }
    x = static_cast<int>(placed.left);
    y = static_cast<int>(placed.top);
  }
  HWND dlg = CreateWindowEx(tpl.exStyle, WC_DIALOG, tpl.caption.c_str(), style, x, y, width, height, parent, nullptr,
                            nullptr, nullptr);
  if (!dlg) {
    DeleteObject(font);
    return nullptr;
  }
  SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SetWindowLongPtr(dlg, kOwnedFontSlot, reinterpret_cast<LONG_PTR>(font));
  SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const DialogItemTemplate& item : tpl.items) {
    const int left = scale.X(item.x), top = scale.Y(item.y);
    HWND c = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD | WS_VISIBLE,
                            left, top, scale.X(item.x + item.cx) - left, scale.Y(item.y + item.cy) - top, dlg,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
    if (!c) {
      LogError("dialog %d: control %d of class \"%s\" was not created", tpl.id, item.id, item.className.c_str());
      continue;
    }
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (!IsWindow(dlg)) return nullptr;
  HWND first = FirstTabStop(dlg);
  if (SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dlg)) {
    first = FirstTabStop(dlg);
    if (first) FocusControl(first);
  }
  if (IsWindow(dlg) && (tpl.style & WS_VISIBLE)) ShowWindow(dlg, SW_SHOW);
  return IsWindow(dlg) ? dlg : nullptr;
}

bool DialogEnded(HWND dialog, INT_PTR* result) {
  Window* w = Get(dialog);
  if (!w || !w->dialogEnded) return false;
  if (result) *result = w->dialogResult;
  return true;
}

void SetMessageBoxHook(MessageBoxHook hook) { D().messageBoxHook = std::move(hook); }
const std::vector<MessageBoxRecord>& MessageBoxLog() { return D().log; }
void ClearMessageBoxLog() { D().log.clear(); }
void SetFileDialogHook(FileDialogHook hook) { D().fileHook = std::move(hook); }
void SetPrintDialogHook(PrintDialogHook hook) { D().printHook = std::move(hook); }

void PaperSizeMm(short paper, int* widthMm, int* heightMm) {
  int w = 210, h = 297;
  switch (paper) {
    case DMPAPER_LETTER: w = 216, h = 279; break;
    case DMPAPER_LEGAL: w = 216, h = 356; break;
    case DMPAPER_A3: w = 297, h = 420; break;
    case DMPAPER_A5: w = 148, h = 210; break;
  }
  if (widthMm) *widthMm = w;
  if (heightMm) *heightMm = h;
}

}  // namespace qvwin

static const qvwin::DialogTemplate* TemplateOf(LPCSTR name) {
  if (!name) return nullptr;
  int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name))
                                : (name[0] == '#' ? std::atoi(name + 1) : -1);
  return id < 0 ? nullptr : qvwin::FindDialogTemplate(id);
}

HWND CreateDialogParam(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  const qvwin::DialogTemplate* tpl = TemplateOf(templateName);
  return tpl ? qvwin::CreateDialogFromTemplate(*tpl, parent, proc, param) : nullptr;
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, parent, proc, 0);
}

namespace qvwin {

namespace {

std::vector<HWND>& ModalWindows() {
  static std::vector<HWND> windows;  // innermost last
  return windows;
}

}  // namespace

void PushModalWindow(HWND window) { ModalWindows().push_back(window); }

void PopModalWindow(HWND window) {
  std::vector<HWND>& s = ModalWindows();
  auto it = std::find(s.rbegin(), s.rend(), window);
  if (it != s.rend()) s.erase(std::next(it).base());
}

bool ModalLoopRuns() {
  for (HWND h : ModalWindows())
    if (IsWindow(h)) return true;
  return detail::LoopHandlerDepth() > 0;
}

HWND InnermostModalWindow() {
  for (auto it = ModalWindows().rbegin(); it != ModalWindows().rend(); ++it)
    if (IsWindow(*it)) return *it;
  return nullptr;
}

bool AcceptsCloseRequest(HWND h) {
  if (!h || !IsWindowEnabled(h)) return false;
  const HWND innermost = InnermostModalWindow();
  return !innermost || qvwin::detail::OwnedBy(h, GetAncestor(innermost, GA_ROOT));
}

}  // namespace qvwin

namespace qvwin::detail {

HWND RunningModalWindow() {
  Window* w = TopLevelOf(Get(qvwin::InnermostModalWindow()));
  return w && IsVisibleTree(w) ? w->handle : nullptr;
}

HWND RunningMessageBox() {
  Window* w = Get(RunningModalWindow());
  return w && w->messageBox ? w->handle : nullptr;
}

bool HeldBackByModalLoop(HWND h) {
  const HWND modal = RunningModalWindow();
  return modal && !OwnedBy(h, modal) && !TrackedMenuWindow(h);
}

bool ShowFileDialog(bool save, OPENFILENAME& ofn);
bool ShowPrintDialog(PRINTDLG& pd, const qvwin::PrintDestinationList& printers);

namespace {

// Runs a dialog made from tpl modally: the owner is disabled, the loop runs until
// EndDialog, the owner is enabled again and the dialog destroyed. -1 when it cannot be made.
// A message box lies above every window of the program while it runs; afterwards the
// window that was active before it is active again, with the focus where it was.
INT_PTR RunModal(const qvwin::DialogTemplate& tpl, HWND parent, DLGPROC proc, LPARAM param, bool messageBox) {
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  const HWND activeBefore = GetActiveWindow(), focusBefore = GetFocus();
  qvwin::DialogTemplate modal = tpl;
  modal.style &= ~WS_VISIBLE;
  HWND dlg = qvwin::CreateDialogFromTemplate(modal, parent, proc, param);
  if (!dlg) return -1;
  if (messageBox) Get(dlg)->messageBox = true;
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  INT_PTR result = -1;
  bool shown = false;
  if (!qvwin::DialogEnded(dlg, &result)) {
    // Named as the innermost loop's window before it shows, so that it is shown above all.
    qvwin::PushModalWindow(dlg);
    ShowWindow(dlg, SW_SHOW);
    shown = true;
    // A pump inside the loop hands the dialog's keys to it too.
    qvwin::PushLoopHandler([dlg](MSG& m) { return IsWindow(dlg) && IsDialogMessage(dlg, &m); });
    MSG msg;
    while (IsWindow(dlg) && !qvwin::DialogEnded(dlg, &result)) {
      if (!GetMessage(&msg, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!IsDialogMessage(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    qvwin::PopModalWindow(dlg);
    qvwin::PopLoopHandler();
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  // The owner is active again; a message box, or a dialog of no window, gives the activation
  // back to the window that had it (else no window would have the keys afterwards).
  HWND returnTo = owner && IsWindow(owner) ? owner : nullptr;
  if ((messageBox || !returnTo) && activeBefore && activeBefore != dlg && IsWindowVisible(activeBefore) &&
      IsWindowEnabled(activeBefore))
    returnTo = activeBefore;
  if (IsWindow(dlg)) {
    qvwin::DialogEnded(dlg, &result);
    if (messageBox && shown) {
      ShowWindow(dlg, SW_HIDE);
      CurrentBackend().messageBoxEnded(Get(dlg), Get(returnTo));
    }
    DestroyWindow(dlg);
  } else if (messageBox && shown) {
    CurrentBackend().messageBoxEnded(nullptr, Get(returnTo));
  }
  if (returnTo && IsWindow(returnTo)) SetActiveWindow(returnTo);
  if (messageBox && focusBefore && returnTo && IsWindow(focusBefore) && GetAncestor(focusBefore, GA_ROOT) == returnTo &&
      IsWindowVisible(focusBefore) && IsWindowEnabled(focusBefore))
    SetFocus(focusBefore);
  // A window that was active with the focus nowhere (its focused control had gone) is so
  // again: activation alone would have given the focus to one of its controls.
  if (messageBox && !focusBefore && returnTo && returnTo == activeBefore && GetActiveWindow() == returnTo) SetFocus(nullptr);
  return result;
}

}  // namespace

INT_PTR RunModalTemplate(const qvwin::DialogTemplate& tpl, HWND parent, DLGPROC proc, LPARAM param) {
  return RunModal(tpl, parent, proc, param, false);
}

}  // namespace qvwin::detail

INT_PTR DialogBoxParam(HINSTANCE, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  const qvwin::DialogTemplate* tpl = TemplateOf(templateName);
  return tpl ? RunModalTemplate(*tpl, parent, proc, param) : -1;
}

INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, parent, proc, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  Window* w = Get(dialog);
  if (!w) return FALSE;
  w->dialogEnded = true;
  w->dialogResult = result;
  // The modal loop notices the flag after the current message; hide now, as the system does.
  ShowWindow(dialog, SW_HIDE);
  qvwin::WakeMessageLoop();
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  auto order = TabOrder(dialog);
  if (order.empty()) return nullptr;
  if (previous) std::reverse(order.begin(), order.end());
  auto it = std::find(order.begin(), order.end(), control);
  size_t start = it == order.end() ? order.size() - 1 : static_cast<size_t>(it - order.begin());
  for (size_t k = 1; k <= order.size(); ++k) {
    HWND h = order[(start + k) % order.size()];
    if (IsTabStop(h)) return h;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  // Groups start at a control with WS_GROUP; move within the group of control.
  auto order = TabOrder(dialog);
  auto it = std::find(order.begin(), order.end(), control);
  if (it == order.end()) return nullptr;
  size_t i = static_cast<size_t>(it - order.begin());
  size_t first = i;
  while (first > 0 && !(GetWindowLongPtr(order[first], GWL_STYLE) & WS_GROUP)) --first;
  size_t last = i;
  while (last + 1 < order.size() && !(GetWindowLongPtr(order[last + 1], GWL_STYLE) & WS_GROUP)) ++last;
  size_t n = last - first + 1;
  for (size_t k = 1; k <= n; ++k) {
    size_t j = previous ? first + (i - first + n - k) % n : first + (i - first + k) % n;
    HWND h = order[j];
    if (IsWindowVisible(h) && IsWindowEnabled(h)) return h;
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !Get(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR;
  if (key) {
    LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
      UINT vk = static_cast<UINT>(msg->wParam);
      if (msg->message == WM_KEYDOWN) {
        switch (vk) {
          case VK_ESCAPE: {
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
            return TRUE;
          }
          case VK_RETURN: {
            // The focused push button, or the default one; its command goes where its
            // clicks go (its parent: the dialog, or a panel within it).
            HWND focus = GetFocus();
            HWND target = focus && IsChild(dialog, focus) && IsPushButton(focus) ? focus : DefaultButton(dialog);
            if (!target)
              SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            else if (IsWindowEnabled(target))
              SendMessage(GetParent(target), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(target), BN_CLICKED),
                          reinterpret_cast<LPARAM>(target));
            return TRUE;
          }
          case VK_TAB:
            if (!(code & DLGC_WANTTAB)) {
              HWND next = GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0);
              if (next) FocusControl(next);
              return TRUE;
            }
            break;
        }
      } else if (vk == 27 || vk == '\r' || (vk == '\t' && !(code & DLGC_WANTTAB))) {
        return TRUE;  // the character of a key the dialog handled
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

// ---------------------------------------------------------------- message boxes

namespace {

// Buttons of each message box type (MB_OK ... MB_RETRYCANCEL), in the order shown.
const int kButtons[6][3] = {{IDOK, 0, 0},           {IDOK, IDCANCEL, 0}, {IDABORT, IDRETRY, IDIGNORE},
                            {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0},    {IDRETRY, IDCANCEL, 0}};

const char* ButtonText(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
  }
  return "";
}

struct BoxState {
  UINT type;
  int defaultId;
};

INT_PTR CALLBACK MessageBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<BoxState*>(GetWindowLongPtr(h, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(h, DWLP_USER, lParam);
      st = reinterpret_cast<BoxState*>(lParam);
      SetFocus(GetDlgItem(h, st->defaultId));
      return FALSE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      UINT kind = st->type & MB_TYPEMASK;
      if (GetDlgItem(h, id)) {
        EndDialog(h, id);
      } else if (id == IDCANCEL && kind == MB_OK) {
        // Escape closes a box that has only OK.
        EndDialog(h, IDOK);
      }
      return TRUE;
    }
  }
  return FALSE;
}

// A message box on the screen: the text, then a row of buttons, centred on its owner.
int ShowMessageBoxWindow(HWND owner, const std::string& text, const std::string& caption, UINT type, int defaultId) {
  UINT kind = type & MB_TYPEMASK;
  if (kind > 5) kind = 0;
  qvwin::DialogTemplate tpl;
  tpl.caption = caption;
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  tpl.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
  HDC probe = qvwin::CreateImageDC(8, 8);
  HFONT font = TemplateFont(tpl);
  HGDIOBJ old = SelectObject(probe, font);
  RECT tr{0, 0, 400, 0};
  DrawText(probe, text.c_str(), static_cast<int>(text.size()), &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(probe, old);
  DeleteObject(font);
  DeleteDC(probe);
  int buttons = 0;
  while (buttons < 3 && kButtons[kind][buttons]) ++buttons;
  const int bw = 75, bh = 23, gap = 6, margin = 12;
  // The template is in pixels at 96 per inch (it grows with the display's, as the font did).
  const int dpi = CurrentBackend().dpi();
  int textW = MulDiv(static_cast<int>(tr.right - tr.left), 96, dpi);
  int textH = MulDiv(static_cast<int>(tr.bottom - tr.top), 96, dpi);
  int rowW = buttons * bw + (buttons - 1) * gap;
  tpl.cx = std::max(textW, rowW) + 2 * margin;
  tpl.cy = margin + textH + margin + bh + margin;
  qvwin::DialogItemTemplate label;
  label.className = "STATIC";
  label.id = IDC_STATIC;
  label.text = text;
  label.style = SS_LEFT | SS_NOPREFIX;
  label.x = margin, label.y = margin, label.cx = textW + 2, label.cy = textH;
  tpl.items.push_back(label);
  int x = (tpl.cx - rowW) / 2;
  for (int i = 0; i < buttons; ++i) {
    qvwin::DialogItemTemplate b;
    b.className = "BUTTON";
    b.id = kButtons[kind][i];
    b.text = ButtonText(b.id);
    b.style = WS_TABSTOP | (b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b.x = x + i * (bw + gap), b.y = margin + textH + margin, b.cx = bw, b.cy = bh;
    tpl.items.push_back(b);
  }
  BoxState st{type, defaultId};
  INT_PTR r = RunModal(tpl, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&st), true);
  return r < 0 ? defaultId : static_cast<int>(r);
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  qvwin::MessageBoxRecord rec{owner, text ? text : "", caption ? caption : "Error", type, 0};
  UINT kind = type & MB_TYPEMASK;
  if (kind > 5) kind = 0;
  int def = static_cast<int>((type >> 8) & 3);
  int answer = kButtons[kind][def] ? kButtons[kind][def] : kButtons[kind][0];
  // A task-modal box disables every top-level window of the thread while it runs (as one
  // with an owner disables its owner), so that none of them is closed or used under it.
  std::vector<HWND> disabled;
  // Disabling a window takes the focus from it: the box gives it back when it ends.
  const HWND focusBefore = GetFocus();
  if (type & MB_TASKMODAL)
    for (qvwin::detail::Window* w : qvwin::detail::AllTopLevels())
      if (IsWindowEnabled(w->handle)) disabled.push_back(w->handle);
  for (HWND h : disabled) EnableWindow(h, FALSE);
  if (D().messageBoxHook)
    answer = D().messageBoxHook(rec);
  else if (qvwin::CurrentDisplay() == qvwin::Display::x11)
    answer = ShowMessageBoxWindow(owner, rec.text, rec.caption, type, answer);
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  // (Unless the focus went on to another window meanwhile: activation alone gives it to the
  // top-level window.)
  const HWND focusNow = GetFocus();
  if (focusBefore && IsWindow(focusBefore) && IsWindowVisible(focusBefore) && IsWindowEnabled(focusBefore) &&
      (!focusNow || (focusNow != focusBefore && focusNow == GetAncestor(focusBefore, GA_ROOT))))
    SetFocus(focusBefore);
  rec.answer = answer;
  D().log.push_back(rec);
  return answer;
}

// ---------------------------------------------------------------- file and print dialogs

static BOOL FileDialog(OPENFILENAME* ofn, bool save) {
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  if (D().fileHook) {
    if (!D().fileHook(save, *ofn)) return FALSE;
  } else if (qvwin::CurrentDisplay() == qvwin::Display::x11) {
    if (!ShowFileDialog(save, *ofn)) return FALSE;
  } else {
    return FALSE;  // headless without a hook: nobody to ask, cancelled
  }
  ofn->lpstrFile[ofn->nMaxFile - 1] = 0;
  const char* slash = std::strrchr(ofn->lpstrFile, '/');
  ofn->nFileOffset = static_cast<WORD>(slash ? slash - ofn->lpstrFile + 1 : 0);
  const char* dot = std::strrchr(ofn->lpstrFile + ofn->nFileOffset, '.');
  ofn->nFileExtension = static_cast<WORD>(dot ? dot - ofn->lpstrFile + 1 : std::strlen(ofn->lpstrFile));
  return ofn->lpstrFile[0] ? TRUE : FALSE;
}

BOOL GetOpenFileName(OPENFILENAME* ofn) { return FileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return FileDialog(ofn, true); }

BOOL PrintDlg(PRINTDLG* pd) {
  if (!pd) return FALSE;
  if (pd->nMinPage == 0) pd->nMinPage = 1;
  if (pd->nMaxPage < pd->nMinPage) pd->nMaxPage = pd->nMinPage;
  if (!(pd->Flags & PD_PAGENUMS)) {
    pd->nFromPage = pd->nMinPage;
    pd->nToPage = pd->nMaxPage;
  }
  const qvwin::PrintDestinationList printers = qvwin::ListPrintDestinations();
  qvwin::ProposeDefaultPrinter(pd->setup, printers);
  if (D().printHook) {
    if (!D().printHook(*pd)) return FALSE;
  } else if (qvwin::CurrentDisplay() == qvwin::Display::x11) {
    if (!ShowPrintDialog(*pd, printers)) return FALSE;
  } else if (pd->setup.outputPath.empty() && pd->setup.printer.empty()) {
    pd->setup.outputPath = "quorvane-print.pdf";
  }
  if (pd->setup.outputPath.empty() && pd->setup.printer.empty()) return FALSE;
  qvwin::PaperSizeMm(pd->setup.dmPaperSize, &pd->setup.paperWidthMm, &pd->setup.paperHeightMm);
  pd->devMode = DEVMODE{};
  pd->devMode.dmOrientation = pd->setup.dmOrientation;
  pd->devMode.dmPaperSize = pd->setup.dmPaperSize;
  pd->hDevMode = &pd->devMode;
  if (pd->Flags & PD_RETURNDC) {
    qvwin::PdfSetup s;
    s.path = pd->setup.outputPath;
    s.paperWidthMm = pd->setup.paperWidthMm;
    s.paperHeightMm = pd->setup.paperHeightMm;
    s.landscape = pd->setup.dmOrientation == DMORIENT_LANDSCAPE;
    s.paper = pd->setup.dmPaperSize;
    s.printer = pd->setup.printer;
    s.dpi = pd->setup.dpi > 0 ? pd->setup.dpi : 300;
    pd->hDC = qvwin::CreatePdfDC(s);
    if (!pd->hDC) return FALSE;
  }
  return TRUE;
}
