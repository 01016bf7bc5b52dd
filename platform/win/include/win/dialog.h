// Dialog boxes from templates, the dialog manager's keyboard handling, message boxes and
// the common dialogs (file open/save, print).
//
// A dialog is a window of the class "#32770" whose procedure is DefDlgProc; DefDlgProc
// calls the dialog procedure and, when it answers FALSE, does the default. IsDialogMessage
// turns Escape into WM_COMMAND IDCANCEL, Enter into WM_COMMAND of the default button
// (IDOK when there is none) and Tab into focus moves.
//
// Message boxes and the file and print dialogs are answered by hooks when they are set.
// Without a hook the x11 back end shows them (a message box of buttons, a file dialog of a
// folder list, a name and a choice of the file types, starting at nFilterIndex and giving
// the chosen one back there; a print dialog of printer or file, paper, orientation and
// pages) and the headless back end answers with the default (message boxes), cancels (file
// dialogs) or takes the proposal (print dialog). Every message box is recorded. Templates
// are measured in dialog units through their font's base units.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

#define WC_DIALOG "#32770"
#define DM_GETDEFID 0x0400
#define DM_SETDEFID 0x0401
#define DC_HASDEFID 0x534B

QVWIN_API HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
QVWIN_API HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc);
// Runs a modal loop; returns the EndDialog result, or -1 when the template is missing.
QVWIN_API INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
QVWIN_API INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc);
QVWIN_API BOOL EndDialog(HWND dialog, INT_PTR result);
QVWIN_API LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
QVWIN_API BOOL IsDialogMessage(HWND dialog, LPMSG msg);
QVWIN_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
QVWIN_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog base units, as Windows computes them from a font: across, the average width of the
// letters "A".."Z" and "a".."z" (rounded); down, the font's height. GetDialogBaseUnits gives
// them (low word across, high word down) for the default dialog font ("MS Sans Serif" 8 at
// the display's pixels per inch); MapDialogRect turns a rectangle of dialog units (4 across
// and 8 down to a base unit) into pixels with the units of the dialog's own font.
QVWIN_API LONG GetDialogBaseUnits();
QVWIN_API BOOL MapDialogRect(HWND dialog, LPRECT rect);

namespace qvwin {
// Creates a dialog window (not modal) from a template in memory; used by the MFC-shaped
// dialogs, which install their own procedure.
struct DialogTemplate;
QVWIN_API HWND CreateDialogFromTemplate(const DialogTemplate& tpl, HWND parent, DLGPROC proc, LPARAM param);
// Whether EndDialog was called on the dialog, and with what result.
QVWIN_API bool DialogEnded(HWND dialog, INT_PTR* result);
}  // namespace qvwin

// ---- message boxes
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

// Returns the button chosen (IDOK, IDCANCEL, IDYES, ...).
QVWIN_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace qvwin {
struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int answer;
};
// Answers a message box; without a hook the default button is chosen (the first of the
// type, or the one MB_DEFBUTTONn names).
using MessageBoxHook = std::function<int(const MessageBoxRecord&)>;
QVWIN_API void SetMessageBoxHook(MessageBoxHook hook);
// Every message box shown since the last ClearMessageBoxLog, oldest first.
QVWIN_API const std::vector<MessageBoxRecord>& MessageBoxLog();
QVWIN_API void ClearMessageBoxLog();
}  // namespace qvwin

// ---- file dialogs
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // "Text files (*.txt)\0*.txt\0\0" pairs
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;  // in: initial name; out: the chosen path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
};
using OPENFILENAMEA = OPENFILENAME;

QVWIN_API BOOL GetOpenFileName(OPENFILENAME* ofn);
QVWIN_API BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---- print dialog: chooses the printer or the output file, the paper and the orientation.
// Before it asks, a setup that names no printer and no file gets the system's default
// printer (qvwin::ProposeDefaultPrinter).
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDC 0x00000100
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIES 0x00040000

// What the print dialog chose. Paper sizes are in millimetres (portrait).
struct PRINTSETUP {
  // The system's print destination printed on (win/printers.h); empty: printing to the file.
  std::string printer;
  std::string outputPath;  // the PDF file to write
  short dmPaperSize = DMPAPER_A4;
  short dmOrientation = DMORIENT_PORTRAIT;
  int paperWidthMm = 210;
  int paperHeightMm = 297;
  int dpi = 300;  // logical units per inch of the printer device context
};

// The printer's device mode: the orientation and paper of a device context (ResetDC).
struct DEVMODE {
  WORD dmSize = sizeof(DEVMODE);
  WORD dmDriverExtra = 0;
  short dmOrientation = DMORIENT_PORTRAIT;
  short dmPaperSize = DMPAPER_A4;
};
using DEVMODEA = DEVMODE;

struct PRINTDLG {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;  // with PD_RETURNDC: the PDF device context (not yet started)
  // After the dialog: the device mode of the choice (orientation and paper of setup); it
  // lives in devMode, in the structure itself.
  DEVMODE* hDevMode = nullptr;
  DEVMODE devMode;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  PRINTSETUP setup;  // in: proposed; out: chosen
};
using PRINTDLGA = PRINTDLG;

// FALSE when cancelled.
QVWIN_API BOOL PrintDlg(PRINTDLG* pd);

namespace qvwin {
// Answers a file dialog: (save?, the structure) -> true with lpstrFile filled, or false.
using FileDialogHook = std::function<bool(bool save, OPENFILENAME& ofn)>;
QVWIN_API void SetFileDialogHook(FileDialogHook hook);
// Answers the print dialog: adjusts setup and page range, returns false to cancel. Without
// a hook the proposal is taken and the output goes to "quorvane-print.pdf" in the
// current folder when no path was proposed.
using PrintDialogHook = std::function<bool(PRINTDLG& pd)>;
QVWIN_API void SetPrintDialogHook(PrintDialogHook hook);
// Paper size in millimetres (portrait) of a DMPAPER code; A4 for an unknown code.
QVWIN_API void PaperSizeMm(short paper, int* widthMm, int* heightMm);
// The folder a file or print dialog opens in when its caller names none: the folder of
// the last file chosen in a dialog, else the user's documents folder (XDG_DOCUMENTS_DIR),
// else the home folder.
QVWIN_API std::string FileDialogStartFolder();
}  // namespace qvwin
