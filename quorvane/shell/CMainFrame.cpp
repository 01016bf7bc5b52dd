// CMainFrame: creation, the application-level handlers, command texts, closing and
// destruction. The menu commands are in CMainFrameMenu.cpp.
#include "CMainFrame.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ClassCreatorTable.h"
#include "BasePanel.h"
#include "DocManager.h"
#include "MainTimer.h"
#include "ObjInfoPanel.h"
#include "ObjectFiles.h"
#include "QV4Strings.h"
#include "LayoutFile.h"
#include "QuorvanePath.h"
#include "HomeLocation.h"
#include "PayloadTypes.h"
#include "ShellStrings.h"
#include "TCmdData.h"
#include "HandlerTable.h"
#include "WelcomePanel.h"
#include "WndManager.h"
#include "CmdDispData.h"
#include "UserFile.h"
#include "CmdIds.h"

const char* const g_strMainWindowClass = "QV4WindowClass";
// OnOpenTitledWorkspace empties this buffer and the string below together; keep the two in step,
// as each can hold the name from the command line.
char g_szCommandLineWorkspace[260] = {};
std::string g_strCommandLineWorkspace;
std::deque<std::string> g_pendingWorkspaces;

// The error_code overloads keep the file system from throwing, so every failure ends in a usable
// text: an unresolvable path comes back as given. A relative path is completed from the current
// directory, so call this before that directory changes.
std::string CanonicalWorkspacePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    // weakly_canonical accepts a path whose tail does not exist yet. If it fails, "." and ".." are
    // still removed by text alone, but links stay unresolved, so one file could then keep two
    // spellings.
    return (ec ? absolute.lexically_normal() : canonical).string();
}
// Hands the object from RunCommandText to the menu command it posts, since that message carries no
// payload. It has one place: a later command overwrites an object not yet taken.
SSO_ID g_BriefInfoObject;

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

