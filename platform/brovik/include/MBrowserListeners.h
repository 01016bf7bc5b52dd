// The listener interfaces of the browser frame's parts, and the two path helpers.
#ifndef BROVIK_MBROWSERLISTENERS_H
#define BROVIK_MBROWSERLISTENERS_H

#include <string>

class MTreeCtrl;

// An item of a tree was chosen by the user (clicked, or Enter on it).
class MTreeCtrlListener {
public:
    virtual void OnTreeItemChosen(MTreeCtrl* tree, int treeId, int item) = 0;
    virtual ~MTreeCtrlListener() = default;
};

// What the HTML view reports.
class MBrowserListener {
public:
    // Before the view follows link (a click, or a navigation asked of it): true lets it.
    virtual bool OnBeforeNavigate(const char* link) = 0;
    // Loading progress: done of total; done -1 when loading has ended.
    virtual void OnProgress(long done, long total) = 0;
    virtual void OnDocumentComplete() = 0;
    virtual void OnStatusText(const char* text) = 0;
    virtual void OnTitleChange(const char* title) = 0;
    virtual ~MBrowserListener() = default;
};

// A button of a control pane was pressed, or a check button changed.
class MBtnListener {
public:
    virtual void OnButtonPressed(int id) = 0;
    virtual void OnCheckChanged(int id, bool checked) = 0;
    virtual ~MBtnListener() = default;
};

// MakeLocalFilePath: the file path of a data path of the installation ("media/Browser/
// dict.dat"): the file found for it, or, when there is none, the path it would have under
// the installation folder (so that messages name it).
std::string MakeLocalFilePath(const char* dataPath);
// MakeWWWFilePath: the file path a link names: "file://" is dropped, a data path of the
// installation is resolved, anything else is kept as it is. A "#fragment" is kept.
std::string MakeWWWFilePath(const char* link);

#endif  // BROVIK_MBROWSERLISTENERS_H
