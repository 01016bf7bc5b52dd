// The players of illustrated scripts: timing, cross-fades, captions, the progress bar and
// the lectures' chapter buttons.
#include "CWndSoundView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "QuorvanePath.h"
#include "mfc/CDC.h"
#include "win/keyboard_grab.h"
#include "win/win32.h"

namespace {

// Players alive now, advanced at idle time.
std::set<CWndSoundView*>& LivePlayers() {
    // Holds bare pointers: a player enters in OnInitDialog and is taken out in Close, OnDestroy
    // and the destructor, so that idle ticks do not reach a dead one.
    static std::set<CWndSoundView*> players;
    return players;
}

// One clock shared by the players; while the function is empty, Now() uses the steady clock.
std::function<std::uint64_t()>& Clock() {
    static std::function<std::uint64_t()> clock;
    return clock;
}

constexpr UINT_PTR kTimerId = 0x5C1;

// Mixes the three colour bytes separately and leaves the top byte 0. Bytes 100 and 200 with t 64
// give (100 * 192 + 200 * 64) >> 8 = 125. The scale ends at 256, so that t 256 gives exactly b.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, unsigned t /* 0..256 of b */) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * (256 - t) + cb * t) >> 8) << shift;
    }
    return out;
}

// Draws picture scaled to fit (w, h), centred, keeping its proportions (bilinear).
void DrawFitted(const Clipvane::PicImage& picture, std::vector<std::uint32_t>& frame, int w, int h, unsigned alpha) {
    if (picture.width == 0 || picture.height == 0 || w <= 0 || h <= 0) return;
    // The smaller ratio lets the whole picture fit: 400 x 300 in a view of 800 x 450 takes 1.5,
    // becomes 600 x 450 and leaves 100 pixels on either side.
    const double scale = std::min(double(w) / picture.width, double(h) / picture.height);
    const int dw = std::max(1, int(std::lround(picture.width * scale)));
    const int dh = std::max(1, int(std::lround(picture.height * scale)));
    const int ox = (w - dw) / 2, oy = (h - dh) / 2;
    for (int y = 0; y < dh; ++y) {
        // Maps the centre of a target row to the source. At scale 2, row 0 gives -0.25, which is
        // clamped to 0, and row 1 gives 0.25, so fy is 64.
        double sy = (y + 0.5) / scale - 0.5;
        sy = std::clamp(sy, 0.0, double(picture.height - 1));
        // The second row stops at the last one, so the bottom edge is mixed with itself instead of
        // reading past the picture.
        const std::uint32_t y0 = std::uint32_t(sy), y1 = std::min(y0 + 1, picture.height - 1);
        const unsigned fy = unsigned((sy - y0) * 256);
        for (int x = 0; x < dw; ++x) {
            double sx = (x + 0.5) / scale - 0.5;
            sx = std::clamp(sx, 0.0, double(picture.width - 1));
            const std::uint32_t x0 = std::uint32_t(sx), x1 = std::min(x0 + 1, picture.width - 1);
            const unsigned fx = unsigned((sx - x0) * 256);
            const std::uint32_t top = Blend(picture.At(x0, y0), picture.At(x1, y0), fx);
            const std::uint32_t bottom = Blend(picture.At(x0, y1), picture.At(x1, y1), fx);
            std::uint32_t& pixel = frame[std::size_t(oy + y) * std::size_t(w) + std::size_t(ox + x)];
            // Mixes with what the frame already holds: alpha 256 replaces it, a smaller value lets
            // an earlier picture show through.
            pixel = Blend(pixel, Blend(top, bottom, fy), alpha);
        }
    }
}

