// CFileDialog: file open and save dialogs.
#include "mfc/CFileDialog.h"

#include <cstring>

// Fills an OPENFILENAME from the constructor's arguments, runs the open or save dialog on it, and
// cuts the chosen path into parts. The structure points into the object's own buffers, so a copied
// object would still refer to the first one's.
IMPLEMENT_DYNAMIC(CFileDialog, CObject)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog) {
  std::memset(&m_ofn, 0, sizeof m_ofn);
  if (filter) {
    // "Text (*.txt)|*.txt||" becomes the pairs of zero-terminated texts the dialog reads.
    m_filter = filter;
    for (char& c : m_filter)
      if (c == '|') c = '\0';
    // Ends the list even when the filter lacks its closing "||".
    m_filter.push_back('\0');
  }
  if (defExt) m_defExt = defExt;
  if (fileName) std::strncpy(m_szFileName, fileName, sizeof m_szFileName - 1);
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
  // Taken once m_filter is complete, because growing the string could move its storage.
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
}

INT_PTR CFileDialog::DoModal() {
  BOOL ok = m_bOpenFileDialog ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
  if (!ok) return IDCANCEL;
  // A name without an extension gets the default one.
  if (!m_defExt.empty()) {
    // Looks only at the name, so a dot in a folder does not count: "/a.b/note" with "txt" becomes
    // "/a.b/note.txt".
    const char* name = m_szFileName + m_ofn.nFileOffset;
    // The 2 covers the dot and the closing zero; a path without room stays unchanged.
    if (!std::strchr(name, '.') && std::strlen(m_szFileName) + m_defExt.size() + 2 < sizeof m_szFileName) {
      std::strcat(m_szFileName, ".");
      std::strcat(m_szFileName, m_defExt.c_str());
    }
  }
  return IDOK;
}

CString CFileDialog::GetPathName() const { return CString(m_szFileName); }

CString CFileDialog::GetFileName() const {
  const char* slash = std::strrchr(m_szFileName, '/');
  return CString(slash ? slash + 1 : m_szFileName);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  // The last dot counts: "a.tar.gz" has extension "gz" and title "a.tar".
  int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}
