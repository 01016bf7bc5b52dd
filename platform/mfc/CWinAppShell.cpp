// The application's documents, command line, registry settings, recent files and the
// desktop's entry for the program and its documents.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "mfc/CDocTemplate.h"
#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "UserFile.h"

namespace {

// Starts the application and joins it to its surroundings: command line, stored settings, recent
// files, and the desktop entry and MIME description written below the user's data folder.
// AfxWinMain keeps the arguments, then lets the application object initialise and run. Document
// commands go to the first registered template, so templates must be added before a command or
// file type registration can have effect. Settings pass through the profile functions, which store
// nothing until SetRegistryKey has been called. The print setup is read from them once and then
// served from memory.
int g_argc = 0;
char** g_argv = nullptr;

std::string DataHome() {
  const char* x = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as is an empty one; the fallback is .local/share below
  // HOME, or below the current folder when HOME is missing or empty.
  if (x && *x == '/') return x;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share";
}

// Creates each leading part of the path in turn. For "/a/b" it makes "/a" at the second slash and
// "/a/b" at the end; starting at index 1 skips the root. A folder that exists already counts as
// success.
bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Writes text to path through a temporary file, only when the file is missing or differs.
bool WriteIfDifferent(const std::string& path, const std::string& text) {
  std::string old, error;
  const UserFile::Status status = UserFile::Read(path, 1u << 20, old, &error);
  // Unchanged text is not written again, so repeated program starts leave the file and its time
  // stamp alone.
  if (status == UserFile::Status::Read && old == text) return true;
  if (status == UserFile::Status::Refused) {  // something else lives there: it is left alone
    UserFile::Report(error);
    return false;
  }
  if (!MakeFolders(path.substr(0, path.rfind('/')))) return false;
  // The new text goes to a neighbouring name and is renamed over the target, so a reader sees
  // either the old file or the whole new one. The inner block closes the stream before the rename.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

// Changes only ASCII letters, so the result does not depend on the locale and the bytes of UTF-8
// characters pass through unaltered.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A word safe in a file name and a MIME type: letters, digits and '-'.
std::string Slug(const std::string& s) {
  // Works byte by byte: "My App 4" becomes "my-app-4", and a character of two UTF-8 bytes becomes
  // two dashes. Empty input gives "program", so a file name built from it is never blank.
  std::string out;
  for (char c : Lower(s)) out += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-';
  return out.empty() ? "program" : out;
}

// A desktop-entry value: backslashes, newlines and the rest escaped as freedesktop.org's desktop-entry format asks.
std::string DesktopValue(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// An argument of the Exec key: quoted, '"', '`', '$' and '\\' escaped with a backslash,
// then every backslash doubled as in any value of a desktop entry.
std::string ExecArgument(const std::string& s) {
  // Two layers of escaping are applied at once. A dollar sign needs one backslash for the quoting,
  // doubled for the entry value, so a$b becomes "a\\$b"; a single backslash ends up as four.
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\') out += "\\\\\\\\";
    else if (c == '"' || c == '`' || c == '$') out += std::string("\\\\") + c;
    else out += c;
  }
  return out + "\"";
}

// Escapes the quotation mark too, because the results are placed in attribute values as well as in
// element text.
std::string XmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

// Keeps the pointers and copies nothing, so the argument array must outlive every later use of the
// command line.
void AfxSetCommandLine(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
}

int AfxWinMain(int argc, char** argv) {
  AfxSetCommandLine(argc, argv);
  CWinApp* app = AfxGetApp();
  // The application object has to exist before this call, normally as a global, because its
  // constructor is what registers it.
  if (!app) return 1;
  // A refused start destroys any main window already made and still calls ExitInstance, but its
  // result is dropped and the process returns 0.
  if (!app->InitInstance()) {
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    app->ExitInstance();
    return 0;
  }
  return app->Run();
}

int AfxGetArgc() { return g_argc; }
char** AfxGetArgv() { return g_argv; }

void AfxSetResourceHandle(HINSTANCE module) { qvwin::UseResourceModule(module); }

// The application takes ownership: its destructor deletes the templates, so they must come from
// new and be added once.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate) m_templates.push_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  CDocTemplate* t = GetFirstDocTemplate();
  return t ? t->OpenDocumentFile(path) : nullptr;
}

void CWinApp::OnFileNew() {
  if (CDocTemplate* t = GetFirstDocTemplate()) t->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CDocTemplate* t = GetFirstDocTemplate();
  if (!t) return;
  CString name, ext;
  t->GetDocString(name, CDocTemplate::filterName);
  t->GetDocString(ext, CDocTemplate::filterExt);
  // The filter is made of label and pattern pairs ended by a double bar. With the name "Chart" and
  // the extension ".ABC" it starts "Chart|*.abc|".
  std::string filter = std::string(name) + "|*" + Lower(std::string(ext)) + "|All files (*.*)|*.*||";
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), m_pMainWnd);
  if (dialog.DoModal() == IDOK) OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::OnFilePrintSetup() {
  CPrintDialog dialog(TRUE, 0, m_pMainWnd);
  // The dialog starts from the current setup, and only IDOK stores the outcome, so cancelling
  // leaves the settings untouched.
  dialog.m_pd.setup = GetPrintSetup();
  if (dialog.DoModal() == IDOK) SetPrintSetup(dialog.m_pd.setup);
}

