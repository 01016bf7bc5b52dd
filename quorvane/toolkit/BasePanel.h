// QVGUI::BasePanel: the base of every panel, sheet and page of the program.
//
// A panel is a window whose controls are built from a layout file through the class
// registry. It is itself a layout record (its Reader part): class code, id, rectangle,
// caption, flags, and in field 10 a border flag. A floating panel is a tool window owned
// by its host; any other panel is a child window of its host. The panel owns the controls
// built for it, four fonts that it hands to them by index (a fifth is made but not
// handed out), and a background bitmap.
//
// Building (from a path, a stream, or the pending record of the registry): the window is
// created, and while it is created the child records are read twice: 3-D frames ("br3d")
// are built on the first pass, every other control on the second, so frames come first
// in the control list and lowest in the z-order. Then the fonts are made and given,
// the window takes its layout rectangle, and folder controls are linked to the controls
// inside and below them.
//
// Bad layout data: a file opened by its data path is checked whole first (OpenLayoutStream):
// one that is not a whole layout builds nothing and is told as a damaged file of the
// installation, naming it. In a stream given as it is, a panel record of 10 fields or fewer (no border flag, no child count),
// or one that ends early, is refused: no window, and the message box "Can not initialize
// control as window !!!". A file whose child records end early or hold an impossible
// count or length keeps the controls read before the damage and shows "Damaged layout
// file !!!" once; nothing after the damage is read. A child count above 4096 is damage
// too: no child is read. A child record whose code the
// registry does not hold is skipped and the next is read normally. A panel record found
// among a panel file's child records is refused in the same way, without touching the
// stream that the outer panel is reading.
//
// The print interface (GetPrintOrientation, GetPrintPageCount, PrintPage, GetPrintTitle,
// GetPrintHeader, GetPrintSubHeader) is what the print view of a modal panel asks.
#ifndef QVTOOLKIT_BASEPANEL_H
#define QVTOOLKIT_BASEPANEL_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Reader.h"
#include "mfc/CGdiObject.h"
#include "mfc/CWnd.h"

class CPrintInfo;

namespace QVGUI {

class BasePanel : public CWnd, public Reanimation::Reader {
public:
    // An empty panel: no window, no layout.
    BasePanel();
    // Builds the panel from the layout file named by the data path ("media:layouts:x.ldf").
    BasePanel(CWnd* parent, const char* path);
    // Builds the panel from an open layout stream positioned at its record (or after it,
    // when the pending record holds it). The panel closes the stream.
    BasePanel(CWnd* parent, std::FILE* stream);
    ~BasePanel() override;

    // OpenLayout: resolves the data path and builds the panel from the file. Returned:
    // false when the path does not resolve or the file is not a whole layout (no window
    // then; see OpenLayoutStream).
    bool OpenLayout(const char* path);
    // LoadLayout: rebuilds the controls of the existing panel from another layout file.
    // Returned: false when the file is not a whole layout (the controls stay).
    bool LoadLayout(const char* path);

    // CreateControlFromStream: reads one record, makes it the pending record and calls the
    // creator that the registry holds for its code ("br3d" is never created here).
    // Returned: the new object, or null (unknown code, "br3d", or a damaged record; see
    // LastRecordResult). The record is consumed in every case.
    static CWnd* CreateControlFromStream(std::FILE* stream, CWnd* parent);
    // CreateFrameFromStream: the same, for the code "br3d" only.
    static CWnd* CreateFrameFromStream(std::FILE* stream, CWnd* parent);
    // LastRecordResult: what reading the record of the last Create...FromStream found.
    static Reanimation::ReadResult LastRecordResult();
    // TakeOrRead: what a creator does first: takes the pending record when one is set
    // (and clears it), else reads the record from the stream. Returned: false when the
    // stream ended or was damaged inside the record.
    static bool TakeOrRead(Reanimation::Reader& reader, std::FILE* stream);
    // CreateControlWindow: what a control's CreateFromLayout does last: creates window (of
    // className, or of the framework's default class when null) with style at the
    // record's rectangle, under the parent's window, with the record's control id and
    // caption, and the extended style WS_EX_CLIENTEDGE when edge is 1; when the window
    // exists, keeps the Reader part in its user data and enables or disables it by the
    // record's enabled flag. Returned: whether the window exists.
    static bool CreateControlWindow(CWnd& window, Reanimation::Reader& reader, const char* className, DWORD style,
                                    long edge, CWnd* parent);
    // GiveTabStop: a control that takes keys (by its WM_GETDLGCODE: an edit or a button)
    // becomes a Tab stop and starts a group, except a radio button made right after
    // another, which continues that one's group.
    static void GiveTabStop(HWND control);

    // The keyboard of a floating panel, as a dialog's: Tab and Shift+Tab go through its
    // controls, Enter presses the focused push button, Escape sends IDCANCEL. Other keys
    // (the frame's accelerators among them) go on.
    BOOL PreTranslateMessage(MSG* msg) override;

