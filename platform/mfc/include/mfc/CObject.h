// CObject and run-time classes: the base of the MFC-shaped classes, with the type test
// and creation by run-time class that the framework uses to make views.
#pragma once

#include "mfc/CString.h"

class CObject;
// A place in a list (of views, of selected items); null at the end.
using POSITION = struct POSITION__*;

struct QVMFC_API CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();  // null when the class cannot be created dynamically
  CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when the class is not dynamically creatable.
  CObject* CreateObject();
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class QVMFC_API CObject {
 public:
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)         \
 public:                                     \
  static CRuntimeClass class##class_name;    \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                            \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                 nullptr, RUNTIME_CLASS(base_class_name)};         \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                          \
  CObject* class_name::CreateObject() { return new class_name; }                                  \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                 class_name::CreateObject, RUNTIME_CLASS(base_class_name)}; \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class CCmdUI;

// The framework's command routing base: an object that can take WM_COMMAND ids.
class QVMFC_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  // Handles command id with notification code; true when handled. The base handles nothing.
  virtual BOOL OnCmdMsg(UINT id, int code);
  // Sets the state of ui->m_nID (Enable, SetCheck, SetRadio, SetText) when this target has
  // a rule for it; true then. The base has none.
  virtual BOOL OnUpdateCmdUI(CCmdUI* ui);
  // Wait cursor on (1), off (-1) or restored (0).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();
};
