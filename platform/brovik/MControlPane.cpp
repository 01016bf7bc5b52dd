// MControlPane: the button and status strips built from pane layouts; MShellReanimator: the
// readers of the pane layouts' statements.
#include "MControlPane.h"

#include <algorithm>
#include <cstdlib>

#include "BrowserBook.h"
#include "TreeFile.h"
#include "win/win32.h"

namespace {

// Accepts a whole decimal word within low..high and leaves out unchanged otherwise. "12a" fails
// because strtol stops at the "a". The empty word needs its own test, since strtol would report 0
// with nothing left over. A number too big for long comes back as the largest long and fails the
// range test.
bool Number(const std::string& word, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// BUTTON and CHECK: <id> <cell> "<tip>".
MShellReanimator::Reader ButtonReader(PaneControl::Kind kind) {
    return [kind](const std::vector<std::string>& w, PaneLayout& layout, std::string& error) {
        PaneControl c;
        c.kind = kind;
        // The size counts the statement word itself and is tested first, so the indexing after it
        // stays in bounds. Ids start at 1 because the pane uses 0 for "no control". BUTTON 7 2
        // "Next" gives id 7, picture cell 2 and the tip Next.
        if (w.size() != 4 || !Number(w[1], 1, 65535, c.id) || !Number(w[2], 0, 255, c.cell)) {
            error = w[0] + " takes an id, a picture cell and a tip";
            return false;
        }
        c.tip = w[3];
        layout.controls.push_back(c);
        return true;
    };
}

// SPACE and NAVIGATOR: <pixels>; PROGRESS and TEXT: <id> <width>.
MShellReanimator::Reader SizeReader(PaneControl::Kind kind, bool withId) {
    return [kind, withId](const std::vector<std::string>& w, PaneLayout& layout, std::string& error) {
        PaneControl c;
        c.kind = kind;
        // A width of 0 is allowed; for PROGRESS and TEXT, Arrange takes it to mean "up to the
        // right edge of the pane".
        const bool ok = withId ? w.size() == 3 && Number(w[1], 1, 65535, c.id) && Number(w[2], 0, 4000, c.width)
                               : w.size() == 2 && Number(w[1], 0, 4000, c.width);
        if (!ok) {
            error = w[0] + (withId ? " takes an id and a width" : " takes a width");
            return false;
        }
        layout.controls.push_back(c);
        return true;
    };
}

}  // namespace

std::map<std::string, MShellReanimator::Reader>& MShellReanimator::Readers() {
    // Built on the first call, so Register does not depend on the initialization order of other
    // static objects.
    static std::map<std::string, Reader> readers;
    return readers;
}

void MShellReanimator::Register(const char* statement, Reader reader) { Readers()[statement] = std::move(reader); }

// Has to run before the first ParseLayout; with an empty table each statement would be refused as
// unknown. Registering a name again replaces its reader.
void MShellReanimator::RegisterAll() {
    Register("PANE", [](const std::vector<std::string>& w, PaneLayout& layout, std::string& error) {
        if (w.size() != 2 || !Number(w[1], 0, 400, layout.height)) {
            error = "PANE takes a height";
            return false;
        }
        return true;
    });
    Register("BUTTON", ButtonReader(PaneControl::Button));
    Register("CHECK", ButtonReader(PaneControl::Check));
    Register("SPACE", SizeReader(PaneControl::Space, false));
    Register("NAVIGATOR", SizeReader(PaneControl::Navigator, false));
    Register("PROGRESS", SizeReader(PaneControl::Progress, true));
    Register("TEXT", SizeReader(PaneControl::Text, true));
}

// Reads one statement per line and hands its words to the registered reader, which adds to layout.
// The result is all or nothing: any problem resets layout and reports "name:line: problem", with
// lines counted from 1.
bool MShellReanimator::ParseLayout(const std::string& text, const char* name, PaneLayout& layout, std::string& error) {
    layout = PaneLayout{};
    const std::string file = name ? name : "pane";
    std::size_t at = 0;
    int line = 0;
    bool sawPane = false;
    // The test is <= so that an empty text still yields one empty row; at passes size() after the
    // last row, which ends the loop.
    while (at <= text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        const std::string row = text.substr(at, nl - at);
        at = nl + 1;
        ++line;
        std::vector<std::string> words;
        std::string problem;
        Brovik::SplitWords(row, words, problem);
        if (problem.empty() && (words.empty() || words[0][0] == '#')) continue;
        if (problem.empty()) {
            auto it = Readers().find(words[0]);
            if (it == Readers().end()) {
                problem = "unknown statement " + words[0];
            } else if ((words[0] == "PANE") == sawPane) {
                // The comparison catches both order errors. Before PANE was seen, a BUTTON gives
                // false == false and is refused; after it, a second PANE gives true == true and is
                // refused. A first PANE and later controls compare unequal and go to their reader.
                problem = sawPane ? "PANE given twice" : "PANE must come first";
            } else if (!it->second(words, layout, problem)) {
                // A reader may fail without a message; the error must not stay empty, because an
                // empty problem counts as success below.
                if (problem.empty()) problem = "bad " + words[0];
            }
            sawPane = true;
        }
        if (!problem.empty()) {
            error = file + ":" + std::to_string(line) + ": " + problem;
            layout = PaneLayout{};
            return false;
        }
        // Checked after the control was added, so 64 controls pass and the 65th is refused with
        // its own line number.
        if (layout.controls.size() > 64) {
            error = file + ":" + std::to_string(line) + ": too many controls";
            layout = PaneLayout{};
            return false;
        }
    }
    // Reached without PANE when the text holds nothing but blank lines and "#" lines.
    if (!sawPane) {
        error = file + ":1: PANE missing";
        return false;
    }
    return true;
}

// Files above 64 KiB are refused. A file that cannot be read leaves layout as it was, whereas a
// parse error resets it.
bool MShellReanimator::ReadLayout(const char* path, PaneLayout& layout, std::string& error) {
    std::string text;
    if (!BrowserBook::ReadBoundedFile(path, 64 * 1024, text, error)) return false;
    return ParseLayout(text, path, layout, error);
}

// ---------------------------------------------------------------- the pane

MControlPane::MControlPane() {
    m_font = ::CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

MControlPane::~MControlPane() {
    // The window goes before the font that its OnPaint selects.
    if (m_hWnd) DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
}

BOOL MControlPane::CreatePane(CWnd* parent, const PaneLayout& layout, HBITMAP image, UINT id) {
    // Layout and state are filled before CreateEx, because creating the window can already send
    // WM_SIZE and so run Arrange. The image handle is borrowed and not deleted by the pane.
    m_layout = layout;
    m_image = image;
    m_state.clear();
    // One state entry per id; controls without an id get none. Since the clear above also drops
    // listeners, SetListener has to be called after CreatePane.
    for (const PaneControl& c : m_layout.controls)
        if (c.id) m_state[c.id];
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    RECT r{0, 0, 100, m_layout.height};
    if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, r, parent, id)) return FALSE;
    Arrange();
    return TRUE;
}

