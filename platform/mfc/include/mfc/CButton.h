// Wrappers of the standard controls: CButton (class "BUTTON"), CStatic ("STATIC"), CEdit
// ("EDIT") and CListBox ("LISTBOX"). Owner-drawn buttons and list boxes draw themselves in
// DrawItem (and measure in MeasureItem), reached from their parent's WM_DRAWITEM.
// An owner-drawn button draws itself in DrawItem, reached from its parent's WM_DRAWITEM.
#pragma once

#include "mfc/CWnd.h"

class QVMFC_API CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class QVMFC_API CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xffff);
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
};

class QVMFC_API CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // end -1: to the end of the text; start -1: no selection.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
  void LimitText(int chars = 0);
  void SetLimitText(UINT chars);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer();
  int GetLineCount() const;
  int LineIndex(int line = -1) const;
  int LineLength(int charIndex = -1) const;
  int LineFromChar(int charIndex = -1) const;
  int GetLine(int line, LPSTR buffer, int maxLength) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int lines, int chars = 0);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void SetPasswordChar(char ch);
  char GetPasswordChar() const;
};

class QVMFC_API CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetText(int index, LPSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int SetCurSel(int index);
  int GetCurSel() const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSel(int index) const;
  int GetSelCount() const;
  int GetSelItems(int max, LPINT items) const;
  int FindString(int after, LPCSTR text) const;
  int FindStringExact(int after, LPCSTR text) const;
  int SelectString(int after, LPCSTR text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int SetItemDataPtr(int index, void* data);
  void* GetItemDataPtr(int index) const;
  int SetTopIndex(int index);
  int GetTopIndex() const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int GetItemRect(int index, LPRECT rect) const;
  // The item nearest to a client point; outside is TRUE when the point is below the items.
  UINT ItemFromPoint(CPoint point, BOOL& outside) const;
  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
