// The movie recorder panel and its area window.
#include "MovieRecorder.h"
#include "PanelArea.h"
#include "win/placement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "ImageButton.h"
#include "MovieRecOpts.h"
#include "QvWindow.h"
#include "ShellStrings.h"
#include "TCmdData.h"
#include "mfc/afxwin.h"
#include "win/win32.h"

#ifndef BI_BITFIELDS
#define BI_BITFIELDS 3L  // colour masks follow the header
#endif

namespace QVGUI {

namespace {

// The smallest side of the recorded area, in pixels. It is applied to the first area and to the
// rectangle from the options dialog.
constexpr long kMinArea = 8;
// The controls of the layout "movierec.ldt" (its lines name these constants).
constexpr UINT kRecordButton = 11, kPauseButton = 13, kSingleFrameButton = 15, kStopButton = 17;
constexpr UINT kOptionsButton = 18, kCloseButton = 19;
constexpr UINT kSecondsText = 21, kFramesText = 23, kPositionText = 25, kSizeText = 27;
constexpr UINT kBitmapId = 167;
constexpr unsigned long kRecorderCaption = 164, kFileOpenError = 165, kCompressorError = 166, kFilter = 173,
                        kFileFull = 160;

std::string Text(unsigned int id) { return ProgramText(id); }

// Gives the child's client area in the parent's client coordinates, by mapping its two corners. A
// missing window gives an empty rectangle at 0,0.
RECT ClientRectIn(const CWnd* child, const CWnd* parent) {
    RECT r{0, 0, 0, 0};
    if (child == nullptr || child->m_hWnd == nullptr || parent == nullptr)
        return r;
    child->GetClientRect(&r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ::MapWindowPoints(child->m_hWnd, parent->m_hWnd, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

SIZE ClientSize(const CWnd* w) {
    // A sky window's frames are of its sky, above its status bar.
    if (const auto* sky = dynamic_cast<const QvWindow*>(w))
        return sky->SkyAreaSize();
    RECT r{0, 0, 0, 0};
    if (w != nullptr && w->m_hWnd != nullptr)
        w->GetClientRect(&r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

// ------------------------------------------------------------------ area window

CMovieRectWnd::CMovieRectWnd(CMovieRecorder* recorder) : m_recorder(recorder) {}

// The window is destroyed here, while this object is still a whole CMovieRectWnd, so the messages
// of its destruction still find the class's own handlers.
CMovieRectWnd::~CMovieRectWnd() {
    if (m_hWnd != nullptr)
        DestroyWindow();
    m_brush = nullptr;  // a stock object: nothing to free
}

// The size is that of the client area, which is what gets recorded. It is centred in the sky
// window and then grown by caption and frame. In an 800 x 600 client area, a 200 x 200 size
// records 300,200 to 500,400, with the frame lying outside that.
BOOL CMovieRectWnd::Create(CWnd* sky, SIZE size) {
    m_sky = sky;
    const SIZE client = ClientSize(sky);
    RECT r{client.cx / 2 - size.cx / 2, client.cy / 2 - size.cy / 2, 0, 0};
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    ::AdjustWindowRectEx(&r, WS_CHILD | WS_CAPTION | WS_THICKFRAME, FALSE, 0);
    m_brush = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    LPCSTR cls = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_NOCLOSE, LoadCursor(nullptr, IDC_ARROW),
                                     m_brush, nullptr);
    const std::string caption = Text(kRecorderCaption);
    return CreateEx(0, cls, caption.c_str(), kStyle, r, sky, 0);
}

RECT CMovieRectWnd::AreaInSky() const { return ClientRectIn(this, m_sky); }

// Passes the place of the window's client area to the recorder, which restarts the capture with
// it. While m_reporting is off nothing is passed, so the moves and sizes during creation don't
// start a capture before the recorder is ready.
void CMovieRectWnd::ReportArea() {
    if (m_recorder == nullptr || m_sky == nullptr || !m_reporting)
        return;
    const RECT a = AreaInSky();
    m_recorder->SetArea(a.left, a.top, a.right, a.bottom);
}

void CMovieRectWnd::OnPaint() {
    // Made before the test for a preview: the paint DC validates the window, and without it
    // WM_PAINT would keep coming back while there is no picture.
    CPaintDC dc(this);
    HBITMAP preview = m_recorder != nullptr ? m_recorder->Preview() : nullptr;
    if (preview == nullptr)
        return;
    HDC mem = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(mem, preview);
    BITMAP bm{};
    ::GetObject(preview, sizeof bm, &bm);
    ::BitBlt(dc.m_hDC, 0, 0, static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight), mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

void CMovieRectWnd::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    ReportArea();
}

void CMovieRectWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    ReportArea();
}

void CMovieRectWnd::OnWindowPosChanging(WINDOWPOS* pos) {
    CWnd::OnWindowPosChanging(pos);
    // Its first place is the recorder's: the first area may be the window's whole client
    // area, the frame outside it.
    if (pos == nullptr || m_sky == nullptr || !m_reporting)
        return;
    const SIZE client = ClientSize(m_sky);
    bool changed = false;
    if ((pos->flags & SWP_NOMOVE) == 0) {
        // Held inside by moving, the size kept (the size is cut only when it is larger).
        RECT now{0, 0, 0, 0};
        // Only the size is taken from this rectangle, for a move that doesn't state one. Its
        // position is in screen coordinates, while pos holds coordinates in the sky window's
        // client area.
        GetWindowRect(&now);
        const int cx = (pos->flags & SWP_NOSIZE) ? static_cast<int>(now.right - now.left) : pos->cx;
        const int cy = (pos->flags & SWP_NOSIZE) ? static_cast<int>(now.bottom - now.top) : pos->cy;
        int x = pos->x, y = pos->y;
        // With a client width of 300, a window 100 wide dropped at 250 is moved to 200. One 350
        // wide gets -50, which is raised to 0 below, and the size block then cuts its width to
        // 300.
        if (x + cx > client.cx)
            x = static_cast<int>(client.cx) - cx;
        if (y + cy > client.cy)
            y = static_cast<int>(client.cy) - cy;
        x = std::max(x, 0);
        y = std::max(y, 0);
        changed = x != pos->x || y != pos->y;
        pos->x = x;
        pos->y = y;
    }
    if ((pos->flags & SWP_NOSIZE) == 0) {
        const int x = (pos->flags & SWP_NOMOVE) ? 0 : pos->x;
        const int y = (pos->flags & SWP_NOMOVE) ? 0 : pos->y;
        if (x + pos->cx > client.cx) {
            pos->cx = static_cast<int>(client.cx) - x;
            changed = true;
        }
        if (y + pos->cy > client.cy) {
            pos->cy = static_cast<int>(client.cy) - y;
            changed = true;
        }
    }
    if (changed)
        pos->flags &= ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE);
}

void CMovieRectWnd::OnMouseMove(UINT flags, CPoint point) {
    CWnd::OnMouseMove(flags, point);
    if (m_sky == nullptr || m_sky->m_hWnd == nullptr)
        return;
    // The sky window keeps following the pointer while it is over the area. The point is converted
    // first: 5,5 in an area whose client origin lies at 300,200 is sent as 305,205.
    POINT p{point.x, point.y};
    ::MapWindowPoints(m_hWnd, m_sky->m_hWnd, &p, 1);
    ::SendMessage(m_sky->m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y));
}

// Fits the window into the sky window again, for instance after the sky window has shrunk. It
// moves the window first and cuts its size only by what still sticks out on the left or top. With
// a client width of 300, a window at 10 that is 400 wide moves to -100, then becomes 300 wide at
// 0.
void CMovieRectWnd::KeepInside() {
    if (m_hWnd == nullptr || m_sky == nullptr)
        return;
    RECT w{0, 0, 0, 0};
    GetWindowRect(&w);
    POINT corner{w.left, w.top};
    ::ScreenToClient(m_sky->m_hWnd, &corner);
    const SIZE client = ClientSize(m_sky);
    long x = corner.x, y = corner.y, cx = w.right - w.left, cy = w.bottom - w.top;
    if (x + cx > client.cx)
        x -= x + cx - client.cx;
    if (y + cy > client.cy)
        y -= y + cy - client.cy;
    if (x < 0) {
        cx += x;
        x = 0;
    }
    if (y < 0) {
        cy += y;
        y = 0;
    }
    SetWindowPos(nullptr, static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx), static_cast<int>(cy),
                 SWP_NOZORDER);
    // Reported explicitly because SetWindowPos sends no move or size message when nothing changed.
    // Resume relies on this call to start the capture again.
    ReportArea();
}

// ------------------------------------------------------------------ recorder

CMovieRecorder::CMovieRecorder(CWnd* sky, std::FILE* layout, CmdDisp::CmdDispatcher* dispatcher, long windowId)
    : BasePanel(sky, layout), m_sky(sky) {
    m_capture.engineWord = 0;
    m_capture.frameBits = nullptr;
    m_capture.spare = 0;
    // A minimised sky window is restored before its client area is measured for the first
    // recording rectangle.
    if (sky != nullptr && sky->m_hWnd != nullptr && ::IsIconic(sky->m_hWnd))
        sky->ShowWindow(SW_RESTORE);
    AttachDispatcher(dispatcher, windowId);
    m_compression = AVICOMPRESSOPTIONS{};
    // The defaults until the options dialog is used: no compressor handler, and quality at the top
    // of the 0 to 10000 scale.
    m_compression.fccType = streamtypeVIDEO;
    m_compression.dwQuality = 10000;
    LoadBackground(1);
    AVIFileInit();
    // Remembers that AVIFileInit has been called, so that OnDestroy pairs it with exactly one
    // AVIFileExit.
    m_vfwStarted = true;

    const SIZE client = ClientSize(sky);
    m_options[kLeft] = 0;
    m_options[kTop] = 0;
    // The first area is 200 x 200, or less in a smaller window: a 150 x 400 client area gives 150
    // x 200.
    m_options[kRight] = std::min<long>(client.cx, 200);
    m_options[kBottom] = std::min<long>(client.cy, 200);
    m_options[kSpare] = 0;
    m_options[kRate] = 10;

    if (m_hWnd != nullptr && sky != nullptr && sky->m_hWnd != nullptr) {
        RECT s{}, p{};
        sky->GetWindowRect(&s);
        GetWindowRect(&p);
        const long w = p.right - p.left, h = p.bottom - p.top;
        // Centred across the sky window with its lower edge on the window's lower edge, in screen
        // coordinates. A sky window from 100 to 900 puts a panel 300 wide at 350.
        POINT at{(s.left + s.right) / 2 - w / 2, s.bottom - h};
        if ((GetStyle() & WS_CHILD) != 0) {
            ::ScreenToClient(sky->m_hWnd, &at);  // a child panel is placed in the window's client area
        } else {
            // A floating one lies whole on the panels' area (above the window's status bar)
            // with the frame a window manager adds.
            const RECT placed = KeepOnPanelArea(m_hWnd, RECT{at.x, at.y, at.x + w, at.y + h});
            at = POINT{placed.left, placed.top};
        }
        MoveWindow(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(w), static_cast<int>(h), TRUE);
    }

    // The object is made even without a sky window, and in that case it has no window of its own.
    // Code that needs the window therefore tests m_hWnd as well as the pointer.
    m_area = new CMovieRectWnd(this);
    const SIZE size{std::max<long>(m_options[kRight] - m_options[kLeft], kMinArea),
                    std::max<long>(m_options[kBottom] - m_options[kTop], kMinArea)};
    if (sky != nullptr && sky->m_hWnd != nullptr)
        m_area->Create(sky, size);
    m_suspended = false;
    // Turned on only after Create. From here on a move or size of the area restarts the capture,
    // and OnWindowPosChanging holds the window inside the sky.
    m_area->m_reporting = true;
    const RECT a = m_area->AreaInSky();
    // Read back from the window, since its real client area may differ from the size asked for.
    // The capture fields are unsigned 16-bit, so a negative edge is raised to 0 first; -5 would
    // otherwise turn into 65531.
    m_capture.left = static_cast<std::uint16_t>(std::max<long>(a.left, 0));
    m_capture.top = static_cast<std::uint16_t>(std::max<long>(a.top, 0));
    m_capture.right = static_cast<std::uint16_t>(std::max<long>(a.right, 0));
    m_capture.bottom = static_cast<std::uint16_t>(std::max<long>(a.bottom, 0));
    StartCapture();
    ShowArea();
    ShowTimes();
    EnableOptions(true);
    Buttons(0, 2, 0, 2);
}

// DestroyWindow leads to OnDestroy, which frees these members and sets them to null. The releases
// below then do nothing; they matter when there was no window to destroy.
CMovieRecorder::~CMovieRecorder() {
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete m_area;
    m_area = nullptr;
    std::free(m_frameFormat);
    m_frameFormat = nullptr;
    delete[] m_fileName;
    m_fileName = nullptr;
}

void CMovieRecorder::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    BasePanel::AttachDispatcher(dispatcher, context);
    m_skyDispatcher = dispatcher;
    m_windowId = context;
    static const CmdDisp::HandlerEntry<CMovieRecorder> kHandlers[] = {
        {CmdDisp::CmdMovieFrameDone, &CMovieRecorder::OnFrameDone},
    };
    // The old table is removed first, so attaching again doesn't leave this object registered
    // twice or with a former dispatcher.
    CmdDisp::RemoveHandlerTable(m_handlers);
    m_handlers = CmdDisp::RegisterHandlerTable(dispatcher, this, kHandlers);
    for (CWnd* c : GetControls())
        if (auto* reader = dynamic_cast<Reanimation::Reader*>(c))
            reader->AttachDispatcher(dispatcher, context);
}

// The bitmap is loaded once and shared: each image button gets a pointer to m_bitmap, which must
// therefore outlive the buttons' use of it. When it can't be loaded, 0 is returned and the buttons
// are left as they are.
int CMovieRecorder::LoadBackground(int) {
    if (m_bitmap.m_hObject == nullptr && !m_bitmap.LoadBitmap(kBitmapId))
        return 0;
    for (CWnd* c : GetControls())
        if (auto* button = dynamic_cast<ImageButton*>(c))
            button->SetAuxValue(&m_bitmap);
    return 1;
}

BOOL CMovieRecorder::OnEraseBkgnd(CDC* dc) {
    if (m_bitmap.m_hObject == nullptr || dc == nullptr)
        return BasePanel::OnEraseBkgnd(dc);
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&m_bitmap);
    const SIZE client = ClientSize(this);
    dc->BitBlt(0, 0, static_cast<int>(client.cx), static_cast<int>(client.cy), &mem, 0, 0, SRCCOPY);
    // The old bitmap goes back in before the memory DC is destroyed, so that m_bitmap isn't left
    // selected in it and can be used for the next erase.
    mem.SelectObject(old);
    return TRUE;
}

