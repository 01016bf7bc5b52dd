// CDocument: the data a set of views shows. Views register with AddView; UpdateAllViews
// calls OnUpdate of every view but the sender.
#pragma once

#include <vector>

#include "mfc/CObject.h"

// Holds a document's title, path and modified flag, and the list of views to notify when its data
// changes. Code that changes the data calls UpdateAllViews, passing the view that made the change,
// or null to leave no view out.
class CView;

class QVMFC_API CDocument : public CCmdTarget {
  DECLARE_DYNCREATE(CDocument)
 public:
  CDocument() = default;
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR title) { m_strTitle = title; }
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCSTR path) { m_strPathName = path; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR path);
  virtual BOOL OnSaveDocument(LPCSTR path);
  virtual void OnCloseDocument();
  virtual void DeleteContents();

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  // Plain pointers, which the vector does not delete; a view must be removed before it dies, or
  // the next update would call into freed memory.
  std::vector<CView*> m_views;
};