    // FindControl: the first control of the list whose control id is id, or null.
    CWnd* FindControl(long id);
    // SetControlText: sets the text of the dialog item id, or else of FindControl(id),
    // and invalidates it. Returned: false when neither exists.
    bool SetControlText(long id, const char* text);
    // GetControlText: the window text of FindControl(id); empty when it has no window.
    std::string GetControlText(long id);
    // GrowHeight: height += delta; the window takes the layout rectangle.
    void GrowHeight(long delta);
    // RaiseControls: every control except 3-D frames goes to the top of the z-order.
    void RaiseControls();
    // ParentControlsToFrames: every control that lies strictly inside another control of
    // the list becomes a child window of the innermost one (the later of two that do not
    // nest), at the same place on the screen.
    void ParentControlsToFrames();
    // DestroyControls: deletes every control, empties both lists and deletes the
    // background bitmap.
    void DestroyControls();

    const std::vector<CWnd*>& GetControls() const { return m_controls; }
    const std::vector<CFont*>& GetFontList() const { return m_fontList; }
    CBitmap* GetBackground() const { return m_background; }
    std::uint32_t GetFloating() const { return m_floating; }
    // The page's hidden flag: set while a navigation pad keeps the panel off its tabs
    // (hidden by the user), cleared when the page is shown again.
    bool IsPageHidden() const { return m_pageHidden != 0; }
    void SetPageHidden(bool hidden) { m_pageHidden = hidden ? 1 : 0; }
    // PostIfWindow: posts the message to the panel's window while that window exists.
    // Returned: 0 when it does not, else the result of PostMessage.
    BOOL PostIfWindow(UINT message, WPARAM wParam, LPARAM lParam);

    // The notice flag: set, except while the panel writes its own controls; a panel's
    // command routine ignores the notices those writes cause while it is cleared.
    std::uint8_t m_bNotify = 1;

    // ---- the panel's own virtual operations, in slot order
    virtual void PanelHookA(long value);
    // FillDropList: a pop-up image button asks the panel to fill and place its drop-down
    // list; false: the button deletes the list.
    virtual bool FillDropList(CWnd* list, int ctrlId, RECT buttonRect);
    // PreparePopupMenu: a pop-up image button is about to show its menu.
    virtual void PreparePopupMenu(int ctrlId);
    virtual int PanelQueryA(long value);
    // ApplyFolderList: sets the open states of the panel's folders.
    virtual bool ApplyFolderList(std::int32_t* states, int count);
    virtual void PanelHookB();
    // SetPositionPair: a longitude-latitude dial reports its two values (radians), flag 0
    // while a drag runs and 1 when it ends.
    virtual void SetPositionPair(double* first, double* second, int flag);
    virtual int PanelQueryB();
    // GetPrintPageCount: pages for a page body of width x height page units; 1.
    virtual long GetPrintPageCount(long width, long height);
    // PrintPage: draws page info->m_nCurPage on dc, origin at the body's top-left; true.
    virtual bool PrintPage(CDC* dc, CPrintInfo* info, long width, long height);
    // GetPrintTitle: fills a 256-byte buffer with the printed title; false.
    virtual bool GetPrintTitle(char* buffer);
    // GetPrintHeader, GetPrintSubHeader: fill two 256-byte buffers with a header box's
    // caption and text; false.
    virtual bool GetPrintHeader(char* caption, char* text);
    virtual bool GetPrintSubHeader(char* caption, char* text);
    // GetPrintOrientation: 1 portrait, 2 landscape; 1.
    virtual short GetPrintOrientation();
    // LoadBackground: flag 0: 1 and nothing else; otherwise loads bitmap resource 1000
    // into the background bitmap: 1, or 0 (and no bitmap kept) when it fails or there is
    // no bitmap object.
    virtual int LoadBackground(int flag);

    // ---- Reader: the panel reads its own record while it builds its window
    bool Read(std::FILE* stream) override;

    // ---- framework operations
    void BeginModalState() override;  // disables the panel's window
    void EndModalState() override;    // enables it again
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnClose() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    // ---- shared by all panels
    // The pending record of the object being created through the registry, or null.
    static std::vector<LayoutField>* ms_pendingFields;
    // The floating flag of the file whose panel is being created through the registry.
    static std::uint32_t ms_pendingFloating;
    // The window class of every panel; registered by the first panel built.
    static std::string ms_className;

protected:
    // The focus given to a floating panel goes on to the control that had it last, or to
    // its first control that takes keys.
    void OnSetFocus(CWnd* oldWnd) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;

    CWnd* m_host = nullptr;
    HWND m_lastFocus = nullptr;  // the control of a floating panel that had the focus last
    std::uint32_t m_floating = 0;
    CFont m_fonts[5];
    CBitmap* m_background = nullptr;
    std::int32_t m_childCount = 0;
    std::vector<CWnd*> m_controls;  // owned, in creation order
    std::vector<CFont*> m_fontList;  // fonts 1, 2, 4 and 5 by font index 0 to 3
    std::FILE* m_stream = nullptr;   // open while the panel is being built
    unsigned char m_pageHidden = 0;  // the page is hidden on its navigation pad

private:
    void Build(CWnd* parent, std::FILE* stream);
    bool TakeRecord(std::FILE* stream);
    void ReadChildCount();
    void BuildChildren();
    void CreateFonts();
    void GiveFonts();
    void MoveToLayout();
    void LinkFolders();
    void CloseStream();
    static void RegisterPanelClass();
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_BASEPANEL_H
