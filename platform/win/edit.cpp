// Edit control (class "EDIT"): text, caret and selection, layout into lines, drawing,
// keyboard and mouse editing, and the EM_* messages, one handler per message.
//
// Cut and copy set the CLIPBOARD selection, paste reads it; text the user selects (mouse
// or Shift with the keys) becomes the PRIMARY selection, and a middle click pastes PRIMARY
// at the point clicked.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "clipboard_x11.h"
#include "internal.h"

namespace qvwin::detail {

// Copies the selected text of an edit to the clipboard.
void SetClipboardTextOfSelection(HWND h);

namespace {

constexpr int kMargin = 2;  // pixels left and right of the text
constexpr int kDefaultLimit = 0x7FFFFFFE;

struct Line {
  int start;   // index of the first character
  int length;  // characters shown (without the line break)
};

struct EditState {
  std::string text;
  int anchor = 0;  // the fixed end of the selection
  int caret = 0;   // the moving end; the caret stands here
  int limit = kDefaultLimit;
  bool modified = false;
  bool focus = false;
  bool dragging = false;
  HFONT font = nullptr;
  int scrollX = 0;     // single-line: pixels scrolled to the left
  int firstLine = 0;   // multi-line: first line shown
  char password = 0;
  std::string undo;
  bool canUndo = false;
};

std::unordered_map<HWND, EditState>& States() {
  static std::unordered_map<HWND, EditState> s;
  return s;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }
bool Multi(HWND h) { return StyleOf(h) & ES_MULTILINE; }

void Notify(HWND h, WORD code) {
  if (HWND parent = GetParent(h))
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

// A device context with the edit's font, for measuring.
struct Measure {
  HDC dc;
  HGDIOBJ old;
  explicit Measure(HWND h) {
    dc = GetDC(h);
    HFONT f = States()[h].font;
    old = SelectObject(dc, f ? static_cast<HGDIOBJ>(f) : GetStockObject(SYSTEM_FONT));
  }
  ~Measure() {
    SelectObject(dc, old);
    ReleaseDC(WindowFromDC(dc), dc);
  }
  int Width(const std::string& s) const {
    SIZE sz{0, 0};
    if (!s.empty()) GetTextExtentPoint32(dc, s.data(), static_cast<int>(s.size()), &sz);
    return static_cast<int>(sz.cx);
  }
  int LineHeight() const {
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    return static_cast<int>(tm.tmHeight);
  }
};

// The characters as shown: the password character in place of each one.
std::string Shown(const EditState& s, int start, int length) {
  if (s.password) return std::string(static_cast<size_t>(length), s.password);
  return s.text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

RECT TextArea(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  r.left += kMargin;
  r.right = std::max(r.left, r.right - kMargin);
  return r;
}

// Lines of the text: broken at line breaks and, in a multi-line edit without horizontal
// scrolling, at spaces where a line would be wider than the edit.
std::vector<Line> Layout(HWND h, const Measure& m) {
  EditState& s = States()[h];
  std::vector<Line> lines;
  if (!Multi(h)) {
    lines.push_back(Line{0, static_cast<int>(s.text.size())});
    return lines;
  }
  bool wrap = !(StyleOf(h) & ES_AUTOHSCROLL);
  RECT area = TextArea(h);
  int width = static_cast<int>(area.right - area.left);
  int n = static_cast<int>(s.text.size());
  int i = 0;
  while (true) {
    int end = i;
    while (end < n && s.text[static_cast<size_t>(end)] != '\r' && s.text[static_cast<size_t>(end)] != '\n') ++end;
    int start = i;
    while (wrap && start < end && m.Width(Shown(s, start, end - start)) > width) {
      // The longest run of words that fits; a word longer than the line is cut.
      int fit = start + 1;
      while (fit < end && m.Width(Shown(s, start, fit + 1 - start)) <= width) ++fit;
      int brk = fit;
      for (int k = fit; k > start; --k)
        if (s.text[static_cast<size_t>(k - 1)] == ' ') {
          brk = k;
          break;
        }
      lines.push_back(Line{start, brk - start});
      start = brk;
    }
    lines.push_back(Line{start, end - start});
    if (end >= n) break;
    i = end + ((s.text[static_cast<size_t>(end)] == '\r' && end + 1 < n && s.text[static_cast<size_t>(end + 1)] == '\n') ? 2 : 1);
  }
  return lines;
}

int LineOf(const std::vector<Line>& lines, int index) {
  for (size_t i = lines.size(); i-- > 0;)
    if (index >= lines[i].start) return static_cast<int>(i);
  return 0;
}

int AlignOffset(HWND h, const Measure& m, const EditState& s, const Line& l) {
  DWORD style = StyleOf(h);
  RECT area = TextArea(h);
  int free = static_cast<int>(area.right - area.left) - m.Width(Shown(s, l.start, l.length));
  if (free <= 0 || (!Multi(h) && (style & ES_AUTOHSCROLL) && !(style & (ES_CENTER | ES_RIGHT)))) return 0;
  if (style & ES_RIGHT) return free;
  if (style & ES_CENTER) return free / 2;
  return 0;
}

// Client x of a character position on its line.
int XOf(HWND h, const Measure& m, const std::vector<Line>& lines, int index) {
  EditState& s = States()[h];
  const Line& l = lines[static_cast<size_t>(LineOf(lines, index))];
  int within = std::min(index - l.start, l.length);
  return static_cast<int>(TextArea(h).left) + AlignOffset(h, m, s, l) + m.Width(Shown(s, l.start, within)) -
         (Multi(h) ? 0 : s.scrollX);
}

// The character position nearest to a client point.
int IndexAt(HWND h, const Measure& m, const std::vector<Line>& lines, POINT p) {
  EditState& s = States()[h];
  int lh = std::max(1, m.LineHeight());
  int li = Multi(h) ? std::clamp(s.firstLine + static_cast<int>((p.y - 1) / lh), 0, static_cast<int>(lines.size()) - 1) : 0;
  const Line& l = lines[static_cast<size_t>(li)];
  int best = l.start, bestDist = 1 << 30;
  for (int k = 0; k <= l.length; ++k) {
    int x = XOf(h, m, lines, l.start + k);
    int d = std::abs(x - static_cast<int>(p.x));
    if (d < bestDist) best = l.start + k, bestDist = d;
  }
  return best;
}

// Scrolls so that the caret is visible.
void ScrollToCaret(HWND h) {
  EditState& s = States()[h];
  Measure m(h);
  auto lines = Layout(h, m);
  RECT area = TextArea(h);
  if (Multi(h)) {
    int lh = std::max(1, m.LineHeight());
    int visible = std::max(1, static_cast<int>((area.bottom - area.top) / lh));
    int li = LineOf(lines, s.caret);
    if (li < s.firstLine) s.firstLine = li;
    if (li >= s.firstLine + visible) s.firstLine = li - visible + 1;
    return;
  }
  int x = XOf(h, m, lines, s.caret) + s.scrollX;  // unscrolled position
  int width = static_cast<int>(area.right - area.left);
  int left = static_cast<int>(area.left);
  if (x - s.scrollX < left) s.scrollX = std::max(0, x - left - width / 3);
  if (x - s.scrollX > left + width) s.scrollX = x - left - width + width / 3;
  // Never scrolled past the end of the text: as much of it is shown as fits (a narrow
  // field whose text fits shows all of it, not its last digits after blank room).
  const int end = XOf(h, m, lines, static_cast<int>(s.text.size())) + s.scrollX - left;
  s.scrollX = std::clamp(s.scrollX, 0, std::max(0, end - width + 1));
}

void Changed(HWND h) {
  EditState& s = States()[h];
  s.modified = true;
  ScrollToCaret(h);
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, EN_UPDATE);
  if (IsWindow(h)) Notify(h, EN_CHANGE);
}

std::pair<int, int> Selection(const EditState& s) { return {std::min(s.anchor, s.caret), std::max(s.anchor, s.caret)}; }

// Replaces the selection by text (cut to the limit and, single-line, at the first line
// break); false when nothing could change.
bool ReplaceSelection(HWND h, std::string text, bool user) {
  EditState& s = States()[h];
  DWORD style = StyleOf(h);
  if (!Multi(h)) {
    size_t br = text.find_first_of("\r\n");
    if (br != std::string::npos) text.resize(br);
  }
  if (style & ES_UPPERCASE)
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE)
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto [a, b] = Selection(s);
  long long room = static_cast<long long>(s.limit) - (static_cast<long long>(s.text.size()) - (b - a));
  if (room < static_cast<long long>(text.size())) {
    text.resize(static_cast<size_t>(std::max(0LL, room)));
    if (user) Notify(h, EN_MAXTEXT);
    if (text.empty() && a == b) return false;
  }
  s.undo = s.text;
  s.canUndo = true;
  s.text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), text);
  s.anchor = s.caret = a + static_cast<int>(text.size());
  return true;
}

