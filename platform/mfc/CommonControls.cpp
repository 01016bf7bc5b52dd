// CProgressCtrl, CTabCtrl, CImageList and CListCtrl.
#include "mfc/CommonControls.h"

// Wraps the progress bar, tab and list view controls as window classes, and the Win32 image list
// as an owning object. The window classes hold no item data here: their methods pack arguments
// into a message or structure, send it to m_hWnd and cast the reply, so the control itself stores
// the state and Create has to succeed first. The image list class calls the ImageList functions on
// the handle it owns. The two sides meet when a list view is given an image list, whose handle it
// borrows.
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CImageList, CObject)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
}
// Both limits share one LPARAM as 16-bit halves, hence the short parameters. SetRange32 carries
// each limit in its own message parameter and takes full ints.
void CProgressCtrl::SetRange(short low, short high) { ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(low, high)); }
void CProgressCtrl::SetRange32(int low, int high) { ::SendMessage(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
void CProgressCtrl::GetRange(int& low, int& high) const {
  PBRANGE r{0, 0};
  ::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
  low = r.iLow;
  high = r.iHigh;
}
// Returns the position before the change, as OffsetPos and StepIt also do.
int CProgressCtrl::SetPos(int pos) { return static_cast<int>(::SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(pos), 0)); }
int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
int CProgressCtrl::OffsetPos(int delta) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_DELTAPOS, static_cast<WPARAM>(delta), 0));
}
int CProgressCtrl::SetStep(int step) { return static_cast<int>(::SendMessage(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(step), 0)); }
int CProgressCtrl::StepIt() { return static_cast<int>(::SendMessage(m_hWnd, PBM_STEPIT, 0, 0)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF colour) {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(colour)));
}
COLORREF CProgressCtrl::SetBkColor(COLORREF colour) {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(colour)));
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
}
LONG CTabCtrl::InsertItem(int index, LPCSTR text) { return InsertItem(index, text, 0); }
LONG CTabCtrl::InsertItem(int index, LPCSTR text, LPARAM param) {
  // The mask makes only the text and param fields count, so the image value of -1 is not read. The
  // const_cast is needed because TCITEM also serves for reading text back; an insert does not
  // write through the pointer.
  TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<LPSTR>(text), 0, -1, param};
  return static_cast<LONG>(::SendMessage(m_hWnd, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
BOOL CTabCtrl::DeleteItem(int index) { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(index), 0)); }
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
// The caller sets item->mask to choose the fields to fetch, and for text must also supply pszText
// and cchTextMax.
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::SetItem(int index, TCITEM* item) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)); }
// Returns the previously selected index, or -1 if there was none. The control sends no
// TCN_SELCHANGE for a change made this way, so the caller must switch the page contents itself.
int CTabCtrl::SetCurSel(int index) { return static_cast<int>(::SendMessage(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0)); }
BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
  return static_cast<int>(::SendMessage(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
// Converts in place. TRUE turns a display area into the window rectangle needed to surround it;
// FALSE turns a window rectangle into the display area left beneath the tabs.
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) { ::SendMessage(m_hWnd, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect)); }

CImageList::~CImageList() { DeleteImageList(); }
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}
// Takes ownership only when the handle is non-null and none is held yet. On FALSE the member is
// unchanged, so a list already owned is never overwritten.
BOOL CImageList::Attach(HIMAGELIST list) {
  if (!list || m_hImageList) return FALSE;
  m_hImageList = list;
  return TRUE;
}
// Hands ownership to the caller: the member becomes null, so the destructor will no longer destroy
// the list.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST l = m_hImageList;
  m_hImageList = nullptr;
  return l;
}
BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach clears the member before the handle is destroyed, so a later call, including the one
  // from the destructor, finds null and returns FALSE instead of destroying the list twice.
  return ImageList_Destroy(Detach());
}
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                       mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
// Pixels of maskColour become the transparent part, so no separate mask bitmap is needed.
int CImageList::Add(CBitmap* image, COLORREF maskColour) {
  return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, maskColour);
}
BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }
int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) {
  return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, static_cast<int>(point.x), static_cast<int>(point.y), style)
            : FALSE;
}

