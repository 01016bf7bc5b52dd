// CQV_ClientDoc and CQV_ClientView: the document and view of the single-document template.
// They hold no sky: they print the chart of the active sky window, and show it in print
// preview, through the framework's print loop.
//
// A printed chart is one page: the legend block (PrintLegend) with the page description,
// and the chart box the engine draws the sky into. The view talks to the engine through the
// main frame's dispatcher: 9 (CmdCameraRecalc) when printing begins, asking for the active
// window's camera and view settings; 10 (CmdPrintDraw) to draw the chart into the printer's
// device context, clipped to the chart box's inner rectangle; 11 (CmdPrintEnd) at the end.
#ifndef QUORVANE_SHELL_CLIENTDOCVIEW_H
#define QUORVANE_SHELL_CLIENTDOCVIEW_H

#include <cstdint>

#include "mfc/afxwin.h"

class PrintLegend;
namespace Facetra {
class Camera;
class SettingsData;
}  // namespace Facetra
namespace CmdDisp {
class CmdDispatcher;
}

class CQV_ClientDoc : public CDocument {
    DECLARE_DYNCREATE(CQV_ClientDoc)
public:
    ~CQV_ClientDoc() override;

    BOOL OnNewDocument() override;
    // A workspace is opened by the main frame through the engine, not by the document.
    BOOL OnOpenDocument(LPCSTR path) override;

    // EnsureLegend: the legend, made on the first call (its device context cleared).
    PrintLegend* EnsureLegend();
    // BuildPrintDescription: the caption texts from the camera, and each legend entry's
    // state from the view settings. Without a camera, view settings or legend nothing is
    // changed.
    void BuildPrintDescription();

    PrintLegend* m_pLegend = nullptr;                 // owned
    Facetra::Camera* m_pCamera = nullptr;             // the engine's, from command 9
    Facetra::SettingsData* m_pViewSettings = nullptr; // the engine's, from command 9
};

class CQV_ClientView : public CView {
    DECLARE_DYNCREATE(CQV_ClientView)
public:
    CQV_ClientDoc* GetDocument() const { return static_cast<CQV_ClientDoc*>(m_pDocument); }

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;
    virtual void RunPrintPreview();
    virtual void RunPrint();

    // 57607 print, 57608 print direct, 57609 print preview.
    BOOL OnCmdMsg(UINT id, int code) override;
    // 57607 and 57609 only while a sky window is active.
    BOOL OnUpdateCmdUI(CCmdUI* ui) override;

    // The faint end of the printed magnitude range: the camera's limit (A) against the
    // "Magnitude" setting's faint byte (C); the bright end is the setting's bright byte.
    static void MagnitudeRange(std::uint8_t cameraLimit, std::uint8_t brightByte, std::uint8_t faintByte,
                               double& first, double& last);

    RECT m_savedFrame{0, 0, 0, 0};  // the main frame's rectangle while print preview runs

private:
    CmdDisp::CmdDispatcher* Dispatcher() const;
    // Names the document after what is printed (the title of the printed file): the
    // workspace's file name without its extension once it has a file, else the active sky
    // window's name.
    void NameAfterChart();
};

#endif  // QUORVANE_SHELL_CLIENTDOCVIEW_H