// The part of a path after its last separator ('\\' as the workspace paths of other
// systems have it, or '/').
std::string FileNamePart(const std::string& path) {
    // "a\\b/c.txt" gives "c.txt"; a name without a separator comes back whole, and a path ending
    // in one gives an empty text.
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Bounds on a command text, counted without the closing zero. A text beyond any of them is refused
// as a whole and is never cut short.
constexpr size_t kMaxCommandText = 1023;
constexpr size_t kMaxCommandName = 127;
constexpr size_t kMaxCommands = 10;
// The command id counts as one of these numbers, so a command has at most 13 parameters.
constexpr size_t kMaxNumbers = 14;

// Once RunCommandText has filled the gaps, numbers[0] is the command id and the rest are its
// parameters. Straight from the parser, numbers may be empty.
struct ParsedCommand {
    std::vector<long> numbers;
    std::string word;  // the first token after the numbers that is not a number
};

// Splits a command text into commands of numbers and a word; false when it breaks a bound.
bool ParseCommandText(const std::string& text, std::vector<ParsedCommand>& out) {
    // "180 5 7;500 page" becomes {180, 5, 7} with no word and {500} with the word "page". Ids are
    // not checked here, and on false the output may already hold some commands.
    size_t start = 0;
    // The comparison includes the end, so an empty text still passes once and yields one empty
    // command, which RunCommandText then refuses for having no id.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        start = end + 1;
        ParsedCommand c;
        size_t i = 0;
        bool wordFound = false;
        while (i < part.size()) {
            while (i < part.size() && (part[i] == ' ' || part[i] == '\t')) ++i;
            size_t t = i;
            while (i < part.size() && part[i] != ' ' && part[i] != '\t') ++i;
            // Reached when only blanks were left at the end of the part.
            if (t == i) break;
            std::string token = part.substr(t, i - t);
            // Whatever follows the word is skipped, numbers too: "500 page 7" keeps {500} and
            // "page".
            if (wordFound) continue;
            int value = 0;
            int used = 0;
            // %n gives the characters read, so a token counts as a number only when all of it was
            // used. "12abc" reads 12 but uses 2 of 5 characters and becomes the word.
            if (std::sscanf(token.c_str(), "%d%n", &value, &used) == 1 && used == static_cast<int>(token.size())) {
                if (c.numbers.size() == kMaxNumbers) return false;
                c.numbers.push_back(value);
            } else {
                c.word = token;
                wordFound = true;
            }
        }
        if (out.size() == kMaxCommands) {
            if (!c.numbers.empty() || !c.word.empty()) return false;
            continue;  // an empty part after the tenth command (a trailing ';')
        }
        // Drops the empty part behind a closing ';', so "180 5 7;" is one command. An empty part
        // in the middle is kept, and RunCommandText later gives it the id of the command before
        // it.
        if (c.numbers.empty() && c.word.empty() && end == text.size() && !out.empty()) break;
        out.push_back(c);
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace

CMainFrame::Services& CMainFrame::GetServices() { return GetFrameServices(); }

CMainFrame::CMainFrame() {
    m_workspacePath = QVGUI::ProgramText(367);
    // The path is never left empty, so there is a name to show before a workspace has a file.
    if (m_workspacePath.empty()) m_workspacePath = "Untitled";
    WNDCLASS wc{};
    wc.style = 0;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = g_strMainWindowClass;
    WNDCLASS existing{};
    // Registering a name twice fails, so a class that is already there is used as it is.
    // PreCreateWindow asks for it by the same name.
    if (!::GetClassInfo(wc.hInstance, g_strMainWindowClass, &existing)) ::RegisterClass(&wc);
}

CMainFrame::~CMainFrame() {
    // Both managers were built on the dispatcher, so they go while it still exists. Deleting a
    // null pointer does nothing, which covers a frame whose OnCreate stopped before making these
    // objects.
    delete m_pWndManager;
    delete m_pDocManager;
    delete m_pMainTimer;  // before the dispatcher it registered on
    m_pMainTimer = nullptr;
    delete m_pDispatcher;
    delete m_pWelcome;
    delete m_pBrowser;
    delete m_pHelpBrowser;
    if (m_pLectures && m_pLectures->m_hWnd) m_pLectures->DestroyWindow();
    delete m_pLectures;  // the frame owns the lectures window it made
    delete m_pRecentMenu;
    Facetra::QV4Strings::Done();
    Facetra::FavouriteObjectsFile::Done();
    Facetra::UserObjectsFile::Done();
}

// The frame frees itself once its window is gone. It must therefore be made with new, and no
// member may be touched after a DestroyWindow call has returned.
void CMainFrame::PostNcDestroy() { delete this; }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.x = 0;
    cs.y = 0;
    cs.cx = ::GetSystemMetrics(SM_CXFULLSCREEN);
    // The height has room for the caption, the menu bar and the frame above and below, and none
    // for a client area: with a menu of 20, a frame of 3 and a caption of 19 it is 20 + 6 + 19 =
    // 45.
    cs.cy = ::GetSystemMetrics(SM_CYMENU) + 2 * ::GetSystemMetrics(SM_CYDLGFRAME) + ::GetSystemMetrics(SM_CYCAPTION);
    // Border, system menu and minimise box; the caption that the system gives every
    // overlapped top-level window is written out.
    cs.style = 0x008A0000 | WS_CAPTION;
    cs.lpszClass = g_strMainWindowClass;
    return CFrameWnd::PreCreateWindow(cs);
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before the system first works out the client area, so the own frame is in
    // force for that first calculation.
    if (msg == WM_NCCREATE) qvwin::UseOwnFrame(m_hWnd);
    return CFrameWnd::WindowProc(msg, wParam, lParam);
}

// While this flag is set, closing from the system menu does not ask the save question.
void CMainFrame::OnSetPreviewMode(BOOL preview, void*) { m_bPreview = preview; }

// The order matters: the first-run questions come before the framework's creation, the dispatcher
// before all that registers on it, and the handlers before the managers. Returning -1 makes the
// system give up the window.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    // 1-2. The start logo, owned by a frame of its own off the screen. The owner is never
    // shown: a window manager would frame it on the screen and list it among the windows.
    CFrameWnd* logoOwner = new CFrameWnd;
    logoOwner->Create(nullptr, "QV4", WS_OVERLAPPEDWINDOW, CRect(-100, -100, -50, -50), nullptr, nullptr);
    if (logoOwner->m_hWnd) ::SendMessage(logoOwner->m_hWnd, WM_SETICON, 1, reinterpret_cast<LPARAM>(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128))));
    auto& services = GetServices();
    if (QuorvanePath::GetPath("Media:Start:Logo.txt") && Offers(services.playLogo, "playLogo"))
        services.playLogo(logoOwner, "Media:Start:Logo.txt");
    // Both ways out of OnCreate call this. Once the owner has a window, destroying that window
    // also frees the object, so a delete as well would free it twice.
    auto dropLogoOwner = [&] {
        if (logoOwner->m_hWnd)
            logoOwner->DestroyWindow();  // it deletes itself
        else
            delete logoOwner;
    };

    // 3. First run: no home location stored yet. Trouble met in reading the settings so far
    // (a damaged or unreadable settings file) is shown first, before the first-start
    // questions that such a file brings.
    const bool firstRun = !g_HomeLoc.GetRegData();
    ShowToldProblems(nullptr);
    if (firstRun) {
        // Neither the dispatcher nor the managers exist yet, so whatever runs here must cope with
        // null members; Send, for one, returns 1 without a dispatcher.
        PlayIntroduction();
        if (QuorvanePath::GetPath("media:layouts:HomeLocation.ldf") && Offers(services.homeLocation, "homeLocation"))
            services.homeLocation(this);
        // Stored even when the dialog was not offered, so the location in force is written on a
        // first run in either case.
        g_HomeLoc.SetRegData();
    }

    // 4. The framework's creation.
    if (CFrameWnd::OnCreate(cs) == -1) {
        dropLogoOwner();
        return -1;
    }

    // 5-9. The application dispatcher and what lives on it.
    m_pDispatcher = new CmdDisp::CmdDispatcher;
    m_pDispatcher->m_reportErrors = 1;
    m_pDispatcher->m_maxRunDepth = 300;
    m_pMainTimer = new MainTimer;
    m_pMainTimer->Init(this, m_pDispatcher);
    // The frame's own commands; the dispatcher deletes their items when it goes.
    static const CmdDisp::HandlerEntry<CMainFrame> kHandlers[] = {
        {CmdDisp::CmdOpenWorkspaceFile, &CMainFrame::OnOpenWorkspaceFile},
        {CmdDisp::CmdTickRequest, &CMainFrame::OnTickRequest},
        {CmdDisp::CmdOpenTitledWorkspace, &CMainFrame::OnOpenTitledWorkspace},
        {CmdDisp::CmdNewUserObject, &CMainFrame::OnNewUserObject},
        {CmdDisp::CmdWindowAdded, &CMainFrame::OnWindowAdded},
        {CmdDisp::CmdWindowRemoved, &CMainFrame::OnWindowRemoved},
        {CmdDisp::CmdWindowActivated, &CMainFrame::OnWindowActivated},
        {CmdDisp::CmdShowBrowserPage, &CMainFrame::OnShowBrowserPage},
        {CmdDisp::CmdShowBriefInfo, &CMainFrame::OnShowBriefInfo},
        {CmdDisp::CmdFind, &CMainFrame::OnFind},
        {CmdDisp::CmdRunCommandText, &CMainFrame::OnRunCommandText},
        {CmdDisp::CmdFavouriteAdd, &CMainFrame::OnFavouriteAdd},
        {CmdDisp::CmdFavouriteDelete, &CMainFrame::OnFavouriteDelete},
        {CmdDisp::CmdEnableSkyWindows, &CMainFrame::OnEnableSkyWindows},
    };
    // Registered before the managers are built, so a command run during their construction already
    // finds the frame. A new frame command needs an entry in the table above, or its handler is
    // never called.
    CmdDisp::RegisterHandlerTable(m_pDispatcher, this, kHandlers);
    m_pWndManager = new QVGUI::WndManager(m_pDispatcher);
    m_pDocManager = new QvDoc::DocManager(m_pDispatcher);

    // 10. The window manager and the engine learn the frame.
    CmdDisp::TCmdData<void*> frame(static_cast<void*>(this));
    m_pDispatcher->Run(CmdDisp::CmdSetMainFrame, 4, &frame, 0);

    // 11. The welcome panel, when it is switched on.
    if (std::FILE* stream = QVGUI::OpenLayoutStream("media:layouts:welcome.ldf")) {
        std::uint32_t floating = 0;
        unsigned char word[4];
        if (std::fread(word, 1, 4, stream) == 4) {
            // The first four bytes are put together with the lowest first, whatever the byte order
            // of the machine: 01 00 00 00 gives 1.
            floating = word[0] | (word[1] << 8) | (word[2] << 16) | (static_cast<std::uint32_t>(word[3]) << 24);
            // Set before the control is created: the word has already been read from the stream,
            // so the creator can no longer find it there.
            QVGUI::BasePanel::ms_pendingFloating = floating;
            CWnd* panel = QVGUI::BasePanel::CreateControlFromStream(stream, this);
            // The creator closes the stream whether or not it built a panel.
            m_pWelcome = dynamic_cast<QVGUI::WelcomePanel*>(panel);
            if (m_pWelcome) {
                m_pWelcome->ParentControlsToFrames();
                m_pWelcome->AttachDispatcher(m_pDispatcher, -1);
            } else {
                // The layout may describe some other control, or none at all; a control that is
                // not a welcome panel is not kept.
                delete panel;
            }
        } else {
            // No creator ran on this path, so the stream is closed here.
            std::fclose(stream);
        }
    }

    // 12-13. The engine value, the recent workspaces.
    m_engineValue = 200;
    m_pDocManager->m_maxLabels = m_engineValue;
    LoadRecentWorkspaces();

    // 14.
    dropLogoOwner();
    return 0;
}

