// QVGUI::BasePanel: the base of every panel, sheet and page of the program.
#include "BasePanel.h"

#include <algorithm>
#include <cstring>

#include "ClassCreatorTable.h"
#include "FolderLinks.h"
#include "LayoutFile.h"
#include "LayoutMessage.h"

namespace QVGUI {

std::vector<LayoutField>* BasePanel::ms_pendingFields = nullptr;
std::uint32_t BasePanel::ms_pendingFloating = 0xFFFFFFFF;
std::string BasePanel::ms_className;

namespace {

using Reanimation::FourCC;
using Reanimation::Reader;
using Reanimation::ReadResult;

constexpr DWORD kFloatingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // 0x80CA0000
constexpr DWORD kFloatingExStyle = WS_EX_TOOLWINDOW;                                  // 0x80
constexpr int kBackgroundBitmap = 1000;

// Most child records a panel reads. The fullest panels hold a few hundred controls; every
// control keeps a record of at least ten 2 KB fields, so a damaged count must not make a
// panel build controls by the hundred thousand.
constexpr std::uint32_t kMaxChildren = 4096;

// Largest window extent that a layout may ask for; a damaged record must not make the
// display allocate a surface of its claimed size.
constexpr long kMaxExtent = 8192;
constexpr long kMaxCoordinate = 32767;

int ClampCoordinate(long v) { return static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)); }
int ClampExtent(long v) { return static_cast<int>(std::clamp(v, 0L, kMaxExtent)); }

// The fonts of every panel: face, height, weight, quality; the font index that each is
// handed out under (-1: made but not handed out).
struct FontSpec {
    const char* face;
    int height;
    int weight;
    BYTE quality;
    int index;
};
const FontSpec kFonts[5] = {
    {"MS Sans Serif", -9, 300, DRAFT_QUALITY, 0},
    {"MS Sans Serif", -8, 400, PROOF_QUALITY, 1},
    {"Arial", -16, 700, DRAFT_QUALITY, -1},
    {"Arial", -9, 400, PROOF_QUALITY, 2},
    {"Symbol", -14, 400, PROOF_QUALITY, 3},
};

ReadResult g_lastRecordResult = ReadResult::ok;
// Streams that a panel is being built from: a panel record met among their child records
// must not read or close them.
std::vector<std::FILE*> g_streamsInBuild;

Reader* ReaderOf(CWnd* wnd) { return dynamic_cast<Reader*>(wnd); }

bool HasWindow(const CWnd* wnd) { return wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd()); }

bool IsFrame(CWnd* wnd) {
    Reader* r = ReaderOf(wnd);
    return r != nullptr && r->GetClassCode() == FourCC("br3d");
}

// a lies strictly inside b (layout rectangles).
bool StrictlyInside(Reader* a, Reader* b) {
    return b->GetLeft() < a->GetLeft() && b->GetTop() < a->GetTop() && a->GetRight() < b->GetRight() &&
           a->GetBottom() < b->GetBottom();
}

bool ReadU32(std::FILE* stream, std::uint32_t& value) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, stream) != 4)
        return false;
    value = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

// Reads one record into the pending set and runs its creator: the creator of "br3d"
// when frames is set, of any other code otherwise.
CWnd* CreateFromRecord(std::FILE* stream, CWnd* parent, bool frames) {
    Reader record;
    g_lastRecordResult = record.ReadFieldSet(stream);
    if (g_lastRecordResult != ReadResult::ok)
        return nullptr;
    record.Pad();
    // Take the class code without the messages of InitFields: the record was padded.
    record.m_fields[0].CopyText4(record.m_classCode);
    const std::uint32_t code = record.GetClassCode();
    const bool isFrame = code == FourCC("br3d");
    if (isFrame != frames)
        return nullptr;
    const ClassCreator creator = ClassCreatorTable::Find(code);
    if (creator == nullptr) {
        ClassCreatorTable::ReportMissing(code);
        return nullptr;
    }
    delete BasePanel::ms_pendingFields;
    BasePanel::ms_pendingFields = new std::vector<LayoutField>(std::move(record.m_fields));
    CWnd* object = creator(stream, parent);
    delete BasePanel::ms_pendingFields;  // a creator that did not take it leaves it here
    BasePanel::ms_pendingFields = nullptr;
    g_lastRecordResult = ReadResult::ok;  // a panel's creator has read other records meanwhile
    return object;
}

}  // namespace

// ---- construction

BasePanel::BasePanel() = default;

