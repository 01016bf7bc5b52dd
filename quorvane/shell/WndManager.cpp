// QVGUI::WndManager: the set of sky windows and the workspace files.
#include "WndManager.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "CmdDispData.h"
#include "Command.h"
#include "HandlerTable.h"
#include "QvWindow.h"
#include "SettingsData.h"
#include "ShellStrings.h"
#include "TCmdData.h"
#include "mfc/CFileDialog.h"
#include "win/win32.h"
#include "CmdIds.h"

// Keeps the sky windows in a map by id, one of them active, and saves, opens, imports and closes
// the workspace files that hold their settings. Requests arrive as dispatcher commands through the
// handler table, and the manager answers with further commands that create documents or report
// changes. Saving and the test for unsaved changes share one file writer, so they compare like
// with like. m_pszPath and m_windowNumber tell a window being created which file and record it
// belongs to, and must be set before its document is requested. While all windows close,
// m_eraseOnDestroy is 0 and the map may hold null entries.
char g_szPendingCommandText[512] = {};
char g_szPendingCommandName[128] = {};

namespace QVGUI {

namespace {

// In the order they are registered.
const CmdDisp::HandlerEntry<WndManager> kHandlers[] = {
    {CmdDisp::CmdCreateSkyWindow, &WndManager::OnCreateSkyWindow},
    {CmdDisp::CmdNewWorkspace, &WndManager::OnNewWorkspace},
    {CmdDisp::CmdCloseWorkspace, &WndManager::OnCloseWorkspace},
    {CmdDisp::CmdDestroySkyWindow, &WndManager::OnDestroySkyWindow},
    {CmdDisp::CmdActivateSkyWindow, &WndManager::OnActivateSkyWindow},
    {CmdDisp::CmdRebuildFilterPanel, &WndManager::OnRebuildFilterPanel},
    {CmdDisp::CmdCustomizeNavPanels, &WndManager::OnCustomizeNavPanels},
    {CmdDisp::CmdOpenWorkspace, &WndManager::OnOpenWorkspace},
    {CmdDisp::CmdImportWorkspace, &WndManager::OnImportWorkspace},
    {CmdDisp::CmdWriteWorkspaceTo, &WndManager::OnWriteWorkspaceTo},
    {CmdDisp::CmdSaveWorkspace, &WndManager::OnSaveWorkspace},
    {CmdDisp::CmdSetMainFrame, &WndManager::OnSetMainFrame},
    {CmdDisp::CmdCountSkyWindows, &WndManager::OnCountSkyWindows},
    {CmdDisp::CmdWndManager40, &WndManager::OnIgnore40},
};

// Records in a settings file are told apart by kind and number: the workspace record is number 0
// and the windows' records count from 1. Fields are read and written within the section chosen by
// SetCurSection.
constexpr std::uint32_t kWorkspaceKind = Facetra::FourCC("WRKS");
constexpr std::uint32_t kWindowKind = Facetra::FourCC("WNDS");
constexpr std::uint32_t kWorkspaceSection = Facetra::FourCC("wrks");
constexpr const char* kSchema = "Filters.data";
constexpr std::uint32_t kDocumentKind = Facetra::FourCC("QDOC");  // the engine's record of a window
constexpr std::uint32_t kCameraSection = Facetra::FourCC("camr");

// Gives null when there is no payload or when it holds another type. The match is exact: a value
// sent as long is not found by a handler asking for unsigned long, which is why calls of Send cast
// ids or write 0L. The pointer leads into the payload and is valid only as long as that is.
template <typename T>
const T* ValueOf(CmdDisp::CmdData* data) {
    auto* typed = dynamic_cast<CmdDisp::TCmdData<T>*>(data);
    return typed ? &typed->m_value : nullptr;
}

// A temporary file beside path, in the same folder so that the rename stays on one file
// system.
std::string TemporaryBeside(const char* path) {
    return std::string(path) + ".saving~";
}

}  // namespace

// T decides the payload type the receiver must ask for. The payload lives on the stack, so a
// handler must copy what it wants to keep. Without a dispatcher the answer is 1, the same as a
// refusal.
template <typename T>
long WndManager::Send(unsigned long id, const T& value) {
    if (!m_pDispatcher)
        return 1;
    CmdDisp::TCmdData<T> payload(value);
    return m_pDispatcher->Run(id, 4, &payload, 0);
}

WndManager::WndManager(CmdDisp::CmdDispatcher* dispatcher) : m_pDispatcher(dispatcher) {
    m_handlers = CmdDisp::RegisterHandlerTable(m_pDispatcher, this, kHandlers);
}

WndManager::~WndManager() {
    // The handlers stay registered until the windows are closed, because each close comes back as
    // a command to OnDestroySkyWindow.
    m_eraseOnDestroy = 0;
    CloseAllWindows();
    m_pActive = nullptr;
    m_activeId = -1;
    CmdDisp::RemoveHandlerTable(m_handlers);
}

// Sends WM_CLOSE to every window that is still a window; its close runs 22, which deletes
// the object and (with the erase flag 0) leaves a null entry. Objects that are left (their
// window is gone or was never made) are deleted here, each once; the map is emptied.
void WndManager::CloseAllWindows() {
    // The handles are collected first because closing a window changes the map. Each is tested
    // again before its message, as an earlier close may have taken that window with it.
    std::vector<HWND> handles;
    for (auto& [id, window] : m_windows)
        if (window && ::IsWindow(window->GetSafeHwnd()))
            handles.push_back(window->GetSafeHwnd());
    for (HWND h : handles)
        if (::IsWindow(h))
            ::SendMessage(h, WM_CLOSE, 0, 0);
    for (auto& [id, window] : m_windows)
        delete window;
    m_windows.clear();
}

// ------------------------------------------------------------------ window handlers

long WndManager::OnCreateSkyWindow(unsigned long, CmdDisp::CmdData* data) {
    auto* disp = dynamic_cast<CmdDisp::CmdDispData*>(data);
    if (!disp)
        return 1;
    const long id = static_cast<long>(disp->m_windowId);
    // The frame's address travels as a number in the extra field.
    CWnd* frame = reinterpret_cast<CWnd*>(disp->m_extra);
    auto* window = new QvWindow(disp->m_windowId, disp->m_dispatcher, frame, m_pszPath,
                                static_cast<unsigned long>(m_windowNumber));
    if (!::IsWindow(window->GetSafeHwnd())) {
        // The window could not be made: the engine lets go of the document again.
        delete window;
        Send(CmdDisp::CmdWindowDestroyed, static_cast<unsigned long>(id));
        return 0;
    }
    // When the id is already in use, the former window is deleted and m_pActive cleared if it
    // pointed there; otherwise Activate would call SetStayActive on a deleted object.
    auto old = m_windows.find(id);
    if (old != m_windows.end() && old->second != window) {
        delete old->second;
        if (m_pActive == old->second)
            m_pActive = nullptr;
    }
    // The entry must be in the map before Activate, which finds the window by its id.
    m_windows[id] = window;
    Activate(static_cast<unsigned long>(id));
    Send(CmdDisp::CmdWindowAdded, id);
    if (g_szPendingCommandText[0] != '\0') {
        // A command carries one value, so the two buffer addresses travel as the numbers of a
        // point: x is the text, y the name.
        tPoint<long> texts;
        texts.x = reinterpret_cast<long>(g_szPendingCommandText);
        texts.y = reinterpret_cast<long>(g_szPendingCommandName);
        Send(CmdDisp::CmdRunCommandText, texts);
    }
    return 0;
}

long WndManager::OnNewWorkspace(unsigned long, CmdDisp::CmdData* data) {
    const CmdDisp::IOData* io = ValueOf<CmdDisp::IOData>(data);
    if (!io)
        return 1;
    // Copied before the close command runs; it has no path, since there is no file to read, and
    // asks for window number 1.
    const CmdDisp::IOData request{nullptr, 1, io->mainFrame};
    // Any answer but 0, such as the user's Cancel, stops here with the present workspace
    // untouched.
    if (Send(CmdDisp::CmdCloseWorkspace, 0L) != 0)
        return 1;
    Send(CmdDisp::CmdCloseDocuments, 0L);
    // An empty m_savedFile makes IsModified compare with m_newBaseline instead of a file. If the
    // baseline cannot be taken below, it stays empty and the workspace counts as changed.
    m_savedFile.clear();
    m_newBaseline.clear();
    m_windowNumber = 1;
    Send(CmdDisp::CmdCreateDocument, request);
    // What the new workspace is as made: closing it unchanged asks nothing.
    if (!ComparableNow(m_newBaseline))
        m_newBaseline.clear();
    return 0;
}

long WndManager::OnDestroySkyWindow(unsigned long, CmdDisp::CmdData* data) {
    const unsigned long* value = ValueOf<unsigned long>(data);
    if (!value)
        return 1;
    const long id = static_cast<long>(*value);
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return 0;
    QvWindow* window = it->second;
    // A single close removes the entry. During a bulk close the entry is only set to null, and no
    // other window is brought forward in its place.
    if (m_eraseOnDestroy) {
        m_windows.erase(it);
    } else {
        it->second = nullptr;
    }
    // Cleared before the delete, so that nothing run by the window's destruction finds it as the
    // active one.
    if (window == m_pActive)
        m_pActive = nullptr;
    delete window;
    if (m_windows.empty()) {
        m_pActive = nullptr;
        m_activeId = -1;
    } else if (m_eraseOnDestroy) {
        Activate(static_cast<unsigned long>(m_windows.begin()->first));
    }
    Send(CmdDisp::CmdWindowDestroyed, static_cast<unsigned long>(id));
    Send(CmdDisp::CmdWindowRemoved, id);
    return 0;
}

long WndManager::OnActivateSkyWindow(unsigned long, CmdDisp::CmdData* data) {
    const unsigned long* value = ValueOf<unsigned long>(data);
    if (!value)
        return 1;
    return Activate(*value);
}

// Makes the window the active one: the former one is released, panels and focus move over, and
// listeners are told. Answers 0 when the active window changed, and 1 when the id has no window or
// that window was active already.
long WndManager::Activate(unsigned long id) {
    auto it = m_windows.find(static_cast<long>(id));
    if (it == m_windows.end() || !it->second)
        return 1;
    QvWindow* window = it->second;
    // Taken before SetForegroundWindow, which may run this method again. Afterwards a match with
    // m_pActive can mean "was active before" (answer 1) or "the inner call did it" (answer 0);
    // only this flag tells them apart.
    const bool wasActive = window == m_pActive;
    // Bringing the window forward may activate it through its own WM_ACTIVATE (23 again):
    // the inner call then does the work.
    ::SetForegroundWindow(window->GetSafeHwnd());
    if (wasActive)
        return 1;
    if (window == m_pActive)
        return 0;
    QvWindow* previous = m_pActive;
    // Set before the calls below, so that an activation they cause sees this window as active
    // already and ends early instead of repeating the work.
    m_pActive = window;
    m_activeId = static_cast<long>(id);
    if (previous)
        previous->SetStayActive(false);
    window->SetStayActive(true);
    window->ShowPanels();
    window->SetFocus();
    Send(CmdDisp::CmdWindowActivated, static_cast<long>(id));
    if (m_pDispatcher) {
        CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(id), window, 0);
        m_pDispatcher->Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
    }
    // Done last, so the new window's panels are up before the others' are hidden. Null entries are
    // those left by a bulk close.
    for (auto& [otherId, other] : m_windows)
        if (other && other != window)
            other->HidePanels();
    return 0;
}

