// QVGUI::ImgPopButton: the image button that opens a choice (code "sppb").
//
// A press opens the button's menu: its own, built from the item texts of its layout record
// (item i has the command id i), or one its owner panel gave it (SetMenu). Just before the
// menu opens the owner panel may prepare it (PreparePopupMenu). A menu with a submenu at
// its top shows that submenu, right-aligned under the button, with the check mark of its
// first item taken away; a location-mode menu (LocModMenu) opens right-aligned, any other
// left-aligned under the button. In drop-list mode the button opens a drop-down list
// instead, which its owner panel fills and places (FillDropList).
//
// The choice becomes the current item (a position of the own list, or the command id
// chosen) and reaches the parent window as WM_COMMAND with wParam the control id and lParam
// the item, posted. A command id at or above the count of the button's own menu is no
// choice. Escape in the drop list arrives as item 0xFFFF: it is posted on as a choice, but
// the current item is kept, so the caption does not go blank.
//
// The caption (with the show-caption flag and a font) is the current item's text by the
// caption mode: 0 or 1 the item text of the list, 2 the text of the menu command whose id
// is the current item, 3 "group: item" where the group is the item at position
// current / 10 - 1 of the menu's first submenu (group 0: the item text alone).
//
// Layout fields from 10 on (read when the record holds at least 17 fields): 10 image x,
// 11 image y, 12 caption mode, 13 item texts (each ended by a carriage return), 14 text
// colour ("r,g,b"; a number gives the button text colour), 15 show-caption flag, 16 font
// index. The item texts are read one after another as strings (Facetra GetString2), so a
// text with blanks or commas is written in double quotes.
#ifndef QVTOOLKIT_IMGPOPBUTTON_H
#define QVTOOLKIT_IMGPOPBUTTON_H

#include <cstdint>

#include "ImageButton.h"

namespace QVGUI {

class ImgPopButton : public ImageButton {
public:
    static constexpr std::size_t kItemTextsSize = 256;

    ImgPopButton();
    ~ImgPopButton() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool CreateFromLayout(std::FILE* stream, CWnd* parent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int GetFontIndex() override;

    // SetMenu: holds menu as an outside menu (never deleted by the button) of count items;
    // with deleteOld, a menu held before is deleted first.
    void SetMenu(CMenu* menu, int count, bool deleteOld);
    // GetItemText: the text of item index of the own list (or of the outside list when the
    // own one is empty). Returned: false when index is not below the item count.
    bool GetItemText(int index, char* out) const;
    // GetCaption: the caption of the current item by the caption mode; index receives the
    // current item. Returned: false when there is none (out is then empty).
    bool GetCaption(std::uint32_t* index, char* out) const;

    // What the panels set and read.
    int GetCurrentItem() const { return m_currentItem; }
    void SetCurrentItem(int item);  // and repaints
    void SetDropList(bool on) { m_dropList = on ? 1 : 0; }
    void SetCaptionFromWindowText(bool on) { m_captionFromWindowText = on ? 1 : 0; }
    void SetOutsideItemTexts(const char* texts) { m_outsideItemTexts = texts; }

    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    // The keyboard, for a button with the focus: Space, Down or F4 open its choice as a
    // press does. A button that is a Tab stop (its panel made it one) shows a focus frame.
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    UINT OnGetDlgCode() override;  // the arrows: Down opens, rather than moving the focus

    unsigned char m_dropList = 0;           // opens a drop list instead of a menu
    CMenu* m_menu = nullptr;                // null: none
    int m_itemCount = 0;
    int m_currentItem = 0;
    char m_itemTexts[kItemTextsSize] = {};  // field 13
    const char* m_outsideItemTexts = nullptr;  // the owner's list; used when the own one is empty
    COLORREF m_textColour = 0;              // field 14
    long m_showCaption = 0;                 // field 15
    long m_fontIndex = 1;                   // field 16
    int m_outsideMenu = 0;                  // the menu is the owner's
    COLORREF m_inactiveTextColour = 0;      // COLOR_GRAYTEXT
    int m_captionFromWindowText = 0;        // the caption is the window text
    long m_captionMode = 0;                 // field 12

protected:
    // ItemTexts: the own item texts, or the outside ones when the own list is empty.
    const char* ItemTexts() const;

private:
    void BuildOwnMenu();
    void Open();
    void OpenMenu();
    void OpenDropList();
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_IMGPOPBUTTON_H