// Walks the controls from left to right with x as the running edge, and stores each rectangle for
// painting, hit tests and GetControlRect. Before the window exists, a width of 800 is assumed.
void MControlPane::Arrange() {
    RECT rc{0, 0, 800, m_layout.height};
    if (m_hWnd) GetClientRect(&rc);
    int x = 4;
    for (const PaneControl& c : m_layout.controls) {
        RECT r{0, 0, 0, 0};
        switch (c.kind) {
            case PaneControl::Button:
            case PaneControl::Check: {
                // A square with room around the picture, shrunk to fit a low pane and centred
                // vertically. With size 22 in a pane 30 high and x at 4, it spans 4 to 26 in both
                // directions and x moves on to 28.
                const int size = std::min(kCell + 6, static_cast<int>(rc.bottom) - 2);
                r = RECT{x, (rc.bottom - size) / 2, x + size, (rc.bottom - size) / 2 + size};
                x += size + 2;
                break;
            }
            case PaneControl::Space: x += c.width; break;
            case PaneControl::Progress:
            case PaneControl::Text: {
                // With x at 200, a width of 100 ends at 300 and the next control starts at 304.
                // Width 0 in a pane 800 wide ends at 796 and leaves x at 800, so a stretching
                // control belongs last. The max below keeps the rectangle from turning inside out
                // when the pane is narrower than x.
                const int right = c.width > 0 ? x + c.width : static_cast<int>(rc.right) - 4;
                r = RECT{x, 3, std::max(x, right), static_cast<int>(rc.bottom) - 3};
                x = right + 4;
                break;
            }
            // Takes no room in the strip: x stays where it is.
            case PaneControl::Navigator: break;
        }
        if (c.id) m_state[c.id].rect = r;
    }
}

