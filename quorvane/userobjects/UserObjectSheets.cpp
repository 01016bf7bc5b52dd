// The editor pages of the user-objects dialog (see UserObjectPanel.h).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>

#include "ImgPopButton.h"
#include "PanelFromLayout.h"
#include "QuorvaneUnits.h"
#include "TwoLineElements.h"
#include "UserObjectPanel.h"
#include "mfc/CMenu.h"
#include "mfc/CString.h"
#include "orbitane.h"
#include "UserObjectControls.h"

namespace QVGUI {

using namespace UserObjectControls;

namespace {

// Era texts: strings 369 "AD" and 370 "BC".
std::string EraText(bool bc) { return ProgramString(bc ? 370 : 369); }

// The menu of deep-sky types (its thirteen commands are the types a record stores) and
// the type of a new record (a globular cluster).
constexpr UINT kDeepSkyTypeMenu = 156;
constexpr int kDeepSkyTypeCount = 13;
// It also serves as the fallback. ShowValues and Read use it whenever a type is not a command of
// the loaded menu, so a page whose menu could not be loaded shows and stores 11.
constexpr std::uint32_t kDefaultType = 11;

}  // namespace

CUserObjectSheet::CUserObjectSheet(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {}
CUserObjectSheet::~CUserObjectSheet() = default;

// Null when the page has no host or sits in some other window than the dialog, so callers test the
// result before using it.
CUserObjectPanel* CUserObjectSheet::Owner() const { return dynamic_cast<CUserObjectPanel*>(m_host); }
// Without an owner the result is null. Gravity then gives 0, and the spacecraft page checks with a
// central radius of 0.
COrbitane* CUserObjectSheet::Orbitane() const { return Owner() ? Owner()->Orbitane() : nullptr; }

// The format receives a double and must hold one floating conversion; PutInt's must hold one for a
// long, such as %02ld. A result beyond 63 characters is cut, not overrun.
void CUserObjectSheet::Put(long id, const char* format, double value) {
    char b[64];
    std::snprintf(b, sizeof b, format, value);
    PutText(id, b);
}
void CUserObjectSheet::PutInt(long id, const char* format, long value) {
    char b[64];
    std::snprintf(b, sizeof b, format, value);
    PutText(id, b);
}
// A control missing from the layout is passed over, as in the other helpers, so pages with
// different layouts can share the code that fills them.
void CUserObjectSheet::PutText(long id, const std::string& text) {
    if (CWnd* c = FindControl(id)) c->SetWindowText(text.c_str());
}
// Reads at most 255 characters. A missing control gives an empty text, which Number turns into NaN
// and Whole and Lenient into 0.
std::string CUserObjectSheet::Text(long id) {
    CWnd* c = FindControl(id);
    if (!c) return {};
    char b[256] = {};
    c->GetWindowText(b, sizeof b);
    return b;
}
double CUserObjectSheet::Number(long id) {
    const std::string text = Text(id);
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);  // an overflow reads as infinity
    // The finite test also refuses the words "inf" and "nan", which strtod accepts. Leading blanks
    // are skipped by strtod itself, so the loop below deals with trailing ones: "12.5 " gives
    // 12.5, "12.5x" gives NaN.
    if (end == begin || !std::isfinite(v)) return std::nan("");
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' ? v : std::nan("");
}
// A missing selector, or a control of another class, reads as 0, which callers cannot tell from a
// real state 0.
int CUserObjectSheet::State(long id) {
    auto* s = dynamic_cast<ImgPopButton*>(FindControl(id));
    return s ? s->GetCurrentItem() : 0;
}
void CUserObjectSheet::SetState(long id, int state) {
    if (auto* s = dynamic_cast<ImgPopButton*>(FindControl(id))) s->SetCurrentItem(state);
}
void CUserObjectSheet::ShowControl(long id, bool show) {
    if (CWnd* c = FindControl(id)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CUserObjectSheet::PutDate(long dayId, long monthId, long yearId, long eraId, long hourId, long minuteId,
                               long secondId, long day, double fraction) {
    const UOPages::DateFields f = UOPages::ToFields(day, fraction);
    PutInt(dayId, "%02ld", f.day);
    PutInt(monthId, "%02ld", f.month);
    PutInt(yearId, "%04ld", f.year);
    PutText(eraId, EraText(f.bc));
    if (hourId) {
        PutInt(hourId, "%02ld", f.hour);
        PutInt(minuteId, "%02ld", f.minute);
        Put(secondId, "%02.0f", f.second);
    }
}

void CUserObjectSheet::GetDate(long dayId, long monthId, long yearId, long eraId, long hourId, long minuteId,
                               long secondId, long& day, double& fraction) {
    UOPages::DateFields f;
    f.day = static_cast<int>(Whole(dayId));
    f.month = static_cast<int>(Whole(monthId));
    f.year = static_cast<int>(Whole(yearId));
    // The era comes from the text control, not from its selector. Text other than string 370
    // counts as AD, so PutDate, EraChosen and this test must keep using the same string.
    f.bc = Text(eraId) == ProgramString(370);
    // An hourId of 0 marks a date without time controls; the minute and second ids are then
    // ignored too.
    if (hourId) {
        f.hour = static_cast<int>(Whole(hourId));
        f.minute = static_cast<int>(Whole(minuteId));
        f.second = Lenient(secondId);
    } else {
        f.hour = 12;  // validity days: the day number of the date
    }
    UOPages::FromFields(f, day, fraction);
}

// State 1 of an era selector means BC. GetDate reads the text control, so a choice in the selector
// takes effect through this copy alone.
void CUserObjectSheet::EraChosen(long selectorId, long textId) { PutText(textId, EraText(State(selectorId) == 1)); }

void CUserObjectSheet::ShowName() { PutText(kNameEdit, m_name); }
void CUserObjectSheet::StoreName() { m_name = Text(kNameEdit); }

// Returns whether the check passed, so that Validate can hand the result straight on. The string
// number also decides which arguments the format gets: two ints for 356, one int for 359, none for
// 185 and two doubles for the rest. A new message with other conversions needs its own branch,
// because snprintf cannot detect a mismatch.
bool CUserObjectSheet::Report(const UOPages::Check& c) {
    if (c.Passed()) return true;
    const std::string format = ProgramString(static_cast<UINT>(c.stringId));
    char text[512];
    // This text is shown as it stands, with the stop icon, and does not pass through the
    // formatting below.
    if (c.stringId == 167) {
        ::MessageBox(m_hWnd, format.c_str(), ProgramString(168).c_str(), MB_ICONSTOP | MB_OK);
        return false;
    }
    if (c.stringId == 356)
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(c.low), static_cast<int>(c.high));
    else if (c.stringId == 359)
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(c.low));
    else if (c.stringId == 185)
        std::snprintf(text, sizeof text, "%s", format.c_str());
    else
        std::snprintf(text, sizeof text, format.c_str(), c.low, c.high);
    ::MessageBox(m_hWnd, text, ProgramString(168).c_str(), MB_OK);
    return false;
}

// Validate reads the controls into the working values, checks them and reports a failure itself.
// The dialog hears of Apply only after a pass. The 1 returned says that the command was handled,
// not that the values were accepted, since OnCommand passes it on.
int CUserObjectSheet::ApplyChanges() {
    StoreName();
    if (Validate() && m_host && m_host->m_hWnd) m_host->SendMessage(WM_UO_APPLY, 0, 0);
    return 1;
}

// The page changes neither its values nor its controls here; what is shown next is left to the
// dialog's answer to the message.
int CUserObjectSheet::DiscardChanges() {
    if (m_host && m_host->m_hWnd) m_host->SendMessage(WM_UO_DISCARD, 0, 0);
    return 1;
}

// The owner's OnCancel runs directly, within the button's command, and no member is touched after
// it because it may end the dialog. Another kind of host gets the cancel posted, so it is handled
// after this command has returned.
int CUserObjectSheet::CloseDialog() {
    // The dialog's cancel: it ends unless the list or the page keeps it open.
    if (CUserObjectPanel* owner = Owner()) owner->OnCancel();
    else if (m_host && m_host->m_hWnd) m_host->PostMessage(WM_COMMAND, IDCANCEL, 0);
    return 1;
}

bool CUserObjectSheet::EraCommand(UINT id) {
    switch (id) {
    case 117: EraChosen(117, 116); return true;
    case 179: EraChosen(179, 178); return true;
    case 188: EraChosen(188, 187); return true;
    default: return false;
    }
}

void CUserObjectSheet::ShowValidity(long from, long to) {
    PutDate(173, 175, 177, 178, 0, 0, 0, from, 0.0);
    PutDate(182, 184, 186, 187, 0, 0, 0, to, 0.0);
}

// The fraction of the day is dropped: validity dates are whole day numbers, and ShowValidity shows
// them with a fraction of 0.
void CUserObjectSheet::ReadValidity(long& from, long& to) {
    double f = 0;
    GetDate(173, 175, 177, 178, 0, 0, 0, from, f);
    GetDate(182, 184, 186, 187, 0, 0, 0, to, f);
}

// The pages use the first entry to mean that no value is given. They show its text for a diameter
// or size that is not positive, and read the same text back as -1.0.
std::string CUserObjectSheet::FirstPreset(long selectorId) {
    auto* s = dynamic_cast<ImgPopButton*>(FindControl(selectorId));
    char text[256] = {};
    if (s) s->GetItemText(0, text);
    return text;
}

// Returns true once the id matches, even if no text could be fetched, so the command goes no
// further. Choosing entry 0 puts the FirstPreset text into the edit, which the pages then read as
// no value.
bool CUserObjectSheet::PresetChosen(UINT id, int item, std::initializer_list<std::pair<UINT, long>> selectors) {
    for (const auto& [selector, edit] : selectors) {
        if (selector != id) continue;
        auto* s = dynamic_cast<ImgPopButton*>(FindControl(static_cast<long>(id)));
        char text[256] = {};
        if (s && s->GetItemText(item, text)) PutText(edit, text);
        return true;
    }
    return false;
}

BOOL CUserObjectSheet::OnPageCommand(UINT, LPARAM) { return FALSE; }

// The page's own buttons are dealt with first, and OnPageCommand gets what remains. IDOK is
// reported as unhandled without reaching the pages.
BOOL CUserObjectSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kNameEdit && lParam == -kNameEdit) {
        StoreName();
        return TRUE;
    }
    switch (id) {
    case kApplyButton: return ApplyChanges();
    case kDiscardButton: return DiscardChanges();
    case kCloseButton: return CloseDialog();
    case IDOK: return FALSE;
    default: return OnPageCommand(id, lParam);
    }
}

