// CCmdUI: enabling, checking and naming a menu item, or telling an accelerator's command
// apart when it is disabled.
#include "mfc/CCmdUI.h"

#include "mfc/CMenu.h"

// Carries a command's state to the menu item at position m_nIndex, or merely notes it when there
// is no menu. DoUpdate starts the cycle: it clears the flags, the target's handler calls back into
// these setters, and each setter marks the command as handled.
void CCmdUI::Enable(BOOL on) {
  m_bHandled = TRUE;
  m_bEnabled = on;
  m_bEnableChanged = TRUE;
  if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int check) {
  m_bHandled = TRUE;
  if (!m_pMenu) return;
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  // Reads the item first, so that only the check and radio bits change.
  m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE);
  info.fType &= ~static_cast<UINT>(MFT_RADIOCHECK);
  info.fState = (info.fState & ~static_cast<UINT>(MF_CHECKED)) | (check ? MF_CHECKED : 0);
  m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
}

void CCmdUI::SetRadio(BOOL on) {
  m_bHandled = TRUE;
  if (!m_pMenu) return;
  if (on)
    ::CheckMenuRadioItem(m_pMenu->m_hMenu, m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
  else
    SetCheck(0);
}

void CCmdUI::SetText(LPCSTR text) {
  m_bHandled = TRUE;
  if (!m_pMenu || !text) return;
  // ModifyMenu replaces the whole item, so its state and id are fetched beforehand and passed back
  // in.
  UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
  UINT id = m_pMenu->GetMenuItemID(static_cast<int>(m_nIndex));
  m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id, text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target) {
  if (!target) return FALSE;
  m_bContinueRouting = FALSE;
  BOOL before = m_bHandled;
  m_bHandled = FALSE;
  BOOL handled = target->OnUpdateCmdUI(this) && !m_bContinueRouting;
  // An earlier handler's mark survives a target that did nothing.
  m_bHandled = m_bHandled || before;
  return handled;
}
