// MControlPane: a strip of controls built from a pane layout, the button bar and the status
// bar of the browser frame; MShellReanimator: the readers of the pane layouts' statements.
//
// A pane layout is text, one statement a line ('#' comment lines and blank lines skipped):
//     PANE <height>                      first: the strip's height in pixels
//     BUTTON <id> <cell> "<tip>"          a push button showing cell <cell> of the picture
//     CHECK <id> <cell> "<tip>"           a button that stays down while checked
//     SPACE <pixels>                     a gap
//     PROGRESS <id> <width>              a progress bar 0..100
//     TEXT <id> <width>                  a text field (width 0: the rest of the strip)
//     NAVIGATOR <width>                  the navigator's width beside the page
// A layout with any other statement or a bad value is refused with "<file>:<line>: <message>".
#ifndef BROVIK_MCONTROLPANE_H
#define BROVIK_MCONTROLPANE_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MBrowserListeners.h"
#include "mfc/CWnd.h"

struct PaneControl {
    enum Kind { Button, Check, Space, Progress, Text, Navigator } kind = Button;
    int id = 0;
    int cell = 0;     // picture cell of buttons
    int width = 0;    // pixels (Space, Progress, Text, Navigator)
    std::string tip;
};

struct PaneLayout {
    int height = 0;
    std::vector<PaneControl> controls;
};

class MShellReanimator {
public:
    using Reader = std::function<bool(const std::vector<std::string>& words, PaneLayout& layout, std::string& error)>;
    // RegisterAll: the readers of every statement of the pane layouts.
    static void RegisterAll();
    static void Register(const char* statement, Reader reader);
    // ReadLayout: the layout of the file (RegisterAll must have run). False with error.
    static bool ReadLayout(const char* path, PaneLayout& layout, std::string& error);
    static bool ParseLayout(const std::string& text, const char* name, PaneLayout& layout, std::string& error);

private:
    static std::map<std::string, Reader>& Readers();
};

class MControlPane : public CWnd {
public:
    static constexpr int kCell = 24;

    MControlPane();
    ~MControlPane() override;

    // CreatePane: the strip of layout across parent, its buttons showing cells of image
    // (a strip of kCell x kCell pictures; not owned).
    BOOL CreatePane(CWnd* parent, const PaneLayout& layout, HBITMAP image, UINT id);
    int GetHeight() const { return m_layout.height; }
    const PaneLayout& GetLayout() const { return m_layout; }

    void SetListener(int id, MBtnListener* listener);
    void EnableButton(int id, bool enable);
    bool IsButtonEnabled(int id) const;
    void SetCheck(int id, bool checked);
    bool GetCheck(int id) const;
    bool HasControl(int id) const;
    // The rectangle of control id in the pane's client area (empty when none).
    RECT GetControlRect(int id) const;
    void SetProgress(int id, int percent);
    int GetProgress(int id) const;
    void SetText(int id, const std::string& text);
    std::string GetText(int id) const;
    // Press: what a click on button id does (for the keyboard and tests).
    void Press(int id);

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    struct State {
        bool enabled = true;
        bool checked = false;
        int progress = 0;
        std::string text;
        MBtnListener* listener = nullptr;
        RECT rect{0, 0, 0, 0};
    };
    void Arrange();
    int ControlAt(CPoint point) const;

    PaneLayout m_layout;
    HBITMAP m_image = nullptr;
    std::map<int, State> m_state;
    int m_pressed = 0;
    HFONT m_font = nullptr;
};

#endif  // BROVIK_MCONTROLPANE_H
