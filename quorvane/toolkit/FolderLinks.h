// QVGUI::FolderLinks: what a panel needs of a folder control to link it to the controls
// around it after building (the folder control implements it).
//
// After its controls exist, a panel gives every folder the ids of the controls that lie
// strictly inside it (its content, folded away when it closes) and of the controls below
// it (moved when it opens or closes), and tells a folder which folders enclose it.
#ifndef QVTOOLKIT_FOLDERLINKS_H
#define QVTOOLKIT_FOLDERLINKS_H

class CWnd;

namespace QVGUI {

class FolderLinks {
public:
    virtual ~FolderLinks();
    // SetOpenIds: appends ids to the content ids (the folder's own id is skipped).
    virtual void SetOpenIds(const long* ids, int count) = 0;
    // SetClosedIds: appends ids to the ids of the controls below.
    virtual void SetClosedIds(const long* ids, int count) = 0;
    // BindOpenCtrls, BindClosedCtrls: resolve the stored ids among parent's children.
    virtual void BindOpenCtrls(CWnd* parent) = 0;
    virtual void BindClosedCtrls(CWnd* parent) = 0;
    // AddEnclosingFolder: folder's section contains this folder.
    virtual void AddEnclosingFolder(FolderLinks* folder) = 0;
    // AddFullHeight: the height of the open folder grows by delta.
    virtual void AddFullHeight(long delta) = 0;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_FOLDERLINKS_H