// Only notes that a frame has arrived. The work is done when OnCommand gets kFrameReadyCommand,
// which clears the flag, so several notices before that command count as one frame.
long CMovieRecorder::OnFrameDone(unsigned long, CmdDisp::CmdData*) {
    m_frameReady = true;
    return 0;
}

// Sends one request to the engine and waits for the answer, with a limit of 250. The payload
// carries the address of m_wait for the engine to signal, so requests must go one at a time; the
// reset at the end clears the word for the next one. The envelope takes over the payload, so
// callers pass a new one each time.
void CMovieRecorder::Send(unsigned long innerId, CmdDisp::CmdData* payload) {
    payload->m_word = &m_wait;
    CmdDisp::Command command(static_cast<std::uint32_t>(innerId), 4, static_cast<std::uint32_t>(m_windowId), payload);
    if (m_skyDispatcher != nullptr) {
        m_skyDispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
        m_wait.waitOrReport(250, "the engine answering the movie recorder");
    }
    m_wait.reset();
}

// Hands over the address of m_capture, not a copy, so the structure must stay in place while a
// capture runs. The frame's bits and pixel format are later read from the same structure. The view
// is then refreshed.
void CMovieRecorder::StartCapture() {
    Send(CmdDisp::CmdMovieStart, new CmdDisp::TCmdData<Facetra::_MovieRecInitStruct*>(&m_capture));
    Send(CmdDisp::CmdRefreshView, new CmdDisp::TCmdData<int>(0));
}