bool CMainFrame::HasActiveWindow() const { return m_pWndManager && m_pWndManager->GetActiveWindow() != nullptr; }

void CMainFrame::EnsureGraphEngine() {
    if (!m_enginePending) return;
    // Cleared before the work, so a call that comes back in during InitGraphEngine returns at once
    // and the engine is set up a single time.
    m_enginePending = 0;
    if (!m_pDocManager) return;
    // Mode 2 needs the first choice at 0 and the second at 1; the starting values 1 and 0 give
    // mode 1.
    m_graphMode = (m_mode1Choice == 0 && m_mode2Choice == 1) ? 2 : 1;
    m_graphArg1 = 40;
    m_graphArg2 = 63456;
    m_pDocManager->InitGraphEngine(m_graphMode, m_graphArg1, m_graphArg2);
}

void CMainFrame::SetTitleFromPath(const std::string& path) {
    std::string title = "Quorvane 4 : " + FileNamePart(path);
    SetWindowText(title.c_str());
}

// Also makes the file the current workspace and the title, even when the settings key cannot be
// opened. With the list A B C D E, adding C gives C A B D E; adding F then gives F C A B D.
void CMainFrame::AddRecentWorkspace(const char* path) {
    if (!path || !*path) return;
    // One spelling per file, once in the list, the latest first.
    const std::string canonical = CanonicalWorkspacePath(path);
    m_workspacePath = canonical;
    SetTitleFromPath(m_workspacePath);
    // The canonical text is a copy, so the caller may pass the text of a list entry and this erase
    // does not pull it away.
    std::erase(m_recent, canonical);
    m_recent.push_front(canonical);
    // One entry was added, so removing one is enough to be back within the limit.
    if (m_recent.size() > MainFrameIds::kMaxRecent) m_recent.pop_back();
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    // A new head shifts the others, so all the places are written again; LastWorkspace1 is the
    // latest.
    for (size_t i = 0; i < MainFrameIds::kMaxRecent; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", "LastWorkspace", static_cast<int>(i + 1));
        if (i < m_recent.size())
            RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(m_recent[i].c_str()),
                          static_cast<DWORD>(m_recent[i].size()));
        else
            RegDeleteValue(key, name);  // a place the list no longer fills
    }
    RegCloseKey(key);
}