long WndManager::OnRebuildFilterPanel(unsigned long, CmdDisp::CmdData*) {
    if (m_pActive)
        m_pActive->CreateFilterPanel();
    return 0;
}

long WndManager::OnSetMainFrame(unsigned long, CmdDisp::CmdData* data) {
    void* const* frame = ValueOf<void*>(data);
    if (!frame)
        return 1;
    // Kept but not owned: nothing here deletes the frame. It serves as the owner of the save
    // dialog, goes along with document requests and bounds the tiling area.
    m_pMainFrame = static_cast<CWnd*>(*frame);
    return 0;
}

long WndManager::OnCustomizeNavPanels(unsigned long, CmdDisp::CmdData* data) {
    void* const* frame = ValueOf<void*>(data);
    if (!frame)
        return 1;
    if (m_pActive)
        m_pActive->CustomiseNavigationPad(static_cast<CWnd*>(*frame));
    return 0;
}

long WndManager::OnCountSkyWindows(unsigned long, CmdDisp::CmdData*) {
    // During a bulk close this still counts the null entries of windows already gone.
    return static_cast<long>(m_windows.size());
}

long WndManager::OnIgnore40(unsigned long, CmdDisp::CmdData*) {
    return 1;
}

// ------------------------------------------------------------------ workspace files