void CMovieRecorder::EndCapture() { Send(CmdDisp::CmdMovieCaptureEnd, new CmdDisp::TCmdData<int>(0)); }

void CMovieRecorder::Suspend() {
    EndCapture();
    m_suspended = true;
}

// The capture isn't started here directly: KeepInside reports the area, which leads through
// SetArea to StartCapture. The suspended flag is cleared before that.
void CMovieRecorder::Resume() {
    if (m_suspended) {
        EndCapture();
        m_suspended = false;
    }
    if (m_area != nullptr)
        m_area->KeepInside();
}

// Called whenever the area window reports a new place. The running capture is ended before the
// fields of m_capture change, because the engine was given that structure's address, and is
// started again with the new edges. m_options keeps the edges as reported, while m_capture gets
// them raised to at least 0.
void CMovieRecorder::SetArea(long left, long top, long right, long bottom) {
    m_options[kLeft] = left;
    m_options[kTop] = top;
    m_options[kRight] = right;
    m_options[kBottom] = bottom;
    if (!m_suspended)
        EndCapture();
    m_capture.left = static_cast<std::uint16_t>(std::max<long>(left, 0));
    m_capture.top = static_cast<std::uint16_t>(std::max<long>(top, 0));
    m_capture.right = static_cast<std::uint16_t>(std::max<long>(right, 0));
    m_capture.bottom = static_cast<std::uint16_t>(std::max<long>(bottom, 0));
    StartCapture();
    ShowArea();
    if (m_hWnd != nullptr)
        Invalidate();
}