// Fills the list without touching the title or the current path. Missing or unusable values are
// skipped, so the entries behind them move up.
void CMainFrame::LoadRecentWorkspaces() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kQuorvaneSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    for (int i = 1; i <= static_cast<int>(MainFrameIds::kMaxRecent); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", "LastWorkspace", i);
        // Paths may be longer than the 256 bytes of old: the size is asked first.
        DWORD size = 0, type = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0)
            continue;
        std::string value(size, '\0');
        // size goes in as the room in the buffer. A value that grew since it was measured makes
        // the call fail and is passed over.
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
            continue;
        // Lists of older versions may name a file twice or by a relative path.
        const std::string path = CanonicalWorkspacePath(value.c_str());
        // The values are read from 1 upwards and appended, so the latest stays first and, of two
        // equal paths, the more recent place is kept.
        if (!path.empty() && std::find(m_recent.begin(), m_recent.end(), path) == m_recent.end())
            m_recent.push_back(path);
    }
    RegCloseKey(key);
}


// ---------------------------------------------------------------- handlers

long CMainFrame::OnOpenWorkspaceFile(unsigned long, CmdDisp::CmdData* data) {
    // The cast proves the payload type, and a wrong or missing one returns 1 with nothing changed.
    // The open workspace is closed here without the save question; OnOpenTitledWorkspace is the
    // command that asks.
    auto* d = dynamic_cast<CmdDisp::TCmdData<char*>*>(data);
    if (!d) return 1;
    // The graph engine has to be set up before the open command can lead to windows.
    EnsureGraphEngine();
    Send<long>(CmdDisp::CmdCloseWorkspace, 0);
    Send<void*>(CmdDisp::CmdSetMainFrame, this);
    Send<char*>(CmdDisp::CmdOpenWorkspace, d->m_value);
    return 0;
}

