// QVGUI::FilterPanel: the sky window's "Sky filters" panel: its layouts, tabs of categories,
// the category's filter sheet and the action buttons.
#include "FilterPanel.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "CheckBox.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FilterRadio.h"
#include "FilterSheet.h"
#include "FilterStateSource.h"
#include "LayoutFile.h"
#include "MenuValues.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "SettingsData.h"
#include "TCmdData.h"
#include "TabControl.h"
#include "mfc/CString.h"
#include "orbitane.h"
#include "CmdIds.h"

namespace QVGUI {

namespace {

// Enabled flags of 1402, 1404, 1405, 1403 by selection index; row 20: none.
constexpr bool kButtonTable[21][4] = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},  // 0-5
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},  // 6-11
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},  // 12-17
    {0, 1, 1, 0},                                                                      // 18
    {0, 0, 0, 0}, {0, 0, 0, 0},                                                        // 19, 20
};

// The categories meaningless off the Earth's surface, on the second page.
constexpr long kSurfaceOnly[] = {FilterPanel::kSkyColourCategory, FilterPanel::kSkyColourCategory + FilterPanel::kIconOffset,
                                 FilterPanel::kHorizonGridCategory,
                                 FilterPanel::kHorizonGridCategory + FilterPanel::kIconOffset};

Reanimation::Reader* ReaderOf(CWnd* window) {
    if (!window || !::IsWindow(window->GetSafeHwnd())) return nullptr;
    return reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(window->GetSafeHwnd(), GWLP_USERDATA));
}

// Picks handed from a panel being deleted to the next panel of the same sky window, by the
// sky window's window: the window deletes its panel and builds a new one whenever its state
// changes (going to another body does). Entries of windows that are gone are dropped.
struct HandedPick {
    long windowId;
    FilterPanel::Pick pick;
};
std::map<HWND, HandedPick>& HandedPicks() {
    static std::map<HWND, HandedPick> picks;
    return picks;
}
void DropGoneWindows() { std::erase_if(HandedPicks(), [](const auto& entry) { return !::IsWindow(entry.first); }); }