namespace {

// A page editing records R through working values V. Every page shows, reads back, stores
// and checks them in the same steps; the page (Page) gives the values of a record
// (ValuesOf), its controls' part (ShowValues, Read) and, where they are not the plain
// ones, the store (StoreValues) and the checks (CheckValues).
template <class Page, class Base, class R, class V>
class CUserObjectPage : public Base {
public:
    using Base::Base;
    int KindOf() const override { return R::kKind; }
    // The record must be of the page's type R, since the cast from void cannot check it. Name and
    // values are taken over before ShowValues, which fills the controls from them. The page keeps
    // no pointer to the record, so a short-lived one will do, as Paste relies on.
    void ShowObject(const void* record) override {
        if (!record) return;
        const auto& r = *static_cast<const R*>(record);
        this->m_name = UOCatalog::NameOf(r);
        m_values = Self().ValuesOf(r);
        Self().ShowValues();
    }
    // Reads the controls afresh but checks nothing. The values are known to be good only if
    // Validate has passed on the same contents, as it has when ApplyChanges sends its message.
    void StoreObject(void* record) override {
        if (!record) return;
        Self().Read();
        Self().StoreValues(*static_cast<R*>(record));
    }
    bool Validate() override {
        Self().Read();
        return this->Report(Self().CheckValues());
    }

protected:
    // A page replaces this, or CheckValues, by declaring its own function of the same name. Self()
    // picks it at compile time without a virtual call, so the replacement must accept the same
    // call. The pages befriend this template because their parts are private.
    void StoreValues(R& r) { UOPages::Store(m_values, this->m_name, r); }
    UOPages::Check CheckValues() { return UOPages::Validate(m_values, this->m_name); }

