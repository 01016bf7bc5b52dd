// The movie recorder: QVGUI::CMovieRecorder, a panel (layout "media/layouts/movierec.ldf")
// on a sky window that writes what the engine draws in a rectangle of that window into an
// AVI file; QVGUI::CMovieRectWnd, the captioned child window that marks the rectangle,
// moves and sizes it and shows the last frame.
//
// The engine is asked through envelopes (CmdDisp::Command on the sky window's dispatcher,
// each followed by a wait on the recorder's event): 801 starts capturing the area of the
// capture record, 802 ends it, 100 redraws. After each paint of the sky window the engine
// has filled the record (format code 8: 24-bit rows, bottom-up) and run 800 on the window's
// dispatcher; the window then sends WM_COMMAND 800 to the recorder, which shows the frame
// and, while recording, writes it.
//
// Decisions of this implementation:
//   - the envelopes live on the stack (nothing is left for nobody to delete);
//   - a frame rate below 1 is taken as 1; the area is at least 8 x 8 and inside the window;
//   - record pressed before any frame arrived builds the frame format from the capture
//     area (24 bits);
//   - a file that would pass 1 GB stops the recording with string 174, the file complete.
#ifndef QUORVANE_SHELL_MOVIERECORDER_H
#define QUORVANE_SHELL_MOVIERECORDER_H

#include <cstdio>
#include <string>

#include "BasePanel.h"
#include "FacetraTypes.h"
#include "HandlerTable.h"
#include "SyncEvent.h"
#include "vfw.h"


namespace CmdDisp {
class CmdDispatcher;
class CmdData;
}

namespace QVGUI {

class CMovieRecorder;

class CMovieRectWnd : public CWnd {
public:
    static constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME;
    explicit CMovieRectWnd(CMovieRecorder* recorder);
    ~CMovieRectWnd() override;
    // Create: a hidden window whose client area of size is centred in the sky window's.
    BOOL Create(CWnd* sky, SIZE size);
    // KeepInside: moved back inside the sky window's client area (cut at 0), then SetArea.
    void KeepInside();
    // The client rectangle in client coordinates of the sky window.
    RECT AreaInSky() const;

    void OnPaint() override;
    void OnMove(int x, int y) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnWindowPosChanging(WINDOWPOS* pos) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    // Moves and sizes reach the recorder once it is built.
    bool m_reporting = false;

private:
    void ReportArea();
    CWnd* m_sky = nullptr;
    CMovieRecorder* m_recorder;
    HBRUSH m_brush = nullptr;
};

class CMovieRecorder : public BasePanel {
public:
    // Options block: left, top, right, bottom, 0, frame rate.
    enum { kLeft, kTop, kRight, kBottom, kSpare, kRate };

    // The WM_COMMAND id the sky window sends after each paint: the frame the engine
    // reported (command 800) is shown and, while recording, written.
    static constexpr UINT kFrameReadyCommand = 800;

    // Builds the panel from the layout stream (closed by the panel).
    CMovieRecorder(CWnd* sky, std::FILE* layout, CmdDisp::CmdDispatcher* dispatcher, long windowId);
    ~CMovieRecorder() override;

    void Suspend();
    void Resume();
    void SetArea(long left, long top, long right, long bottom);
    bool OpenFile();
    void WriteFrame();
    void CloseFile();
    void BuildPreview();

    void AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) override;
    int LoadBackground(int flag) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    // The handler of 800 on the sky window's dispatcher.
    long OnFrameDone(unsigned long id, CmdDisp::CmdData* data);

    // What the options dialog reads and writes.
    long m_options[6] = {0, 0, 200, 200, 0, 10};
    AVICOMPRESSOPTIONS m_compression;
    BITMAPINFO* m_frameFormat = nullptr;  // malloc'd, kFrameFormatBytes

    // For the sky window and the tests.
    CMovieRectWnd* AreaWindow() const { return m_area; }
    CWnd* Sky() const { return m_sky; }
    const Facetra::_MovieRecInitStruct& Capture() const { return m_capture; }
    HBITMAP Preview() const { return m_preview; }
    bool Recording() const { return m_recording; }
    bool FileOpen() const { return m_fileOpen; }
    long FrameCount() const { return m_frameCount; }
    bool Suspended() const { return m_suspended; }
    const char* FileName() const { return m_fileName; }
    // OpenOptions: the options dialog, then ApplyOptions when it ends with OK.
    void OpenOptions();
    // ApplyOptions: the area window placed from the options rectangle (at least 8 x 8,
    // inside the sky window); the move reaches SetArea.
    void ApplyOptions();
    static constexpr std::size_t kFrameFormatBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

private:
    void Send(unsigned long innerId, CmdDisp::CmdData* payload);
    void StartCapture();
    void EndCapture();
    void ShowTimes();
    void ShowArea();
    void Buttons(int record, int pause, int single, int stop);
    void EnableOptions(bool on);
    void EnableSkyWindows(bool on);
    void Fail(unsigned long stringId);
    void ReleaseStreams();
    long Rate() const { return m_options[kRate] < 1 ? 1 : m_options[kRate]; }
    void EnsureFrameFormat();

    CWnd* m_sky;
    long m_windowId = 0;
    CmdDisp::CmdDispatcher* m_skyDispatcher = nullptr;
    CmdDisp::RegisteredHandlers m_handlers;  // the recorder's commands on the window's dispatcher
    Facetra::_MovieRecInitStruct m_capture;
    char* m_fileName = nullptr;
    PAVIFILE m_file = nullptr;
    PAVISTREAM m_plain = nullptr, m_compressed = nullptr, m_write = nullptr;
    HBITMAP m_preview = nullptr;
    bool m_recording = false, m_fileOpen = false, m_frameReady = false, m_areaShown = false;
    long m_frameCount = 0;
    bool m_suspended = false;
    thread::SyncEvent m_wait{false, false, nullptr};
    CMovieRectWnd* m_area = nullptr;
    CBitmap m_bitmap;
    bool m_vfwStarted = false;
};

}  // namespace QVGUI

#endif  // QUORVANE_SHELL_MOVIERECORDER_H