void CMovieRecorder::ShowArea() {
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d", static_cast<int>(m_capture.left), static_cast<int>(m_capture.top));
    SetControlText(kPositionText, text);
    std::snprintf(text, sizeof text, "%dx%d", static_cast<int>(m_capture.right - m_capture.left),
                  static_cast<int>(m_capture.bottom - m_capture.top));
    SetControlText(kSizeText, text);
}

void CMovieRecorder::ShowTimes() {
    char text[32];
    // Whole seconds, rounded down: 25 frames at a rate of 10 show 00002.
    std::snprintf(text, sizeof text, "%05d", static_cast<int>(m_frameCount / Rate()));
    SetControlText(kSecondsText, text);
    std::snprintf(text, sizeof text, "%05d", static_cast<int>(m_frameCount));
    SetControlText(kFramesText, text);
}

// Each number is the state wanted for one button: 2 sets its second state and 0 resets it. Any
// other value, such as the -1 given for Pause, leaves the button as the user's click set it.
void CMovieRecorder::Buttons(int record, int pause, int single, int stop) {
    const UINT ids[4] = {kRecordButton, kPauseButton, kSingleFrameButton, kStopButton};
    const int states[4] = {record, pause, single, stop};
    for (int k = 0; k < 4; ++k)
        if (auto* b = dynamic_cast<ImageButton*>(FindControl(ids[k]))) {
            if (states[k] == 2)
                b->SetState2();
            else if (states[k] == 0)
                b->Reset();
        }
}