long CMainFrame::OnWindowAdded(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<long>*>(data);
    if (!d) return 1;
    m_activeId = d->m_value;
    WindowRecord r{};
    Facetra::FormatChecked(r.text, sizeof r.text, QVGUI::ProgramText(366).c_str(), "Sky Window %d", "i",
                           static_cast<int>(d->m_value));
    r.id = d->m_value;
    m_windows.push_back(r);
    return 0;
}

long CMainFrame::OnWindowRemoved(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<long>*>(data);
    CMenu* menu = GetMenu();
    if (!d || !menu) return 1;
    // The menu item's id is 5000 plus the window id, so window 3 is removed as item 5003.
    if (CMenu* window = menu->GetSubMenu(MainFrameIds::kWindowMenu))
        window->RemoveMenu(static_cast<UINT>(MainFrameIds::kWindowItemFirst + d->m_value), MF_BYCOMMAND);
    // m_activeId stays as it is here; OnWindowActivated sets it when another window becomes
    // active.
    std::erase_if(m_windows, [&](const WindowRecord& r) { return r.id == d->m_value; });
    return 0;
}

long CMainFrame::OnWindowActivated(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<long>*>(data);
    if (!d) return 1;
    m_activeId = d->m_value;
    return 0;
}

long CMainFrame::OnOpenTitledWorkspace(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<char*>*>(data);
    if (!d || !d->m_value) return 0;
    std::string path = d->m_value;  // the payload may be the buffer emptied below
    g_szCommandLineWorkspace[0] = '\0';
    g_strCommandLineWorkspace.clear();
    EnsureGraphEngine();
    // The true asks for the save question, so a cancelled question can end this command as well as
    // a missing file.
    return OpenWorkspaceFile(path, true) ? 0 : 1;
}

long CMainFrame::OnShowBriefInfo(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(data);
    if (!d) return 1;
    // The browser windows take no input while the information is up. Each handle is tested on both
    // calls, as a window may close in between. An early return between the two calls would leave
    // them disabled.
    auto enable = [&](BOOL on) {
        for (CWnd* w : {m_pBrowser, m_pHelpBrowser})
            if (w && ::IsWindow(w->m_hWnd)) w->EnableWindow(on);
    };
    enable(FALSE);
    if (Offers(GetServices().briefInfo, "briefInfo")) GetServices().briefInfo(this, m_pDispatcher, m_activeId, d->m_value);
    enable(TRUE);
    return 0;
}

long CMainFrame::OnFind(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<long>*>(data);
    if (!d) return 0;
    std::string text, name;
    // The dialog's text goes through the same checks as any other command text. Its result is
    // dropped: the handler returns 1 even if the text was refused.
    if (Offers(GetServices().find, "find") && GetServices().find(this, d->m_value, text, name) == IDOK)
        RunCommandText(text.c_str(), name.c_str());
    return 1;
}

long CMainFrame::OnNewUserObject(unsigned long, CmdDisp::CmdData* data) {
    // The payload's kind code: 'astr' asteroids, 'comt' comets, 'scft' and 'TLE_' spacecraft;
    // without a payload the dialog opens on its first kind. Any other code is no kind the
    // dialog has: nothing opens.
    long kind = -1;
    if (data != nullptr) {
        auto* d = dynamic_cast<CmdDisp::TCmdData<long>*>(data);
        if (!d) return 1;
        // Where long has 64 bits, this compares only the low four bytes, which hold the four
        // letters.
        const auto code = static_cast<std::uint32_t>(d->m_value);
        if (code == 0x61737472u) kind = 0;                             // 'astr'
        else if (code == 0x636F6D74u) kind = 1;                        // 'comt'
        else if (code == 0x73636674u || code == 0x544C455Fu) kind = 2; // 'scft', 'TLE_'
        else return 1;
    }
    if (Offers(GetServices().userObjects, "userObjects")) GetServices().userObjects(this, m_pDispatcher, m_activeId, kind);
    // The refresh runs later, so its payload is made with new and not on the stack. The window id
    // goes in the upper half of the address: window 3 becomes 3 << 16 = 196608.
    if (m_pDispatcher)
        m_pDispatcher->DeferredRun(CmdDisp::CmdRefreshView, 12, new CmdDisp::TCmdData<long>(0L), m_activeId << 16, 0);
    return 1;
}