bool WndManager::WriteWorkspace(const char* path, bool activeOnly) {
    if (!path || !*path)
        return false;
    m_pszPath = path;
    // The new content is built beside the target, for "a.ws" in "a.ws.saving~", and renamed over
    // it only when complete. Until then the old file stays as it was, and a failure at either step
    // removes the temporary one.
    const std::string temp = TemporaryBeside(path);
    bool ok = WriteWorkspaceFile(temp, activeOnly);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok)
        std::filesystem::remove(temp, ec);
    m_pszPath = nullptr;
    // Only a full save becomes the file that IsModified compares with. Writing the active window
    // alone, or failing, keeps the earlier one.
    if (ok && !activeOnly)
        m_savedFile = path;
    return ok;
}

// Writes the workspace record, then one record per window, then lets the engine add its own
// through CmdWorkspaceIO, and finally reads the file back. It touches neither m_savedFile nor
// m_pszPath, so ComparableNow can use it without the workspace counting as saved.
bool WndManager::WriteWorkspaceFile(const std::string& temp, bool activeOnly) {
    std::error_code ec;
    // The records are added to the file one after another, so a leftover of an earlier attempt
    // would mix its records with the new ones.
    std::filesystem::remove(temp, ec);

    std::vector<QvWindow*> writers;
    if (activeOnly) {
        if (m_pActive)
            writers.push_back(m_pActive);
    } else {
        for (auto& [id, window] : m_windows)
            if (window)
                writers.push_back(window);
    }
    const long count = activeOnly ? 1 : static_cast<long>(writers.size());

    Facetra::SettingsData workspace(0, kWorkspaceKind, kSchema);
    workspace.Read(nullptr);
    workspace.SetCurSection(kWorkspaceSection);
    const std::int32_t stored = static_cast<std::int32_t>(count);
    workspace.SetField("NumberOfWindows", &stored);
    bool ok = workspace.Write(temp.c_str());
    unsigned long k = 1;
    for (QvWindow* window : writers) {
        if (!ok)
            break;
        // Numbers run 1, 2, 3 without gaps, whatever the windows' ids are, because CreateWindows
        // asks for them in just that way. After the first failure no further window is written.
        ok = window->SaveSettings(k++, temp.c_str());
    }
    // The number is 1 for the active window alone and otherwise one more than the windows written:
    // three windows give 4.
    if (ok)
        Send(CmdDisp::CmdWorkspaceIO, CmdDisp::IOData{temp.c_str(), activeOnly ? 1 : count + 1, nullptr});
    // What was written must read back as a settings file holding the workspace record and
    // every window's before it replaces the old file.
    if (ok) {
        std::vector<Facetra::SettingsRecord> records;
        bool exists = false;
        ok = Facetra::ReadSettingsFile(temp.c_str(), records, exists);
        long windowRecords = 0;
        bool hasWorkspace = false;
        for (const Facetra::SettingsRecord& r : records) {
            hasWorkspace = hasWorkspace || (r.kind == kWorkspaceKind && r.number == 0);
            // Only numbers in the range just written count: with two windows, records 1 and 2 must
            // be there, and the total must be exactly 2.
            windowRecords += r.kind == kWindowKind && r.number >= 1 && r.number <= writers.size();
        }
        ok = ok && hasWorkspace && windowRecords == static_cast<long>(writers.size());
    }
    if (!ok)
        std::filesystem::remove(temp, ec);
    return ok;
}