// Unknown ids are ignored. The pointer is not owned, so the listener must outlive the pane or be
// replaced by nullptr, which Press accepts.
void MControlPane::SetListener(int id, MBtnListener* listener) {
    auto it = m_state.find(id);
    if (it != m_state.end()) it->second.listener = listener;
}

bool MControlPane::HasControl(int id) const { return m_state.count(id) != 0; }

void MControlPane::EnableButton(int id, bool enable) {
    auto it = m_state.find(id);
    // Returning when nothing changes saves a repaint, so callers may set the same state
    // repeatedly.
    if (it == m_state.end() || it->second.enabled == enable) return;
    it->second.enabled = enable;
    if (m_hWnd) InvalidateRect(&it->second.rect);
}

bool MControlPane::IsButtonEnabled(int id) const {
    auto it = m_state.find(id);
    return it != m_state.end() && it->second.enabled;
}

// Changes the mark without telling the listener; OnCheckChanged comes from Press alone.
void MControlPane::SetCheck(int id, bool checked) {
    auto it = m_state.find(id);
    if (it == m_state.end() || it->second.checked == checked) return;
    it->second.checked = checked;
    if (m_hWnd) InvalidateRect(&it->second.rect);
}

bool MControlPane::GetCheck(int id) const {
    auto it = m_state.find(id);
    return it != m_state.end() && it->second.checked;
}

RECT MControlPane::GetControlRect(int id) const {
    auto it = m_state.find(id);
    return it == m_state.end() ? RECT{0, 0, 0, 0} : it->second.rect;
}

void MControlPane::SetProgress(int id, int percent) {
    auto it = m_state.find(id);
    if (it == m_state.end()) return;
    // The clamp keeps OnPaint's bar inside its frame: 140 is stored as 100 and -5 as 0.
    it->second.progress = std::clamp(percent, 0, 100);
    if (m_hWnd) InvalidateRect(&it->second.rect);
}

int MControlPane::GetProgress(int id) const {
    auto it = m_state.find(id);
    return it == m_state.end() ? 0 : it->second.progress;
}

void MControlPane::SetText(int id, const std::string& text) {
    auto it = m_state.find(id);
    if (it == m_state.end()) return;
    it->second.text = text;
    if (m_hWnd) InvalidateRect(&it->second.rect);
}

std::string MControlPane::GetText(int id) const {
    auto it = m_state.find(id);
    return it == m_state.end() ? std::string() : it->second.text;
}

// The common end of a mouse click and a press made by code. A disabled or unknown id does nothing,
// so a button disabled while held down does not fire on release. Progress and text controls have
// no action.
void MControlPane::Press(int id) {
    auto it = m_state.find(id);
    if (it == m_state.end() || !it->second.enabled) return;
    const PaneControl* control = nullptr;
    for (const PaneControl& c : m_layout.controls)
        if (c.id == id) control = &c;
    if (!control) return;
    MBtnListener* listener = it->second.listener;
    if (control->kind == PaneControl::Check) {
        const bool checked = !it->second.checked;
        // Set before the callback, so a listener that calls GetCheck sees the new value.
        SetCheck(id, checked);
        if (listener) listener->OnCheckChanged(id, checked);
    } else if (control->kind == PaneControl::Button) {
        if (listener) listener->OnButtonPressed(id);
    }
}

// Right and bottom edges are exclusive, as usual for RECT. Progress and text controls are found
// too, so callers have to look at the kind; 0 means a gap.
int MControlPane::ControlAt(CPoint point) const {
    for (const auto& [id, s] : m_state)
        if (point.x >= s.rect.left && point.x < s.rect.right && point.y >= s.rect.top && point.y < s.rect.bottom) return id;
    return 0;
}