PRINTSETUP CWinApp::GetPrintSetup() {
  if (!m_printSetupRead) {
    // Set before reading, so the stored values are fetched at most once in a run.
    m_printSetupRead = true;
    PRINTSETUP s;
    const UINT paper = GetProfileInt("Print Setup", "Paper", s.dmPaperSize);
    // Only these three sizes are accepted from storage; another number leaves the default paper of
    // PRINTSETUP in place.
    if (paper == DMPAPER_A4 || paper == DMPAPER_LETTER || paper == DMPAPER_A3) s.dmPaperSize = static_cast<short>(paper);
    s.dmOrientation =
        GetProfileInt("Print Setup", "Orientation", s.dmOrientation) == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The entry "Printer" holds the output path and "Destination" the printer's name.
    // SetPrintSetup writes them the same way, so the two must be changed together.
    s.outputPath = static_cast<const char*>(GetProfileString("Print Setup", "Printer", ""));
    s.printer = static_cast<const char*>(GetProfileString("Print Setup", "Destination", ""));
    qvwin::PaperSizeMm(s.dmPaperSize, &s.paperWidthMm, &s.paperHeightMm);
    m_printSetup = s;
  }
  return m_printSetup;
}

void CWinApp::SetPrintSetup(const PRINTSETUP& setup) {
  // Marks the setup as read so that a later GetPrintSetup does not replace it with stored values.
  // This also lets the setup work for the rest of the run when no registry key is set and the
  // writes below return FALSE.
  m_printSetupRead = true;
  m_printSetup = setup;
  qvwin::PaperSizeMm(m_printSetup.dmPaperSize, &m_printSetup.paperWidthMm, &m_printSetup.paperHeightMm);
  WriteProfileInt("Print Setup", "Paper", m_printSetup.dmPaperSize);
  WriteProfileInt("Print Setup", "Orientation", m_printSetup.dmOrientation);
  WriteProfileString("Print Setup", "Printer", m_printSetup.outputPath.c_str());
  WriteProfileString("Print Setup", "Destination", m_printSetup.printer.c_str());
}

BOOL CWinApp::OnCmdMsg(UINT id, int code) {
  switch (id) {
    case ID_FILE_NEW: OnFileNew(); return TRUE;
    case ID_FILE_OPEN: OnFileOpen(); return TRUE;
    case ID_FILE_PRINT_SETUP: OnFilePrintSetup(); return TRUE;
    default: return CCmdTarget::OnCmdMsg(id, code);
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (int i = 1; i < g_argc; ++i) {
    const char* a = g_argv[i];
    if (!a) continue;
    bool last = i + 1 == g_argc;
    // An absolute path also begins with a slash, so only these exact words count as slash options.
    // "/p" is passed on as the flag "p", while "/home/a.doc" is passed whole as a file name. A
    // lone "-" is not a flag either.
    bool windowsFlag = a[0] == '/' && (std::strcmp(a, "/p") == 0 || std::strcmp(a, "/pt") == 0 ||
                                       std::strcmp(a, "/dde") == 0 || std::strcmp(a, "/Automation") == 0 ||
                                       std::strcmp(a, "/Embedding") == 0 || std::strcmp(a, "/Unregister") == 0);
    if ((a[0] == '-' && a[1]) || windowsFlag)
      info.ParseParam(a + 1, TRUE, last);
    else
      info.ParseParam(a, FALSE, last);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
      // A file that cannot be opened still leaves the program with a new document.
      if (!OpenDocumentFile(info.m_strFileName)) OnFileNew();
      return m_pMainWnd != nullptr;
    default:
      return TRUE;
  }
}

void CWinApp::SetRegistryKey(LPCSTR key) {
  m_strRegistryKey = key ? key : "";
  // Points into m_strRegistryKey, so that string must not change without this pointer being set
  // again.
  m_pszRegistryKey = m_strRegistryKey;
  // A profile name set earlier is kept; otherwise the application's name becomes part of the
  // registry path.
  if (!m_pszProfileName) m_pszProfileName = m_pszAppName ? m_pszAppName : "Quorvane";
}

namespace {

// Joins key, profile and section, for example "Software\Key\Profile\Print Setup". Readers and
// writers share it, so they cannot disagree about where a setting lives.
std::string SectionPath(const CWinApp& app, LPCSTR section) {
  return std::string("Software\\") + app.m_pszRegistryKey + "\\" + (app.m_pszProfileName ? app.m_pszProfileName : "") +
         "\\" + (section ? section : "");
}

}  // namespace

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  CString result(defaultValue ? defaultValue : "");
  if (!m_pszRegistryKey) return result;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionPath(*this, section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return result;
  DWORD size = 0, type = 0;
  // The first query only asks for type and size. A value of another type, or one of size zero,
  // leaves the default as the result.
  if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0) {
    // The string adds its own terminator after the buffer, so the value can be read as C text even
    // when the stored bytes do not end in a null.
    std::string buf(size, '\0');
    if (RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) == ERROR_SUCCESS)
      result = buf.c_str();
  }
  RegCloseKey(key);
  return result;
}