void CMovieRecorder::EnableOptions(bool on) {
    if (CWnd* c = FindControl(kOptionsButton))
        c->EnableWindow(on ? TRUE : FALSE);
}

// Unlike Send, this doesn't wait on m_wait. The payload is on the stack, so it is attached only
// for the duration of Run.
void CMovieRecorder::EnableSkyWindows(bool on) {
    CmdDisp::TCmdData<bool> value(on);
    CmdDisp::Command command(CmdDisp::CmdEnableSkyWindows, 12, static_cast<std::uint32_t>(m_windowId), nullptr);
    command.m_payload = &value;
    if (m_skyDispatcher != nullptr)
        m_skyDispatcher->Run(CmdDisp::CmdToApplication, 4, &command, 0);
    command.m_payload = nullptr;  // on the stack: not the envelope's to delete
}

// Zeroed memory matters here: OpenFile takes a biWidth of 0 to mean that no format has been built
// yet. It is allocated with calloc, so it must be released with free.
void CMovieRecorder::EnsureFrameFormat() {
    if (m_frameFormat == nullptr)
        m_frameFormat = static_cast<BITMAPINFO*>(std::calloc(1, kFrameFormatBytes));
}

// Builds the bitmap shown in the area window and, in m_frameFormat, the format that the AVI file
// is written with. An empty area returns early and leaves both as they were.
void CMovieRecorder::BuildPreview() {
    const long width = m_capture.right - m_capture.left, height = m_capture.bottom - m_capture.top;
    if (width <= 0 || height <= 0)
        return;
    if (m_preview != nullptr)
        ::DeleteObject(m_preview);
    m_preview = nullptr;
    if (m_area != nullptr && m_area->m_hWnd != nullptr) {
        HDC dc = ::GetDC(m_area->m_hWnd);
        m_preview = ::CreateCompatibleBitmap(dc, static_cast<int>(width), static_cast<int>(height));
        ::ReleaseDC(m_area->m_hWnd, dc);
    }
    EnsureFrameFormat();
    if (m_frameFormat == nullptr)
        return;
    std::memset(m_frameFormat, 0, sizeof(BITMAPINFOHEADER) + 3 * sizeof(RGBQUAD));
    BITMAPINFOHEADER& h = m_frameFormat->bmiHeader;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    // The engine's pixel format decides how the bits are described. Format 2 is plain 16-bit,
    // which Windows reads as 5-5-5. Format 4 is 5-6-5 and needs the three masks after the header:
    // 0xF800 red, 0x07E0 green, 0x001F blue.
    switch (m_capture.pixelFormat) {
    case 2:
        h.biBitCount = 16;
        h.biCompression = BI_RGB;
        break;
    case 4: {
        h.biBitCount = 16;
        h.biCompression = BI_BITFIELDS;
        h.biClrUsed = 3;
        auto* masks = reinterpret_cast<DWORD*>(m_frameFormat->bmiColors);
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
        break;
    }
    case 8:
    case 16:
        h.biBitCount = 24;
        h.biCompression = BI_RGB;
        break;
    default:
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        break;
    }
    // Before the first frame there are no bits to copy. The format is still completed, which is
    // all OpenFile needs.
    if (m_preview != nullptr && m_capture.frameBits != nullptr && m_area != nullptr) {
        HDC dc = ::GetDC(m_area->m_hWnd);
        ::SetDIBits(dc, m_preview, 0, static_cast<UINT>(height), m_capture.frameBits, m_frameFormat, DIB_RGB_COLORS);
        ::ReleaseDC(m_area->m_hWnd, dc);
    }
    // Rows of a DIB are padded to a multiple of 4 bytes. At 24 bits a row of 201 pixels takes 603
    // bytes, padded to 604, so 100 rows make 60400. WriteFrame passes this number as the length of
    // each frame.
    h.biSizeImage = static_cast<DWORD>(((h.biBitCount * width / 8 + 3) / 4) * 4 * height);
}