namespace {

// The whole content of a file; false when it cannot be read.
bool FileBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A copy of a workspace file to compare, in which a document that follows the computer's
// clock holds no instant: its instant is the clock's, not something the user changed.
bool ComparableCopy(const std::string& from, const std::string& to) {
    std::error_code ec;
    // When both names are the same, the file is changed in place; ComparableNow uses it that way
    // on its own probe file.
    if (from != to && !std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec))
        return false;
    std::vector<Facetra::SettingsRecord> records;
    bool exists = false;
    if (!Facetra::ReadSettingsFile(to.c_str(), records, exists))
        return false;
    for (const Facetra::SettingsRecord& r : records) {
        if (r.kind != kDocumentKind)
            continue;
        Facetra::SettingsData document(r.number, kDocumentKind, kSchema);
        if (!document.Read(to.c_str()))
            continue;
        document.SetCurSection(kCameraSection);
        std::uint8_t flags[3] = {};
        // Only a document whose second flag is set follows the clock. Others keep their instant,
        // so a date the user chose still counts as a change.
        if (document.GetFieldSize("TimeFlags") != 3 || !document.GetField("TimeFlags", flags) || flags[1] == 0)
            continue;
        // Two saves of an untouched window a minute apart would otherwise differ. With both fields
        // set to 0 in each file, their bytes can be equal.
        const std::int32_t day = 0;
        const double fraction = 0;
        document.SetField("DayNumber", &day);
        document.SetField("DayFraction", &fraction);
        if (!document.Write(to.c_str()))
            return false;
    }
    return true;
}

}  // namespace

