// CCmdUI: the state of one command's user interface (a menu item, or an accelerator about
// to send it), asked of the command targets before it is shown or sent.
//
// When a pop-up menu opens, the frame asks, for each of its items, the active view, the
// frame and the application in turn (CCmdTarget::OnUpdateCmdUI) until one of them sets the
// item's state; an item nobody answers for keeps its state. Before a command from a menu or
// an accelerator is sent, the same targets are asked with no menu item: a command that
// comes out disabled is not sent.
#pragma once

#include "mfc/CObject.h"

class CMenu;

class QVMFC_API CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL on = TRUE);
  // 0 unchecked, 1 checked (2, indeterminate, shows as checked).
  virtual void SetCheck(int check = 1);
  // Checked with a radio bullet.
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCSTR text);

  // Asks the target; true when it set something.
  BOOL DoUpdate(CCmdTarget* target);

  UINT m_nID = 0;
  UINT m_nIndex = 0;         // position of the item in m_pMenu
  CMenu* m_pMenu = nullptr;  // null for an accelerator
  UINT m_nIndexMax = 0;      // the item count of m_pMenu
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  // Without a menu item: what the targets set.
  BOOL m_bEnabled = TRUE;
  BOOL m_bHandled = FALSE;  // a target set something
};
