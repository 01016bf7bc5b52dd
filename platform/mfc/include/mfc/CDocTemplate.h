// Document templates and the command line.
//
// CSingleDocTemplate makes the one document of the program with its frame and view: the
// first OpenDocumentFile creates the document, then the frame (LoadFrame with the
// template's resource id, the view made inside it from the creation context), and makes
// the frame the application's main window; later calls reuse both.
//
// The document string (string resource of the template's id) has seven fields separated by
// '\n': window title, document name, new-file name, filter name ("QV4 Settings (*.ws)"),
// filter extension (".WS"), file type id ("QV_4") and file type name.
//
// CCommandLineInfo: ParseCommandLine reads the program's arguments: the first plain
// argument is a file to open (FileOpen), "/p" or "-p" prints it, "/dde", "/Automation" and
// "/Embedding" are taken as the framework takes them; without a file the command is
// FileNew. Only "-" marks a flag, since paths begin with "/" here; "/p" and the other
// Windows-style flags are taken only as whole words. ProcessShellCommand carries it out.
#pragma once

#include "mfc/CDocument.h"
#include "mfc/CView.h"

class CFrameWnd;

class QVMFC_API CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
  ~CDocTemplate() override;

  virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
  // Opens path (null: a new document); the document, or null when it failed.
  virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
  UINT GetResourceId() const { return m_nIDResource; }

 protected:
  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;
};

class QVMFC_API CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
  CDocument* GetDocument() const { return m_pOnlyDoc; }
  CFrameWnd* GetFrame() const { return m_pFrame; }

 protected:
  CDocument* m_pOnlyDoc = nullptr;
  CFrameWnd* m_pFrame = nullptr;
};

class QVMFC_API CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand = FileNew;
  CCommandLineInfo() = default;
  ~CCommandLineInfo() override = default;
  // One argument: flag when it began with '-' or '/' (which is then left out); last for
  // the last argument.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  CString m_strFileName;
  CString m_strPrinterName;
};
