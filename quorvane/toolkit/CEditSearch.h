// CEditSearch: the search-text field of the find dialogs.
//
// Not built from a layout: a dialog attaches it to its search-text item (SubclassWindow)
// and names its result list with SetNotifyTarget. The field selects its whole text
// whenever it gains the focus (a click into an unfocused field selects rather than
// placing the caret) and hands Up, Down, Page Up and Page Down to the list: the list takes
// the focus and is posted the key, so the list moves while the user types.
#ifndef QVTOOLKIT_CEDITSEARCH_H
#define QVTOOLKIT_CEDITSEARCH_H

#include "mfc/CButton.h"

class CEditSearch : public CEdit {
public:
    CEditSearch();
    ~CEditSearch() override;

    // SetNotifyTarget: the list that receives the navigation keys (null: they are dropped).
    void SetNotifyTarget(CWnd* target);

    CWnd* m_target = nullptr;

protected:
    UINT OnGetDlgCode() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
};

#endif  // QVTOOLKIT_CEDITSEARCH_H