BOOL CMovieRecorder::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
    case kFrameReadyCommand:
        // A command without a new frame behind it is ignored, so the same picture isn't written
        // twice.
        if (!m_frameReady)
            return 0;
        m_frameReady = false;
        // The area window stays hidden until the first frame arrives, so it appears with a picture
        // to show.
        if (!m_areaShown && m_area != nullptr) {
            m_area->ShowWindow(SW_SHOW);
            m_areaShown = true;
        }
        // Must come before WriteFrame, which takes the frame's byte count from the format built
        // here.
        BuildPreview();
        if (m_area != nullptr) {
            m_area->Invalidate(FALSE);
            m_area->UpdateWindow();
        }
        if (m_recording)
            WriteFrame();
        return 0;
    case kRecordButton:
        if (OpenFile()) {
            m_recording = true;
            Buttons(2, 0, 2, 0);
            EnableOptions(false);
        } else {
            Buttons(0, 2, 0, 2);
            EnableOptions(true);
        }
        return 0;
    case kPauseButton: {
        auto* pause = dynamic_cast<ImageButton*>(FindControl(kPauseButton));
        const bool pressed = pause != nullptr && pause->m_state == 1;
        if (pressed) {
            m_recording = false;
            Buttons(0, -1, 0, 0);
        } else {
            // Releasing Pause goes on recording only if a file is open.
            m_recording = m_fileOpen;
            Buttons(2, -1, 2, 0);
        }
        EnableOptions(false);
        return 0;
    }
    case kSingleFrameButton:
        // The first press asks for a file; later presses add one frame each to the same file,
        // which stays open until Stop. Recording is left off, so arriving frames only refresh the
        // preview.
        if (!m_fileOpen && !OpenFile()) {
            m_recording = false;
            return 0;
        }
        WriteFrame();
        m_recording = false;
        Buttons(0, -1, 0, 0);
        EnableOptions(false);
        return 0;
    case kStopButton:
        if (m_fileOpen) {
            CloseFile();
            Buttons(0, 2, 0, 2);
        }
        m_recording = false;
        return 0;
    case kOptionsButton:
        // The options can't be changed while a file is open, since its stream was created with the
        // present frame size and rate.
        if (!m_fileOpen)
            OpenOptions();
        return 0;
    case kCloseButton:
        DestroyWindow();
        return 0;
    default:
        return BasePanel::OnCommand(wParam, lParam);
    }
}

void CMovieRecorder::WriteFrame() {
    if (!m_fileOpen || m_write == nullptr || m_frameFormat == nullptr || m_capture.frameBits == nullptr)
        return;
    // The running count is the frame's position in the stream, so it has to start at 0 for each
    // file. Every frame is passed as a key frame.
    const HRESULT r = AVIStreamWrite(m_write, m_frameCount, 1, m_capture.frameBits,
                                     static_cast<LONG>(m_frameFormat->bmiHeader.biSizeImage), AVIIF_KEYFRAME,
                                     nullptr, nullptr);
    if (r == AVIERR_FILEFULL) {
        // The file keeps what it has: the recording ends here, complete.
        ::MessageBox(nullptr, Text(kFileFull).c_str(), Text(kRecorderCaption).c_str(), MB_TASKMODAL | MB_ICONHAND);
        // CloseFile resets the count and releases the streams, so this path returns before the
        // counter and the times are touched.
        CloseFile();
        Buttons(0, 2, 0, 2);
        return;
    }
    ++m_frameCount;
    if (r != AVIERR_OK)
        ::MessageBox(nullptr, Text(kCompressorError).c_str(), Text(kRecorderCaption).c_str(),
                     MB_TASKMODAL | MB_ICONHAND);
    ShowTimes();
    if (m_hWnd != nullptr)
        Invalidate();
}

// Released from the outside in: the compressed stream was made on top of the plain one, and both
// belong to the file. m_write is only another name for one of the two and isn't released itself.
// Null members are skipped, so a partly opened file can be undone here too.
void CMovieRecorder::ReleaseStreams() {
    if (m_compressed != nullptr)
        AVIStreamRelease(m_compressed);
    if (m_plain != nullptr)
        AVIStreamRelease(m_plain);
    m_compressed = m_plain = m_write = nullptr;
    if (m_file != nullptr)
        AVIFileRelease(m_file);
    m_file = nullptr;
}