// A COLORREF has red in its low byte while frame pixels have it in bits 16 to 23, so red and blue
// change places: RGB(16, 32, 48) becomes 0x102030.
std::uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A negative height asks for the height of the characters rather than of the cell. The caller owns
// the font and must delete it.
HFONT PlayerFont(int height, bool bold) {
    return ::CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

// The old font is selected again before the new one is deleted, as a font still in use by the
// context must not be. The text colour and transparent mode stay set on dc.
void WriteText(HDC dc, const std::string& text, RECT rect, COLORREF colour, int height, bool bold, UINT format) {
    HFONT font = PlayerFont(height, bold);
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::DrawText(dc, text.c_str(), int(text.size()), &rect, format);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}

// Draws the left srcW columns of w x h pixels (0x00RRGGBB, top row first), stretched over
// the rectangle at (x, y); all of them when srcW is 0.
void DrawPixels(HDC dc, int x, int y, int width, int height, const std::uint32_t* pixels, int w, int h, int srcW = 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height tells the windowing layer that the top row comes first; a positive one
    // would show the picture upside down.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::StretchDIBits(dc, x, y, width, height, 0, 0, srcW > 0 ? srcW : w, h, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

}  // namespace

void Clipvane_On_Idle() {
    // A tick may close a player (and so change the set): walk a copy.
    std::vector<CWndSoundView*> players(LivePlayers().begin(), LivePlayers().end());
    // Looks each player up again before its tick, since the tick of an earlier one may have closed
    // it.
    for (CWndSoundView* player : players)
        if (LivePlayers().count(player)) player->Tick();
}

void CWndSoundView::SetClock(std::function<std::uint64_t()> clock) { Clock() = std::move(clock); }

std::uint64_t CWndSoundView::Now() const {
    if (Clock()) return Clock()();
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

// Keeps the script's name without reading it; OnInitDialog reads it if nothing has done so before.
CWndSoundView::CWndSoundView(UINT templateId, CWnd* owner, const char* script)
    : CDialog(templateId, owner), m_scriptName(script != nullptr ? script : "") {}

CWndSoundView::~CWndSoundView() { LivePlayers().erase(this); }

// m_scriptOk is set at the very end, so after a failure Play does nothing and m_error holds the
// reason.
bool CWndSoundView::CheckScriptPath() {
    m_scriptOk = false;
    const char* path = QuorvanePath::GetPath(m_scriptName.c_str());
    if (path == nullptr) {
        m_error = "script not found: " + m_scriptName;
        return false;
    }
    if (!Clipvane::ReadClipScript(path, m_script, m_error)) return false;
    if (m_script.scenes.empty()) {
        m_error = "the script has no scene";
        return false;
    }
    // A colour given through SetBackground wins over the script's, whichever comes first.
    if (!m_backgroundSet) m_background = RGB((m_script.background >> 16) & 0xFF, (m_script.background >> 8) & 0xFF,
                                            m_script.background & 0xFF);
    m_scriptOk = true;
    return true;
}

// The rectangle is kept even while there is no window; OnInitDialog then applies it through
// PlaceWindow.
void CWndSoundView::MoveWnd(int x, int y, int width, int height) {
    m_windowRect = CRect(x, y, x + std::max(1, width), y + std::max(1, height));
    m_windowSet = true;
    PlaceWindow();
}

void CWndSoundView::PlaceWindow() {
    if (!m_hWnd || !m_windowSet) return;
    // The size given is the player's own area: the window's frame and caption come on top.
    RECT outer, client;
    ::GetWindowRect(m_hWnd, &outer);
    ::GetClientRect(m_hWnd, &client);
    // For an outer width of 408 and a client width of 400, 8 pixels are added to the width asked
    // for.
    const int extraW = (outer.right - outer.left) - (client.right - client.left);
    const int extraH = (outer.bottom - outer.top) - (client.bottom - client.top);
    ::MoveWindow(m_hWnd, m_windowRect.left, m_windowRect.top, m_windowRect.Width() + extraW,
                 m_windowRect.Height() + extraH, TRUE);
}

void CWndSoundView::MovePlayView(int x, int y, int width, int height) {
    m_playView = CRect(x, y, x + std::max(0, width), y + std::max(0, height));
    // No scene has the number -2, and -1 already means no scene, so the next ComposeFrame cannot
    // take the old frame for a current one.
    m_drawnScene = -2;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CWndSoundView::SetBackground(COLORREF colour) {
    m_background = colour;
    m_backgroundSet = true;
    m_drawnScene = -2;
}

// The old picture is dropped even when path is null. OnPaint falls back to the background colour
// while the width is 0.
bool CWndSoundView::SetBackgroundPicture(const char* path) {
    m_backgroundPicture = Clipvane::PicImage{};
    return path != nullptr && Clipvane::ReadPicFile(path, m_backgroundPicture);
}

// A picture that is not found leaves an empty path, and the bar is then filled with a plain
// colour. The file itself is read when the bar is first painted.
void CWndSoundView::SetProgress(const char* picture, int x, int y, int width, int height) {
    const char* path = picture != nullptr ? QuorvanePath::GetPath(picture) : nullptr;
    m_progressPicture = path != nullptr ? path : "";
    m_progress = CRect(x, y, x + width, y + height);
}

void CWndSoundView::SetCaptionRect(int x, int y, int width, int height) {
    m_captionRect = CRect(x, y, x + width, y + height);
    m_captionSet = true;
}

void CWndSoundView::Play() {
    if (!m_scriptOk) return;
    // A script that has run to its end starts again from the beginning.
    if (m_position >= m_script.TotalMs()) m_position = 0;
    if (m_autoCenter && m_script.width > 0) {
        // The play view takes the script's size, the window fits it, centred on the screen.
        const int w = m_script.width, h = m_script.height;
        MovePlayView(0, 0, w, h);
        // Replaces a window rectangle set earlier: 640 x 480 on a screen of 1920 x 1080 lands at
        // 640, 300.
        MoveWnd((::GetSystemMetrics(SM_CXSCREEN) - w) / 2, (::GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h);
    }
    m_playing = true;
    // Measures from this moment, so that the time spent paused is not added by the first tick.
    m_lastClock = Now();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CWndSoundView::Pause() {
    // Counts the time since the last tick before the player stops; without it each pause would
    // lose that part.
    if (m_playing) Tick();
    m_playing = false;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CWndSoundView::Seek(std::uint32_t ms) {
    m_position = std::min(ms, m_script.TotalMs());
    // Without this the next tick would add time that passed before the jump to the new position.
    m_lastClock = Now();
    SceneChanged();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CWndSoundView::Tick() {
    if (!m_playing || m_closing) return;
    const std::uint64_t now = Now();
    // A clock that steps back gives 0; the unsigned difference would otherwise be huge and jump to
    // the end.
    const std::uint64_t step = now > m_lastClock ? now - m_lastClock : 0;
    m_lastClock = now;
    const int before = GetScene();
    // The sum is capped in 64 bits before it is narrowed: position 900 and step 300 in a script of
    // 1000 ms give 1000.
    m_position = std::uint32_t(std::min<std::uint64_t>(m_position + step, m_script.TotalMs()));
    // Called once even when a long step passes over several scenes.
    if (GetScene() != before) SceneChanged();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    if (m_position >= m_script.TotalMs()) {
        m_playing = false;
        // Stays the last step, because closing a player that is not modal destroys its window
        // right here.
        if (m_closeFlags & kCloseAtEnd) Close(IDOK);
    }
}

// Reads a picture at its first use and keeps it. A failed read is kept too, as an empty image, so
// that a bad file is not opened again at every paint; callers get null for it.
const Clipvane::PicImage* CWndSoundView::Picture(const std::string& path) {
    auto found = m_pictures.find(path);
    if (found == m_pictures.end()) {
        Clipvane::PicImage image;
        if (!Clipvane::ReadPicFile(path, image)) image = Clipvane::PicImage{};  // drawn as background
        found = m_pictures.emplace(path, std::move(image)).first;
    }
    return found->second.width > 0 ? &found->second : nullptr;
}

void CWndSoundView::ComposeFrame() {
    const int w = m_playView.Width(), h = m_playView.Height();
    const int scene = GetScene();
    int fade = 256;
    if (scene > 0 && m_script.fadeMs > 0) {
        const std::uint32_t into = m_position - m_script.scenes[std::size_t(scene)].startMs;
        // The share of the new picture, out of 256: 100 ms into a fade of 400 ms gives 64, a
        // quarter. The first scene has nothing to fade from and stays at 256.
        if (into < m_script.fadeMs) fade = int(into * 256 / m_script.fadeMs);
    }
    // Paints come at every tick, so an unchanged frame is kept. The size test compares the pixel
    // count alone, and 640 x 480 has as many as 480 x 640; MovePlayView therefore resets
    // m_drawnScene.
    if (scene == m_drawnScene && fade == m_drawnFade && m_frame.size() == std::size_t(std::max(0, w * h))) return;
    m_drawnScene = scene;
    m_drawnFade = fade;
    m_frame.assign(std::size_t(std::max(0, w) * std::max(0, h)), ToPixel(m_background));
    if (scene < 0 || w <= 0 || h <= 0) return;
    const auto& scenes = m_script.scenes;
    // Two scenes with the same picture need no fade and are drawn once in full. A fade below 256
    // implies scene > 0, so scene - 1 is a valid index.
    if (fade < 256 && scenes[std::size_t(scene - 1)].picture != scenes[std::size_t(scene)].picture) {
        // If the earlier picture cannot be read, the new one fades in from the background colour.
        if (const auto* previous = Picture(scenes[std::size_t(scene - 1)].picture))
            DrawFitted(*previous, m_frame, w, h, 256);
        if (const auto* current = Picture(scenes[std::size_t(scene)].picture))
            DrawFitted(*current, m_frame, w, h, unsigned(fade));
    } else if (const auto* current = Picture(scenes[std::size_t(scene)].picture)) {
        DrawFitted(*current, m_frame, w, h, 256);
    }
}

BOOL CWndSoundView::OnInitDialog() {
    CDialog::OnInitDialog();
    LivePlayers().insert(this);
    // Applies a rectangle that MoveWnd was given before the window existed.
    PlaceWindow();
    SetTimer(kTimerId, kTickMs, nullptr);
    // Must come before Play, which returns at once while m_scriptOk is false. A script checked
    // earlier is not read again.
    if (!m_scriptOk) CheckScriptPath();
    if (m_autoStart) Play();
    return TRUE;
}

// Reports the background as done, because OnPaint covers the whole client area; erasing before
// each tick's repaint would flicker.
BOOL CWndSoundView::OnEraseBkgnd(CDC*) { return TRUE; }

void CWndSoundView::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Everything outside the play view: the background picture or colour.
    if (m_backgroundPicture.width > 0) {
        DrawPixels(dc, 0, 0, client.right, client.bottom, m_backgroundPicture.pixels.data(),
                   int(m_backgroundPicture.width), int(m_backgroundPicture.height));
    } else {
        Fill(dc, client, m_background);
    }
    ComposeFrame();
    const int w = m_playView.Width(), h = m_playView.Height();
    if (w > 0 && h > 0 && !m_frame.empty()) DrawPixels(dc, m_playView.left, m_playView.top, w, h, m_frame.data(), w, h);
    // The caption of the scene: a dark band at the foot of the play view, or the rectangle given.
    const int scene = GetScene();
    // Play views of 40 pixels or less show no caption, even when a caption rectangle was given.
    if (scene >= 0 && !m_script.scenes[std::size_t(scene)].caption.empty() && h > 40) {
        // The default band is an eighth of the view but at least 34 pixels: 60 in a view 480 high,
        // 34 in one 200 high. A given rectangle is not filled behind its text.
        RECT band = m_captionSet ? RECT(m_captionRect)
                                 : RECT{m_playView.left, m_playView.bottom - std::max(34, h / 8), m_playView.right,
                                        m_playView.bottom};
        if (!m_captionSet) Fill(dc, band, RGB(16, 20, 40));
        RECT text{band.left + 8, band.top + 2, band.right - 8, band.bottom - 2};
        WriteText(dc, m_script.scenes[std::size_t(scene)].caption, text, RGB(240, 236, 200), 14, false,
                  DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
    // The progress bar: a frame, the part played filled (tiled with its picture).
    if (m_progress.Width() > 2 && m_progress.Height() > 2) {
        RECT bar = m_progress;
        Fill(dc, bar, RGB(40, 40, 48));
        // At least 1, so that the division below also works without a script.
        const std::uint32_t total = std::max<std::uint32_t>(1, m_script.TotalMs());
        // The inner width leaves out the frame's pixel on either side: a bar 202 wide at half time
        // gets 100 filled. The product is taken in 64 bits to keep long scripts from overflowing.
        const int filled = int((std::int64_t(m_progress.Width() - 2) * m_position) / total);
        RECT done{bar.left + 1, bar.top + 1, bar.left + 1 + filled, bar.bottom - 1};
        // Picture returns null for an image of width 0, so the step tw of the loop below is above
        // zero.
        const Clipvane::PicImage* tile = m_progressPicture.empty() ? nullptr : Picture(m_progressPicture);
        if (tile != nullptr && filled > 0) {
            // Tiles side by side over the bar's height, the last one cut.
            const int tw = int(tile->width);
            for (int x = done.left; x < done.right; x += tw) {
                // A width of 100 with tiles of 30 is drawn as 30, 30, 30 and 10. Passing cw as the
                // source width too cuts the last tile instead of squeezing it.
                const int cw = std::min(tw, int(done.right - x));
                DrawPixels(dc, x, done.top, cw, done.bottom - done.top, tile->pixels.data(), tw, int(tile->height), cw);
            }
        } else if (filled > 0) {
            Fill(dc, done, RGB(70, 120, 210));
        }
    }
    CDC wrapper;
    wrapper.Attach(dc);
    DrawExtras(&wrapper);
    // The context belongs to BeginPaint and EndPaint; left attached, it would be deleted by the
    // wrapper's destructor.
    wrapper.Detach();
    ::EndPaint(m_hWnd, &ps);
}

// Derived players override these two: the first draws over the finished window, the second returns
// true to take a click, which then does not start or pause the player.
void CWndSoundView::DrawExtras(CDC*) {}
bool CWndSoundView::ClickExtras(CPoint) { return false; }

void CWndSoundView::OnTimer(UINT_PTR id) {
    if (id != kTimerId) {
        CDialog::OnTimer(id);
        return;
    }
    // Done from the timer and not from Tick, so idle ticks do not use up the tries.
    TakeKeyboard();
    Tick();
}

// m_keyboardTries counts failures in a row: a success resets it, so a keyboard lost later gets the
// full number of tries again.
void CWndSoundView::TakeKeyboard() {
    if (!m_holdKeyboard || m_closing || !m_hWnd || m_keyboardTries >= kKeyboardTries) return;
    if (qvwin::KeyboardGrabWindow() == m_hWnd) return;
    // A window not on the screen yet, or the keyboard held by another program: tried again
    // at the next ticks, then given up (the keys then reach the player when it has the focus).
    if (qvwin::GrabKeyboard(m_hWnd)) m_keyboardTries = 0;
    else ++m_keyboardTries;
}

void CWndSoundView::GiveBackKeyboard() {
    if (m_hWnd) qvwin::ReleaseKeyboard(m_hWnd);
}

// The order decides where areas overlap: closing on a click comes first, then the progress bar,
// the extras and last the play view. A bar laid over the picture therefore seeks and does not
// pause.
void CWndSoundView::OnLButtonDown(UINT flags, CPoint point) {
    if (m_closeFlags & kCloseOnClick) {
        Close(IDOK);
        return;
    }
    if (m_progress.PtInRect(point) && m_progress.Width() > 2) {
        // A click 50 pixels into a bar 200 wide, in a script of 60000 ms, goes to 15000.
        Seek(std::uint32_t(std::int64_t(point.x - m_progress.left) * m_script.TotalMs() / m_progress.Width()));
        return;
    }
    if (ClickExtras(point)) return;
    if (m_playView.PtInRect(point)) {
        if (m_playing) Pause();
        else Play();
        return;
    }
    CDialog::OnLButtonDown(flags, point);
}

void CWndSoundView::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // Comes before the other keys, so with this flag Escape also closes with IDOK and not with
    // IDCANCEL.
    if (m_closeFlags & kCloseOnKey) {
        Close(IDOK);
        return;
    }
    if (ch == VK_SPACE) {
        if (m_playing) Pause();
        else Play();
        return;
    }
    if (ch == VK_ESCAPE) {
        Close(IDCANCEL);
        return;
    }
    CDialog::OnKeyDown(ch, repeat, flags);
}

BOOL CWndSoundView::PreTranslateMessage(MSG* msg) {
    // The player has no controls: its keys are its own, not the dialog's navigation.
    if (msg->hwnd == m_hWnd && msg->message == WM_KEYDOWN) {
        // The repeat count and flags of the message are not passed on; OnKeyDown gets fixed
        // values.
        OnKeyDown(UINT(msg->wParam), 1, 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// Both dialog endings go through Close, so that the timer, the keyboard and the entry among the
// live players are given up too.
void CWndSoundView::OnCancel() { Close(IDCANCEL); }
void CWndSoundView::OnOK() { Close(IDOK); }

void CWndSoundView::Close(int result) {
    // The first call decides the result, and later ones do nothing. The flag also stops Tick and
    // TakeKeyboard.
    if (m_closing) return;
    m_closing = true;
    m_playing = false;
    LivePlayers().erase(this);
    if (!m_hWnd) return;
    ::KillTimer(m_hWnd, kTimerId);
    GiveBackKeyboard();  // before the next window (the home question) shows
    // EndDialog ends a modal loop; for a window without one it would merely hide it, so that one
    // is destroyed.
    if (m_bModalRunning) EndDialog(result);
    else DestroyWindow();
}

// Repeats the clean-up of Close for a window destroyed by another way, such as along with its
// owner.
void CWndSoundView::OnDestroy() {
    LivePlayers().erase(this);
    if (m_hWnd) ::KillTimer(m_hWnd, kTimerId);
    GiveBackKeyboard();
    m_playing = false;
    CDialog::OnDestroy();
}

// ---- the introduction

CIntroduction::CIntroduction(UINT templateId, const char* text)
    : CWndSoundView(templateId, nullptr, ""), m_text(text != nullptr ? text : "") {
    m_holdKeyboard = true;
}

bool CIntroduction::SetMedia(const char* path, long fade, long hold, int x, int y, int width, int height) {
    m_scriptOk = false;
    if (path == nullptr || !Clipvane::ReadClipScript(path, m_script, m_error) || m_script.scenes.empty()) {
        if (m_error.empty()) m_error = "the introduction has no scene";
        return false;
    }
    // A negative fade keeps the script's own, 0 turns fading off, and larger values stop at 10000
    // ms.
    if (fade >= 0) m_script.fadeMs = std::uint32_t(std::min(fade, 10000L));
    if (hold > 0) {
        // The last picture stays a little longer before the end.
        Clipvane::ClipScene last = m_script.scenes.back();
        last.caption.clear();
        // Taken before the scene is added: a script of 8000 ms with a hold of 3000 then ends at
        // 11000. The copied picture is the same, so there is no fade into it.
        last.startMs = m_script.TotalMs();
        last.durationMs = std::uint32_t(std::min(hold, 600000L));
        m_script.scenes.push_back(last);
    }
    if (width > 0 && height > 0) SetCaptionRect(x, y, width, height);
    // Keeps OnInitDialog from calling CheckScriptPath, which would look for the empty name given
    // to the base class.
    m_scriptOk = true;
    return true;
}

void CIntroduction::DrawExtras(CDC* dc) {
    // The title stands above the play view and is left out when there are fewer than 24 pixels for
    // it.
    if (m_text.empty() || m_playView.top < 24) return;
    RECT title{m_playView.left, 4, m_playView.right, m_playView.top - 4};
    WriteText(dc->GetSafeHdc(), m_text, title, RGB(250, 230, 150), 20, true, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- the lectures

CLectures::CLectures(UINT templateId, CWnd* owner, const char* lecture) : CWndSoundView(templateId, owner, lecture) {}

bool CLectures::SetEntryButtons(const char* entries, int first) {
    m_entries.clear();
    const char* path = entries != nullptr ? QuorvanePath::GetPath(entries) : nullptr;
    Clipvane::ClipScript chapters;
    std::string error;
    if (path == nullptr || !Clipvane::ReadClipScript(path, chapters, error) || chapters.entries.empty()) return false;
    // The entries are checked against the lecture's own scenes, so these must be read first.
    if (!m_scriptOk) CheckScriptPath();
    for (const auto& entry : chapters.entries)
        if (entry.scene < m_script.scenes.size()) m_entries.push_back(entry);
    if (m_entries.empty()) return false;
    // first counts from 1 among the entries kept, not those in the file. Any other value leaves
    // the position as it is.
    if (first >= 1 && first <= GetEntryCount())
        m_position = m_script.scenes[m_entries[std::size_t(first - 1)].scene].startMs;
    return true;
}

// Gives the last kept entry that starts at or before the current scene, or -1 before the first
// one.
int CLectures::GetCurrentEntry() const {
    const int scene = GetScene();
    int found = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (int(m_entries[i].scene) <= scene) found = int(i);
    return found;
}

// The buttons fill the strip left of the play view: with its left edge at 150 they run from 6 to
// 144. With no strip the right edge is 0 and the width negative, which DrawExtras leaves out.
CRect CLectures::GetEntryRect(int i) const {
    const int right = std::max(0, int(m_playView.left) - 6);
    const int top = 8 + i * (kButtonHeight + 4);
    return CRect(6, top, right, top + kButtonHeight);
}

void CLectures::GoToEntry(int i) {
    if (i < 0 || i >= GetEntryCount()) return;
    // Seeks before playing: after the end of the lecture, Play would otherwise find the position
    // at the total and set it to 0.
    Seek(m_script.scenes[m_entries[std::size_t(i)].scene].startMs);
    if (!m_playing) Play();
}

void CLectures::SceneChanged() {
    // Compares with the button last drawn as current, so moving between scenes of one chapter asks
    // for no repaint here.
    if (GetCurrentEntry() != m_drawnEntry && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CLectures::DrawExtras(CDC* dc) {
    HDC hdc = dc->GetSafeHdc();
    const int current = GetCurrentEntry();
    m_drawnEntry = current;
    for (int i = 0; i < GetEntryCount(); ++i) {
        const CRect r = GetEntryRect(i);
        // The width is the same for each button, so when one is too narrow the rest are as well.
        if (r.Width() <= 8) break;
        const bool on = i == current;
        Fill(hdc, r, on ? RGB(52, 84, 150) : RGB(224, 224, 224));
        HBRUSH edge = ::CreateSolidBrush(on ? RGB(20, 36, 80) : RGB(128, 128, 128));
        RECT frame = r;
        ::FrameRect(hdc, &frame, edge);
        ::DeleteObject(edge);
        RECT text{r.left + 6, r.top, r.right - 4, r.bottom};
        WriteText(hdc, GetEntryTitle(i), text, on ? RGB(255, 255, 255) : RGB(0, 0, 0), 12, on,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

bool CLectures::ClickExtras(CPoint point) {
    for (int i = 0; i < GetEntryCount(); ++i)
        if (GetEntryRect(i).PtInRect(point)) {
            GoToEntry(i);
            return true;
        }
    return false;
}