void MControlPane::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    HDC mem = ::CreateCompatibleDC(dc);
    // The picture strip is selected once into a memory DC, from which each button copies its own
    // cell.
    HGDIOBJ oldBitmap = m_image ? ::SelectObject(mem, m_image) : nullptr;
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    for (const PaneControl& c : m_layout.controls) {
        if (!c.id) continue;
        const State& s = m_state[c.id];
        RECT r = s.rect;
        switch (c.kind) {
            case PaneControl::Button:
            case PaneControl::Check: {
                // A checked box and a held button look the same: sunken, with the picture shifted
                // one pixel right and down. A disabled control that is not down gets no edge at
                // all.
                const bool down = s.checked || m_pressed == c.id;
                if (down) {
                    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
                    ::DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
                } else if (s.enabled) {
                    ::DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
                }
                const int ox = r.left + (r.right - r.left - kCell) / 2 + (down ? 1 : 0);
                const int oy = r.top + (r.bottom - r.top - kCell) / 2 + (down ? 1 : 0);
                // Cells lie side by side in one row, so cell 3 starts 3 * kCell pixels from the
                // left of the picture.
                if (m_image) ::BitBlt(dc, ox, oy, kCell, kCell, mem, c.cell * kCell, 0, SRCCOPY);
                if (!s.enabled) {
                    // Greyed: the picture washed with the button face.
                    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
                    // Paints every second pixel in a checkerboard: with ox at 10, an even row gets
                    // dots at 10, 12, 14 and an odd row at 11, 13, 15.
                    for (int y = oy; y < oy + kCell; ++y)
                        for (int x = ox + (y % 2); x < ox + kCell; x += 2) {
                            RECT dot{x, y, x + 1, y + 1};
                            ::FillRect(dc, &dot, face);
                        }
                }
                break;
            }
            case PaneControl::Progress: {
                ::DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
                // Multiplied before dividing, as integer division would otherwise give 0 below 100
                // percent. A frame 102 wide has 100 inside, so 45 percent fills 45 pixels.
                RECT bar{r.left + 1, r.top + 1, r.left + 1 + (r.right - r.left - 2) * s.progress / 100, r.bottom - 1};
                ::FillRect(dc, &bar, ::GetSysColorBrush(COLOR_HIGHLIGHT));
                break;
            }
            case PaneControl::Text: {
                ::DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
                RECT t{r.left + 4, r.top, r.right - 2, r.bottom};
                ::SetBkMode(dc, TRANSPARENT);
                ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
                ::DrawText(dc, s.text.c_str(), static_cast<int>(s.text.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
                break;
            }
            default: break;
        }
    }
    ::SelectObject(dc, oldFont);
    // The caller's bitmap is released from the DC, since GDI lets a bitmap be selected into just
    // one DC at a time.
    if (oldBitmap) ::SelectObject(mem, oldBitmap);
    ::DeleteDC(mem);
    ::EndPaint(m_hWnd, &ps);
}

// OnPaint fills the whole client area itself, so erasing first would just flicker.
BOOL MControlPane::OnEraseBkgnd(CDC*) { return TRUE; }

// Marks the control as held without acting yet. The capture makes sure the release arrives here
// even when the pointer has left the pane.
void MControlPane::OnLButtonDown(UINT, CPoint point) {
    const int id = ControlAt(point);
    if (!id || !m_state[id].enabled) return;
    for (const PaneControl& c : m_layout.controls)
        if (c.id == id && (c.kind == PaneControl::Button || c.kind == PaneControl::Check)) {
            m_pressed = id;
            SetCapture();
            InvalidateRect(&m_state[id].rect);
        }
}

void MControlPane::OnLButtonUp(UINT, CPoint point) {
    const int pressed = m_pressed;
    if (!pressed) return;
    // Cleared before the repaint so the button is drawn raised again. The press counts only if the
    // pointer is still on the same control, so sliding off before letting go cancels it.
    m_pressed = 0;
    ::ReleaseCapture();
    InvalidateRect(&m_state[pressed].rect);
    if (ControlAt(point) == pressed) Press(pressed);
}

void MControlPane::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Stretching controls depend on the pane's width and all rectangles on its height, hence a new
    // layout and a full repaint.
    Arrange();
    Invalidate();
}