    // An edit of a working value, shown in its format and read back as a number; a page
    // lists each of them once, for showing and for reading.
    struct NumberEdit {
        long id;
        const char* format;
        // Points to a double member, so integer values such as the star's radial velocity cannot
        // stand in these tables and are shown and read separately.
        double V::*value;
    };
    void ShowNumbers(std::span<const NumberEdit> edits) {
        for (const NumberEdit& e : edits) this->Put(e.id, e.format, m_values.*e.value);
    }
    void ReadNumbers(std::span<const NumberEdit> edits) {
        for (const NumberEdit& e : edits) m_values.*e.value = this->Number(e.id);
    }

    // Read overwrites the values that have controls. Anything else keeps what ShowObject put
    // there, so a value without a control survives until StoreValues.
    V m_values;

private:
    // Valid because each page passes itself as the Page argument; with another class there the
    // cast would be undefined.
    Page& Self() { return static_cast<Page&>(*this); }
};

// ---- The orbit pages ----

// Shared parts of the asteroid, comet and spacecraft pages.
class CUserObjectSSOSheet : public CUserObjectSheet {
public:
    using CUserObjectSheet::CUserObjectSheet;
    BOOL OnPageCommand(UINT id, LPARAM lParam) override { return SharedCommand(id, lParam) ? TRUE : FALSE; }

protected:
    // The gravitational parameter of a planet of the engine (10: the Sun); 0 without one.
    double Gravity(std::int32_t planet) const {
        return Orbitane() ? Orbitane()->GetGravity(SSO_ID(SSO_Kind("plnt"), planet)) : 0.0;
    }
    void ShowElements(const UOPages::SSOValues& v) {
        // Remembers the unit in which the distance stands in its edit. SharedCommand needs it as
        // the source of the conversion, as its message carries only the new unit.
        m_unit = v.unit;
        ShowName();
        SetState(kFrameSelector, static_cast<int>(v.selector));
        PutDate(111, 113, 115, 116, 119, 121, 123, v.epochDay, v.epochFraction);
        SetState(125, v.flag ? 1 : 0);
        PutText(124, ProgramString(v.flag ? 287 : 286));
        Put(129, "%8.6f", v.distance);
        SetState(127, static_cast<int>(v.distanceKind));
        SetState(kUnitSelector, static_cast<int>(v.unit));
        Put(134, "%8.6f", v.e);
        Put(136, "%8.6f", v.anomaly);
        SetState(135, v.anomalyMode >= 2 ? 1 : 0);
        ShowAnomalyAsDate(v.anomalyMode >= 2);
        int y = 0, m = 0;
        double d = 0;
        bool bc = false;
        UOPages::PerihelionToFields(v.periDay, v.periFraction, y, m, d, bc);
        PutInt(201, "%04ld", y);
        PutInt(203, "%02ld", m);
        Put(205, "%5.3f", d);
        Put(140, "%8.6f", v.inclination);
        Put(144, "%8.6f", v.node);
        Put(148, "%8.6f", v.perihelionArg);
    }
    void StoreElements(UOPages::SSOValues& v) {
        StoreName();
        v.selector = static_cast<std::uint32_t>(State(kFrameSelector));
        GetDate(111, 113, 115, 116, 119, 121, 123, v.epochDay, v.epochFraction);
        v.flag = static_cast<std::uint32_t>(State(125));
        v.distance = Number(129);
        v.distanceKind = static_cast<std::uint32_t>(State(127));
        v.unit = static_cast<std::uint32_t>(State(kUnitSelector));
        v.e = Number(134);
        v.anomaly = Number(136);
        const bool date = State(135) == 1;
        // Modes of 2 and above show the perihelion date, lower ones the anomaly. The mode changes
        // only when the selector crosses between the two groups, which preserves finer
        // distinctions: a stored 0 stays 0 while the selector is 0, becomes 2 when the date is
        // chosen, and 1 if the anomaly is chosen after that.
        if (date != (v.anomalyMode >= 2)) v.anomalyMode = date ? 2 : 1;
        int y = static_cast<int>(Whole(201)), m = static_cast<int>(Whole(203));
        // The perihelion date has no era control of its own, so the epoch's era text (116) is used
        // for it.
        UOPages::PerihelionFromFields(y, m, Lenient(205), Text(116) == ProgramString(370), v.periDay, v.periFraction);
        v.inclination = Number(140);
        v.node = Number(144);
        v.perihelionArg = Number(148);
    }
    // Selector and edit changes shared by the orbit pages; true when handled.
    bool SharedCommand(UINT id, LPARAM lParam) {
        switch (id) {
        case 131: {  // the unit: the distance shown again in the new one
            const auto to = static_cast<std::uint32_t>(lParam);
            // The conversion starts from the text in the edit, so it carries the six decimals
            // shown. m_unit must change after it: going from unit 2 to 1 calls ChangeUnit with 2
            // and 1, and then remembers 1.
            Put(129, "%8.6f", UOPages::ChangeUnit(Number(129), m_unit, to));
            m_unit = to;
            return true;
        }
        case 135: ShowAnomalyAsDate(lParam == 1); return true;
        default: return EraCommand(id);
        }
    }
    std::uint32_t m_unit = 2;

private:
    // The mean anomaly's controls (136, 137) or the perihelion date's (200-205).
    void ShowAnomalyAsDate(bool date) {
        for (long id : {136L, 137L}) ShowControl(id, !date);
        for (long id : {200L, 201L, 202L, 203L, 204L, 205L}) ShowControl(id, date);
    }
};

class CUserObjectAsterSheet
    : public CUserObjectPage<CUserObjectAsterSheet, CUserObjectSSOSheet, UOCatalog::AsteroidRecord,
                             UOPages::AsteroidValues> {
public:
    using CUserObjectPage::CUserObjectPage;
    BOOL OnPageCommand(UINT id, LPARAM lParam) override {
        if (SharedCommand(id, lParam)) return TRUE;
        return PresetChosen(id, static_cast<int>(lParam), {{155, 154}, {160, 159}, {164, 163}}) ? TRUE : FALSE;
    }

private:
    friend CUserObjectPage;
    UOPages::AsteroidValues ValuesOf(const UOCatalog::AsteroidRecord& r) { return UOPages::Show(r, Gravity(10)); }
    static constexpr NumberEdit kNumbers[] = {{163, "%4.2f", &UOPages::AsteroidValues::G},
                                              {159, "%5.2f", &UOPages::AsteroidValues::H}};
    void ShowValues() {
        ShowElements(m_values);
        if (m_values.diameter > 0) Put(154, "%4.2f", m_values.diameter);
        else PutText(154, FirstPreset(155));
        ShowNumbers(kNumbers);
    }
    void Read() {
        StoreElements(m_values);
        const std::string d = Text(154);
        // A diameter that is not given is kept as -1.0. "12.5" gives 12.5; an empty text, a word
        // or a negative number gives -1.0 here; "0" gives 0, which the next line turns into -1.0.
        // That line also catches the first preset should its text begin with a number.
        m_values.diameter = std::atof(d.c_str()) > 0 || d == "0" ? std::atof(d.c_str()) : -1.0;
        if (d == FirstPreset(155) || m_values.diameter == 0) m_values.diameter = -1.0;
        ReadNumbers(kNumbers);
    }
};

class CUserObjectCometSheet
    : public CUserObjectPage<CUserObjectCometSheet, CUserObjectSSOSheet, UOCatalog::CometRecord,
                             UOPages::CometValues> {
public:
    using CUserObjectPage::CUserObjectPage;

private:
    friend CUserObjectPage;
    UOPages::CometValues ValuesOf(const UOCatalog::CometRecord& r) { return UOPages::Show(r, Gravity(10)); }
    static constexpr NumberEdit kNumbers[] = {{163, "%4.2f", &UOPages::CometValues::A1},
                                              {169, "%6.4f", &UOPages::CometValues::A2},
                                              {159, "%5.2f", &UOPages::CometValues::H}};
    void ShowValues() {
        ShowElements(m_values);
        ShowNumbers(kNumbers);
        ShowValidity(m_values.validFrom, m_values.validTo);
    }
    void Read() {
        StoreElements(m_values);
        ReadNumbers(kNumbers);
        ReadValidity(m_values.validFrom, m_values.validTo);
    }
};

class CUserObjectCraftSheet
    : public CUserObjectPage<CUserObjectCraftSheet, CUserObjectSSOSheet, UOCatalog::CraftRecord,
                             UOPages::CraftValues> {
public:
    using CUserObjectPage::CUserObjectPage;

private:
    friend CUserObjectPage;
    UOPages::CraftValues ValuesOf(const UOCatalog::CraftRecord& r) {
        // Record bodies count from 0 and the engine's planets from 1, so body 2 asks for planet 3.
        // Values above 8 take the Sun, 10.
        return UOPages::Show(r, Gravity(r.centralBody <= 8 ? static_cast<std::int32_t>(r.centralBody) + 1 : 10));
    }
    void ShowValues() {
        ShowElements(m_values);
        SetState(104, static_cast<int>(m_values.central));
        ShowValidity(m_values.validFrom, m_values.validTo);
    }
    void Read() {
        StoreElements(m_values);
        m_values.central = static_cast<std::uint32_t>(State(104));
        ReadValidity(m_values.validFrom, m_values.validTo);
    }
    UOPages::Check CheckValues() {
        // The central planet's equatorial radius for the checks, with the same shift by one as in
        // ValuesOf. It is 0 when the selector stands at 9 or above or there is no engine.
        const double R = m_values.central < 9 && Orbitane()
                             ? Orbitane()->GetRadiEq(SSO_ID(SSO_Kind("plnt"), static_cast<std::int32_t>(m_values.central) + 1))
                             : 0.0;
        return UOPages::Validate(m_values, m_name, R);
    }
};

class CUserObjectCraftTLE;

// The procedure before ours of a two-line page's name field, and its page.
struct NameFieldHook {
    WNDPROC previous;
    CUserObjectCraftTLE* page;
};
// Keyed by window handle because a window procedure is given nothing else to find its page by. The
// constructor adds an entry; the destructor or WM_NCDESTROY removes it, whichever comes first.
std::unordered_map<HWND, NameFieldHook>& NameFieldHooks() {
    static std::unordered_map<HWND, NameFieldHook> hooks;
    return hooks;
}
LRESULT CALLBACK NameFieldProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

class CUserObjectCraftTLE
    : public CUserObjectPage<CUserObjectCraftTLE, CUserObjectSheet, UOCatalog::CraftRecord,
                             UOPages::TwoLineValues> {
public:
    // The name field, the page's first, takes a pasted two-line set for the whole page.
    CUserObjectCraftTLE(CWnd* parent, std::FILE* stream) : CUserObjectPage(parent, stream) {
        CWnd* name = m_hWnd ? FindControl(kNameEdit) : nullptr;
        if (!name || !name->m_hWnd) return;
        m_nameField = name->m_hWnd;
        const auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_nameField, GWLP_WNDPROC));
        // The entry must exist before the procedure is exchanged: NameFieldProc sends a window it
        // does not find here to DefWindowProc, and the edit would lose its own behaviour.
        NameFieldHooks()[m_nameField] = NameFieldHook{previous, this};
        ::SetWindowLongPtr(m_nameField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameFieldProc));
    }
    ~CUserObjectCraftTLE() override {
        // Nothing is found if the field was never hooked (the handle is still null) or if it was
        // destroyed earlier and WM_NCDESTROY removed the entry.
        const auto hook = NameFieldHooks().find(m_nameField);
        if (hook == NameFieldHooks().end()) return;
        // The field's procedure goes back unless another has been put over ours meanwhile.
        const auto ours = reinterpret_cast<LONG_PTR>(NameFieldProc);
        if (::IsWindow(m_nameField) && ::GetWindowLongPtr(m_nameField, GWLP_WNDPROC) == ours)
            ::SetWindowLongPtr(m_nameField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->second.previous));
        // Erased even when another procedure lies over ours, so that a later message cannot reach
        // the page being destroyed.
        NameFieldHooks().erase(hook);
    }
    BOOL OnPageCommand(UINT id, LPARAM) override {
        if (EraCommand(id)) return TRUE;
        if (id != 125) return FALSE;
        PutText(124, ProgramString(State(125) ? 287 : 286));
        return TRUE;
    }

    // Paste into the name field. Text holding a two-line set (a line 1, a line 2 after it; a
    // name line before them or not, "0 " before the name as some files have) fills the page,
    // each value in its field, after the checks a set read from a file passes (columns,
    // checksums, one satellite); the page's own checks come with Apply, as for typed
    // values. A set those checks refuse is reported and nothing changes; any other text
    // goes into the field as usual.
    void Paste(HWND field) {
        const std::string text = qvwin::ClipboardText();
        if (!::IsWindow(field) || text.empty()) return;
        // Text without a set leaves the import empty, so it passes both tests below and is
        // inserted as plain text.
        const UOCatalog::TwoLineImport set =
            HoldsSet(text) ? UOCatalog::ReadTwoLineText(text) : UOCatalog::TwoLineImport{};
        if (!set.records.empty()) {
            // The first record is taken and further sets in the text are ignored. This fills the
            // page alone; the dialog learns of the values with Apply.
            ShowObject(&set.records.front());
            return;
        }
        if (set.refused > 0) {
            const std::string why =
                "Two-line elements not taken: " + set.firstRefusedWhy + "\n" + set.firstRefusedLine;
            ::MessageBox(m_hWnd, why.c_str(), ProgramString(168).c_str(), MB_ICONSTOP | MB_OK);
            return;
        }
        ::SendMessage(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

private:
    // Whether a text is meant as a two-line set: a line 1 with a line 2 after it.
    static bool HoldsSet(const std::string& text) {
        const std::size_t one = text.rfind("1 ", 0) == 0 ? 0 : text.find("\n1 ");
        return one != std::string::npos && text.find("\n2 ", one) != std::string::npos;
    }

    HWND m_nameField = nullptr;

    friend CUserObjectPage;
    // This page edits the same record type as the page for orbital elements, but through
    // ShowTwoLine and StoreTwoLine. KindOf is therefore the same for both.
    UOPages::TwoLineValues ValuesOf(const UOCatalog::CraftRecord& r) { return UOPages::ShowTwoLine(r); }
    void StoreValues(UOCatalog::CraftRecord& r) { UOPages::StoreTwoLine(m_values, m_name, r); }
    using V = UOPages::TwoLineValues;
    // The last two values use exponent form because they can be very small: 0.00001234 appears as
    // 1.23400e-05, where six fixed decimals would leave 0.000012. Number reads the exponent back.
    static constexpr NumberEdit kNumbers[] = {
        {129, "%8.6f", &V::meanMotion}, {134, "%8.6f", &V::e},     {136, "%8.6f", &V::anomaly},
        {140, "%8.6f", &V::inclination}, {144, "%8.6f", &V::node}, {148, "%8.6f", &V::perigeeArg},
        {153, "%10.8f", &V::ndot},      {155, "%#8.5e", &V::nddot}, {157, "%#8.5e", &V::bstar}};
    void ShowValues() {
        ShowName();
        PutDate(111, 113, 115, 116, 119, 121, 123, m_values.epochDay, m_values.epochFraction);
        ShowValidity(m_values.validFrom, m_values.validTo);
        ShowNumbers(kNumbers);
    }
    void Read() {
        StoreName();
        GetDate(111, 113, 115, 116, 119, 121, 123, m_values.epochDay, m_values.epochFraction);
        ReadValidity(m_values.validFrom, m_values.validTo);
        ReadNumbers(kNumbers);
    }
};

LRESULT CALLBACK NameFieldProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto hook = NameFieldHooks().find(h);
    if (hook == NameFieldHooks().end()) return ::DefWindowProc(h, msg, wParam, lParam);
    // A copy, because the entry may be erased on the next line while the previous procedure is
    // still needed for this message.
    const NameFieldHook found = hook->second;
    if (msg == WM_NCDESTROY) NameFieldHooks().erase(hook);
    // A read-only field leaves the paste to its own procedure. Otherwise Paste does the whole
    // work, plain insertion included, so the message is not passed on.
    if (msg == WM_PASTE && !(::GetWindowLongPtr(h, GWL_STYLE) & ES_READONLY)) {
        found.page->Paste(h);
        return 0;
    }
    return ::CallWindowProc(found.previous, h, msg, wParam, lParam);
}