bool WndManager::ComparableNow(std::string& bytes) {
    // Written where nothing of the user's lies.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return false;
    // The process id keeps the files of two running programs apart, as in
    // "quorvane-compare-1234-now.ws", and the ending keeps this one apart from the copy IsModified
    // makes.
    const std::string probe = (folder / ("quorvane-compare-" + std::to_string(::getpid()) + "-now.ws")).string();
    // Each step needs the one before it: write, blank the clock's instants, read the bytes. The
    // probe is removed whatever the outcome, and bytes are meaningful only when the result is
    // true.
    const bool done = WriteWorkspaceFile(probe, false) && ComparableCopy(probe, probe) && FileBytes(probe, bytes);
    std::filesystem::remove(probe, ec);
    return done;
}

// Compares whole files byte by byte instead of tracking edits. Whatever cannot be written, copied
// or read counts as modified, so that doubt leads to a question and not to lost work. Without
// windows there is nothing to lose.
bool WndManager::IsModified() {
    if (m_windows.empty())
        return false;
    std::string now, before;
    if (m_savedFile.empty()) {
        // A new workspace never saved: changed when it differs from what it was when made.
        return m_newBaseline.empty() || !ComparableNow(now) || now != m_newBaseline;
    }
    // The workspace as it would be saved now against the file, the file copied where nothing
    // of the user's lies.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return true;
    const std::string saved = (folder / ("quorvane-compare-" + std::to_string(::getpid()) + "-saved.ws")).string();
    const bool compared = ComparableNow(now) && ComparableCopy(m_savedFile, saved) && FileBytes(saved, before);
    std::filesystem::remove(saved, ec);
    return !compared || now != before;
}