long CMainFrame::OnRunCommandText(unsigned long, CmdDisp::CmdData* data) {
    // Two pointers travel as longs, the text in x and the name in y, which needs a long as wide as
    // a pointer. They need to last only for this call, as RunCommandText copies both.
    auto* d = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data);
    if (!d) return 0;
    return RunCommandText(reinterpret_cast<const char*>(d->m_value.x), reinterpret_cast<const char*>(d->m_value.y));
}

// Works in passes: parse, give each command an id, test the objects, then run in order. A part
// without numbers takes the last id: "500 a;b" shows page a and then page b.
long CMainFrame::RunCommandText(const char* textIn, const char* nameIn) {
    // Copied first, because the caller may pass the pending buffers themselves, which are
    // rewritten or emptied below.
    std::string text = textIn ? textIn : "";
    std::string name = nameIn ? nameIn : "";
    if (text.size() > kMaxCommandText || name.size() > kMaxCommandName) return 0;
    std::vector<ParsedCommand> commands;
    if (!ParseCommandText(text, commands)) return 0;
    long active = m_pWndManager ? m_pWndManager->GetActiveWindowId() : -1;
    long lastId = 0;
    bool haveId = false;
    for (ParsedCommand& c : commands) {
        if (!c.numbers.empty()) {
            lastId = c.numbers[0];
            haveId = true;
        } else if (!haveId) {
            // The first command has no earlier id to take over, so the text is refused before
            // anything runs.
            return 0;
        } else {
            c.numbers.insert(c.numbers.begin(), lastId);
        }
    }
    // Centring, locking or standing on an object needs its place: for an object without data
    // the user is told, and nothing of the text runs (the view stays as it was).
    for (const ParsedCommand& c : commands)
        if ((c.numbers[0] == 64 || c.numbers[0] == 90) && c.numbers.size() > 1 &&
            QVGUI::ObjectHasNoData(static_cast<std::uint32_t>(c.numbers[1]))) {
            QVGUI::SayObjectDataNotFound(m_hWnd, "Quorvane 4");
            // The pending text is dropped too, so a refused command does not come back with the
            // next window.
            g_szPendingCommandText[0] = '\0';
            g_szPendingCommandName[0] = '\0';
            return 0;
        }
    for (size_t k = 0; k < commands.size(); ++k) {
        const ParsedCommand& c = commands[k];
        const long id = c.numbers[0];
        // Parameters left out count as 0: "180 5" gives a = 5 and b = 0.
        const long a = c.numbers.size() > 1 ? c.numbers[1] : 0;
        const long b = c.numbers.size() > 2 ? c.numbers[2] : 0;
        // These three commands need no sky window. The first other command ends the run and the
        // text is kept whole, including any commands before it that have already run.
        if (active == -1 && id != CmdDisp::CmdShowBrowserPage && id != CmdDisp::CmdFavouriteAdd &&
            id != CmdDisp::CmdFavouriteDelete) {
            // Kept until the next sky window exists; the texts fit the pending buffers
            // only when short enough, else nothing is kept.
            if (text.size() < sizeof g_szPendingCommandText && name.size() < sizeof g_szPendingCommandName) {
                std::snprintf(g_szPendingCommandText, sizeof g_szPendingCommandText, "%s", text.c_str());
                std::snprintf(g_szPendingCommandName, sizeof g_szPendingCommandName, "%s", name.c_str());
                // Posted and not called, so the new workspace is made after this run has unwound.
                PostMessage(WM_COMMAND, MainMenuIds::kNewWorkspace, 0);
            }
            return 0;
        }
        auto toFront = [&] {
            if (CWnd* w = WindowOf(active)) BringUp(w);
        };
        switch (id) {
            case CmdDisp::CmdShowBriefInfo:
                // The name lets the information find a catalogue record by designation.
                g_BriefInfoObject = SSO_ID(static_cast<std::uint32_t>(a), static_cast<std::int32_t>(b), name.c_str());
                // The information opens from the message loop, after the rest of the text has run;
                // until then the object waits in the global.
                PostMessage(WM_COMMAND, MainMenuIds::kBriefInfoObject, 0);
                break;
            case CmdDisp::CmdSetTarget:
            case CmdDisp::CmdSetCentreObject:
                if (m_pDispatcher)
                    m_pDispatcher->DeferredRun(static_cast<unsigned long>(id), 4,
                                               new CmdDisp::TCmdData<SSO_ID>(SSO_ID(static_cast<std::uint32_t>(a),
                                                                                    static_cast<std::int32_t>(b),
                                                                                    name.c_str())),
                                               active << 16, 0);
                toFront();
                break;
            case CmdDisp::CmdSetViewMode:
                if (m_pDispatcher)
                    m_pDispatcher->DeferredRun(CmdDisp::CmdSetViewMode, 4,
                                               new CmdDisp::TCmdData<char>(static_cast<char>(48)), active << 16, 0);
                toFront();
                break;
            case CmdDisp::CmdSetLocationMode:
                if (m_pDispatcher)
                    m_pDispatcher->DeferredRun(CmdDisp::CmdSetLocationMode, 4,
                                               new CmdDisp::TCmdData<tPoint<long>>(tPoint<long>{a, b}), active << 16,
                                               0);
                toFront();
                break;
            case CmdDisp::CmdFavouriteAdd: {
                // The name goes as a pointer in x, where OnFavouriteAdd reads it back. It points
                // into a local string, so the command must run through Send, which finishes before
                // it returns, and not be deferred.
                tPoint3D<long> p{reinterpret_cast<long>(name.c_str()), a, b};
                Send<tPoint3D<long>>(CmdDisp::CmdFavouriteAdd, p);
                // Comes after the command, so the panels are updated when the favourites have
                // already been changed.
                if (m_pWndManager) m_pWndManager->UpdateAllFilterPanels();
                break;
            }
            case CmdDisp::CmdFavouriteDelete:
                Send<tPoint<long>>(CmdDisp::CmdFavouriteDelete, tPoint<long>{a, b});
                if (m_pWndManager) m_pWndManager->UpdateAllFilterPanels();
                break;
            case CmdDisp::CmdShowBrowserPage: {
                // The command takes a char*, and the parsed word is const: this copy is writable
                // and lives until Send returns. A command without a word passes an empty text, not
                // null.
                std::string word = c.word;
                Send<char*>(CmdDisp::CmdShowBrowserPage, word.data());
                break;
            }
            default:
                // An unknown id stops the run here. Commands before it stay done, and the pending
                // buffers are left alone.
                return 0;
        }
    }
    g_szPendingCommandText[0] = '\0';
    g_szPendingCommandName[0] = '\0';
    return 1;
}