// A null value deletes the entry, and deleting one that does not exist counts as success. An empty
// string is written as a value, not deleted.
BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!m_pszRegistryKey) return FALSE;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, SectionPath(*this, section).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                     &key, nullptr) != ERROR_SUCCESS)
    return FALSE;
  LONG rc = value ? RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                  static_cast<DWORD>(std::strlen(value)))
                  : RegDeleteValue(key, entry);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS || (!value && rc == ERROR_FILE_NOT_FOUND);
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  if (!m_pszRegistryKey) return static_cast<UINT>(defaultValue);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionPath(*this, section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return static_cast<UINT>(defaultValue);
  DWORD value = 0, size = sizeof value, type = 0;
  LONG rc = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // A missing entry or one that is not a number gives the default. A negative default comes back
  // as a large unsigned value, which the caller has to cast back.
  return rc == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  if (!m_pszRegistryKey) return FALSE;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, SectionPath(*this, section).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                     &key, nullptr) != ERROR_SUCCESS)
    return FALSE;
  DWORD v = static_cast<DWORD>(value);
  LONG rc = RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT maxRecent) {
  // Capped at 16 entries. Zero switches the list off, since AddToRecentFileList then returns at
  // once.
  m_nMaxRecent = maxRecent > 16 ? 16 : maxRecent;
  m_recentFiles.clear();
  for (UINT i = 1; i <= m_nMaxRecent; ++i) {
    std::string entry = "File" + std::to_string(i);
    CString path = GetProfileString("Recent File List", entry.c_str());
    if (!path.IsEmpty()) m_recentFiles.push_back(path);
  }
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
  if (!path || !*path || m_nMaxRecent == 0) return;
  // Builds the new list apart, with path first, then the others without a repeat of it. With a
  // limit of 4, adding C to A, B, C, D gives C, A, B, D, and adding E instead gives E, A, B, C.
  // Names are compared exactly, including case.
  std::vector<CString> list{CString(path)};
  for (const CString& p : m_recentFiles)
    if (std::strcmp(p, path) != 0 && list.size() < m_nMaxRecent) list.push_back(p);
  m_recentFiles = list;
  // Runs over all slots, not just the filled ones: null for the unused numbers deletes entries
  // left from a longer list.
  for (UINT i = 1; i <= m_nMaxRecent; ++i) {
    std::string entry = "File" + std::to_string(i);
    WriteProfileString("Recent File List", entry.c_str(), i <= m_recentFiles.size() ? static_cast<LPCSTR>(m_recentFiles[i - 1]) : nullptr);
  }
}

// Must be called before RegisterShellFileTypes, which reads this flag to decide whether the
// program is offered for opening documents.
void CWinApp::EnableShellOpen() { m_bShellOpen = TRUE; }

void CWinApp::RegisterShellFileTypes(BOOL) {
  CDocTemplate* t = GetFirstDocTemplate();
  char program[4096];
  DWORD n = GetModuleFileName(nullptr, program, sizeof program);
  // A length that fills the buffer means the program's path may be cut short, so nothing is
  // registered rather than a wrong command.
  if (!t || n == 0 || n >= sizeof program) return;
  CString title, typeId, typeName, ext;
  t->GetDocString(title, CDocTemplate::windowTitle);
  t->GetDocString(typeId, CDocTemplate::regFileTypeId);
  t->GetDocString(typeName, CDocTemplate::regFileTypeName);
  t->GetDocString(ext, CDocTemplate::filterExt);
  std::string app = Slug(m_pszAppName ? m_pszAppName : "program");
  std::string mime = "application/x-" + app + "-" + Slug(std::string(typeId));
  std::string pattern = "*" + Lower(std::string(ext));
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=" + DesktopValue(std::string(title)) + "\n"
      "Exec=" + ExecArgument(program) + (m_bShellOpen ? " %f" : "") + "\n"
      "Terminal=false\n"
      "Categories=Education;Science;Astronomy;\n";
  if (m_bShellOpen && !ext.IsEmpty()) entry += "MimeType=" + mime + ";\n";
  std::string data = DataHome();
  WriteIfDifferent(data + "/applications/" + app + ".desktop", entry);
  // Without an extension there is no pattern to recognise documents by, so only the desktop entry
  // is written.
  if (ext.IsEmpty()) return;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + XmlText(mime) + "\">\n"
      "    <comment>" + XmlText(std::string(typeName)) + "</comment>\n"
      "    <glob pattern=\"" + XmlText(pattern) + "\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  WriteIfDifferent(data + "/mime/packages/" + app + "-" + Slug(std::string(typeId)) + ".xml", xml);
}