void WndManager::ShowSaveFailure(const char* path) {
    char text[600];
    Facetra::FormatChecked(text, sizeof text, SharedText(kSaveFailedText), kSaveFailedFallback, "s",
                           path ? path : "");
    ::MessageBox(nullptr, text, ProgramText(372).c_str(), MB_ICONHAND);
}

long WndManager::SaveHandler(CmdDisp::CmdData* data, bool activeOnly) {
    char* const* path = ValueOf<char*>(data);
    if (!path)
        return 1;
    if (!WriteWorkspace(*path, activeOnly))
        ShowSaveFailure(*path);
    // A failed write has been shown to the user and is answered with 0 as well; 1 says only that
    // the payload held no path.
    return 0;
}

long WndManager::OnSaveWorkspace(unsigned long, CmdDisp::CmdData* data) {
    return SaveHandler(data, false);
}

long WndManager::OnWriteWorkspaceTo(unsigned long, CmdDisp::CmdData* data) {
    return SaveHandler(data, true);
}

// Answers how many windows to create from a file. Readable is reported apart from the count,
// because a valid workspace may hold no windows and also gives 0.
long WndManager::ReadWindowCount(const char* path, bool* readable) {
    Facetra::SettingsData workspace(0, kWorkspaceKind, kSchema);
    *readable = path && workspace.Read(path);
    if (!*readable)
        return 0;
    workspace.SetCurSection(kWorkspaceSection);
    std::int32_t stored = 0;
    workspace.GetField("NumberOfWindows", &stored);
    // The count is a 16-bit value in the file's format.
    const long count = static_cast<std::int16_t>(stored & 0xFFFF);
    if (count <= 0)
        return 0;
    std::vector<Facetra::SettingsRecord> records;
    bool exists = false;
    Facetra::ReadSettingsFile(path, records, exists);
    long windowRecords = 0;
    for (const Facetra::SettingsRecord& r : records)
        windowRecords += r.kind == kWindowKind;
    // The smallest of three limits: the stored count, the window records really present and
    // kMaxWorkspaceWindows. A file that claims 5 windows but holds 3 records gives 3.
    long n = count < windowRecords ? count : windowRecords;
    return n < kMaxWorkspaceWindows ? n : kMaxWorkspaceWindows;
}

long WndManager::OnOpenWorkspace(unsigned long, CmdDisp::CmdData* data) {
    char* const* path = ValueOf<char*>(data);
    if (!path)
        return 1;
    m_pszPath = *path;
    bool readable = false;
    const long n = ReadWindowCount(*path, &readable);
    if (!readable) {
        m_pszPath = nullptr;
        // The file is named: it may be a folder, a pipe or a file nobody may read.
        const std::string text = std::string(SharedText(3005)) + "\n\n" + *path;
        ::MessageBox(nullptr, text.c_str(), SharedText(3004), MB_ICONHAND);
        return 1;
    }
    // Reached only once the new file has proved readable, so a bad choice leaves the open
    // documents alone.
    Send(CmdDisp::CmdCloseDocuments, 0L);
    CreateWindows(n, *path);
    // From here on IsModified compares with this file. The path is copied, while m_pszPath only
    // borrows the payload's text and is cleared before returning.
    m_savedFile = *path;
    m_pszPath = nullptr;
    return 0;
}

long WndManager::OnImportWorkspace(unsigned long, CmdDisp::CmdData* data) {
    char* const* path = ValueOf<char*>(data);
    if (!path)
        return 1;
    m_pszPath = *path;
    bool readable = false;
    // Adds the file's windows to those already open. m_savedFile stays as it is, so the added
    // windows count as a change to the current workspace. An unreadable file is passed over
    // without a message.
    const long n = ReadWindowCount(*path, &readable);
    if (readable)
        CreateWindows(n, *path);
    m_pszPath = nullptr;
    return 0;
}