static LRESULT Lv(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(h, msg, w, l); }

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}
int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem) {
  // A negative width or subItem leaves its flag out of the mask, so the control ignores that
  // field. For example, width 80 with subItem -1 sends the text, format and width flags only.
  LVCOLUMN col{LVCF_TEXT | LVCF_FMT | (width >= 0 ? static_cast<UINT>(LVCF_WIDTH) : 0u) |
                   (subItem >= 0 ? static_cast<UINT>(LVCF_SUBITEM) : 0u),
               format, width, const_cast<LPSTR>(heading), 0, subItem};
  return static_cast<int>(Lv(m_hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&col)));
}
BOOL CListCtrl::DeleteColumn(int column) { return static_cast<BOOL>(Lv(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
BOOL CListCtrl::SetColumnWidth(int column, int width) {
  return static_cast<BOOL>(Lv(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
}
int CListCtrl::GetColumnWidth(int column) const { return static_cast<int>(Lv(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
int CListCtrl::InsertItem(const LVITEM* item) { return static_cast<int>(Lv(m_hWnd, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item))); }
int CListCtrl::InsertItem(int index, LPCSTR text) {
  LVITEM it{LVIF_TEXT, index, 0, 0, 0, const_cast<LPSTR>(text), 0, -1, 0, 0};
  return InsertItem(&it);
}
int CListCtrl::InsertItem(int index, LPCSTR text, int image) {
  LVITEM it{LVIF_TEXT | LVIF_IMAGE, index, 0, 0, 0, const_cast<LPSTR>(text), 0, image, 0, 0};
  return InsertItem(&it);
}
// The item and subitem indexes travel inside the structure, unlike SetItemText and SetItemState,
// which pass the item index in the message's WPARAM.
BOOL CListCtrl::SetItem(const LVITEM* item) { return static_cast<BOOL>(Lv(m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::GetItem(LVITEM* item) const { return static_cast<BOOL>(Lv(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) {
  LVITEM it{};
  it.iSubItem = subItem;
  it.pszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(Lv(m_hWnd, LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)));
}
CString CListCtrl::GetItemText(int index, int subItem) const {
  char buf[4096] = {};
  LVITEM it{};
  it.iSubItem = subItem;
  it.pszText = buf;
  // The size counts the terminator, so at most 4095 characters come back and longer text is cut.
  // The zeroed buffer yields an empty string if the control writes nothing.
  it.cchTextMax = sizeof buf;
  Lv(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it));
  return CString(buf);
}
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  // Only LVIF_PARAM is set, so the item's text, image and state stay as they are.
  LVITEM it{LVIF_PARAM, index, 0, 0, 0, nullptr, 0, 0, static_cast<LPARAM>(data), 0};
  return SetItem(&it);
}
DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM it{LVIF_PARAM, index, 0, 0, 0, nullptr, 0, 0, 0, 0};
  // If the fetch fails, lParam keeps its initial 0, so a result of 0 can mean either stored zero
  // or no such item.
  GetItem(&it);
  return static_cast<DWORD_PTR>(it.lParam);
}
// Only bits present in mask change. With state LVIS_SELECTED and mask LVIS_SELECTED |
// LVIS_FOCUSED, the item is selected and loses the focus. An index of -1 applies the change to all
// items.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM it{};
  it.state = state;
  it.stateMask = mask;
  return static_cast<BOOL>(Lv(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it)));
}
UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(Lv(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}
// The search starts after index and excludes it, so -1 is the way to include item 0.
int CListCtrl::GetNextItem(int index, int flags) const {
  return static_cast<int>(Lv(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(index), MAKELPARAM(flags, 0)));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Lv(m_hWnd, LVM_GETSELECTEDCOUNT)); }
// A position is the index of the next selected item plus one.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int i = GetNextItem(-1, LVNI_SELECTED);
  // The added one keeps item 0 distinct from the null position that means nothing is selected.
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1));
}
// Returns the item held in position and looks up its successor beforehand. With items 0 and 3
// selected, position starts at 1; the first call returns 0 and stores 4, the second returns 3 and
// stores null. A null position returns -1. Because a position is only an index, deleting or
// inserting items during the loop makes it refer to a different row.
int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  int i = static_cast<int>(reinterpret_cast<std::uintptr_t>(position)) - 1;
  int next = i >= 0 ? GetNextItem(i, LVNI_SELECTED) : -1;
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next + 1));
  return i;
}
int CListCtrl::GetItemCount() const { return static_cast<int>(Lv(m_hWnd, LVM_GETITEMCOUNT)); }
BOOL CListCtrl::DeleteItem(int index) { return static_cast<BOOL>(Lv(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(index))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(Lv(m_hWnd, LVM_DELETEALLITEMS)); }
// The control keeps only the raw handle, so the CImageList must stay alive while the control uses
// it. A null list removes the current one of that kind.
CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
  Lv(m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
  // The control does not delete image lists that an object owns.
  ModifyStyle(0, LVS_SHAREIMAGELISTS);
  return nullptr;
}
HIMAGELIST CListCtrl::GetImageList(int kind) const {
  return reinterpret_cast<HIMAGELIST>(Lv(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
}
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
  // A zero WPARAM means no mask, so exStyle replaces the whole extended style set. To add one
  // style, combine it with GetExtendedStyle first. The previous set is returned.
  return static_cast<DWORD>(Lv(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle)));
}
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Lv(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// With partialOK nonzero, an item that is already partly visible causes no scrolling.
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
  return static_cast<BOOL>(Lv(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOK));
}
int CListCtrl::FindItem(LVFINDINFO* info, int start) const {
  return static_cast<int>(Lv(m_hWnd, LVM_FINDITEM, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(info)));
}
// The compare function receives the lParam values of two items, not their indexes, plus data as
// its third argument. Items therefore need useful values from SetItemData first, and indexes held
// from before the sort may name other items afterwards.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  return static_cast<BOOL>(Lv(m_hWnd, LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
}
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO hi{point, 0, -1, 0};
  int i = static_cast<int>(Lv(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
  // The flags tell which part of the control was hit, or on which side the point lies outside it,
  // which the -1 returned for no item cannot show.
  if (flags) *flags = hi.flags;
  return i;
}
BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!rect) return FALSE;
  // The message reads the wanted portion, such as LVIR_BOUNDS or LVIR_LABEL, from the left field
  // before overwriting the rectangle, so this must be set before sending.
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(Lv(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(Lv(m_hWnd, LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(Lv(m_hWnd, LVM_GETCOUNTPERPAGE)); }
