// CDialog: a dialog window made from a dialog template of the resources, shown modally
// (DoModal, with its own message loop) or not (Create).
//
// DoModal: disables the parent, creates the dialog (WM_INITDIALOG calls OnInitDialog),
// runs a modal loop until EndDialog, enables the parent again, destroys the window and
// returns the EndDialog result (-1 when the template is missing). Escape, the close box
// and the Cancel button call OnCancel (EndDialog(IDCANCEL)); Enter and the OK button call
// OnOK (UpdateData, EndDialog(IDOK)).
#pragma once

#include "mfc/CWnd.h"

class QVMFC_API CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

  virtual INT_PTR DoModal();
  // A modeless dialog; false when the template is missing or creation failed.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnSetFont(CFont* font);
  virtual void PreInitDialog();
  virtual BOOL UpdateData(BOOL saveAndValidate = TRUE);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id);
  DWORD GetDefID() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;

  LPCSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;

 protected:
  CWnd* m_pParentWnd = nullptr;
  CFont* m_pDlgFont = nullptr;
  HFONT m_hDlgFont = nullptr;
  friend INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

QVMFC_API INT_PTR AfxDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