void Paint(HWND h, HDC dc) {
  EditState& s = States()[h];
  DWORD style = StyleOf(h);
  bool enabled = IsWindowEnabled(h);
  UINT msg = (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = ControlColourBrush(h, dc, msg);
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, brush);
  HGDIOBJ oldFont = SelectObject(dc, s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  COLORREF textColour = GetTextColor(dc);
  SetBkMode(dc, TRANSPARENT);
  Measure m(h);
  auto lines = Layout(h, m);
  int lh = std::max(1, m.LineHeight());
  RECT area = TextArea(h);
  IntersectClipRect(dc, static_cast<int>(c.left), static_cast<int>(c.top), static_cast<int>(c.right), static_cast<int>(c.bottom));
  auto [selA, selB] = Selection(s);
  bool showSel = selA != selB && (s.focus || (style & ES_NOHIDESEL));
  int first = Multi(h) ? s.firstLine : 0;
  for (int li = first; li < static_cast<int>(lines.size()); ++li) {
    int y = 1 + (li - first) * lh;
    if (y > c.bottom) break;
    const Line& l = lines[static_cast<size_t>(li)];
    int x0 = XOf(h, m, lines, l.start);
    std::string shown = Shown(s, l.start, l.length);
    TextOut(dc, x0, y, shown.c_str(), static_cast<int>(shown.size()));
    int a = std::max(selA, l.start), b = std::min(selB, l.start + l.length);
    if (showSel && a < b) {
      int xa = XOf(h, m, lines, a), xb = XOf(h, m, lines, b);
      RECT sel{xa, y, xb, y + lh};
      FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      std::string part = Shown(s, a, b - a);
      TextOut(dc, xa, y, part.c_str(), static_cast<int>(part.size()));
      SetTextColor(dc, textColour);
    }
  }
  if (s.focus && selA == selB) {
    int li = LineOf(lines, s.caret);
    int y = 1 + (li - first) * lh;
    int x = XOf(h, m, lines, s.caret);
    if (x >= area.left - 1 && x <= area.right + 1) {
      RECT caret{x, y, x + 1, y + lh};
      HBRUSH b = CreateSolidBrush(textColour);
      FillRect(dc, &caret, b);
      DeleteObject(b);
    }
  }
  SelectObject(dc, oldFont);
}

// Start of the word before (or after) a position, for Ctrl+arrow moves.
int WordBoundary(const std::string& t, int i, int step) {
  int n = static_cast<int>(t.size());
  auto isWord = [&](int k) { return k >= 0 && k < n && !std::isspace(static_cast<unsigned char>(t[static_cast<size_t>(k)])); };
  if (step < 0) {
    while (i > 0 && !isWord(i - 1)) --i;
    while (i > 0 && isWord(i - 1)) --i;
  } else {
    while (i < n && isWord(i)) ++i;
    while (i < n && !isWord(i)) ++i;
  }
  return i;
}

// The selected text, or "" when nothing is selected or the text is a password's.
std::string SelectedText(const EditState& s) {
  auto [a, b] = Selection(s);
  if (a == b || s.password) return {};
  return s.text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

// extend: the user stretches the selection, which becomes the PRIMARY selection.
void MoveCaret(HWND h, int to, bool extend) {
  EditState& s = States()[h];
  s.caret = std::clamp(to, 0, static_cast<int>(s.text.size()));
  if (!extend) s.anchor = s.caret;
  ScrollToCaret(h);
  InvalidateRect(h, nullptr, FALSE);
  if (std::string selected = SelectedText(s); extend && !selected.empty())
    SetSelectionText(SelectionKind::primary, selected);
}

void OnKeyDown(HWND h, UINT vk) {
  EditState& s = States()[h];
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  Measure m(h);
  auto lines = Layout(h, m);
  int li = LineOf(lines, s.caret);
  const Line& l = lines[static_cast<size_t>(li)];
  switch (vk) {
    case VK_LEFT:
      if (!shift && s.anchor != s.caret) MoveCaret(h, Selection(s).first, false);
      else MoveCaret(h, ctrl ? WordBoundary(s.text, s.caret, -1) : s.caret - 1, shift);
      break;
    case VK_RIGHT:
      if (!shift && s.anchor != s.caret) MoveCaret(h, Selection(s).second, false);
      else MoveCaret(h, ctrl ? WordBoundary(s.text, s.caret, 1) : s.caret + 1, shift);
      // Never stop between the two characters of a line break.
      if (s.caret > 0 && s.caret < static_cast<int>(s.text.size()) && s.text[static_cast<size_t>(s.caret - 1)] == '\r' &&
          s.text[static_cast<size_t>(s.caret)] == '\n')
        MoveCaret(h, s.caret + 1, shift);
      break;
    case VK_HOME: MoveCaret(h, ctrl ? 0 : l.start, shift); break;
    case VK_END: MoveCaret(h, ctrl ? static_cast<int>(s.text.size()) : l.start + l.length, shift); break;
    case VK_UP:
    case VK_DOWN: {
      if (!Multi(h)) {
        MoveCaret(h, vk == VK_UP ? s.caret - 1 : s.caret + 1, shift);
        break;
      }
      int target = li + (vk == VK_UP ? -1 : 1);
      if (target < 0 || target >= static_cast<int>(lines.size())) break;
      int x = XOf(h, m, lines, s.caret);
      int y = 1 + (target - s.firstLine) * std::max(1, m.LineHeight());
      MoveCaret(h, IndexAt(h, m, lines, POINT{x, y}), shift);
      break;
    }
    case VK_DELETE: {
      if (StyleOf(h) & ES_READONLY) break;
      if (s.anchor == s.caret) {
        if (s.caret >= static_cast<int>(s.text.size())) break;
        int next = s.caret + 1;
        if (s.text[static_cast<size_t>(s.caret)] == '\r' && next < static_cast<int>(s.text.size()) &&
            s.text[static_cast<size_t>(next)] == '\n')
          ++next;
        s.anchor = next;
      }
      if (shift) SetClipboardTextOfSelection(h);
      if (ReplaceSelection(h, "", true)) Changed(h);
      break;
    }
    case VK_INSERT:  // Ctrl+Insert copies, Shift+Insert pastes (where no accelerator took them)
      if (ctrl && !shift) SetClipboardTextOfSelection(h);
      if (shift && !ctrl && !(StyleOf(h) & ES_READONLY)) SendMessage(h, WM_PASTE, 0, 0);
      break;
  }
}

}  // namespace

void SetClipboardTextOfSelection(HWND h) {
  if (std::string selected = SelectedText(States()[h]); !selected.empty())
    SetSelectionText(SelectionKind::clipboard, selected);
}

namespace {

void OnChar(HWND h, unsigned char ch) {
  EditState& s = States()[h];
  DWORD style = StyleOf(h);
  bool readOnly = style & ES_READONLY;
  switch (ch) {
    case 3: SetClipboardTextOfSelection(h); return;  // Ctrl+C
    case 22:                                        // Ctrl+V
      if (!readOnly) SendMessage(h, WM_PASTE, 0, 0);
      return;
    case 24:  // Ctrl+X
      if (!readOnly) SendMessage(h, WM_CUT, 0, 0);
      return;
    case 26:  // Ctrl+Z
      if (!readOnly) SendMessage(h, EM_UNDO, 0, 0);
      return;
    case 1:  // Ctrl+A
      s.anchor = 0;
      MoveCaret(h, static_cast<int>(s.text.size()), true);
      return;
  }
  if (readOnly) return;
  if (ch == 8) {
    if (s.anchor == s.caret) {
      if (s.caret == 0) return;
      int prev = s.caret - 1;
      if (prev > 0 && s.text[static_cast<size_t>(prev)] == '\n' && s.text[static_cast<size_t>(prev - 1)] == '\r') --prev;
      s.anchor = prev;
    }
    if (ReplaceSelection(h, "", true)) Changed(h);
    return;
  }
  std::string insert;
  if (ch == '\r' || ch == '\n') {
    if (!Multi(h)) return;
    insert = "\r\n";
  } else if (ch == '\t') {
    if (!Multi(h)) return;
    insert = "\t";
  } else if (ch < 32) {
    return;
  } else {
    if ((style & ES_NUMBER) && !std::isdigit(ch)) {
      MessageBeep(0);
      return;
    }
    insert = std::string(1, static_cast<char>(ch));
  }
  if (ReplaceSelection(h, insert, true)) Changed(h);
}

// ---- one handler per message

// The state is made before anything else: the window text given to CreateWindow is the
// edit's first text.
LRESULT OnNcCreate(HWND h, WPARAM wParam, LPARAM lParam) {
  EditState s;
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s.text = cs->lpszName;
  if (cs && (cs->style & ES_PASSWORD)) s.password = '*';
  States()[h] = s;
  return DefWindowProc(h, WM_NCCREATE, wParam, lParam);
}

// New text: cut at the first line break (single-line) and at the limit, the caret at the
// start, nothing to undo; the window keeps a copy for DefWindowProc's text messages.
LRESULT OnSetText(HWND h, WPARAM wParam, LPARAM lParam) {
  EditState& s = States()[h];
  const char* text = reinterpret_cast<const char*>(lParam);
  s.text = text ? text : "";
  if (!Multi(h)) {
    size_t br = s.text.find_first_of("\r\n");
    if (br != std::string::npos) s.text.resize(br);
  }
  if (static_cast<int>(s.text.size()) > s.limit) s.text.resize(static_cast<size_t>(s.limit));
  s.anchor = s.caret = 0;
  s.scrollX = 0;
  s.firstLine = 0;
  s.modified = false;
  s.canUndo = false;
  DefWindowProc(h, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(s.text.c_str()));
  InvalidateRect(h, nullptr, TRUE);
  if (!Multi(h)) Notify(h, EN_CHANGE);
  return TRUE;
}

LRESULT OnGetText(HWND h, WPARAM wParam, LPARAM lParam) {
  EditState& s = States()[h];
  char* buffer = reinterpret_cast<char*>(lParam);
  int size = static_cast<int>(wParam);
  if (!buffer || size <= 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(s.text.size()));
  std::memcpy(buffer, s.text.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

LRESULT OnGetDlgCode(HWND h) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (Multi(h) && (StyleOf(h) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT OnFocus(HWND h, bool gained) {
  States()[h].focus = gained;
  InvalidateRect(h, nullptr, FALSE);
  Notify(h, gained ? EN_SETFOCUS : EN_KILLFOCUS);
  return 0;
}

LRESULT OnSize(HWND h) {
  ScrollToCaret(h);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// A press puts the caret at the point (Shift stretches the selection) and starts a drag; a
// double click selects the word there.
LRESULT OnLButtonDown(HWND h, WPARAM wParam, LPARAM lParam, bool doubleClick) {
  if (GetFocus() != h) SetFocus(h);
  EditState& s = States()[h];
  Measure m(h);
  auto lines = Layout(h, m);
  int at = IndexAt(h, m, lines, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (doubleClick) {
    s.anchor = WordBoundary(s.text, std::min(at + 1, static_cast<int>(s.text.size())), -1);
    MoveCaret(h, WordBoundary(s.text, at, 1), true);
    return 0;
  }
  MoveCaret(h, at, (wParam & MK_SHIFT) != 0);
  s.dragging = true;
  SetCapture(h);
  return 0;
}

LRESULT OnMouseMove(HWND h, LPARAM lParam) {
  EditState& s = States()[h];
  if (!s.dragging || GetCapture() != h) return 0;
  Measure m(h);
  auto lines = Layout(h, m);
  MoveCaret(h, IndexAt(h, m, lines, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
  return 0;
}

LRESULT OnLButtonUp(HWND h) {
  States()[h].dragging = false;
  if (GetCapture() == h) ReleaseCapture();
  return 0;
}

// PRIMARY goes in where the middle button was pressed.
LRESULT OnMButtonDown(HWND h, LPARAM lParam) {
  if (GetFocus() != h) SetFocus(h);
  if (StyleOf(h) & ES_READONLY) return 0;
  const std::string text = SelectionText(SelectionKind::primary);
  if (!IsWindow(h) || text.empty()) return 0;
  Measure m(h);
  MoveCaret(h, IndexAt(h, m, Layout(h, m), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), false);
  if (ReplaceSelection(h, text, true)) Changed(h);
  return 0;
}

LRESULT OnClear(HWND h) {
  if (StyleOf(h) & ES_READONLY) return 0;
  if (Selection(States()[h]).first != Selection(States()[h]).second && ReplaceSelection(h, "", true)) Changed(h);
  return 0;
}

LRESULT OnCut(HWND h) {
  if (StyleOf(h) & ES_READONLY) return 0;
  SetClipboardTextOfSelection(h);
  return OnClear(h);
}

LRESULT OnPaste(HWND h) {
  if (StyleOf(h) & ES_READONLY) return 0;
  // Reading another program's selection handles events meanwhile: the edit may be gone.
  const std::string text = SelectionText(SelectionKind::clipboard);
  // Nothing to paste leaves the selection as it is.
  if (IsWindow(h) && !text.empty() && ReplaceSelection(h, text, true)) Changed(h);
  return 0;
}

// A multi-line edit scrolls three lines a notch; a single line passes it to its parent.
LRESULT OnMouseWheel(HWND h, WPARAM wParam, LPARAM lParam) {
  if (!Multi(h)) return DefWindowProc(h, WM_MOUSEWHEEL, wParam, lParam);
  SendMessage(h, EM_LINESCROLL, 0, -static_cast<short>(HIWORD(wParam)) / 120 * 3);
  return 0;
}

LRESULT GetSel(HWND h, WPARAM wParam, LPARAM lParam) {
  auto [a, b] = Selection(States()[h]);
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
  return MAKELRESULT(static_cast<WORD>(std::min(a, 0xFFFF)), static_cast<WORD>(std::min(b, 0xFFFF)));
}

LRESULT SetSel(HWND h, WPARAM wParam, LPARAM lParam) {
  EditState& s = States()[h];
  int n = static_cast<int>(s.text.size());
  int a = static_cast<int>(static_cast<INT_PTR>(wParam)), b = static_cast<int>(lParam);
  if (a == -1) {
    s.anchor = s.caret;  // -1 removes the selection
  } else {
    if (b < 0 || b > n) b = n;
    a = std::clamp(a, 0, n);
    s.anchor = a;
    s.caret = b;
  }
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

// wParam 0: the replacement cannot be undone.
LRESULT ReplaceSel(HWND h, WPARAM wParam, LPARAM lParam) {
  if (ReplaceSelection(h, reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "", false)) {
    if (!wParam) States()[h].canUndo = false;
    Changed(h);
  }
  return 0;
}

LRESULT ScrollCaret(HWND h) {
  ScrollToCaret(h);
  InvalidateRect(h, nullptr, FALSE);
  return TRUE;
}

LRESULT LimitText(HWND h, WPARAM wParam) {
  EditState& s = States()[h];
  s.limit = wParam == 0 ? kDefaultLimit : static_cast<int>(std::min<WPARAM>(wParam, kDefaultLimit));
  return 0;
}

LRESULT SetReadOnly(HWND h, WPARAM wParam) {
  SetWindowLongPtr(h, GWL_STYLE, wParam ? (StyleOf(h) | ES_READONLY) : (StyleOf(h) & ~ES_READONLY));
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT Undo(HWND h) {
  EditState& s = States()[h];
  if (!s.canUndo) return FALSE;
  std::swap(s.text, s.undo);
  s.anchor = s.caret = static_cast<int>(s.text.size());
  Changed(h);
  return TRUE;
}

LRESULT SetPasswordChar(HWND h, WPARAM wParam) {
  States()[h].password = static_cast<char>(wParam);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT GetLineCount(HWND h) {
  Measure m(h);
  return static_cast<LRESULT>(Layout(h, m).size());
}

// The first character of a line (-1: the caret's line), or -1 past the last line.
LRESULT LineIndex(HWND h, WPARAM wParam) {
  Measure m(h);
  auto lines = Layout(h, m);
  int li = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (li == -1) li = LineOf(lines, States()[h].caret);
  return li >= 0 && li < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(li)].start : -1;
}

// The line of a character (-1: of the caret).
LRESULT LineFromChar(HWND h, WPARAM wParam) {
  Measure m(h);
  auto lines = Layout(h, m);
  int i = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (i == -1) i = States()[h].caret;
  return LineOf(lines, i);
}

// The length of the line holding a character (-1: the caret).
LRESULT LineLength(HWND h, WPARAM wParam) {
  Measure m(h);
  auto lines = Layout(h, m);
  int i = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (i == -1) i = States()[h].caret;
  return lines[static_cast<size_t>(LineOf(lines, i))].length;
}

// Copies a line into the buffer, whose size is in its first word; not terminated.
LRESULT GetLine(HWND h, WPARAM wParam, LPARAM lParam) {
  Measure m(h);
  auto lines = Layout(h, m);
  int li = static_cast<int>(wParam);
  char* buffer = reinterpret_cast<char*>(lParam);
  if (!buffer || li < 0 || li >= static_cast<int>(lines.size())) return 0;
  WORD size;
  std::memcpy(&size, buffer, sizeof size);
  const Line& l = lines[static_cast<size_t>(li)];
  int n = std::min<int>(size, l.length);
  std::memcpy(buffer, States()[h].text.data() + l.start, static_cast<size_t>(n));
  return n;
}

LRESULT LineScroll(HWND h, LPARAM lParam) {
  if (Multi(h)) {
    Measure m(h);
    int count = static_cast<int>(Layout(h, m).size());
    EditState& s = States()[h];
    s.firstLine = std::clamp(s.firstLine + static_cast<int>(lParam), 0, std::max(0, count - 1));
    InvalidateRect(h, nullptr, TRUE);
  }
  return TRUE;
}

LRESULT GetRect(HWND h, LPARAM lParam) {
  if (lParam) *reinterpret_cast<RECT*>(lParam) = TextArea(h);
  return 0;
}

// The edit's own messages, EM_GETSEL up to the last EM_* number.
constexpr UINT kFirstEditMessage = EM_GETSEL, kLastEditMessage = 0x00DF;

// Until WM_NCCREATE has made the edit's state (and after WM_NCDESTROY has removed it) every
// message gets the default answer.
LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) return OnNcCreate(h, wParam, lParam);
  if (!States().count(h)) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY: States().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintOrPrintClient(h, msg, wParam, [h](HDC dc) { Paint(h, dc); });
    case WM_SETFONT: return SetControlFont(h, States()[h].font, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(States()[h].font);
    case WM_SETTEXT: return OnSetText(h, wParam, lParam);
    case WM_GETTEXT: return OnGetText(h, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(States()[h].text.size());
    case WM_GETDLGCODE: return OnGetDlgCode(h);
    case WM_SETFOCUS: return OnFocus(h, true);
    case WM_KILLFOCUS: return OnFocus(h, false);
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_SIZE: return OnSize(h);
    case WM_KEYDOWN: OnKeyDown(h, static_cast<UINT>(wParam)); return 0;
    case WM_CHAR: OnChar(h, static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN: return OnLButtonDown(h, wParam, lParam, false);
    case WM_LBUTTONDBLCLK: return OnLButtonDown(h, wParam, lParam, true);
    case WM_MOUSEMOVE: return OnMouseMove(h, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(h);
    case WM_CAPTURECHANGED: States()[h].dragging = false; return 0;
    case WM_MBUTTONDOWN: return OnMButtonDown(h, lParam);
    case WM_MOUSEWHEEL: return OnMouseWheel(h, wParam, lParam);
    case WM_COPY: SetClipboardTextOfSelection(h); return 0;
    case WM_CUT: return OnCut(h);
    case WM_CLEAR: return OnClear(h);
    case WM_PASTE: return OnPaste(h);
    case EM_GETSEL: return GetSel(h, wParam, lParam);
    case EM_SETSEL: return SetSel(h, wParam, lParam);
    case EM_REPLACESEL: return ReplaceSel(h, wParam, lParam);
    case EM_SCROLLCARET: return ScrollCaret(h);
    case EM_LIMITTEXT: return LimitText(h, wParam);
    case EM_GETLIMITTEXT: return States()[h].limit;
    case EM_GETMODIFY: return States()[h].modified;
    case EM_SETMODIFY: States()[h].modified = wParam != 0; return 0;
    case EM_SETREADONLY: return SetReadOnly(h, wParam);
    case EM_CANUNDO: return States()[h].canUndo;
    case EM_UNDO: return Undo(h);
    case EM_EMPTYUNDOBUFFER: States()[h].canUndo = false; return 0;
    case EM_SETPASSWORDCHAR: return SetPasswordChar(h, wParam);
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(States()[h].password);
    case EM_GETLINECOUNT: return GetLineCount(h);
    case EM_GETFIRSTVISIBLELINE: return Multi(h) ? States()[h].firstLine : 0;
    case EM_LINEINDEX: return LineIndex(h, wParam);
    case EM_LINEFROMCHAR: return LineFromChar(h, wParam);
    case EM_LINELENGTH: return LineLength(h, wParam);
    case EM_GETLINE: return GetLine(h, wParam, lParam);
    case EM_LINESCROLL: return LineScroll(h, lParam);
    case EM_GETRECT: return GetRect(h, lParam);
  }
  return DefaultControlProc("EDIT", kFirstEditMessage, kLastEditMessage, h, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() { RegisterControlClass("EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM); }

}  // namespace qvwin::detail

namespace qvwin {
void SetClipboardText(const std::string& text) { detail::SetSelectionText(detail::SelectionKind::clipboard, text); }
std::string ClipboardText() { return detail::SelectionText(detail::SelectionKind::clipboard); }
}  // namespace qvwin