// FindRadio: the filter radio item of id under window, at any depth (a moon sheet's items
// lie on the page of its scroll view).
FilterRadio* FindRadio(CWnd* window, long id) {
    struct Search {
        long id;
        FilterRadio* found;
    } search{id, nullptr};
    ::EnumChildWindows(
        window->GetSafeHwnd(),
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            auto* radio = dynamic_cast<FilterRadio*>(CWnd::FromHandle(h));
            if (radio && radio->GetDlgCtrlID() == s->id) {
                s->found = radio;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// CategoryBox: the category check box of id on page (an item of the same id may come first).
CheckBox* CategoryBox(BasePanel* page, long id) {
    if (!page) return nullptr;
    for (CWnd* c : page->GetControls())
        if (auto* box = dynamic_cast<CheckBox*>(c); box && box->GetDlgCtrlID() == id) return box;
    return nullptr;
}

}  // namespace

const char* FilterPanel::LayoutFor(unsigned state) {
    static const char* const kLayouts[] = {"media:layouts:FiltersPS.ldf", "media:layouts:FiltersFS.ldf",
                                           "media:layouts:FiltersFC.ldf", "media:layouts:FiltersSS.ldf"};
    return state < 4 ? kLayouts[state] : nullptr;
}

void FilterPanel::ButtonFlags(long index, bool hasObject, bool out[4]) {
    const long row = (!hasObject || index < 0 || index > 19) ? 20 : index;
    for (int k = 0; k < 4; ++k) out[k] = kButtonTable[row][k];
}

FilterPanel::FilterPanel(CmdDisp::CmdDispatcher* dispatcher, CWnd* owner, Facetra::SettingsData* settings,
                         std::uint16_t state, long windowId)
    : m_settings(settings), m_windowDispatcher(dispatcher), m_state(state), m_windowId(windowId) {
    const char* layout = LayoutFor(state);
    if (!layout) return;
    m_host = owner;
    if (!OpenLayout(layout)) return;
    // The previous panel of this sky window may have handed on its pick.
    m_ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;
    DropGoneWindows();
    if (auto handed = HandedPicks().find(m_ownerWindow); m_ownerWindow && handed != HandedPicks().end()) {
        if (handed->second.windowId == windowId) m_pending = handed->second.pick;
        HandedPicks().erase(handed);
    }
    m_backgroundBitmap = new CBitmap;
    if (!m_backgroundBitmap->LoadBitmap(kBackground)) {
        delete m_backgroundBitmap;
        m_backgroundBitmap = nullptr;
    }
    if (GetFieldCount() >= 15) {
        m_firstSelection = Field(10)->AsLong();
        m_field11 = Field(11)->AsLong();
        m_firstCategory = Field(12)->AsLong();
        m_categoryCount = Field(13)->AsLong();
        m_expandedWidth = Field(14)->AsLong();
    }
    // The category pages show their icons as cells of the panel's picture.
    if (auto* tabs = dynamic_cast<TabControl*>(FindControl(kTabs)))
        for (long pageId : {kFirstTab, kSecondTab})
            if (auto* page = dynamic_cast<BasePanel*>(tabs->FindPageById(static_cast<int>(pageId))))
                for (CWnd* c : page->GetControls())
                    if (Reanimation::Reader* reader = ReaderOf(c)) reader->SetAuxValue(m_backgroundBitmap);
    ApplyToSheets();
    const UINT ids[4] = {kGoThere, kLookAt, kLookAtInViewMode, kInformation};
    for (int k = 0; k < 4; ++k) m_buttons[k] = FindControl(static_cast<long>(ids[k]));
    EnableButtons();
}

FilterPanel::~FilterPanel() {
    // The pick goes to the sky window's next panel; a window being destroyed keeps none.
    if (m_ownerWindow) {
        DropGoneWindows();
        const Pick pick = m_object != -1 ? CurrentPick() : m_pending;
        if (::IsWindow(m_ownerWindow) && pick.object != -1)
            HandedPicks()[m_ownerWindow] = HandedPick{m_windowId, pick};
        else
            HandedPicks().erase(m_ownerWindow);
    }
    DeleteSheet();
    delete m_backgroundBitmap;
}

FilterStateSource* FilterPanel::Store() const { return dynamic_cast<FilterStateSource*>(m_settings); }

void FilterPanel::EnableButtons() {
    bool flags[4];
    ButtonFlags(m_index, m_object != -1, flags);
    for (int k = 0; k < 4; ++k)
        if (m_buttons[k] && ::IsWindow(m_buttons[k]->GetSafeHwnd())) m_buttons[k]->EnableWindow(flags[k]);
}

void FilterPanel::DeleteSheet() {
    if (!m_sheet) return;
    if (::IsWindow(m_sheet->GetSafeHwnd())) m_sheet->DestroyWindow();
    delete m_sheet;
    m_sheet = nullptr;
}

void FilterPanel::GiveSheet() {
    Reanimation::Reader* reader = ReaderOf(m_sheet);
    if (!reader) return;
    reader->AttachDispatcher(m_windowDispatcher, m_windowId);
    reader->OnCommandData(nullptr, Store());
    reader->PropagateContext(reinterpret_cast<long>(m_backgroundBitmap));
}

void FilterPanel::ApplyToSheets() {
    for (CWnd* c : GetControls())
        if (Reanimation::Reader* reader = ReaderOf(c)) {
            reader->AttachDispatcher(m_windowDispatcher, m_windowId);
            reader->OnCommandData(nullptr, Store());
        }
    if (m_sheet) GiveSheet();
}

void FilterPanel::SetViewSettings(Facetra::SettingsData* settings) {
    m_settings = settings;
    ApplyToSheets();
}

long FilterPanel::ActiveWord(int k) const {
    switch (k) {
        case 0: return m_tab;
        case 1: return m_selection397;
        case 2: return m_selection398;
        default: return -1;
    }
}

void FilterPanel::SetActiveWord(int k, long value) {
    switch (k) {
        case 0: m_tab = value == kSecondTab ? kSecondTab : kFirstTab; break;
        case 1: m_selection397 = value; break;
        case 2: m_selection398 = value; break;
        default: break;
    }
}

CWnd* FilterPanel::CurrentPage() const {
    auto* tabs = dynamic_cast<TabControl*>(const_cast<FilterPanel*>(this)->FindControl(kTabs));
    return tabs ? tabs->GetCurrentPage() : nullptr;
}

void FilterPanel::SetExpanded(bool expanded) {
    m_expanded = expanded;
    if (::IsWindow(m_hWnd)) {
        CRect r;
        GetWindowRect(&r);
        const long layoutWidth = Field(5) ? Field(5)->AsLong() : r.Width();
        SetWindowPos(nullptr, 0, 0, static_cast<int>(expanded ? m_expandedWidth : layoutWidth), r.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CString more;
    if (!expanded) more.LoadString(kMoreFilters);
    SetControlText(static_cast<long>(kExpand), expanded ? "<<" : static_cast<const char*>(more));
}

void FilterPanel::ShowTab() {
    auto* tabs = dynamic_cast<TabControl*>(FindControl(kTabs));
    if (tabs) {
        tabs->SelectAndNotify(m_tab == kSecondTab ? 1 : 0);
        m_page = tabs->GetCurrentPage();
    }
    SelectCategory(static_cast<std::uint16_t>(m_tab == kSecondTab ? m_selection398 : m_selection397));
    ShowWindow(SW_SHOW);
}

void FilterPanel::SelectCategory(std::uint16_t id, CWnd* item) {
    if (id == 0xFFFF) return;
    // The same category chosen again (showing a tab chooses it twice: the tab control's
    // notice, then the tab's selection) builds its list again: the pick is carried over.
    if (m_object != -1 && id == m_selection) m_pending = CurrentPick();
    DeleteSheet();
    m_selection = id;
    if (!item) {
        auto* page = dynamic_cast<BasePanel*>(CurrentPage());
        if (!page) return;
        item = page->FindControl(id);
        if (auto* sheet = dynamic_cast<FilterSheet*>(page)) sheet->SelectRadio(id);
    }
    auto* radio = dynamic_cast<FilterRadio*>(item);
    // The list the pick was made on is gone: nothing picked until an item of the new one is.
    const auto noList = [this] {
        m_object = -1;
        m_pending = Pick{};
        EnableButtons();
    };
    if (!radio) {
        noList();
        return;
    }
    // "Sky filters : %s" with the item's text, as the caption's width allows.
    char text[256] = {};
    radio->GetWindowText(text, sizeof text);
    m_captionName = text;
    FitCaption();

    const char* path = QuorvanePath::GetPath(radio->GetSheetText());
    if (!path) {
        m_index = static_cast<long>(id) - m_firstSelection;
        m_sheetPath.clear();
        noList();
        return;
    }
    m_sheetPath = radio->GetSheetText();
    const long categoryId = m_firstCategory + (static_cast<long>(id) - m_firstSelection);
    if (CheckBox* box = CategoryBox(dynamic_cast<BasePanel*>(CurrentPage()), categoryId)) {
        m_category = box->SectionCode();
        if (m_settings) m_settings->SetCurSection(m_category);
    }
    m_sheet = BuildLayoutFile(m_sheetPath.c_str(), this);
    if (!m_sheet) {
        noList();
        return;
    }
    GiveSheet();
    m_index = static_cast<long>(id) - m_firstSelection;
    m_object = -1;
    TakeBackPick();
    EnableButtons();
}

FilterPanel::Pick FilterPanel::CurrentPick() const { return Pick{m_selection, m_category, m_pickedControl, m_object}; }

bool FilterPanel::RestorePick(const Pick& pick) {
    if (pick.object == -1 || !m_sheet || pick.selection != m_selection || pick.category != m_category) return false;
    FilterRadio* radio = FindRadio(m_sheet, pick.control);
    if (!radio || radio->GetNumber(2) == 0 || radio->GetNumber(1) != pick.object || radio->m_state == 2) return false;
    // Selected as a click selects it: by its sheet's radio logic when the sheet has it in its
    // range, else among the items beside it.
    auto* sheet = dynamic_cast<FilterSheet*>(radio->GetParent());
    if (sheet && pick.control >= sheet->RangeStart() && pick.control < sheet->RangeStart() + sheet->RangeLength()) {
        sheet->SelectRadio(pick.control);
    } else if (auto* page = dynamic_cast<BasePanel*>(radio->GetParent())) {
        for (CWnd* c : page->GetControls())
            if (auto* other = dynamic_cast<FilterRadio*>(c); other && other != radio && other->m_state == 1) other->Deselect();
        radio->Select();
    } else {
        radio->Select();
    }
    m_object = pick.object;
    m_pickedControl = pick.control;
    EnableButtons();
    return true;
}

void FilterPanel::TakeBackPick() {
    if (m_pending.object == -1 || RestorePick(m_pending)) {
        m_pending = Pick{};
        return;
    }
    const bool pageToCome = dynamic_cast<MoonSheet*>(m_sheet) && m_pending.selection == m_selection &&
                            m_pending.category == m_category;
    if (!pageToCome) m_pending = Pick{};
}

std::string FilterPanel::CaptionText(const std::string& format, const std::string& name, int width,
                                     const std::function<int(const std::string&)>& widthOf) {
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    std::string whole = format;
    whole.replace(at, 2, name);
    if (widthOf(whole) <= width) return whole;
    // The prefix's words ("Sky filters") cut letter by letter, an ellipsis and ": " after
    // them; what follows the name in the format is kept.
    std::string lead = format.substr(0, at);
    const std::string tail = format.substr(at + 2);
    while (!lead.empty() && (lead.back() == ' ' || lead.back() == ':')) lead.pop_back();
    for (std::size_t keep = lead.size(); keep-- > 1;) {
        std::string shorter = lead.substr(0, keep);
        while (!shorter.empty() && shorter.back() == ' ') shorter.pop_back();
        const std::string candidate = shorter + "\x85: " + name + tail;
        if (widthOf(candidate) <= width) return candidate;
    }
    return name;
}

int FilterPanel::CaptionWidth(int width) {
    // A window manager's title bar gives its icon, its three buttons and the gaps between
    // them about five caption heights (openbox leaves 88 of a 196-pixel panel's pixels to
    // the text), and a few pixels go to the margins.
    return width - 5 * ::GetSystemMetrics(SM_CYCAPTION) - 8;
}

void FilterPanel::FitCaption() {
    if (!::IsWindow(m_hWnd) || m_captionName.empty()) return;
    CString format;
    format.LoadString(kCaption);
    CRect r;
    GetWindowRect(&r);
    // Measured in the font of the program's own captions; window managers draw titles in
    // a bold face, wider by about a sixth.
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const auto widthOf = [dc](const std::string& t) {
        SIZE size{};
        ::GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &size);
        return static_cast<int>(size.cx + size.cx / 6);
    };
    const std::string caption = CaptionText(static_cast<const char*>(format), m_captionName, CaptionWidth(r.Width()), widthOf);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    char now[256] = {};
    GetWindowText(now, sizeof now);
    if (caption != now) SetWindowText(caption.c_str());
}

void FilterPanel::ReloadSheet() {
    if (m_sheetPath.empty()) return;
    if (m_object != -1) m_pending = CurrentPick();
    DeleteSheet();
    m_sheet = BuildLayoutFile(m_sheetPath.c_str(), this);
    GiveSheet();
    m_object = -1;
    TakeBackPick();
    EnableButtons();
}

void FilterPanel::ApplyWindowState(std::uint16_t state) {
    m_state = state;
    auto* tabs = dynamic_cast<TabControl*>(FindControl(kTabs));
    auto* page = dynamic_cast<BasePanel*>(tabs ? tabs->FindPageById(kSecondTab) : nullptr);
    // Every control of those ids: a category's box and item share its id.
    if (page)
        for (CWnd* c : page->GetControls())
            if (std::find(std::begin(kSurfaceOnly), std::end(kSurfaceOnly), c->GetDlgCtrlID()) != std::end(kSurfaceOnly))
                if (Reanimation::Reader* reader = ReaderOf(c)) reader->SetEnabled(state == 0);
    if (state != 0 && m_tab == kSecondTab && m_selection398 == kHorizonGridCategory) {
        m_selection398 = kEquatorGridCategory;
        SelectCategory(kEquatorGridCategory);
    }
}

std::uint32_t FilterPanel::ObjectKind(bool sunAsPlanet) const {
    std::uint32_t kind = m_category;
    if ((kind == KindCode("comt") || kind == KindCode("astr") || kind == KindCode("scft")) && m_settings) {
        // "Favourite" holds the picked object's kind code in its element 5 (0: none picked).
        std::int32_t code = 0;
        if (m_settings->GetFieldItem("Favourite", &code, 5) && code != 0) kind = static_cast<std::uint32_t>(code);
    }
    if (sunAsPlanet && kind == KindCode("sun_")) kind = KindCode("plnt");
    return kind;
}

void FilterPanel::Action(UINT id) {
    // A greyed action does nothing, so that no command goes with nothing picked.
    bool enabled[4];
    ButtonFlags(m_index, m_object != -1, enabled);
    const UINT order[4] = {kGoThere, kLookAt, kLookAtInViewMode, kInformation};
    if (!enabled[std::find(std::begin(order), std::end(order), id) - std::begin(order)]) return;
    const bool sunAsPlanet = id != kGoThere;
    const SSO_ID object(ObjectKind(sunAsPlanet), static_cast<std::int32_t>(m_object), "");
    // Going somewhere may change the sky window's state, and the window then deletes this
    // panel for a new one while the commands are still being sent: they use copies.
    CmdDisp::CmdDispatcher* const dispatcher = m_windowDispatcher;
    const auto windowId = static_cast<std::uint32_t>(m_windowId);
    const auto Request = [dispatcher, windowId](std::uint32_t command, CmdDisp::CmdData* payload) {
        CmdDisp::Command envelope(command, 4, windowId, payload);
        if (dispatcher) dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
    };
    switch (id) {
        case kGoThere:
            if (m_object == 10 && m_category == KindCode("sun_")) {
                Request(CmdDisp::CmdSetLocationMode, new CmdDisp::TCmdData<tPoint<long>>(tPoint<long>{4, 3}));
            } else {
                Request(CmdDisp::CmdSetLocationMode, new CmdDisp::TCmdData<tPoint<long>>(tPoint<long>{3, 0}));
                Request(CmdDisp::CmdSetCentreObject, new CmdDisp::TCmdData<SSO_ID>(object));
            }
            Request(CmdDisp::CmdApplyView, new CmdDisp::TCmdData<int>(0));
            break;
        case kLookAt:
            Request(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(object));
            break;
        case kLookAtInViewMode:
            Request(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(object));
            Request(CmdDisp::CmdSetViewMode, new CmdDisp::TCmdData<char>(static_cast<char>(1)));
            break;
        case kInformation: {
            CmdDisp::Command envelope(CmdDisp::CmdShowBriefInfo, 4, windowId, new CmdDisp::TCmdData<SSO_ID>(object));
            if (dispatcher) dispatcher->Run(CmdDisp::CmdToApplication, 4, &envelope, 0);
            break;
        }
        default:
            break;
    }
}

BOOL FilterPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kTabs) {
        auto* tabs = dynamic_cast<TabControl*>(FindControl(kTabs));
        CWnd* page = tabs ? tabs->GetCurrentPage() : nullptr;
        if (page && page != m_page) {
            m_page = page;
            m_tab = page->GetDlgCtrlID();
            SelectCategory(static_cast<std::uint16_t>(m_tab == kSecondTab ? m_selection398 : m_selection397));
        }
        return TRUE;
    }
    if (static_cast<long>(id) >= m_firstCategory && static_cast<long>(id) < m_firstCategory + m_categoryCount) {
        if (!m_expanded) SetExpanded(true);
        (m_tab == kSecondTab ? m_selection398 : m_selection397) = static_cast<long>(id);
        SelectCategory(static_cast<std::uint16_t>(id));
        return TRUE;
    }
    switch (id) {
        case kExpand:
            SetExpanded(!m_expanded);
            return TRUE;
        case kMoonValue:
            // A moon sheet has built its page of moons: a pick waiting for it comes back.
            m_moonValue = static_cast<long>(lParam);
            if (m_pending.object != -1) {
                RestorePick(m_pending);
                m_pending = Pick{};
            }
            return TRUE;
        case kGoThere:
        case kLookAt:
        case kLookAtInViewMode:
        case kInformation:
            Action(id);
            return TRUE;
        default:
            break;
    }
    CWnd* control = nullptr;
    if (lParam != 0 && ::IsWindow(reinterpret_cast<HWND>(lParam))) control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    if (!control) control = FindControl(static_cast<long>(id));
    Reanimation::Reader* reader = ReaderOf(control);
    if (reader && reader->GetClassCode() != Reanimation::FourCC("tabc")) {
        reader->HandleValue(nullptr, m_windowDispatcher, m_windowId, 1);
        if (auto* radio = dynamic_cast<FilterRadio*>(control)) {
            m_object = radio->GetNumber(2) != 0 ? radio->GetNumber(1) : -1;
            m_pickedControl = radio->GetDlgCtrlID();
            m_pending = Pick{};  // the user's own pick replaces one waiting to come back
            EnableButtons();
        }
    }
    return TRUE;
}

LRESULT FilterPanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        const LRESULT result = BasePanel::WindowProc(msg, wParam, lParam);
        if (m_refreshPending) {
            m_refreshPending = false;
            auto* tabs = dynamic_cast<TabControl*>(FindControl(kTabs));
            for (long c = m_firstCategory; c < m_firstCategory + m_categoryCount; ++c)
                for (long pageId : {kFirstTab, kSecondTab}) {
                    auto* page = dynamic_cast<BasePanel*>(tabs ? tabs->FindPageById(static_cast<int>(pageId)) : nullptr);
                    if (CheckBox* box = CategoryBox(page, c))
                        box->SendMessage(BM_SETCHECK, m_settings && m_settings->IsSectionEnabled(box->SectionCode()) ? 1 : 0, 0);
                }
        }
        return result;
    }
    if (msg == WM_SIZE) {
        const LRESULT result = BasePanel::WindowProc(msg, wParam, lParam);
        FitCaption();  // widened or narrowed: the caption's text chosen again
        return result;
    }
    if (msg == WM_DESTROY) {
        GetWindowRect(&m_lastRect);
        // A floating panel's window has no control id of its own: the record's id is posted.
        if (m_host && ::IsWindow(m_host->GetSafeHwnd())) m_host->PostMessage(WM_COMMAND, static_cast<WPARAM>(m_controlId), 1);
    }
    return BasePanel::WindowProc(msg, wParam, lParam);
}

}  // namespace QVGUI