// Requests one document per window record, 1 to n. The path and number are set before each command
// because OnCreateSkyWindow hands them to the window it makes; the caller's path is put back
// afterwards.
void WndManager::CreateWindows(long n, const char* path) {
    if (!m_pDispatcher)
        return;
    const char* previous = m_pszPath;
    m_pszPath = path;
    for (long k = 1; k <= n; ++k) {
        m_windowNumber = k;
        Send(CmdDisp::CmdCreateDocument, CmdDisp::IOData{path, k, m_pMainFrame});
    }
    m_pszPath = previous;
}

long WndManager::OnCloseWorkspace(unsigned long, CmdDisp::CmdData*) {
    if (m_windows.empty()) {
        m_pszPath = nullptr;
        return 0;
    }
    // The question only when something would be lost.
    const int answer = IsModified() ? ::MessageBox(nullptr, ProgramText(371).c_str(), ProgramText(372).c_str(),
                                                   MB_YESNOCANCEL | MB_TASKMODAL)
                                    : IDNO;
    // The answer 1 tells OnNewWorkspace to stop; no window has been closed yet.
    if (answer == IDCANCEL) {
        m_pszPath = nullptr;
        return 1;
    }
    if (answer == IDYES) {
        const std::string filter = ProgramText(374);
        const std::string title = ProgramText(372);
        CFileDialog dialog(FALSE, "ws", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), m_pMainFrame);
        // The dialog keeps only the pointer, so title must live until DoModal returns.
        dialog.m_ofn.lpstrTitle = title.c_str();
        if (dialog.DoModal() == IDOK) {
            const CString chosen = dialog.GetPathName();
            // A string of its own, because data() yields the char* that SaveHandler looks for; a
            // const char* payload would not match and the save would be refused.
            std::string path(static_cast<const char*>(chosen));
            Send(CmdDisp::CmdSaveWorkspace, path.data());
        }
    }
    // With the flag at 1, each closing window would bring the next one forward and show its
    // panels, only for that to close too. It is set back to 1 for later single closes.
    m_eraseOnDestroy = 0;
    CloseAllWindows();
    m_eraseOnDestroy = 1;
    m_pActive = nullptr;
    m_activeId = -1;
    Send(CmdDisp::CmdCloseDocuments, 0L);
    m_pszPath = nullptr;
    return 0;
}

// ------------------------------------------------------------------ services

long WndManager::GetFilterPanelCheck() { return m_pActive ? m_pActive->FilterPanelCheck() : 0; }
// This service and the similar ones below pass the call to the active window. Without one, the
// actions do nothing and the state queries answer 0, which a menu can show as unchecked.
void WndManager::ToggleFilterPanel() { if (m_pActive) m_pActive->CloseFilterPanel(true); }
long WndManager::GetViewOptionState(unsigned long tag) { return m_pActive ? m_pActive->GetCommandState(tag) : 0; }
void WndManager::ToggleViewOption(unsigned long tag) { if (m_pActive) m_pActive->ToggleViewOption(tag); }
long WndManager::GetTimePanelCheck() { return m_pActive ? m_pActive->TimePanelCheck() : 0; }
void WndManager::ToggleTimePanel() { if (m_pActive) m_pActive->ToggleTimePanel(); }
long WndManager::GetViewPanelCheck() { return m_pActive ? m_pActive->ViewPanelCheck() : 0; }
void WndManager::ToggleViewPanel() { if (m_pActive) m_pActive->ToggleViewPanel(); }
long WndManager::GetLocationPanelCheck() { return m_pActive ? m_pActive->LocationPanelCheck() : 0; }
void WndManager::ToggleLocationPanel() { if (m_pActive) m_pActive->ToggleLocationPanel(); }
long WndManager::GetToolPanelCheck() { return m_pActive ? m_pActive->ToolPanelCheck() : 0; }
void WndManager::ToggleToolPanel() { if (m_pActive) m_pActive->ToggleToolPanel(); }
void WndManager::OpenMovieRecorder() { if (m_pActive) m_pActive->OpenMovieRecorder(); }
// Here the answer without a window is -1, so it cannot be mistaken for a tool numbered 0.
long WndManager::GetCurrentTool() { return m_pActive ? m_pActive->GetCurrentTool() : -1; }
void WndManager::SelectTool(long tool) { if (m_pActive) m_pActive->SelectTool(tool); }
void WndManager::ToggleRun() { if (m_pActive) m_pActive->TimeToggleRun(); }
void WndManager::SetSystemTime() { if (m_pActive) m_pActive->TimeResetDate(); }
long WndManager::GetFollowSystemTimeCheck() { return m_pActive ? m_pActive->GetFollowSystemTimeCheck() : 0; }
void WndManager::PostCommand801() { if (m_pActive) m_pActive->TimeCommand801(); }
void WndManager::SendLocationCommand() { if (m_pActive) m_pActive->LocationRefresh(); }