void CMovieRecorder::Fail(unsigned long stringId) {
    ::MessageBox(nullptr, Text(static_cast<unsigned int>(stringId)).c_str(), Text(kRecorderCaption).c_str(),
                 MB_TASKMODAL | MB_ICONHAND);
}

// Asks for a name and prepares file, stream and format; true means WriteFrame can be called.
// Cancelling the dialog keeps the former name, while a later failure reports false with m_fileName
// null and m_fileOpen not set.
bool CMovieRecorder::OpenFile() {
    const std::string filter = Text(kFilter);
    CFileDialog dialog(FALSE, "avi", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString path = dialog.GetPathName();
    if (path.IsEmpty())
        return false;
    delete[] m_fileName;
    m_fileName = new char[std::strlen(path) + 1];
    std::strcpy(m_fileName, path);
    std::error_code ec;
    // The dialog has already asked about overwriting. The error_code form is used so that a file
    // that can't be deleted doesn't throw; opening it below then decides.
    std::filesystem::remove(m_fileName, ec);

    // Record before any frame arrived: the format of the capture area, 24 bits.
    if (m_frameFormat == nullptr || m_frameFormat->bmiHeader.biWidth == 0) {
        if (m_capture.pixelFormat == 0)
            m_capture.pixelFormat = 8;
        BuildPreview();
    }
    if (m_frameFormat == nullptr) {
        delete[] m_fileName;
        m_fileName = nullptr;
        return false;
    }
    if (AVIFileOpenA(&m_file, m_fileName, OF_WRITE | OF_CREATE, nullptr) != AVIERR_OK) {
        Fail(kFileOpenError);
        delete[] m_fileName;
        m_fileName = nullptr;
        m_file = nullptr;
        return false;
    }
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    // Rate divided by scale gives the frames per second, so with a scale of 1 a rate of 10 plays
    // at 10 frames a second.
    info.dwScale = 1;
    info.dwRate = static_cast<DWORD>(Rate());
    info.rcFrame = RECT{0, 0, m_capture.right - m_capture.left, m_capture.bottom - m_capture.top};
    bool ok = AVIFileCreateStreamA(m_file, &m_plain, &info) == AVIERR_OK;
    const BITMAPINFOHEADER& h = m_frameFormat->bmiHeader;
    // The length of the header with its colour entries: 40 bytes for plain formats, and 40 + 4 * 3
    // = 52 for 5-6-5 with its three masks.
    const LONG formatSize = static_cast<LONG>(h.biSize + 4 * h.biClrUsed);
    if (ok) {
        // A trial opening to see whether the chosen compressor exists. If it does, frames go
        // through a compressed stream laid over the plain one; if not, they are written
        // uncompressed to the plain stream. m_write points to whichever was chosen.
        HIC hic = ICOpen(mmioFOURCC('V', 'I', 'D', 'C'), m_compression.fccHandler, ICMODE_QUERY);
        if (hic != nullptr) {
            ICClose(hic);
            ok = AVIMakeCompressedStream(&m_compressed, m_plain, &m_compression, nullptr) == AVIERR_OK &&
                 AVIStreamSetFormat(m_compressed, 0, m_frameFormat, formatSize) == AVIERR_OK;
            m_write = m_compressed;
        } else {
            ok = AVIStreamSetFormat(m_plain, 0, m_frameFormat, formatSize) == AVIERR_OK;
            m_write = m_plain;
        }
    }
    if (!ok) {
        Fail(kCompressorError);
        ReleaseStreams();
        std::error_code e;
        std::filesystem::remove(m_fileName, e);
        delete[] m_fileName;
        m_fileName = nullptr;
        return false;
    }
    m_fileOpen = true;
    // Until CloseFile, the area takes no mouse or keyboard input, so the user can't drag or resize
    // it away from the frame size fixed in the stream.
    if (m_area != nullptr)
        m_area->EnableWindow(FALSE);
    EnableSkyWindows(false);
    m_frameCount = 0;
    ShowTimes();
    if (m_hWnd != nullptr)
        Invalidate();
    if (m_area != nullptr)
        m_area->SetWindowText(m_fileName);
    return true;
}

void CMovieRecorder::CloseFile() {
    AVICOMPRESSOPTIONS* options[1] = {&m_compression};
    // Frees the buffers that the compression options may point to.
    AVISaveOptionsFree(1, options);
    EnableOptions(true);
    ReleaseStreams();
    // A file without a single frame is deleted. This has to come after ReleaseStreams, which lets
    // go of the file, and before the count is reset below.
    if (m_frameCount == 0 && m_fileName != nullptr) {
        std::error_code ec;
        std::filesystem::remove(m_fileName, ec);
        delete[] m_fileName;
        m_fileName = nullptr;
    }
    m_frameCount = 0;
    m_fileOpen = false;
    m_recording = false;
    if (m_area != nullptr && m_area->m_hWnd != nullptr) {
        m_area->SetWindowText(Text(kRecorderCaption).c_str());
        m_area->EnableWindow(TRUE);
    }
    EnableSkyWindows(true);
}

void CMovieRecorder::OpenOptions() {
    // The dialog starts from where the area window really is, not from the last stored edges. The
    // rate in m_options is left untouched.
    if (m_area != nullptr && m_area->m_hWnd != nullptr) {
        const RECT a = m_area->AreaInSky();
        m_options[kLeft] = a.left;
        m_options[kTop] = a.top;
        m_options[kRight] = a.right;
        m_options[kBottom] = a.bottom;
    }
    CMovieRecOptsDlg dialog(this, "media:layouts:MovieRecOpts.ldf", m_skyDispatcher, m_windowId, 148, m_options);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetOptions(m_options);
    ApplyOptions();
}

// Moves the area window to the edges in m_options. If that changes its place or size, the window
// reports back through SetArea, so m_options ends up with the edges really reached. The rate needs
// no step here.
void CMovieRecorder::ApplyOptions() {
    if (m_area == nullptr || m_area->m_hWnd == nullptr || m_sky == nullptr)
        return;
    // The area: at least 8 x 8, inside the sky window's client area.
    const SIZE client = ClientSize(m_sky);
    RECT r{m_options[kLeft], m_options[kTop], m_options[kRight], m_options[kBottom]};
    r.right = std::max<LONG>(r.right, r.left + kMinArea);
    r.bottom = std::max<LONG>(r.bottom, r.top + kMinArea);
    ::AdjustWindowRectEx(&r, CMovieRectWnd::kStyle, FALSE, 0);
    // The frame was added outside the recorded rectangle, so an area at 0,0 now starts at negative
    // coordinates. Shifting it brings caption and border into view without changing the size.
    if (r.top < 0)
        ::OffsetRect(&r, 0, -r.top);
    if (r.left < 0)
        ::OffsetRect(&r, -r.left, 0);
    // A window reaching too far down is moved up, but no further than the top edge. With a client
    // height of 480, one from 50 to 520 moves to 10 to 480. One from 20 to 520 moves only to 0 to
    // 500 and is cut to 480 below. The width is treated the same way.
    if (r.bottom > client.cy) {
        if (r.top == 0)
            r.bottom = client.cy;
        else
            ::OffsetRect(&r, 0, -std::min<LONG>(r.bottom - client.cy, r.top));
    }
    if (r.right > client.cx) {
        if (r.left == 0)
            r.right = client.cx;
        else
            ::OffsetRect(&r, -std::min<LONG>(r.right - client.cx, r.left), 0);
    }
    r.bottom = std::min<LONG>(r.bottom, client.cy);
    r.right = std::min<LONG>(r.right, client.cx);
    m_area->SetWindowPos(nullptr, static_cast<int>(r.left), static_cast<int>(r.top),
                         static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top), SWP_NOZORDER);
}

void CMovieRecorder::OnDestroy() {
    // Comes first because CloseFile still needs the streams, the file name and the area window
    // that are released below, and the AVI library, which is shut down after them.
    if (m_fileOpen)
        CloseFile();
    delete[] m_fileName;
    m_fileName = nullptr;
    std::free(m_frameFormat);
    m_frameFormat = nullptr;
    if (m_area != nullptr) {
        delete m_area;
        m_area = nullptr;
    }
    if (m_preview != nullptr)
        ::DeleteObject(m_preview);
    m_preview = nullptr;
    if (m_vfwStarted)
        AVIFileExit();
    m_vfwStarted = false;
    if (m_skyDispatcher != nullptr) {
        // The handler is removed before the last requests are sent, so a late frame notice can't
        // reach a panel that is being destroyed. The capture is then ended and the view refreshed,
        // while the base class still has its part to do.
        CmdDisp::RemoveHandlerTable(m_handlers);
        EndCapture();
        Send(CmdDisp::CmdRefreshView, new CmdDisp::TCmdData<int>(0));
    }
    BasePanel::OnDestroy();
}

}  // namespace QVGUI
