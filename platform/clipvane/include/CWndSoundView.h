// Players of illustrated scripts (ClipScript.h): a window that shows a script's pictures
// with their captions in a play view, cross-fading from one to the next, with an optional
// progress bar and, for lectures, a column of chapter buttons.
//
// CWndSoundView plays one script on a dialog template of the resources (DoModal for the
// start logo, Create for a window that stays). CIntroduction and CLectures are the two
// other players of the program. Players advance on a 40 ms timer of their own and at every
// idle moment of the program (Clipvane_On_Idle).
//
// Mouse and keys: a click in the play view or the space bar pauses and resumes; a click in
// the progress bar goes to that time; a chapter button goes to its chapter; Escape closes.
// Close flags (SetCloseFlags) end the player on a click (1), on a key (2) or when the
// script ends (4).
#ifndef CLIPVANE_CWNDSOUNDVIEW_H
#define CLIPVANE_CWNDSOUNDVIEW_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ClipScript.h"
#include "mfc/CDialog.h"

// The media layer's idle hook: advances every player that is due.
CLIPVANE_API void Clipvane_On_Idle();

class CLIPVANE_API CWndSoundView : public CDialog {
public:
    enum : UINT { kCloseOnClick = 1, kCloseOnKey = 2, kCloseAtEnd = 4 };
    static constexpr UINT kTickMs = 40;

    // script: a data path of the installation ("Media:Start:Logo.txt").
    CWndSoundView(UINT templateId, CWnd* owner, const char* script);
    ~CWndSoundView() override;

    // CheckScriptPath: the script is found and is a script of scenes. Returned: false
    // otherwise (the reason in GetError).
    bool CheckScriptPath();
    const std::string& GetError() const { return m_error; }

    // Geometry: the window's top-left corner on the screen with the size of its client area
    // (the frame and caption come on top), and the play view within the client area.
    void MoveWnd(int x, int y, int width, int height);
    void MovePlayView(int x, int y, int width, int height);
    // SetAutoStart: play as soon as the window is shown. SetAutoCenter: when playing
    // starts, the play view takes the script's size, the window fits it and is centred on
    // the screen.
    void SetAutoStart(bool on = true) { m_autoStart = on; }
    void SetAutoCenter(bool on = true) { m_autoCenter = on; }
    void SetCloseFlags(UINT flags) { m_closeFlags = flags; }
    void SetBackground(COLORREF colour);
    // SetBackgroundPicture: a ".pic" file (file path) drawn under everything.
    bool SetBackgroundPicture(const char* path);
    // SetProgress: a progress bar at the rectangle (client), its filled part tiled with the
    // picture (a data path; a plain bar without it).
    void SetProgress(const char* picture, int x, int y, int width, int height);
    // SetCaptionRect: where captions are written (client); by default a band at the foot
    // of the play view.
    void SetCaptionRect(int x, int y, int width, int height);

    // Play control. Positions are milliseconds from the script's start.
    void Play();
    void Pause();
    bool IsPlaying() const { return m_playing; }
    void Seek(std::uint32_t ms);
    std::uint32_t GetPosition() const { return m_position; }
    std::uint32_t GetLength() const { return m_script.TotalMs(); }
    int GetScene() const { return m_script.SceneAt(m_position); }
    const Clipvane::ClipScript& GetScript() const { return m_script; }
    // Tick: advances the position by the clock; at the end the player stops (and closes
    // with kCloseAtEnd).
    void Tick();

    // The clock players read, in milliseconds (a steady clock; tests set their own).
    static void SetClock(std::function<std::uint64_t()> clock);

    // The play view's picture as drawn now, 0x00RRGGBB top to bottom (for tests and for
    // drawing).
    const std::vector<std::uint32_t>& GetFrame() const { return m_frame; }
    CRect GetPlayView() const { return m_playView; }

    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnDestroy() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;
    void OnOK() override;

protected:
    // The chapter column left of the play view (lectures).
    virtual void DrawExtras(CDC* dc);
    virtual bool ClickExtras(CPoint point);
    virtual void SceneChanged() {}
    void Close(int result);
    void PlaceWindow();
    void ComposeFrame();
    const Clipvane::PicImage* Picture(const std::string& path);
    std::uint64_t Now() const;

    std::string m_scriptName;
    std::string m_error;
    Clipvane::ClipScript m_script;
    bool m_scriptOk = false;
    CRect m_windowRect{0, 0, 0, 0};
    bool m_windowSet = false;
    CRect m_playView{0, 0, 0, 0};
    CRect m_progress{0, 0, 0, 0};
    CRect m_captionRect{0, 0, 0, 0};
    bool m_captionSet = false;
    std::string m_progressPicture;
    bool m_autoStart = false, m_autoCenter = false;
    UINT m_closeFlags = 0;
    COLORREF m_background = RGB(0, 0, 0);
    bool m_backgroundSet = false;
    Clipvane::PicImage m_backgroundPicture;
    bool m_playing = false, m_closing = false;
    std::uint32_t m_position = 0;
    std::uint64_t m_lastClock = 0;
    int m_drawnScene = -2;
    int m_drawnFade = -1;
    std::map<std::string, Clipvane::PicImage> m_pictures;
    std::vector<std::uint32_t> m_frame;
    // The keyboard held while the player shows (the introduction: the window manager never
    // focuses it, and Escape must end it wherever the pointer is); taken at the first ticks
    // once the window is on the screen, given up after kKeyboardTries failed attempts.
    static constexpr int kKeyboardTries = 50;
    bool m_holdKeyboard = false;
    int m_keyboardTries = 0;
    void TakeKeyboard();
    void GiveBackKeyboard();
};

// The introduction: a modal player without owner, its text shown as a title line. It holds
// the keyboard while it plays, so that Escape ends it from the start.
class CLIPVANE_API CIntroduction : public CWndSoundView {
public:
    CIntroduction(UINT templateId, const char* text);
    // SetMedia: the script (file path) played in the play view; fade is its cross-fade in
    // ms and hold the time the last picture stays before the end; captions go into rect.
    bool SetMedia(const char* path, long fade, long hold, int x, int y, int width, int height);
    const std::string& GetText() const { return m_text; }

protected:
    void DrawExtras(CDC* dc) override;

private:
    std::string m_text;
};

// The lectures: a window that stays, with a column of chapter buttons left of the play view.
class CLIPVANE_API CLectures : public CWndSoundView {
public:
    static constexpr int kButtonHeight = 28;

    CLectures(UINT templateId, CWnd* owner, const char* lecture);
    // SetEntryButtons: the chapters (entry statements) of the script file named by the
    // data path; playing starts at chapter first (1-based). Returned: false when the file
    // holds no chapter.
    bool SetEntryButtons(const char* entries, int first);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::string& GetEntryTitle(int i) const { return m_entries[static_cast<std::size_t>(i)].title; }
    int GetCurrentEntry() const;
    CRect GetEntryRect(int i) const;
    void GoToEntry(int i);

protected:
    void DrawExtras(CDC* dc) override;
    bool ClickExtras(CPoint point) override;
    void SceneChanged() override;

private:
    std::vector<Clipvane::ClipEntry> m_entries;
    int m_drawnEntry = -2;
};

#endif  // CLIPVANE_CWNDSOUNDVIEW_H
