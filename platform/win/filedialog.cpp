// The file and print dialogs shown on the x11 display (without a hook): a file dialog of
// a folder list, a file name and a list of the file types, and a print dialog of the
// system's printers and printing to a PDF file, the paper, the orientation and the page
// range. Also the printer a print dialog proposes before anyone chose one.
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "internal.h"
#include "win/printers.h"

namespace fs = std::filesystem;

namespace qvwin::detail {

INT_PTR RunModalTemplate(const qvwin::DialogTemplate& tpl, HWND parent, DLGPROC proc, LPARAM param);

namespace {

enum {
  kFolderText = 1090,
  kList = 1120,
  kName = 1152,
  kTypes = 1136,
  kOutput = 1160,
  kPortrait = 1161,
  kLandscape = 1162,
  kA4 = 1163,
  kLetter = 1164,
  kA3 = 1165,
  kAll = 1166,
  kRange = 1167,
  kFrom = 1168,
  kTo = 1169,
  kPrinters = 1170,
  kPrinterNote = 1171,
};

qvwin::DialogItemTemplate Item(const char* cls, int id, const char* text, int x, int y, int cx, int cy, DWORD style) {
  qvwin::DialogItemTemplate it;
  it.className = cls;
  it.id = id;
  it.text = text;
  it.x = x, it.y = y, it.cx = cx, it.cy = cy;
  it.style = style;
  return it;
}

// ---------------------------------------------------------------- file dialog

// A file type the dialog offers: its description and the patterns of its names.
struct FileType {
  std::string text;
  std::vector<std::string> patterns;
};

struct FileState {
  OPENFILENAME* ofn;
  bool save;
  fs::path folder;
  std::vector<FileType> types;  // the filter's pairs, then "All files (*.*)" where it lacks one
  size_t own = 0;               // the types of the filter's own pairs
  size_t type = 0;              // the chosen one
  bool done = false;
};

// The file types of the filter (pairs of zero-terminated texts: the description, then
// patterns separated by ';'; an empty text ends them), then "All files (*.*)" unless one
// of them lets every name through already. own: the count of the filter's pairs.
std::vector<FileType> FileTypes(const OPENFILENAME* ofn, size_t& own) {
  std::vector<FileType> out;
  bool all = false;
  for (const char* f = ofn->lpstrFilter; f && *f;) {
    const char* patterns = f + std::strlen(f) + 1;
    if (!*patterns) break;
    FileType type{f, {}};
    const std::string list = patterns;
    for (size_t start = 0; start <= list.size();) {
      const size_t semi = std::min(list.find(';', start), list.size());
      std::string p = list.substr(start, semi - start);
      p.erase(0, p.find_first_not_of(' '));
      p.erase(p.find_last_not_of(' ') + 1);
      if (!p.empty()) type.patterns.push_back(p == "*.*" ? "*" : p);  // "*.*" takes names without a dot too
      start = semi + 1;
    }
    if (type.patterns.empty()) type.patterns.push_back("*");
    all = all || std::find(type.patterns.begin(), type.patterns.end(), "*") != type.patterns.end();
    out.push_back(type);
    f = patterns + std::strlen(patterns) + 1;
  }
  own = out.size();
  if (!all) out.push_back(FileType{"All files (*.*)", {"*"}});
  return out;
}

void Fill(HWND dlg, FileState& st) {
  HWND list = GetDlgItem(dlg, kList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  SetDlgItemText(dlg, kFolderText, st.folder.string().c_str());
  std::vector<std::string> folders, files;
  std::error_code ec;
  for (fs::directory_iterator it(st.folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (it->is_directory(ec)) {
      folders.push_back("[" + name + "]");
    } else {
      for (const std::string& p : st.types[st.type].patterns)
        if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
          files.push_back(name);
          break;
        }
    }
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  if (st.folder.has_parent_path() && st.folder != st.folder.root_path()) folders.insert(folders.begin(), "[..]");
  for (const std::string& s : folders) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  for (const std::string& s : files) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

bool EnterFolder(HWND dlg, FileState& st, const std::string& entry) {
  if (entry.size() < 2 || entry.front() != '[' || entry.back() != ']') return false;
  std::string name = entry.substr(1, entry.size() - 2);
  st.folder = name == ".." ? st.folder.parent_path() : st.folder / name;
  Fill(dlg, st);
  return true;
}

// Takes the typed name: a folder is entered; a file ends the dialog when the flags allow it.
void Accept(HWND dlg, FileState& st) {
  char typed[MAX_PATH * 4] = {};
  GetDlgItemText(dlg, kName, typed, sizeof typed);
  std::string name = typed;
  if (name.empty()) return;
  fs::path p = fs::path(name).is_absolute() ? fs::path(name) : st.folder / name;
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    st.folder = fs::weakly_canonical(p, ec);
    SetDlgItemText(dlg, kName, "");
    Fill(dlg, st);
    return;
  }
  OPENFILENAME* ofn = st.ofn;
  if (ofn->lpstrDefExt && *ofn->lpstrDefExt && p.extension().empty()) p += std::string(".") + ofn->lpstrDefExt;
  bool exists = fs::exists(p, ec);
  if (!st.save && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBox(dlg, (p.string() + "\nFile not found.").c_str(), "Open", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (st.save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists &&
      MessageBox(dlg, (p.string() + " already exists.\nDo you want to replace it?").c_str(), "Save As",
                 MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  std::string out = p.string();
  if (out.size() + 1 > ofn->nMaxFile) {
    MessageBox(dlg, "The file name is too long.", st.save ? "Save As" : "Open", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::memcpy(ofn->lpstrFile, out.c_str(), out.size() + 1);
  // The type chosen goes back when it is one of the filter's own.
  if (st.type < st.own) ofn->nFilterIndex = static_cast<DWORD>(st.type + 1);
  st.done = true;
  EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK FileProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<FileState*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtr(dlg, DWLP_USER, lParam);
      st = reinterpret_cast<FileState*>(lParam);
      SetDlgItemText(dlg, kName, st->ofn->lpstrFile);
      for (const FileType& t : st->types)
        SendDlgItemMessage(dlg, kTypes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.text.c_str()));
      SendDlgItemMessage(dlg, kTypes, LB_SETCURSEL, st->type, 0);
      Fill(dlg, *st);
      SetFocus(GetDlgItem(dlg, kName));
      SendDlgItemMessage(dlg, kName, EM_SETSEL, 0, -1);
      return FALSE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == IDOK) Accept(dlg, *st);
      if (id == IDCANCEL) EndDialog(dlg, IDCANCEL);
      if (id == kTypes && code == LBN_SELCHANGE) {
        const LRESULT i = SendDlgItemMessage(dlg, kTypes, LB_GETCURSEL, 0, 0);
        if (i >= 0 && static_cast<size_t>(i) < st->types.size()) st->type = static_cast<size_t>(i);
        Fill(dlg, *st);
      }
      if (id == kList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        HWND list = GetDlgItem(dlg, kList);
        int i = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        char text[MAX_PATH] = {};
        if (i >= 0) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        std::string entry = text;
        bool folder = entry.size() >= 2 && entry.front() == '[';
        if (code == LBN_SELCHANGE && !folder) SetDlgItemText(dlg, kName, text);
        if (code == LBN_DBLCLK) {
          if (folder)
            EnterFolder(dlg, *st, entry);
          else
            Accept(dlg, *st);
        }
      }
      return TRUE;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- print dialog

// The paper and orientation buttons, with the codes they stand for.
constexpr struct {
  int id;
  short paper;
} kPaperButtons[] = {{kA4, DMPAPER_A4}, {kLetter, DMPAPER_LETTER}, {kA3, DMPAPER_A3}};

struct PrintState {
  PRINTDLG* pd;
  const qvwin::PrintDestinationList* printers;
  short paper;  // the paper chosen, also one the buttons do not show (a printer of Legal alone)
};

// The destination of the printer list's selection; null for printing to a file.
const qvwin::PrintDestination* SelectedPrinter(HWND dlg, const PrintState& st) {
  const LRESULT i = SendDlgItemMessage(dlg, kPrinters, LB_GETCURSEL, 0, 0);
  const auto& all = st.printers->destinations;
  return i >= 0 && static_cast<size_t>(i) < all.size() ? &all[static_cast<size_t>(i)] : nullptr;
}

// The dialog's note under the printer list: why there is no printer, or what the chosen one is.
std::string PrinterNote(const qvwin::PrintDestinationList& printers, const qvwin::PrintDestination* chosen) {
  if (!printers.serverReached) return "No printer is available: " + printers.problem + ". You can print to a file.";
  if (printers.destinations.empty()) return "No printer is set up on this computer. You can print to a file.";
  if (!chosen) return "The page is written to a PDF file.";
  return chosen->info.empty() ? chosen->name : chosen->info;
}

// Shows what the chosen printer takes: the file is asked for only when printing to a file,
// and the papers and orientations the printer does not take are out of reach (a checked one
// moves to one it takes).
void ShowPrinterChoice(HWND dlg, PrintState& st) {
  const qvwin::PrintDestination* chosen = SelectedPrinter(dlg, st);
  SetDlgItemText(dlg, kPrinterNote, PrinterNote(*st.printers, chosen).c_str());
  EnableWindow(GetDlgItem(dlg, kOutput), chosen == nullptr);
  PRINTSETUP wanted;
  wanted.dmPaperSize = st.paper;
  for (const auto& b : kPaperButtons)
    if (IsDlgButtonChecked(dlg, b.id)) wanted.dmPaperSize = b.paper;
  wanted.dmOrientation = IsDlgButtonChecked(dlg, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (chosen) qvwin::FitSetupToPrinter(wanted, *chosen);
  // A file is printed on one of the papers the buttons show.
  const auto shown = [&](short paper) {
    return std::any_of(std::begin(kPaperButtons), std::end(kPaperButtons), [&](const auto& b) { return b.paper == paper; });
  };
  if (!chosen && !shown(wanted.dmPaperSize)) wanted.dmPaperSize = DMPAPER_A4;
  st.paper = wanted.dmPaperSize;
  for (const auto& b : kPaperButtons) {
    const bool taken = !chosen || chosen->papers.empty() ||
                       std::find(chosen->papers.begin(), chosen->papers.end(), b.paper) != chosen->papers.end();
    EnableWindow(GetDlgItem(dlg, b.id), taken);
    CheckDlgButton(dlg, b.id, b.paper == wanted.dmPaperSize ? BST_CHECKED : BST_UNCHECKED);
  }
  EnableWindow(GetDlgItem(dlg, kPortrait), !chosen || chosen->portrait);
  EnableWindow(GetDlgItem(dlg, kLandscape), !chosen || chosen->landscape);
  const bool landscape = wanted.dmOrientation == DMORIENT_LANDSCAPE;
  CheckDlgButton(dlg, kPortrait, landscape ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dlg, kLandscape, landscape ? BST_CHECKED : BST_UNCHECKED);
}

// Fills the printer list: the destinations ("(default)" after the default one), then
// printing to a file; the setup's printer is selected, else printing to a file.
void FillPrinters(HWND dlg, const PrintState& st) {
  const auto& all = st.printers->destinations;
  size_t chosen = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    const std::string text = all[i].name + (all[i].isDefault ? " (default)" : "");
    SendDlgItemMessage(dlg, kPrinters, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (all[i].name == st.pd->setup.printer) chosen = i;
  }
  SendDlgItemMessage(dlg, kPrinters, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(qvwin::kPrintToFile));
  SendDlgItemMessage(dlg, kPrinters, LB_SETCURSEL, chosen, 0);
}

// Takes the dialog's choice into the setup; false (with a message) when it is not complete.
bool TakePrintChoice(HWND dlg, const PrintState& st) {
  PRINTDLG* pd = st.pd;
  const qvwin::PrintDestination* chosen = SelectedPrinter(dlg, st);
  char path[MAX_PATH * 4] = {};
  GetDlgItemText(dlg, kOutput, path, sizeof path);
  if (!chosen && !*path) {
    MessageBox(dlg, "Enter the file to print to.", "Print", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (IsDlgButtonChecked(dlg, kRange)) {
    BOOL ok1 = FALSE, ok2 = FALSE;
    UINT from = GetDlgItemInt(dlg, kFrom, &ok1, FALSE), to = GetDlgItemInt(dlg, kTo, &ok2, FALSE);
    if (!ok1 || !ok2 || from < pd->nMinPage || to > pd->nMaxPage || from > to) {
      MessageBox(dlg, "The page range is not valid.", "Print", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = static_cast<WORD>(from);
    pd->nToPage = static_cast<WORD>(to);
  }
  pd->setup.printer = chosen ? chosen->name : std::string();
  if (*path) pd->setup.outputPath = path;
  pd->setup.dmOrientation = IsDlgButtonChecked(dlg, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  pd->setup.dmPaperSize = st.paper;
  for (const auto& b : kPaperButtons)
    if (IsDlgButtonChecked(dlg, b.id)) pd->setup.dmPaperSize = b.paper;
  return true;
}

INT_PTR CALLBACK PrintProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<PrintState*>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtr(dlg, DWLP_USER, lParam);
      st = reinterpret_cast<PrintState*>(lParam);
      const PRINTDLG* pd = st->pd;
      SetDlgItemText(dlg, kOutput, pd->setup.outputPath.c_str());
      CheckDlgButton(dlg, pd->setup.dmOrientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait, BST_CHECKED);
      for (const auto& b : kPaperButtons)
        if (b.paper == pd->setup.dmPaperSize) CheckDlgButton(dlg, b.id, BST_CHECKED);
      CheckDlgButton(dlg, kAll, BST_CHECKED);
      SetDlgItemInt(dlg, kFrom, pd->nMinPage, FALSE);
      SetDlgItemInt(dlg, kTo, pd->nMaxPage, FALSE);
      FillPrinters(dlg, *st);
      ShowPrinterChoice(dlg, *st);
      SetFocus(GetDlgItem(dlg, SelectedPrinter(dlg, *st) ? kPrinters : kOutput));
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dlg, IDCANCEL);
      if (LOWORD(wParam) == kPrinters && HIWORD(wParam) == LBN_SELCHANGE) ShowPrinterChoice(dlg, *st);
      if (LOWORD(wParam) == IDOK && TakePrintChoice(dlg, *st)) EndDialog(dlg, IDOK);
      return TRUE;
  }
  return FALSE;
}

// The folder of the last file chosen in a dialog of this process; empty before the first.
fs::path& LastFolder() {
  static fs::path folder;
  return folder;
}

void RememberFolder(const fs::path& file) {
  std::error_code ec;
  fs::path folder = file.parent_path();
  if (!folder.empty() && fs::is_directory(folder, ec)) LastFolder() = folder;
}

}  // namespace

bool ShowFileDialog(bool save, OPENFILENAME& ofn) {
  size_t own = 0;
  std::vector<FileType> types = FileTypes(&ofn, own);
  FileState st{&ofn, save, {}, types, own};
  st.type = std::min<size_t>(std::max<DWORD>(1, ofn.nFilterIndex), st.types.size()) - 1;
  st.folder = ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? fs::path(ofn.lpstrInitialDir) : fs::path(qvwin::FileDialogStartFolder());
  if (ofn.lpstrFile && fs::path(ofn.lpstrFile).is_absolute() && fs::path(ofn.lpstrFile).has_parent_path()) {
    st.folder = fs::path(ofn.lpstrFile).parent_path();
    std::string leaf = fs::path(ofn.lpstrFile).filename().string();
    std::strncpy(ofn.lpstrFile, leaf.c_str(), ofn.nMaxFile - 1);
  }
  qvwin::DialogTemplate tpl;
  tpl.caption = ofn.lpstrTitle ? ofn.lpstrTitle : (save ? "Save As" : "Open");
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  tpl.cx = 420, tpl.cy = 390;
  tpl.items.push_back(Item("STATIC", kFolderText, "", 10, 10, 400, 18, SS_LEFTNOWORDWRAP | SS_NOPREFIX));
  tpl.items.push_back(Item("LISTBOX", kList, "", 10, 32, 400, 220, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
  tpl.items.push_back(Item("STATIC", -1, "File &name:", 10, 264, 70, 18, SS_LEFT));
  tpl.items.push_back(Item("EDIT", kName, "", 84, 260, 326, 22, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
  tpl.items.push_back(Item("STATIC", -1, "Files of &type:", 10, 294, 74, 18, SS_LEFT));
  tpl.items.push_back(Item("LISTBOX", kTypes, "", 84, 290, 326, 56, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
  tpl.items.push_back(Item("BUTTON", IDOK, save ? "&Save" : "&Open", 240, 356, 80, 24, BS_DEFPUSHBUTTON | WS_TABSTOP));
  tpl.items.push_back(Item("BUTTON", IDCANCEL, "Cancel", 330, 356, 80, 24, WS_TABSTOP));
  INT_PTR r = RunModalTemplate(tpl, ofn.hwndOwner, FileProc, reinterpret_cast<LPARAM>(&st));
  if (r == IDOK && st.done) RememberFolder(fs::path(ofn.lpstrFile));
  return r == IDOK && st.done;
}

bool ShowPrintDialog(PRINTDLG& pd, const qvwin::PrintDestinationList& printers) {
  if (pd.setup.outputPath.empty())
    pd.setup.outputPath = (fs::path(qvwin::FileDialogStartFolder()) / "quorvane-print.pdf").string();
  // The setup dialog chooses the printer (or the file printed to), the paper and the
  // orientation for the prints to come: it has no page range and prints nothing.
  const bool setup = (pd.Flags & PD_PRINTSETUP) != 0;
  qvwin::DialogTemplate tpl;
  tpl.caption = setup ? "Print Setup" : "Print";
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  tpl.cx = 420, tpl.cy = 366;
  const DWORD kRadio = BS_AUTORADIOBUTTON;
  tpl.items.push_back(Item("STATIC", -1, "P&rinter:", 10, 14, 90, 18, SS_LEFT));
  tpl.items.push_back(Item("LISTBOX", kPrinters, "", 100, 10, 310, 80, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
  tpl.items.push_back(Item("STATIC", kPrinterNote, "", 100, 94, 310, 44, SS_LEFT | SS_NOPREFIX));
  tpl.items.push_back(Item("STATIC", -1, "&File:", 10, 146, 90, 18, SS_LEFT));
  tpl.items.push_back(Item("EDIT", kOutput, "", 100, 142, 310, 22, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
  tpl.items.push_back(Item("BUTTON", -1, "Paper", 10, 176, 190, 110, BS_GROUPBOX));
  tpl.items.push_back(Item("BUTTON", kA4, "A4", 20, 196, 170, 20, kRadio | WS_GROUP | WS_TABSTOP));
  tpl.items.push_back(Item("BUTTON", kLetter, "Letter", 20, 220, 170, 20, kRadio));
  tpl.items.push_back(Item("BUTTON", kA3, "A3", 20, 244, 170, 20, kRadio));
  tpl.items.push_back(Item("BUTTON", -1, "Orientation", 220, 176, 190, 110, BS_GROUPBOX));
  tpl.items.push_back(Item("BUTTON", kPortrait, "P&ortrait", 230, 196, 170, 20, kRadio | WS_GROUP | WS_TABSTOP));
  tpl.items.push_back(Item("BUTTON", kLandscape, "&Landscape", 230, 220, 170, 20, kRadio));
  if (!setup) {
    tpl.items.push_back(Item("BUTTON", kAll, "&All pages", 10, 298, 90, 20, kRadio | WS_GROUP | WS_TABSTOP));
    tpl.items.push_back(Item("BUTTON", kRange, "Pa&ges", 110, 298, 70, 20, kRadio));
    tpl.items.push_back(Item("EDIT", kFrom, "", 180, 296, 50, 22, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP));
    tpl.items.push_back(Item("STATIC", -1, "to", 236, 300, 20, 18, SS_CENTER));
    tpl.items.push_back(Item("EDIT", kTo, "", 260, 296, 50, 22, ES_NUMBER | WS_BORDER | WS_TABSTOP));
  }
  tpl.items.push_back(Item("BUTTON", IDOK, setup ? "OK" : "Print", 240, 332, 80, 24, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP));
  tpl.items.push_back(Item("BUTTON", IDCANCEL, "Cancel", 330, 332, 80, 24, WS_TABSTOP));
  PrintState st{&pd, &printers, pd.setup.dmPaperSize};
  if (RunModalTemplate(tpl, pd.hwndOwner, PrintProc, reinterpret_cast<LPARAM>(&st)) != IDOK) return false;
  if (pd.setup.printer.empty()) {
    std::error_code ec;
    RememberFolder(fs::absolute(pd.setup.outputPath, ec));
  }
  return true;
}

}  // namespace qvwin::detail

namespace qvwin {

namespace {

// XDG_DOCUMENTS_DIR of the environment, else of the user's user-dirs.dirs ("$HOME/..."
// or an absolute path); empty when neither names one.
std::string DocumentsFolder(const std::string& home) {
  if (const char* env = std::getenv("XDG_DOCUMENTS_DIR"); env && *env == '/') return env;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path dirs = config && *config == '/' ? fs::path(config) : fs::path(home) / ".config";
  std::FILE* f = std::fopen((dirs / "user-dirs.dirs").c_str(), "r");
  if (!f) return std::string();
  std::string found;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    std::string l = line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    if (l.compare(0, key.size(), key) != 0) continue;
    size_t end = l.find('"', key.size());
    if (end == std::string::npos) continue;
    std::string value = l.substr(key.size(), end - key.size());
    if (value.compare(0, 5, "$HOME") == 0 && !home.empty())
      found = home + value.substr(5);
    else if (!value.empty() && value[0] == '/')
      found = value;
  }
  std::fclose(f);
  return found;
}

}  // namespace

std::string FileDialogStartFolder() {
  std::error_code ec;
  if (!detail::LastFolder().empty() && fs::is_directory(detail::LastFolder(), ec)) return detail::LastFolder().string();
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv && *homeEnv == '/' ? homeEnv : std::string();
  const std::string documents = DocumentsFolder(home);
  if (!documents.empty() && fs::is_directory(documents, ec)) return documents;
  if (!home.empty() && fs::is_directory(home, ec)) return home;
  return fs::current_path(ec).string();
}

}  // namespace qvwin