BasePanel::BasePanel(CWnd* parent, const char* path) : m_host(parent) { OpenLayout(path); }

BasePanel::BasePanel(CWnd* parent, std::FILE* stream) : m_host(parent) { Build(parent, stream); }

BasePanel::~BasePanel() {
    for (CWnd* control : m_controls)
        delete control;
    m_controls.clear();
    m_fontList.clear();
    delete m_background;
    CloseStream();
}

bool BasePanel::OpenLayout(const char* path) {
    std::FILE* stream = OpenLayoutStream(path);
    if (stream == nullptr)
        return false;
    Build(m_host, stream);
    return true;
}

void BasePanel::RegisterPanelClass() {
    if (!ms_className.empty())
        return;
    ms_className = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)),
                                       nullptr);
}

// Takes the panel's record: the pending one, or the floating flag and the record from the
// stream. Returned: false when the record is damaged or too short to be a panel's.
bool BasePanel::TakeRecord(std::FILE* stream) {
    if (ms_pendingFields != nullptr) {
        SetFields(*ms_pendingFields);
        m_floating = ms_pendingFloating;
        delete ms_pendingFields;
        ms_pendingFields = nullptr;
    } else {
        if (!ReadU32(stream, m_floating))
            return false;
        const ReadResult r = ReadFieldSet(stream);
        if (r != ReadResult::ok)
            return false;
        if (m_fields.size() > kCommonFields)
            InitFields();
    }
    // A panel record has more than ten fields: the tenth is its border flag, and the
    // child count follows it in the file.
    return m_fields.size() > kCommonFields;
}

void BasePanel::Build(CWnd* parent, std::FILE* stream) {
    m_background = new CBitmap;
    RegisterPanelClass();
    if (stream == nullptr)
        return;
    if (std::find(g_streamsInBuild.begin(), g_streamsInBuild.end(), stream) != g_streamsInBuild.end()) {
        // A panel record among another panel's child records: the stream is the outer
        // panel's and stays untouched.
        delete ms_pendingFields;
        ms_pendingFields = nullptr;
        Reanimation::ShowLayoutMessage("Can not initialize control as window !!!");
        return;
    }
    m_stream = stream;
    if (!TakeRecord(stream)) {
        Reanimation::ShowLayoutMessage("Can not initialize control as window !!!");
        CloseStream();
        return;
    }
    const long border = m_fields[10].AsLong();
    ReadChildCount();

    DWORD style = 0;
    DWORD exStyle = 0;
    HMENU id = nullptr;
    if (m_floating != 0) {
        style = kFloatingStyle;
        exStyle = kFloatingExStyle;
    } else {
        // A panel within a dialog or another panel lends its controls to the Tab order.
        style = WS_CHILD;
        exStyle = (border != 0 ? WS_EX_STATICEDGE : 0) | WS_EX_CONTROLPARENT;
        id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_controlId));
    }
    if (m_visible != 0)
        style |= WS_VISIBLE;

    g_streamsInBuild.push_back(stream);
    // The children are built while the window is created (OnCreate); the window takes its
    // size once they exist.
    CreateEx(exStyle, ms_className.c_str(), m_windowText, style, ClampCoordinate(m_left), ClampCoordinate(m_top), 0, 0,
             parent != nullptr ? parent->GetSafeHwnd() : nullptr, id);
    g_streamsInBuild.erase(std::find(g_streamsInBuild.begin(), g_streamsInBuild.end(), stream));
    CloseStream();  // when creation failed before the children were read
    if (HasWindow(this)) {
        ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
        SetWindowText(m_windowText);
    }
}

int BasePanel::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    if (m_stream == nullptr)
        return 0;
    BuildChildren();
    CloseStream();
    CreateFonts();
    GiveFonts();
    MoveToLayout();
    LinkFolders();
    return 0;
}

// Reads the child count that follows the panel's record; a count that is missing or
// above kMaxChildren is damage, and no child is read.
void BasePanel::ReadChildCount() {
    std::uint32_t count = 0;
    if (!ReadU32(m_stream, count) || count > kMaxChildren) {
        Reanimation::ShowLayoutMessage("Damaged layout file !!!");
        count = 0;
    }
    m_childCount = static_cast<std::int32_t>(count);
}

