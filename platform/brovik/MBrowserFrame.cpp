// MBrowserFrame: the books' top-level window and its parts: the control panes, the navigator
// of trees, the split window and the HTML view, with printing and the text size.
#include "MBrowserFrame.h"

#include <algorithm>

#include "QuorvanePath.h"
#include "win/win32.h"

// ---------------------------------------------------------------- paths

std::string MakeLocalFilePath(const char* dataPath) {
    // An empty name gives an empty path. A name that GetPath finds is returned as found. Otherwise
    // an absolute path passes through unchanged, and anything else has its backslashes and colons
    // turned into slashes and is put under the install folder: "books\a:b.htm" becomes
    // ms_InstallDir + "/books/a/b.htm". The file need not exist.
    if (!dataPath || !*dataPath) return std::string();
    if (const char* found = QuorvanePath::GetPath(dataPath)) return found;
    std::string path = dataPath;
    if (path[0] == '/') return path;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::replace(path.begin(), path.end(), ':', '/');
    return QuorvanePath::ms_InstallDir + "/" + path;
}

std::string MakeWWWFilePath(const char* link) {
    if (!link) return std::string();
    std::string l = link;
    if (l.rfind("file://", 0) == 0) l.erase(0, 7);
    const std::size_t hash = l.find('#');
    const std::string file = l.substr(0, hash), fragment = hash == std::string::npos ? std::string() : l.substr(hash);
    if (file.empty()) return l;
    if (const char* found = QuorvanePath::GetPath(file.c_str())) return found + fragment;
    return l;
}

// ---------------------------------------------------------------- navigator

MNavigator::MNavigator() = default;

// The trees go first, while their parent window still exists; m_trees is then empty for any
// message that DestroyWindow sends to this object.
MNavigator::~MNavigator() {
    m_trees.clear();
    if (m_hWnd) DestroyWindow();
}

// The 100 by 100 rectangle is a placeholder; OnSize gives the trees their real size once the
// parent lays the navigator out.
BOOL MNavigator::CreateNavigator(CWnd* parent, UINT id) {
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_WINDOW));
    return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 100, 100}, parent, id);
}

// The new tree is loaded and given its window before it enters m_trees, so a failure at either
// step leaves an earlier tree of the same id in place.
bool MNavigator::LoadTreeFromFile(const char* path, int id, MTreeCtrlListener* listener, std::string& error) {
    auto tree = std::make_unique<MTreeCtrl>(id, listener);
    if (!tree->Load(path, error)) return false;
    RECT rc{0, 0, 100, 100};
    if (m_hWnd) GetClientRect(&rc);
    if (!tree->CreateTree(this, rc, static_cast<UINT>(1000 + id))) {
        error = std::string("Cannot make the tree of ") + (path ? path : "");
        return false;
    }
    // Storing under an id already present destroys the older tree, so pointers got from GetTree
    // for that id must be fetched again.
    m_trees[id] = std::move(tree);
    return true;
}

MTreeCtrl* MNavigator::GetTree(int id) const {
    auto it = m_trees.find(id);
    return it == m_trees.end() ? nullptr : it->second.get();
}

// An id without a tree sets m_shown to 0, and the loop then hides each tree whose id is not 0.
void MNavigator::ShowTree(int id) {
    m_shown = GetTree(id) ? id : 0;
    for (auto& [treeId, tree] : m_trees) tree->ShowWindow(treeId == m_shown ? SW_SHOW : SW_HIDE);
}

// Does nothing until a tree with kHistoryTreeId has been loaded. The title is appended without a
// look for an equal entry, and the new item becomes the selected one.
void MNavigator::InsertItemToHistoryTree(const std::string& title, const std::string& links) {
    MTreeCtrl* history = GetTree(kHistoryTreeId);
    if (!history) return;
    history->SelectItem(history->AppendItem(title, links));
}

void MNavigator::EnableTrees(bool enable) {
    for (auto& [id, tree] : m_trees) tree->EnableWindow(enable);
}

// Reaches the trees loaded so far; LoadTreeFromFile does not repeat the setting for one loaded
// later, and the same holds for EnableTrees.
void MNavigator::SetTreeFonts(int points) {
    for (auto& [id, tree] : m_trees) tree->SetTreeFont(points);
}