// ---- Star and deep-sky pages ----

// An angle or a time in whole units, minutes and seconds as the pages show them: seconds
// that would show as 60.00 carry into the minutes, and those into the whole units.
struct Sexagesimal {
    int whole = 0, minutes = 0;
    double seconds = 0;
};
// Expects a value that is not negative; callers remove the sign first. The limit 59.995 matches
// the two decimals shown. For 5.9999999 the parts are 5, 59 and 59.99964, so the seconds become 0,
// the minutes reach 60 and return to 0, and the result is 6, 0, 0.
Sexagesimal ToSexagesimal(double value) {
    Sexagesimal x;
    x.whole = static_cast<int>(value);
    x.minutes = static_cast<int>((value - x.whole) * 60);
    x.seconds = ((value - x.whole) * 60 - x.minutes) * 60;
    if (x.seconds >= 59.995) {
        x.seconds = 0;
        if (++x.minutes == 60) {
            x.minutes = 0;
            ++x.whole;
        }
    }
    return x;
}

class CUserObjectStellarSheet : public CUserObjectSheet {
public:
    using CUserObjectSheet::CUserObjectSheet;
    // The magnitude's and the size's presets.
    BOOL OnPageCommand(UINT id, LPARAM lParam) override {
        return PresetChosen(id, static_cast<int>(lParam), {{129, 128}, {147, 146}}) ? TRUE : FALSE;
    }

protected:
    void ShowPosition(const UOPages::StellarValues& v) {
        ShowName();
        SetState(108, static_cast<int>(v.selector));
        // Adding 24 before the remainder brings a slightly negative angle into range: -1 hour
        // becomes 23. The carry in ToSexagesimal can still raise 23 to 24, which the next line
        // returns to 0.
        Sexagesimal ra = ToSexagesimal(std::fmod(v.ra * 12.0 / kPi + 24.0, 24.0));
        ra.whole %= 24;
        PutInt(111, "%02ld", ra.whole);
        PutInt(113, "%02ld", ra.minutes);
        Put(115, "%4.2f", ra.seconds);
        const Sexagesimal dec = ToSexagesimal(std::fabs(v.dec) * kDegreesPerRadian);
        char b[16];
        // The sign is written as a character of its own because an integer 0 cannot carry it: -0.5
        // degrees must appear as "-00" and 30 minutes.
        std::snprintf(b, sizeof b, "%c%02d", v.dec < 0 ? '-' : '+', dec.whole);
        PutText(120, b);
        PutInt(122, "%02ld", dec.minutes);
        Put(124, "%4.2f", dec.seconds);
        Put(128, "%5.2f", v.magnitude);
        if (v.size > 0) Put(146, "%8.6f", v.size);
        else PutText(146, FirstPreset(147));
    }
    void StorePosition(UOPages::StellarValues& v) {
        StoreName();
        v.selector = static_cast<std::uint32_t>(State(108));
        // An unreadable part is NaN and makes the whole angle NaN, so a bad field is not taken for
        // 0. For 6 h 30 min 0 s the result is 6.5 * pi / 12, about 1.7017 radians.
        v.ra = (Number(111) + Number(113) / 60 + Number(115) / 3600) * kPi / 12.0;
        const std::string d = Text(120);
        // The sign is looked for in the text because the number in "-00" is zero. It is applied
        // after the minutes and seconds are added, so "-00", 30 and 0 give -0.5 degrees, not +0.5.
        const bool south = d.find('-') != std::string::npos;
        v.dec = (std::fabs(std::atof(d.c_str())) + Number(122) / 60 + Number(124) / 3600) * kRadiansPerDegree * (south ? -1 : 1);
        v.magnitude = Number(128);
        const std::string size = Text(146);
        v.size = size == FirstPreset(147) ? -1.0 : std::atof(size.c_str());
        if (v.size == 0) v.size = -1.0;
    }
};