// Reads the child records twice: 3-D frames on the first pass, every other control on
// the second. A damaged record ends both passes where it lies.
void BasePanel::BuildChildren() {
    const long start = std::ftell(m_stream);
    std::int32_t good = 0;
    bool damaged = false;
    for (std::int32_t i = 0; i < m_childCount; ++i) {
        CWnd* frame = CreateFrameFromStream(m_stream, this);
        if (g_lastRecordResult != ReadResult::ok) {
            damaged = true;
            break;
        }
        ++good;
        if (frame != nullptr)
            m_controls.push_back(frame);
    }
    if (damaged)
        Reanimation::ShowLayoutMessage("Damaged layout file !!!");
    if (start < 0 || std::fseek(m_stream, start, SEEK_SET) != 0)
        return;
    for (std::int32_t i = 0; i < good; ++i) {
        CWnd* control = CreateControlFromStream(m_stream, this);
        if (g_lastRecordResult != ReadResult::ok)
            break;
        if (control != nullptr)
            m_controls.push_back(control);
    }
}

void BasePanel::CreateFonts() {
    for (int i = 0; i < 5; ++i) {
        const FontSpec& f = kFonts[i];
        if (m_fonts[i].GetSafeHandle() != nullptr)
            continue;
        if (!m_fonts[i].CreateFont(f.height, 0, 0, 0, f.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, f.quality,
                                   0x20, f.face))
            break;  // the remaining fonts stay empty
    }
    m_fontList.clear();
    for (int i = 0; i < 5; ++i)
        if (kFonts[i].index >= 0)
            m_fontList.push_back(&m_fonts[i]);
}

void BasePanel::GiveFonts() {
    for (CWnd* control : m_controls) {
        Reader* r = ReaderOf(control);
        if (r == nullptr || !HasWindow(control))
            continue;
        const int index = r->GetFontIndex();
        if (index < 0 || index >= static_cast<int>(m_fontList.size()))
            continue;
        CFont* font = m_fontList[static_cast<std::size_t>(index)];
        control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), reinterpret_cast<LPARAM>(font));
        control->UpdateWindow();
    }
}

