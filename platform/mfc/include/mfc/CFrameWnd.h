// CFrameWnd: a top-level frame window holding views; it deletes itself when its window
// is destroyed.
#pragma once

#include "mfc/CCmdUI.h"
#include "mfc/CView.h"
#include "mfc/CWnd.h"

class QVMFC_API CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  static const CRect rectDefault;
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
              CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
  // Title from string resource id, menu and keyboard accelerators from the menu and
  // accelerator resources of the same id (when present).
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  virtual void ActivateFrame(int cmdShow = -1);
  void SetMessageText(LPCSTR text);
  BOOL LoadAccelTable(LPCSTR name);
  // Key messages matching the accelerators become WM_COMMAND to the frame.
  BOOL PreTranslateMessage(MSG* msg) override;

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnClose() override;
  BOOL OnCmdMsg(UINT id, int code) override;
  // Asks the active view, the frame (OnUpdateCmdUI) and the application in turn; true when
  // one of them set the state.
  virtual BOOL RouteUpdateCmdUI(CCmdUI* ui);
  // A pop-up of the frame's menu opens: the state of each of its command items is asked for
  // (CCmdUI); the system menu is left alone.
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
  // A command from a menu or an accelerator that its rule disables is not carried out.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  void BeginModalState() override;
  void EndModalState() override;

 protected:
  CView* m_pViewActive = nullptr;
  CCreateContext* m_pCreateContext = nullptr;
  CMenu m_menu;
  HACCEL m_hAccelTable = nullptr;
};
