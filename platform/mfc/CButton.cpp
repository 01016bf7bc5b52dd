// CButton, CStatic, CEdit and CListBox: wrappers of the standard controls.
#include "mfc/CButton.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns method calls into messages sent to the control's window, so the text, selection and check
// state live in the control and nothing is cached here. Each Create hands a system class name to
// CWnd::Create, and the other wrappers need the window that this makes, since they send to m_hWnd.
// Message results come back cast to the declared type, error codes included. The OnChildNotify
// overrides work in the opposite direction: they pick out owner-draw notifications, pass them to
// the drawing methods and leave the rest to CWnd.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("BUTTON", caption, style, rect, parent, id);
}
// The result is 0 for unchecked, 1 for checked and 2 for the indeterminate state of a three-state
// button.
int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL highlight) { ::SendMessage(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(highlight), 0); }
// The low 16 bits of a window style belong to the control class and the high bits are the general
// WS_ flags: 0x5000000B gives 0x000B.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw); }
// Returns the bitmap shown before. The button does not destroy it, so the caller still has to
// manage both handles.
HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}
// Does nothing by default, so an owner-drawn button stays blank unless a derived class draws it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// The button type is a number within the masked bits, not a set of flags, so it is compared for
// equality; testing single bits would also match other types.
BOOL CButton::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // An owner-drawn button draws itself.
  if (msg == WM_DRAWITEM && (GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // The result pointer is optional; the returned TRUE is what reports the message as handled.
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("STATIC", text, style, rect, parent, id);
}
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // An edit control gets no caption, so it starts out empty.
  return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
}
// The range 0 to -1 selects the whole text, and a start of -1 removes the selection.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
  // EM_SETSEL does not scroll by itself, so the caret has to be brought into view separately.
  if (!noScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}
void CEdit::GetSel(int& start, int& end) const {
  // Passing pointers yields full 32-bit positions, which the packed form of GetSel cannot hold.
  DWORD a = 0, b = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  start = static_cast<int>(a);
  end = static_cast<int>(b);
}
// Packs the start into the low word and the end into the high word: a selection from 3 to 7
// returns 0x00070003. Use the two-argument form for positions above 65535.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
// With nothing selected, the text is inserted at the caret.
void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}
// Limits what the user can enter; text set by the program may be longer. EM_LIMITTEXT and
// EM_SETLIMITTEXT are the same message, so SetLimitText has the same effect.
void CEdit::LimitText(int chars) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(chars), 0); }
void CEdit::SetLimitText(UINT chars) { ::SendMessage(m_hWnd, EM_SETLIMITTEXT, chars, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, readOnly, 0)); }
void CEdit::Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
// Deletes the selected text only, without touching the clipboard.
void CEdit::Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
BOOL CEdit::Undo() { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_UNDO, 0, 0)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0)); }
void CEdit::EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
// A line of -1 stands for the line with the caret; a line past the end returns -1.
int CEdit::LineIndex(int line) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0)); }
// Takes a character index, not a line number: the length of line n is LineLength(LineIndex(n)).
int CEdit::LineLength(int charIndex) const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(charIndex), 0));
}
int CEdit::LineFromChar(int charIndex) const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(charIndex), 0));
}
int CEdit::GetLine(int line, LPSTR buffer, int maxLength) const {
  // The first two bytes of the buffer carry its size to the control, so a smaller buffer cannot be
  // used.
  if (!buffer || maxLength < 2) return 0;
  // Capped before the cast, because 70000 would otherwise wrap to 4464.
  WORD size = static_cast<WORD>(std::min(maxLength, 0xFFFF));
  // EM_GETLINE reads the capacity from the first word and then overwrites it with text. The
  // control adds no terminator, so callers must rely on the returned count.
  std::memcpy(buffer, &size, sizeof size);
  return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}
int CEdit::GetFirstVisibleLine() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
// The message wants the horizontal amount first, the reverse of this method's parameters.
void CEdit::LineScroll(int lines, int chars) { ::SendMessage(m_hWnd, EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL modified) { ::SendMessage(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(modified), 0); }
// Going through unsigned char prevents sign extension: 0x95 stays 0x95 and does not become
// 0xFFFFFF95. A zero character shows the text unmasked.
void CEdit::SetPasswordChar(char ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch), 0); }
char CEdit::GetPasswordChar() const { return static_cast<char>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("LISTBOX", nullptr, style, rect, parent, id);
}
// Returns the index the string received, which in a sorted list need not be the last one, or a
// negative value on failure.
int CListBox::AddString(LPCSTR text) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
// An index of -1 appends. The string goes where asked, even in a list with the sort style.
int CListBox::InsertString(int index, LPCSTR text) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, index, 0)); }
void CListBox::ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }
int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
// The buffer must have room for GetTextLen(index) characters and the terminator.
int CListBox::GetText(int index, LPSTR buffer) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CListBox::GetText(int index, CString& text) const {
  int n = GetTextLen(index);
  // A bad index makes GetTextLen return LB_ERR, which is -1; without this test it would go into
  // the size calculation below.
  if (n < 0) {
    text.Empty();
    return;
  }
  // An owner-drawn list without stored strings copies a pointer-sized item value instead of text,
  // hence the additional room. For n = 5 in a 64-bit build this makes 5 + 8 + 1 = 14 bytes.
  std::vector<char> buf(static_cast<size_t>(n) + sizeof(ULONG_PTR) + 1);
  GetText(index, buf.data());
  text = buf.data();
}
int CListBox::GetTextLen(int index) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
}
// For single-selection lists; -1 clears the selection and then also returns LB_ERR.
int CListBox::SetCurSel(int index) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0)); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)); }
// For multiple-selection lists. The index travels in lParam here, and -1 applies the change to all
// items.
int CListBox::SetSel(int index, BOOL select) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETSEL, select, index)); }
int CListBox::GetSel(int index) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSEL, static_cast<WPARAM>(index), 0)); }
int CListBox::GetSelCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
int CListBox::GetSelItems(int max, LPINT items) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
}
// Matches a prefix without regard to case. The search starts after the given index and wraps
// around, so -1 searches from the top.
int CListBox::FindString(int after, LPCSTR text) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
}
int CListBox::FindStringExact(int after, LPCSTR text) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SelectString(int after, LPCSTR text) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
// A stored value of -1 looks the same as the error result.
DWORD_PTR CListBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CListBox::SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
void* CListBox::GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
int CListBox::SetTopIndex(int index) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0)); }
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
// The index counts only in lists with variable item heights; otherwise it must be 0.
int CListBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0));
}
int CListBox::GetItemRect(int index, LPRECT rect) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  // Takes client coordinates, each packed into 16 bits.
  LRESULT r = ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  // The high word is nonzero when the point lies outside the client area; the low word still names
  // the nearest item.
  outside = HIWORD(r);
  return LOWORD(r);
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Unlike the button type, these two styles are separate bits, so one mask test accepts either.
BOOL CListBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // An owner-drawn list box draws and measures its own items.
  if (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
    if (msg == WM_DRAWITEM) {
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      if (result) *result = TRUE;
      return TRUE;
    }
    if (msg == WM_MEASUREITEM) {
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      if (result) *result = TRUE;
      return TRUE;
    }
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}