void BasePanel::MoveToLayout() {
    if (!HasWindow(this))
        return;
    MoveWindow(ClampCoordinate(m_left), ClampCoordinate(m_top), ClampExtent(m_width), ClampExtent(m_height), TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void BasePanel::LinkFolders() {
    for (CWnd* x : m_controls) {
        auto* folder = dynamic_cast<FolderLinks*>(x);
        Reader* xr = ReaderOf(x);
        if (folder == nullptr || xr == nullptr)
            continue;
        std::vector<long> inside;
        std::vector<long> below;
        for (CWnd* d : m_controls) {
            Reader* dr = ReaderOf(d);
            if (dr == nullptr)
                continue;
            if (StrictlyInside(dr, xr)) {
                inside.push_back(dr->GetControlId());
                if (auto* inner = dynamic_cast<FolderLinks*>(d))
                    inner->AddEnclosingFolder(folder);
            }
            if (xr->GetBottom() < dr->GetTop())
                below.push_back(dr->GetControlId());
        }
        folder->SetOpenIds(inside.data(), static_cast<int>(inside.size()));
        folder->BindOpenCtrls(this);
        folder->SetClosedIds(below.data(), static_cast<int>(below.size()));
        folder->BindClosedCtrls(this);
    }
}

void BasePanel::CloseStream() {
    if (m_stream != nullptr) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
}

bool BasePanel::LoadLayout(const char* path) {
    delete m_background;
    m_background = nullptr;
    std::FILE* stream = OpenLayoutStream(path);
    RegisterPanelClass();
    if (stream == nullptr)
        return false;
    m_stream = stream;
    if (!TakeRecord(stream)) {
        Reanimation::ShowLayoutMessage("Can not initialize control as window !!!");
        CloseStream();
        return false;
    }
    if (m_host != nullptr && HasWindow(m_host))
        m_host->SetWindowPos(nullptr, 0, 0, ClampExtent(m_width + 6), ClampExtent(m_height + 24),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DestroyControls();
    m_background = new CBitmap;
    ReadChildCount();
    g_streamsInBuild.push_back(stream);
    BuildChildren();
    g_streamsInBuild.erase(std::find(g_streamsInBuild.begin(), g_streamsInBuild.end(), stream));
    CloseStream();
    CreateFonts();  // rebuilds the font list; fonts that exist are kept
    GiveFonts();
    MoveToLayout();
    LinkFolders();
    return true;
}

// ---- building children through the registry

CWnd* BasePanel::CreateControlFromStream(std::FILE* stream, CWnd* parent) {
    return CreateFromRecord(stream, parent, false);
}

CWnd* BasePanel::CreateFrameFromStream(std::FILE* stream, CWnd* parent) {
    return CreateFromRecord(stream, parent, true);
}

Reanimation::ReadResult BasePanel::LastRecordResult() { return g_lastRecordResult; }

bool BasePanel::TakeOrRead(Reanimation::Reader& reader, std::FILE* stream) {
    if (ms_pendingFields != nullptr) {
        reader.SetFields(*ms_pendingFields);
        delete ms_pendingFields;
        ms_pendingFields = nullptr;
        return true;
    }
    return reader.Read(stream);
}

bool BasePanel::CreateControlWindow(CWnd& window, Reanimation::Reader& reader, const char* className, DWORD style,
                                    long edge, CWnd* parent) {
    window.CreateEx(edge == 1 ? WS_EX_CLIENTEDGE : 0, className, reader.m_windowText, style,
                    static_cast<int>(reader.m_left), static_cast<int>(reader.m_top), static_cast<int>(reader.m_width),
                    static_cast<int>(reader.m_height), parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(reader.m_controlId)));
    if (!::IsWindow(window.m_hWnd))
        return false;
    ::SetWindowLongPtr(window.m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&reader));
    window.EnableWindow(reader.m_enabled != 0);
    GiveTabStop(window.m_hWnd);
    return true;
}

// Controls that take keys (edits, buttons; not group boxes) are Tab stops, each starting a
// group of its own, except that a radio button right after another one continues its group
// (the arrows move within the run, Tab leaves it).
void BasePanel::GiveTabStop(HWND control) {
    const LRESULT code = ::SendMessage(control, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_HASSETSEL | DLGC_BUTTON)))
        return;
    LONG_PTR style = ::GetWindowLongPtr(control, GWL_STYLE) | WS_TABSTOP | WS_GROUP;
    const HWND before = ::GetWindow(control, GW_HWNDNEXT);  // the sibling made just before it
    if ((code & DLGC_RADIOBUTTON) && before != nullptr && (::SendMessage(before, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
        style &= ~static_cast<LONG_PTR>(WS_GROUP);
    ::SetWindowLongPtr(control, GWL_STYLE, style);
}

// ---- the keyboard

namespace {

bool IsFloatingWindow(HWND h) { return h != nullptr && !(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD); }

}  // namespace

BOOL BasePanel::PreTranslateMessage(MSG* msg) {
    if (msg == nullptr || !IsFloatingWindow(m_hWnd) || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
        return FALSE;
    if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0)
        return FALSE;
    const UINT key = static_cast<UINT>(msg->wParam);
    const bool down = msg->message == WM_KEYDOWN;
    const bool tab = down ? key == VK_TAB : key == '\t';
    const bool escape = down ? key == VK_ESCAPE : key == 27;
    // Enter is the panel's only on a push button: an edit takes it as the end of its entry.
    const bool enter = (down ? key == VK_RETURN : key == '\r') &&
                       (::SendMessage(msg->hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    return (tab || escape || enter) && ::IsDialogMessage(m_hWnd, msg);
}

void BasePanel::OnSetFocus(CWnd* oldWnd) {
    if (IsFloatingWindow(m_hWnd)) {
        HWND to = m_lastFocus != nullptr && ::IsChild(m_hWnd, m_lastFocus) && ::IsWindowVisible(m_lastFocus) &&
                          ::IsWindowEnabled(m_lastFocus)
                      ? m_lastFocus
                      : ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
        if (to != nullptr && to != m_hWnd) {
            ::SetFocus(to);
            return;
        }
    }
    CWnd::OnSetFocus(oldWnd);
}

void BasePanel::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    // Leaving, the panel keeps where its focus was, to give it back when it is active again.
    if (state == WA_INACTIVE && IsFloatingWindow(m_hWnd)) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(m_hWnd, focus))
            m_lastFocus = focus;
    }
    CWnd::OnActivate(state, other, minimized);
}

// ---- control-list services

std::string BasePanel::GetControlText(long id) {
    CWnd* control = FindControl(id);
    if (!control || !::IsWindow(control->GetSafeHwnd()))
        return {};
    char text[256] = {};
    control->GetWindowText(text, sizeof text);
    return text;
}

BOOL BasePanel::PostIfWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!::IsWindow(m_hWnd))
        return 0;
    return PostMessage(message, wParam, lParam);
}

