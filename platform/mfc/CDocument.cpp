// CDocument: the views of a document.
#include "mfc/CDocument.h"

#include <algorithm>

#include "mfc/CView.h"

// Keeps the list of views on a document and the link back from each view. AddView and RemoveView
// change both sides together, and updating and closing walk the list. The new, open and save
// methods here handle only path and modified flag; derived classes do the reading and writing.
IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::~CDocument() {
  for (CView* v : m_views) v->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view) {
  if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  // A view of another document is left alone, so its link stays intact.
  if (it == m_views.end()) return;
  m_views.erase(it);
  view->m_pDocument = nullptr;
}

// A position is the index of the next view plus one; null at the end.
POSITION CDocument::GetFirstViewPosition() const {
  return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

// With two views, position 1 returns the first and becomes 2; position 2 returns the second and
// becomes null.
CView* CDocument::GetNextView(POSITION& position) const {
  auto i = reinterpret_cast<std::uintptr_t>(position);
  if (i == 0 || i > m_views.size()) {
    position = nullptr;
    return nullptr;
  }
  CView* v = m_views[i - 1];
  position = i < m_views.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
  return v;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Works on a copy, as OnUpdate may add or remove views and so invalidate iterators.
  auto views = m_views;
  for (CView* v : views)
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
  DeleteContents();
  SetPathName(path);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR path) {
  SetPathName(path);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  auto views = m_views;
  for (CView* v : views) {
    CWnd* frame = v->GetParent();
    // A top-level frame takes its view with it; inside a child window only the view goes.
    if (frame && frame->m_hWnd && !(frame->GetStyle() & WS_CHILD))
      frame->DestroyWindow();
    else
      v->DestroyWindow();
  }
  DeleteContents();
}

void CDocument::DeleteContents() {}