long CMainFrame::OnTickRequest(unsigned long, CmdDisp::CmdData*) {
    // OnTimer picks this up; several requests before the next timer message make one tick.
    m_tickRequested = 1;
    return 0;
}

namespace {

// A favourites file that could not be read is left as it is, and one that cannot be
// written keeps its old list: the user is told once per run.
void TellFavouritesNotSaved(HWND frame, const std::string& path) {
    // Shared by adding and deleting, so a failure in one also silences a later failure in the
    // other.
    static bool told = false;
    if (told) return;
    told = true;
    const std::string text = path + "\n\nThe favourites cannot be saved: the file could not be read or written. It is left as it is.";
    ::MessageBox(frame, text.c_str(), "Quorvane 4", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

long CMainFrame::OnFavouriteAdd(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<tPoint3D<long>>*>(data);
    if (!d) return -1;
    CWaitCursor wait;
    // Each command makes its own file object, changes it and writes it back, so the frame keeps no
    // list of favourites that could fall out of step with the file.
    Facetra::FavouriteObjectsFile file(Facetra::FavouriteObjectsFile::GetName());
    file.AddObject(reinterpret_cast<const char*>(d->m_value.x), d->m_value.y, d->m_value.z);
    if (!file.Write()) TellFavouritesNotSaved(m_hWnd, file.GetPath());
    return -1;
}

long CMainFrame::OnFavouriteDelete(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data);
    if (!d) return -1;
    CWaitCursor wait;
    Facetra::FavouriteObjectsFile file(Facetra::FavouriteObjectsFile::GetName());
    file.DeleteObject(d->m_value.x, d->m_value.y);
    if (!file.Write()) TellFavouritesNotSaved(m_hWnd, file.GetPath());
    return -1;
}

long CMainFrame::OnShowBrowserPage(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<char*>*>(data);
    // The frame is opened first because the page is shown in m_pBrowser; without it nothing is
    // passed on.
    if (!d || !OpenBrowserFrame(false)) return 0;
    if (Offers(GetServices().openLink, "openLink")) GetServices().openLink(m_pBrowser, d->m_value);
    return 1;
}

long CMainFrame::OnEnableSkyWindows(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<bool>*>(data);
    if (!d) return 0;
    for (const WindowRecord& r : m_windows)
        if (CWnd* w = WindowOf(r.id)) w->EnableWindow(d->m_value);
    // The main frame itself is in neither list and stays enabled. The cast gives the list one
    // element type.
    for (CWnd* w : {m_pBrowser, m_pHelpBrowser, m_pLectures, static_cast<CWnd*>(m_pWelcome)})
        if (w && ::IsWindow(w->m_hWnd)) w->EnableWindow(d->m_value);
    return 0;
}

CWnd* CMainFrame::WindowOf(long id) const {
    if (!m_pWndManager) return nullptr;
    // This cast does not adjust the pointer, so what FindWindow returns must have CWnd at its very
    // start.
    CWnd* w = reinterpret_cast<CWnd*>(m_pWndManager->FindWindow(id));
    return w && ::IsWindow(w->m_hWnd) ? w : nullptr;
}

void CMainFrame::BringUp(CWnd* window) {
    if (!window || !::IsWindow(window->m_hWnd)) return;
    // Restoring a minimised window also activates it, so that case needs no second call.
    if (window->IsIconic())
        window->ShowWindow(SW_RESTORE);
    else
        window->SetForegroundWindow();
}

// ---------------------------------------------------------------- messages

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == QVGUI::WelcomePanel::kPanelId && m_pWelcome) {
        QVGUI::WelcomePanel* panel = m_pWelcome;
        // Cleared before the delete, so messages sent while the panel is being destroyed find no
        // panel in the frame.
        m_pWelcome = nullptr;
        delete panel;
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // GetKeyState is negative while a key is held. With Ctrl or Alt down the test is skipped, so
    // those accelerators work inside an edit control too.
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0) {
        if (HWND focus = ::GetFocus()) {
            char cls[32] = {};
            ::GetClassName(focus, cls, sizeof cls);
            if (strcasecmp(cls, "EDIT") == 0) return FALSE;
        }
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void CMainFrame::OnTimer(UINT_PTR) {
    if (!m_tickRequested) return;
    // 0x8001 means Shift is down and was pressed since the last query. That puts the tick off to
    // the next timer message; if Shift is simply still held then, the value is 0x8000 and the tick
    // goes ahead.
    if (::GetAsyncKeyState(VK_SHIFT) == static_cast<SHORT>(0x8001)) return;
    if (m_pMainTimer) m_pMainTimer->Tick();
    // Cleared after the tick, so a request made while Tick runs counts as met by it.
    m_tickRequested = 0;
}

// Asks and, on Yes, saves; closing is left to the caller. Both Yes and No return true, and Cancel
// returns false.
bool CMainFrame::AskToSave() {
    std::string text = QVGUI::ProgramText(371), caption = QVGUI::ProgramText(372);
    // With no owner, MB_TASKMODAL disables all top-level windows of the thread, so the sky windows
    // cannot be changed while the question is open.
    int answer = ::MessageBox(nullptr, text.c_str(), caption.c_str(), MB_YESNOCANCEL | MB_TASKMODAL);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) SaveWorkspace();
    return true;
}

bool CMainFrame::WorkspaceModified() {
    // Without sky windows there is nothing to lose. Send returns 1 when there is no dispatcher, so
    // the test of the window manager then decides.
    return Send<long>(CmdDisp::CmdCountSkyWindows, 0) != 0 && m_pWndManager && m_pWndManager->IsModified();
}

void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
    // The system uses the low four bits of the id for itself, so they are masked off before
    // comparing.
    if ((id & 0xFFF0) == SC_CLOSE) {
        // Returning without the base call swallows the close, so the window stays open after
        // Cancel.
        if (!m_bPreview && WorkspaceModified() && !AskToSave()) return;
    }
    CFrameWnd::OnSysCommand(id, lParam);
}

void CMainFrame::OnExit() {
    if (WorkspaceModified() && !AskToSave()) return;
    // This ends in PostNcDestroy, which deletes the frame, so it has to stay the last statement.
    DestroyWindow();
}