class CUserObjectStarSheet
    : public CUserObjectPage<CUserObjectStarSheet, CUserObjectStellarSheet, UOCatalog::StarRecord,
                             UOPages::StarValues> {
public:
    using CUserObjectPage::CUserObjectPage;

private:
    friend CUserObjectPage;
    UOPages::StarValues ValuesOf(const UOCatalog::StarRecord& r) { return UOPages::Show(r); }
    static constexpr NumberEdit kNumbers[] = {
        {153, "%5.2f", &UOPages::StarValues::pmRA}, {156, "%5.2f", &UOPages::StarValues::pmDec},
        {170, "%5.2f", &UOPages::StarValues::UB},   {172, "%5.2f", &UOPages::StarValues::BV}};
    void ShowValues() {
        ShowPosition(m_values);
        // The selector's states lie one above the stored value: spectral 0 is state 1. Read takes
        // the one off again, and state 0, which a missing selector also gives, is stored as 0.
        SetState(133, static_cast<int>(m_values.spectral) + 1);
        ShowNumbers(kNumbers);
        PutInt(164, "%ld", m_values.radialVelocity);
    }
    void Read() {
        StorePosition(m_values);
        const int spectral = State(133);
        m_values.spectral = spectral > 0 ? static_cast<std::uint32_t>(spectral - 1) : 0;
        ReadNumbers(kNumbers);
        m_values.radialVelocity = static_cast<int>(Whole(164));
    }
};