void WndManager::SendUndoRedo(unsigned long innerId) {
    if (!m_pActive || !m_pDispatcher)
        return;
    // The undo or redo command travels inside an engine request, marked with the active window's
    // id so that the engine knows whose history is meant. The envelope is deleted right after Run,
    // so a receiver must not keep it.
    auto* envelope =
        new CmdDisp::Command(static_cast<std::uint32_t>(innerId), 0, static_cast<std::uint32_t>(m_pActive->GetWindowId()), nullptr);
    m_pDispatcher->Run(CmdDisp::CmdEngineRequest, 4, envelope, 0);
    delete envelope;
}

void WndManager::SendCommand183() { SendUndoRedo(CmdDisp::CmdUndo); }
void WndManager::SendCommand184() { SendUndoRedo(CmdDisp::CmdRedo); }

bool WndManager::GetActiveFlag117() { return m_pActive && m_pActive->GetUndoValue() != 0; }
bool WndManager::GetActiveFlag118() { return m_pActive && m_pActive->GetRedoValue() != 0; }

// Reaches every window, not just the active one, as do the two methods below. The null test is
// needed because a bulk close leaves null entries in the map.
void WndManager::UpdateAllFilterPanels() {
    for (auto& [id, window] : m_windows)
        if (window)
            window->ReloadFilterSettings();
}

void WndManager::UnlinkAllTimePanels() {
    for (auto& [id, window] : m_windows)
        if (window)
            window->TimeUnlink();
}

void WndManager::ApplyHomeLocationToAll() {
    for (auto& [id, window] : m_windows)
        if (window)
            window->ApplyHomeLocation();
}

// Null means an unknown id or, during a bulk close, a window already deleted. The manager keeps
// ownership of the result.
QvWindow* WndManager::FindWindow(long id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second;
}

void WndManager::TileAll(unsigned int how) {
    std::vector<HWND> handles;
    for (auto& [id, window] : m_windows) {
        if (!window || !::IsWindow(window->GetSafeHwnd()))
            continue;
        // Brings minimised and maximised windows back to normal size before they are tiled.
        window->ShowWindow(SW_RESTORE);
        handles.push_back(window->GetSafeHwnd());
    }
    if (handles.empty())
        return;
    RECT area{0, 0, 0, 0};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // The tiles go below the main frame, or below the first window's parent when no frame is set.
    // With a work area from 0 to 1040 and a frame ending at 120, they fill 120 to 1040.
    HWND frame = m_pMainFrame ? m_pMainFrame->GetSafeHwnd() : ::GetParent(handles.front());
    RECT frameRect;
    if (frame && ::GetWindowRect(frame, &frameRect))
        area.top = frameRect.bottom;
    ::TileWindows(::GetDesktopWindow(), how, &area, static_cast<UINT>(handles.size()), handles.data());
}

}  // namespace QVGUI
