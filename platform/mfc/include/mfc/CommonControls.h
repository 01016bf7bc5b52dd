// Wrappers of the common controls: CProgressCtrl ("msctls_progress32"), CTabCtrl
// ("SysTabControl32"), CListCtrl ("SysListView32") and CImageList.
#pragma once

#include "mfc/CWnd.h"

// Wraps the native progress, tab and list controls and holds an image list handle. The three
// controls derive from CWnd, so an object gets its window from Create and the other calls then act
// on that window. CImageList is a plain CObject around an HIMAGELIST, and a list control takes a
// pointer to such an object in SetImageList.
class QVMFC_API CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short low, short high);
  // Takes full ints, for limits that do not fit the shorts of SetRange.
  void SetRange32(int low, int high);
  void GetRange(int& low, int& high) const;
  int SetPos(int pos);  // the previous position
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
  COLORREF SetBarColor(COLORREF colour);
  COLORREF SetBkColor(COLORREF colour);
};

class QVMFC_API CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LONG InsertItem(int index, LPCSTR text);
  LONG InsertItem(int index, LPCSTR text, LPARAM param);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, TCITEM* item);
  int GetCurSel() const;
  int SetCurSel(int index);  // the previous selection; no notification
  BOOL GetItemRect(int index, LPRECT rect) const;
  int HitTest(TCHITTESTINFO* info) const;
  // TRUE turns a display area into the tab window rectangle it needs; FALSE turns a window
  // rectangle into the area left for the page.
  void AdjustRect(BOOL larger, LPRECT rect);
};

class QVMFC_API CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)
 public:
  // Null in a new object, and both accessors below return it unchecked, so they can yield null.
  HIMAGELIST m_hImageList = nullptr;
  CImageList() = default;
  ~CImageList() override;
  // Copying is barred so that two objects cannot come to hold one handle through a copy.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColour);
  BOOL Remove(int index);
  int GetImageCount() const;
  BOOL Draw(CDC* dc, int index, POINT point, UINT style);
};

class QVMFC_API CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, LPCSTR text);
  int InsertItem(int index, LPCSTR text, int image);
  BOOL SetItem(const LVITEM* item);
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItemText(int index, int subItem, LPCSTR text);
  CString GetItemText(int index, int subItem) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // Only the bits set in mask change: LVIS_SELECTED for both arguments selects a row, and a state
  // of 0 with that mask clears it.
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const;
  int GetNextItem(int index, int flags) const;
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  // Returns the index at position and moves position on, leaving it null after the last selected
  // item. With rows 1 and 3 selected, a walk gives 1, then 3, then stops.
  int GetNextSelectedItem(POSITION& position) const;
  int GetItemCount() const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  // The list stays the caller's (the control shares it); returns null.
  CImageList* SetImageList(CImageList* list, int kind);
  HIMAGELIST GetImageList(int kind) const;
  DWORD SetExtendedStyle(DWORD exStyle);
  DWORD GetExtendedStyle() const;
  BOOL EnsureVisible(int index, BOOL partialOK = FALSE);
  int FindItem(LVFINDINFO* info, int start = -1) const;
  // The callback compares the items' data values, not their indexes, and gets data as its third
  // argument.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  int GetTopIndex() const;
  int GetCountPerPage() const;
};
