// CFileDialog: the file open and save dialogs. The filter is MFC's form
// "Text files (*.txt)|*.txt|All files (*.*)|*.*||". Answered by the file-dialog hook
// headless (qvwin::SetFileDialogHook).
#pragma once

#include <string>

#include "mfc/CWnd.h"

class QVMFC_API CFileDialog : public CObject {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                       CWnd* parent = nullptr);
  // IDOK or IDCANCEL.
  virtual INT_PTR DoModal();
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  OPENFILENAME m_ofn;

 protected:
  BOOL m_bOpenFileDialog;
  std::string m_filter;
  char m_szFileName[MAX_PATH * 4] = {};
  std::string m_defExt;
};