class CUserObjectDSOSheet
    : public CUserObjectPage<CUserObjectDSOSheet, CUserObjectStellarSheet, UOCatalog::DeepSkyRecord,
                             UOPages::DeepSkyValues> {
public:
    // The type selector chooses from menu 156: its groups, their types as command ids.
    CUserObjectDSOSheet(CWnd* parent, std::FILE* stream) : CUserObjectPage(parent, stream) {
        if (!m_hWnd) return;
        if (auto* selector = dynamic_cast<ImgPopButton*>(FindControl(kTypeSelector))) {
            auto menu = std::make_unique<CMenu>();
            if (menu->LoadMenu(kDeepSkyTypeMenu)) {
                // The page takes ownership before the selector receives the bare pointer. A menu
                // that fails to load is freed at the end of the block, and the selector is left as
                // it was.
                m_typeMenu = std::move(menu);
                selector->SetMenu(m_typeMenu.get(), kDeepSkyTypeCount, false);
            }
        }
    }
    ~CUserObjectDSOSheet() override {
        // The selector goes with the page's windows; it must not keep the menu freed here.
        if (auto* selector = dynamic_cast<ImgPopButton*>(FindControl(kTypeSelector))) selector->SetMenu(nullptr, 0, false);
    }

private:
    friend CUserObjectPage;
    UOPages::DeepSkyValues ValuesOf(const UOCatalog::DeepSkyRecord& r) { return UOPages::Show(r); }
    void ShowValues() {
        ShowPosition(m_values);
        // The state is the type's command id, not a position in the menu. An unknown type is shown
        // as the default, and Apply then stores that default in its place.
        SetState(kUnitSelector, static_cast<int>(KnownType(m_values.type) ? m_values.type : kDefaultType));
    }
    void Read() {
        StorePosition(m_values);
        const int type = State(131);
        m_values.type = type > 0 && KnownType(static_cast<std::uint32_t>(type)) ? static_cast<std::uint32_t>(type)
                                                                               : kDefaultType;
    }
    // A type is a command of the type menu.
    bool KnownType(std::uint32_t type) const {
        char text[64];
        // Menu command ids are 16-bit, so larger stored numbers are refused before the lookup.
        // GetMenuString gives 0 for a command the menu lacks, and without a menu no type is known.
        return m_typeMenu && type < 0xFFFF &&
               m_typeMenu->GetMenuString(static_cast<UINT>(type), text, sizeof text, MF_BYCOMMAND) > 0;
    }
    std::unique_ptr<CMenu> m_typeMenu;
};

}  // namespace

// The creators of the pages' layout codes.
CWnd* CreateAsterSheet(std::FILE* s, CWnd* p) { return PanelFromLayout<CUserObjectAsterSheet>(s, p); }
CWnd* CreateCometSheet(std::FILE* s, CWnd* p) { return PanelFromLayout<CUserObjectCometSheet>(s, p); }
CWnd* CreateCraftSheet(std::FILE* s, CWnd* p) { return PanelFromLayout<CUserObjectCraftSheet>(s, p); }
CWnd* CreateCraftTLESheet(std::FILE* s, CWnd* p) { return PanelFromLayout<CUserObjectCraftTLE>(s, p); }
CWnd* CreateStarSheet(std::FILE* s, CWnd* p) { return PanelFromLayout<CUserObjectStarSheet>(s, p); }
CWnd* CreateDSOSheet(std::FILE* s, CWnd* p) { return PanelFromLayout<CUserObjectDSOSheet>(s, p); }

}  // namespace QVGUI
