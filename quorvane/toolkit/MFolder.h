// QVGUI::MFolder: the header of a collapsible section of a panel (code "fldr").
//
// A 9 x 9 two-state icon, a caption and an etched line to the right edge, and while open
// an etched frame around the section. Releasing the mouse on the icon closes or opens the
// section: the folder shrinks to its header (or grows back to its full height), hides (or
// shows again) the controls inside it, moves the controls below it by the same amount,
// grows or shrinks the folders that enclose it, and changes the panel's height. Panels
// also open and close folders from code (SetClosed).
//
// The panel links the folder after building (FolderLinks): the ids of the controls
// strictly inside it, of those below it, and the folders that enclose it. The icons are
// cells of the panel's shared bitmap, lent through SetAuxValue: the open-state icon at
// (icon x, icon y), the closed-state icon 9 pixels below it.
//
// Fields from 10 on (read when the record has at least 14 fields): 10 icon x, 11 icon y,
// 12 font index, 13 a text the folder does not use. The enabled flag is not applied.
#ifndef QVTOOLKIT_MFOLDER_H
#define QVTOOLKIT_MFOLDER_H

#include <cstdio>
#include <vector>

#include "FolderLinks.h"
#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class MFolder : public CWnd, public Reanimation::Reader, public FolderLinks {
public:
    static constexpr int kIconSize = 9;
    static constexpr int kDefaultHeaderHeight = 16;

    MFolder();
    ~MFolder() override;

    // FromLayout: the registry's creator.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // CreateFromLayout: takes the pending record (or reads it) and creates the window.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // SetClosed: closes (nonzero) or opens (0) the folder; true at once when it already is.
    bool SetClosed(int closed);
    // IsClosed: 1 closed, 0 open.
    int IsClosed() const { return m_closed; }
    // Close, Open: see the header comment. Both do nothing and return true while an
    // enclosing folder is closed or the folder is not shown. Returned: false when the
    // controls below or the owner could not be moved.
    bool Close();
    bool Open();
    // ShiftFollowers: moves the controls below by delta, grows the enclosing folders and
    // the owner panel by it. Returned: false when a control below has no Reader part or
    // the owner is not a panel.
    bool ShiftFollowers(long delta);

    // ---- FolderLinks
    void SetOpenIds(const long* ids, int count) override;
    void SetClosedIds(const long* ids, int count) override;
    void BindOpenCtrls(CWnd* parent) override;
    void BindClosedCtrls(CWnd* parent) override;
    void AddEnclosingFolder(FolderLinks* folder) override;
    void AddFullHeight(long delta) override;

    // What control groups take from a folder.
    const std::vector<long>& GetInsideIds() const { return m_insideIds; }
    const std::vector<long>& GetBelowIds() const { return m_belowIds; }
    const std::vector<MFolder*>& GetEnclosingFolders() const { return m_enclosing; }
    const std::vector<CWnd*>& GetInsideControls() const { return m_insideControls; }
    const std::vector<CWnd*>& GetBelowControls() const { return m_belowControls; }
    long GetFullHeight() const { return m_fullHeight; }
    int GetHeaderHeight() const { return m_headerHeight; }
    CRect GetIconRect() const { return m_iconRect; }

    // ---- Reader
    int GetFontIndex() override;
    void SetAuxValue(CBitmap* value) override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    bool AnyEnclosingClosed() const;
    void ResizeTo(long height);

    std::vector<MFolder*> m_enclosing;
    std::vector<long> m_insideIds;
    std::vector<long> m_belowIds;
    long m_fullHeight = 0;
    std::vector<CWnd*> m_insideControls;
    std::vector<CWnd*> m_belowControls;
    long m_fontIndex = 0;
    CFont* m_font = nullptr;
    CRect m_iconRect{0, 2, kIconSize, 2 + kIconSize};
    int m_closed = 0;
    CBitmap* m_imageSource = nullptr;
    CWnd* m_owner = nullptr;
    int m_headerHeight = kDefaultHeaderHeight;
    long m_iconY = 0;
    long m_iconX = 0;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_MFOLDER_H
