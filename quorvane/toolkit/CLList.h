// CLList: a self-drawn single-column list that holds no rows of its own: it shows the rows
// of an IndexQuery, fetching the text of a row when it draws it, so that an index of tens
// of thousands of names costs nothing to fill. The search dialogs create it in place of a
// dialog control (CreateList), give it a source, read its selection and react to its
// notices.
//
// Notices to the parent, posted: WM_COMMAND with the control id in the low word and code 1
// (a selection by mouse or keyboard) or 2 (a double click on the selected row) in the high
// word, the list in lParam; typed characters as WM_VKEYTOITEM (wParam the character, lParam
// the list).
//
// Rows are as high as the font's text; rowsDrawn rows are drawn (the last may be cut),
// rowsFull fit whole. The scroll bar shows when there are at least rowsDrawn rows; its
// thumb positions are read from the bar's 32-bit track position, so any row is reachable.
// The mouse wheel over the list scrolls it three rows a notch.
#ifndef QVTOOLKIT_CLLIST_H
#define QVTOOLKIT_CLLIST_H

#include "IndexQuery.h"
#include "mfc/CWnd.h"

class CLList : public CWnd {
public:
    static constexpr long kTextSize = 4096;

    CLList();
    ~CLList() override;

    // ClassName: the window class of the list (CS_DBLCLKS, arrow cursor).
    static const char* ClassName();
    // CreateList: creates the list window of that class.
    BOOL CreateList(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // SetDataSource: attaches source (null: no rows; not owned), selects initialRow when it
    // is a row (else row 0) and scrolls it into view.
    void SetDataSource(IndexQuery* source, long initialRow);
    long GetCount() const { return m_count; }
    long GetCurSel() const { return m_selected; }
    // SetCurSel: selects row and scrolls it into view; nothing for a row outside the list.
    void SetCurSel(long row);
    // GetItemText: the row's text into buffer (kTextSize bytes). Returned: its length; 0
    // without a source or for a row outside the list.
    long GetItemText(long row, char* buffer);
    void GetItemString(long row, CString& out);
    long GetItemInfo(long row, void* out, long size);
    // SelectKey: selects the source's row of key (the last row when it has none). Returned:
    // that row; 0 without a source or rows.
    long SelectKey(const char* key);

    long GetTopRow() const { return m_top; }
    long GetRowsDrawn() const { return m_rowsDrawn; }
    long GetRowsFull() const { return m_rowsFull; }
    long GetRowHeight() const { return m_rowHeight; }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    UINT OnGetDlgCode() override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    // OnMouseWheel: three rows a notch, as the bar's arrows scroll them.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    bool HasRows() const { return m_source != nullptr && m_count > 0; }
    long Full() const;
    long Step() const;
    long MaxTop() const;
    void Metrics(int height);
    void UpdateScrollBar();
    void UpdateScrollPos();
    void Notify(int code);
    void DrawFocus(CDC& dc);
    void ScrollIntoView(long row);

    IndexQuery* m_source = nullptr;
    long m_count = 0;
    long m_top = 0;
    long m_selected = 0;
    long m_rowsDrawn = 0;
    long m_rowsFull = 0;
    long m_rowHeight = 10;
    long m_charWidth = 6;
    HFONT m_font = nullptr;
};

#endif  // QVTOOLKIT_CLLIST_H