// Hidden trees are resized as well, so ShowTree can switch between them without any layout.
void MNavigator::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    for (auto& [id, tree] : m_trees) tree->MoveWindow(0, 0, cx, cy);
}

// ---------------------------------------------------------------- split window

// The caption's font is the split window's own.
MHSplitWnd::~MHSplitWnd() {
    if (m_font) ::DeleteObject(m_font);
}

// Takes two existing windows and makes them its children. The pointers are borrowed: the
// destructor frees just the font.
BOOL MHSplitWnd::Create(CWnd* parent, UINT id, CWnd* left, CWnd* right, int leftWidth) {
    m_left = left;
    m_right = right;
    m_leftWidth = leftWidth;
    if (!m_font) m_font = ::CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    LPCSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
    if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 100, 100}, parent, id)) return FALSE;
    if (m_left) m_left->SetParent(this);
    if (m_right) m_right->SetParent(this);
    // Needed after SetParent, because MoveWindow places a child relative to its current parent.
    Arrange();
    return TRUE;
}

// m_leftWidth is not touched, so a pane shown again returns at the width it had.
void MHSplitWnd::ShowLeft(bool show) {
    m_showLeft = show;
    if (m_left) m_left->ShowWindow(show ? SW_SHOW : SW_HIDE);
    Arrange();
    if (m_hWnd) Invalidate();
}

void MHSplitWnd::SetCaption(const std::string& caption) {
    m_caption = caption;
    if (m_hWnd) {
        RECT r{0, 0, ShownLeftWidth(), kCaption};
        InvalidateRect(&r);
    }
}

int MHSplitWnd::ShownLeftWidth() const {
    // The width asked for is kept; a narrow window shows less of the left pane.
    RECT rc{0, 0, 0, 0};
    if (m_hWnd) GetClientRect(&rc);
    // The inner max keeps the upper limit from falling below 60, as std::clamp requires. With 350
    // asked for, a window 400 wide shows 300; one 120 wide gives max(60, 20) and shows 60.
    return std::clamp(m_leftWidth, 60, std::max(60, static_cast<int>(rc.right) - 100));
}

// The left pane sits below the caption strip and the right pane takes the full height. With the
// left pane hidden, split is 0 and the right pane covers the whole window. The max calls stop a
// very small window from producing negative sizes.
void MHSplitWnd::Arrange() {
    if (!m_hWnd) return;
    RECT rc;
    GetClientRect(&rc);
    const int left = ShownLeftWidth();
    const int split = m_showLeft ? left + kBar : 0;
    if (m_left && m_showLeft) m_left->MoveWindow(0, kCaption, left, std::max(0, static_cast<int>(rc.bottom) - kCaption));
    if (m_right) m_right->MoveWindow(split, 0, std::max(0, static_cast<int>(rc.right) - split), rc.bottom);
}

// Draws the caption and the bar, and nothing when the left pane is hidden. BeginPaint and EndPaint
// run in both cases, since they validate the region; without them WM_PAINT would keep coming.
void MHSplitWnd::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (m_showLeft) {
        const int left = ShownLeftWidth();
        RECT rc;
        GetClientRect(&rc);
        RECT caption{0, 0, left, kCaption};
        ::FillRect(dc, &caption, ::GetSysColorBrush(COLOR_ACTIVECAPTION));
        HGDIOBJ old = ::SelectObject(dc, m_font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_CAPTIONTEXT));
        RECT text{6, 0, left, kCaption};
        ::DrawText(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SelectObject(dc, old);
        RECT bar{left, 0, left + kBar, rc.bottom};
        ::FillRect(dc, &bar, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_LEFT | BF_RIGHT);
    }
    ::EndPaint(m_hWnd, &ps);
}

// The class has no background brush either; claiming the erase as done avoids flicker while the
// bar is dragged.
BOOL MHSplitWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void MHSplitWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Arrange();
}

void MHSplitWnd::OnLButtonDown(UINT, CPoint point) {
    const int left = ShownLeftWidth();
    // The same strip that OnPaint draws as the bar. The capture keeps mouse moves coming here when
    // the pointer passes over a pane or leaves the window.
    if (m_showLeft && point.x >= left && point.x < left + kBar) {
        m_dragging = true;
        SetCapture();
    }
}

void MHSplitWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_dragging) return;
    RECT rc;
    GetClientRect(&rc);
    // Uses the limits of ShownLeftWidth, but here the result becomes the stored width. In a window
    // 900 wide, a pointer at 850 gives 800 and one at -20 gives 60.
    m_leftWidth = std::clamp(static_cast<int>(point.x), 60, std::max(60, static_cast<int>(rc.right) - 100));
    Arrange();
    Invalidate();
}

void MHSplitWnd::OnLButtonUp(UINT, CPoint) {
    if (!m_dragging) return;
    m_dragging = false;
    ::ReleaseCapture();
}

BOOL MHSplitWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, m_showLeft ? IDC_SIZEALL : IDC_ARROW));
    return TRUE;
}

// ---------------------------------------------------------------- frame

MBrowserFrame::MBrowserFrame(const char* mediaFolder, const char* bookFolder)
    : m_mediaFolder(mediaFolder ? mediaFolder : ""), m_bookFolder(bookFolder ? bookFolder : "") {}

// The view and the panes are released before the frame's window, since destroying a parent window
// destroys its child windows too.
MBrowserFrame::~MBrowserFrame() {
    m_view.reset();
    m_panes.clear();
    if (m_hWnd) DestroyWindow();
}

BOOL MBrowserFrame::CreateWnd(UINT titleId, UINT classId, int x, int y, int width, int height, DWORD style, DWORD exStyle,
                              UINT menuId, UINT iconId, int backgroundIndex, CWnd* owner) {
    char title[256] = "", className[256] = "";
    ::LoadString(nullptr, titleId, title, sizeof title);
    ::LoadString(nullptr, classId, className, sizeof className);
    if (!*className) std::snprintf(className, sizeof className, "MBrowserFrame");
    WNDCLASS wc{};
    // A class that is already registered is used as it stands, so iconId and backgroundIndex count
    // just for the call that registers it. AfxWndProc is what routes the window's messages to the
    // CWnd handlers.
    if (!::GetClassInfo(nullptr, className, &wc)) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = AfxWndProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hIcon = ::LoadIcon(nullptr, MAKEINTRESOURCE(iconId));
        wc.hbrBackground = ::GetSysColorBrush(backgroundIndex);
        wc.lpszClassName = className;
        if (!::RegisterClass(&wc)) return FALSE;
    }
    (void)menuId;
    return CreateEx(exStyle, className, title, style, x, y, width, height, owner ? owner->m_hWnd : nullptr, nullptr);
}

// The frame owns the pane; the returned pointer is valid until the frame is destroyed or another
// pane is made with the same id. On failure the result is null, error is set and an earlier pane
// of that id stays.
MControlPane* MBrowserFrame::CreateCtrlPane(const char* path, HBITMAP image, UINT id, std::string& error) {
    PaneLayout layout;
    if (!MShellReanimator::ReadLayout(path, layout, error)) return nullptr;
    auto pane = std::make_unique<MControlPane>();
    if (!pane->CreatePane(this, layout, image, id)) {
        error = std::string("Cannot make the pane of ") + (path ? path : "");
        return nullptr;
    }
    MControlPane* raw = pane.get();
    m_panes[id] = std::move(pane);
    return raw;
}

MHtmlView* MBrowserFrame::CreateHTMLView(MBrowserListener* listener, UINT id) {
    auto view = std::make_unique<MHtmlView>();
    // Set before the window is made, so the listener is already in place during creation. The old
    // view is replaced only once CreateView has succeeded.
    view->SetListener(listener);
    if (!view->CreateView(this, RECT{0, 0, 100, 100}, id)) return nullptr;
    m_view = std::move(view);
    return m_view.get();
}

bool MBrowserFrame::Navigate(const char* link) { return m_view && m_view->Navigate(link); }

// Without a view the level is dropped, not remembered for a view made later.
void MBrowserFrame::SetFontSize(int level) {
    if (m_view) m_view->SetFontSize(level);
}

// Passes the window title, cut to 255 characters by the buffer, to the view; returns 0 when there
// is no view.
int MBrowserFrame::Print() {
    if (!m_view) return 0;
    char title[256] = "";
    GetWindowText(title, sizeof title);
    return m_view->Print(title);
}
