// QVGUI::CtrlGroup: a named set of a panel's controls with a vertical extent, which can be
// collapsed (its controls hidden, the controls below moved up by its height, the folders
// that enclose it and the panel shrunk by as much) and expanded back.
//
// A group is made from explicit control ids (Init) or from the content of a folder
// (InitFromFolder). Its extent is in the panel's client coordinates; a control whose top
// is at or below the group's bottom counts as below it. Groups start expanded. A group
// inside a hidden folder can be neither collapsed nor expanded. Inside a closed folder a
// fold changes only the folder's open height and the controls it holds: the folder's
// header, what lies below the folder and the panel keep their places until it opens.
#ifndef QVTOOLKIT_CTRLGROUP_H
#define QVTOOLKIT_CTRLGROUP_H

#include <cstdint>
#include <string>
#include <vector>

class CWnd;

namespace QVGUI {

class BasePanel;
class MFolder;

class CtrlGroup {
public:
    CtrlGroup();
    virtual ~CtrlGroup();
    CtrlGroup(const CtrlGroup&) = default;
    CtrlGroup& operator=(const CtrlGroup&) = default;

    // Init: the group of count ids, starting at top. Its bottom is the lowest bottom of the
    // ids' controls (top when none exists); the panel's folders that enclose the extent and
    // its controls below it are found. Returned: the bottom.
    long Init(BasePanel* panel, const long* ids, int count, long top, const char* name);
    // InitFromFolder: the group of a folder's content and the folder itself, from top to the
    // folder's bottom, with the folder's enclosing folders and controls below. Returned: the
    // bottom.
    long InitFromFolder(MFolder* folder, long top, const char* name);
    // ResolveControls: appends the windows of the member and below ids (ids without a
    // window are skipped).
    void ResolveControls(BasePanel* panel);
    // Expand, Collapse: false when the group already is in that state or an enclosing
    // folder is hidden (nothing changes then).
    bool Expand(BasePanel* panel);
    bool Collapse(BasePanel* panel);

    long Height() const { return static_cast<long>(bottom) - top; }

    std::vector<MFolder*> folders;       // enclosing folders, not owned
    std::vector<std::int32_t> memberIds;
    std::vector<std::int32_t> belowIds;
    std::vector<CWnd*> members;
    std::vector<CWnd*> below;
    unsigned char expanded = 1;
    std::string name;
    std::int32_t top = 0;
    std::int32_t bottom = 0;

private:
    MFolder* ClosedFolder() const;
    bool Fold(BasePanel* panel, bool expand);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_CTRLGROUP_H