CWnd* BasePanel::FindControl(long id) {
    for (CWnd* control : m_controls) {
        Reader* r = ReaderOf(control);
        if (r != nullptr && r->GetControlId() == id)
            return control;
    }
    return nullptr;
}

bool BasePanel::SetControlText(long id, const char* text) {
    CWnd* target = nullptr;
    if (HasWindow(this))
        if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
            target = CWnd::FromHandle(item);
    if (target == nullptr)
        target = FindControl(id);
    if (target == nullptr || !HasWindow(target))
        return false;
    target->SetWindowText(text != nullptr ? text : "");
    target->Invalidate(TRUE);
    return true;
}

void BasePanel::GrowHeight(long delta) {
    m_height += delta;
    if (HasWindow(this))
        MoveWindow(ClampCoordinate(m_left), ClampCoordinate(m_top), ClampExtent(m_width), ClampExtent(m_height), TRUE);
}

void BasePanel::RaiseControls() {
    for (CWnd* control : m_controls)
        if (HasWindow(control) && !IsFrame(control))
            control->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void BasePanel::ParentControlsToFrames() {
    for (CWnd* c : m_controls) {
        Reader* cr = ReaderOf(c);
        if (cr == nullptr)
            continue;
        CWnd* chosen = nullptr;
        for (CWnd* f : m_controls) {
            Reader* fr = ReaderOf(f);
            if (fr == nullptr || f == c || !StrictlyInside(cr, fr))
                continue;
            // The innermost container; of two that do not nest, the later wins.
            if (chosen == nullptr || !StrictlyInside(ReaderOf(chosen), fr))
                chosen = f;
        }
        if (chosen == nullptr || !HasWindow(c) || !HasWindow(chosen))
            continue;
        CRect rect;
        c->GetWindowRect(&rect);
        c->SetParent(chosen);
        chosen->ScreenToClient(&rect);
        c->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
        c->Invalidate(TRUE);
        c->UpdateWindow();
    }
}

void BasePanel::DestroyControls() {
    for (CWnd* control : m_controls)
        delete control;
    m_controls.clear();
    m_fontList.clear();
    delete m_background;
    m_background = nullptr;
}

// ---- the panel's virtual operations

void BasePanel::PanelHookA(long) {}
bool BasePanel::FillDropList(CWnd*, int, RECT) { return false; }
void BasePanel::PreparePopupMenu(int) {}
int BasePanel::PanelQueryA(long) { return 0; }
bool BasePanel::ApplyFolderList(std::int32_t*, int) { return false; }
void BasePanel::PanelHookB() {}
void BasePanel::SetPositionPair(double*, double*, int) {}
int BasePanel::PanelQueryB() { return 0; }
long BasePanel::GetPrintPageCount(long, long) { return 1; }
bool BasePanel::PrintPage(CDC*, CPrintInfo*, long, long) { return true; }
bool BasePanel::GetPrintTitle(char*) { return false; }
bool BasePanel::GetPrintHeader(char*, char*) { return false; }
bool BasePanel::GetPrintSubHeader(char*, char*) { return false; }
short BasePanel::GetPrintOrientation() { return 1; }

int BasePanel::LoadBackground(int flag) {
    if (flag == 0)
        return 1;
    if (m_background == nullptr)
        return 0;
    if (m_background->LoadBitmap(kBackgroundBitmap))
        return 1;
    delete m_background;
    m_background = nullptr;
    return 0;
}

bool BasePanel::Read(std::FILE*) { return true; }

// ---- framework operations

void BasePanel::BeginModalState() {
    if (HasWindow(this))
        EnableWindow(FALSE);
}

void BasePanel::EndModalState() {
    if (HasWindow(this))
        EnableWindow(TRUE);
}

void BasePanel::OnClose() { DestroyWindow(); }

HBRUSH BasePanel::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CWnd::OnCtlColor(dc, wnd, ctlColor);
    if (wnd == nullptr || !HasWindow(wnd))
        return nullptr;
    auto* reader = reinterpret_cast<Reader*>(::GetWindowLongPtr(wnd->GetSafeHwnd(), GWLP_USERDATA));
    if (reader == nullptr)
        return nullptr;
    std::uint32_t colour = 0;
    if (reader->GetTextColor(&colour))
        dc->SetTextColor(colour);
    if (reader->GetBackColor(&colour))
        dc->SetBkColor(colour);
    return brush;
}

void BasePanel::OnLButtonDown(UINT, CPoint) {}

}  // namespace QVGUI
