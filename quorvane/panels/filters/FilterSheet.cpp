// The filter sheets: the layout-built pages of one object category, their controls bound to
// the view settings' filter elements.
#include "FilterSheet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "FilterRadio.h"
#include "FilterStateSource.h"
#include "ImgPopButton.h"
#include "LayoutFile.h"
#include "MasterControl.h"
#include "MasterRadio.h"
#include "PayloadTypes.h"
#include "Radio.h"
#include "ScrollView.h"
#include "TCmdData.h"
#include "TextFunctions.h"

namespace QVGUI {

namespace {

// The decimal ids of a list text (blanks or commas between them).
std::vector<long> ReadIds(const char* text) {
    // The text is copied because the reads move a writable cursor through it. Null text reads as
    // an empty list, and the loop ends at the first read that yields no number.
    std::vector<long> ids;
    std::string copy = text ? text : "";
    char* cursor = copy.data();
    long value = 0;
    while (GetLong1(cursor, value)) ids.push_back(value);
    return ids;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// FilterSheet

CWnd* FilterSheet::CreateFromLayout(std::FILE* stream, CWnd* parent) { return MakePanel<FilterSheet>(stream, parent); }

FilterSheet::FilterSheet(CWnd* parent, std::FILE* stream, unsigned char flag) : BasePanel(parent, stream), m_flag(flag) {
    // A shorter record leaves every value at its default. The selection range then has length 0,
    // so SelectRadio accepts no id.
    if (GetFieldCount() >= 17) {
        m_rangeStart = Field(11)->AsLong();
        m_rangeLength = Field(12)->AsLong();
        m_field13 = Field(13)->AsLong();
        m_field14 = Field(14)->AsLong();
        m_ids = ReadIds(Field(15)->text);
        char tag[4];
        Field(16)->CopyText4(tag);
        // Text "abcd" is kept as 'd', 'c', 'b', 'a'. Neither array has a terminating null, so the
        // tag must be handled as four bytes, not as a string.
        for (int i = 0; i < 4; ++i) m_tag[i] = tag[3 - i];
    }
}

FilterSheet::~FilterSheet() = default;

// The reader pointer is taken from the window's user data without a type check, so a child's user
// data must hold its reader or 0. A null or destroyed window gives null, which lets callers pass
// the result of a failed lookup straight in.
Reanimation::Reader* FilterSheet::ReaderOf(CWnd* window) {
    if (!window || !::IsWindow(window->GetSafeHwnd())) return nullptr;
    return reinterpret_cast<Reanimation::Reader*>(::GetWindowLongPtr(window->GetSafeHwnd(), GWLP_USERDATA));
}

// The list is gathered on the first call and then kept, so a control added afterwards does not
// appear in it. OnPaint also tests m_membersBuilt to learn whether some earlier step has already
// asked for the list.
const std::vector<CWnd*>& FilterSheet::Members() {
    if (!m_membersBuilt) {
        m_members.clear();
        for (CWnd* c : GetControls())
            if (ReaderOf(c)) m_members.push_back(c);
        m_membersBuilt = true;
    }
    return m_members;
}

// A true answer guarantees that the window casts to MasterControl; callers rely on this and use
// the cast pointer without testing it.
bool FilterSheet::IsMasterMember(CWnd* window) {
    if (!window) return false;
    const std::vector<CWnd*>& members = Members();
    if (std::find(members.begin(), members.end(), window) == members.end()) return false;
    Reanimation::Reader* reader = ReaderOf(window);
    return reader && reader->m_master != 0 && dynamic_cast<MasterControl*>(window) != nullptr;
}

void FilterSheet::SelectRadio(long id) {
    // The range is half open: start 500 and length 8 take ids 500 to 507.
    if (id < m_rangeStart || id >= m_rangeStart + m_rangeLength) return;
    for (CWnd* c : GetControls()) {
        if (auto* item = dynamic_cast<FilterRadio*>(c)) {
            if (c->GetDlgCtrlID() == id)
                item->Select();
            else if (item->m_state == 1)
                item->Deselect();
        } else if (dynamic_cast<Radio*>(c)) {
            if (c->GetDlgCtrlID() == id)
                c->SendMessage(BM_SETCHECK, 1, 0);
            else if (c->SendMessage(BM_GETCHECK, 0, 0) == 1)
                c->SendMessage(BM_SETCHECK, 0, 0);
        }
    }
}

void FilterSheet::NotifyMembers() {
    // This walks the current child controls instead of the kept member list, so it does not depend
    // on when that list was built.
    for (CWnd* c : GetControls())
        if (Reanimation::Reader* reader = ReaderOf(c)) reader->HandleValue(nullptr, m_dispatcher, m_context, 1);
}

bool FilterSheet::RefreshMembers(CWnd* window, bool all) {
    auto applyAll = [&] {
        for (CWnd* m : Members())
            if (IsMasterMember(m)) dynamic_cast<MasterControl*>(m)->ApplyToDependants();
    };
    if (all) {
        applyAll();
        return true;
    }
    if (!IsMasterMember(window)) return false;
    // Choosing one radio also changes the state of others, so every master pushes its state again,
    // not just the one chosen.
    if (dynamic_cast<MasterRadio*>(window))
        applyAll();
    else
        dynamic_cast<MasterControl*>(window)->ApplyToDependants();
    return true;
}

bool FilterSheet::HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long context, long) {
    for (CWnd* m : Members())
        if (Reanimation::Reader* reader = ReaderOf(m)) reader->HandleValue(prefix, dispatcher, context, 1);
    // The answer is true even for a sheet without members, whatever the members themselves
    // answered.
    return true;
}

void FilterSheet::OnCommandData(const char* prefix, FilterStateSource* store) {
    // The store is kept as well as handed down, because a moon page built later has to be given it
    // too.
    m_data = store;
    for (CWnd* m : Members())
        if (Reanimation::Reader* reader = ReaderOf(m)) reader->OnCommandData(prefix, store);
}

void FilterSheet::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    m_dispatcher = dispatcher;
    m_context = context;
    for (CWnd* m : Members())
        if (Reanimation::Reader* reader = ReaderOf(m)) reader->AttachDispatcher(dispatcher, context);
    // Wiring comes last, so that the members already have the dispatcher when the masters update
    // their dependants and the others run AfterCreate. It is repeated at each attach.
    WireMembers();
}

void FilterSheet::PropagateContext(long value) {
    // Zero is ignored, so the last nonzero value stays in force for the members and for moon pages
    // built later.
    if (value == 0) return;
    m_contextValue = value;
    for (CWnd* m : Members())
        if (Reanimation::Reader* reader = ReaderOf(m)) reader->PropagateContext(value);
}

void FilterSheet::WireMembers() {
    // Stays null when there is no scroll view or its content is not a BasePanel; the masters then
    // look among the members alone.
    const std::vector<CWnd*>* page = nullptr;
    for (CWnd* c : GetControls())
        if (auto* view = dynamic_cast<ScrollView*>(c)) {
            if (auto* content = dynamic_cast<BasePanel*>(view->GetContent())) page = &content->GetControls();
            break;
        }
    // A local copy: the pointer handed to the masters below is good only until this method
    // returns.
    const std::vector<CWnd*> members = Members();
    for (CWnd* m : members) {
        if (IsMasterMember(m))
            dynamic_cast<MasterControl*>(m)->UpdateDependants(&members, page);
        else if (Reanimation::Reader* reader = ReaderOf(m))
            reader->AfterCreate();
    }
}

CWnd* FilterSheet::ControlOf(UINT id, LPARAM lParam) {
    // An lParam equal to minus the id (-1402 for id 1402) is a marker, not a window. Other values
    // are tried as a handle, but count only for a direct child of the sheet; a plain number such
    // as a planet index normally fails that test and the id decides.
    if (lParam != 0 && lParam != -static_cast<LPARAM>(id)) {
        const HWND h = reinterpret_cast<HWND>(lParam);
        if (::IsWindow(h) && ::GetParent(h) == m_hWnd)
            for (CWnd* c : GetControls())
                if (c->GetSafeHwnd() == h) return c;
    }
    return FindControl(static_cast<long>(id));
}

void FilterSheet::PostToParent(WPARAM wParam, LPARAM lParam) {
    // Posted, not sent, so the parent acts only after the sheet's own handler has returned.
    // Without a parent the command is dropped.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, wParam, lParam);
}

bool FilterSheet::SelectAndRefresh(UINT id, LPARAM lParam, CWnd*& control) {
    // The radios change first, so that a master pushes the new state onto its dependants. The
    // control is filled in on a false answer too, and may then be null.
    SelectRadio(static_cast<long>(id));
    control = ControlOf(id, lParam);
    return control && RefreshMembers(control, false);
}

BOOL FilterSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    CWnd* control = nullptr;
    if (SelectAndRefresh(id, lParam, control)) return TRUE;
    Reanimation::Reader* reader = ReaderOf(control);
    // Commands of a "tabc" control end here and do not reach the parent.
    if (reader && reader->GetClassCode() == Reanimation::FourCC("tabc")) return TRUE;
    if (reader && reader->HandleValue(nullptr, m_dispatcher, m_context, 1)) return TRUE;
    // Reached only when no reader took the command. The minus-id marker makes every child send its
    // state before the command goes up.
    if (lParam == -static_cast<LPARAM>(id)) NotifyMembers();
    PostToParent(wParam, lParam);
    return TRUE;
}

void FilterSheet::OnPaint() {
    BasePanel::OnPaint();
    // MakePanel updates the window at once, so a paint can come before AttachDispatcher. In that
    // case the masters are wired here without a scroll page, and WireMembers does it again with
    // the page later.
    if (!m_membersBuilt) {
        Members();
        for (CWnd* m : m_members)
            if (IsMasterMember(m)) dynamic_cast<MasterControl*>(m)->UpdateDependants(&m_members, nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// ConstellSheet

CWnd* ConstellSheet::CreateFromLayout(std::FILE* stream, CWnd* parent) { return MakePanel<ConstellSheet>(stream, parent); }

ConstellSheet::ConstellSheet(CWnd* parent, std::FILE* stream) : FilterSheet(parent, stream) {}

BOOL ConstellSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    CWnd* control = nullptr;
    if (SelectAndRefresh(id, lParam, control)) return TRUE;
    Reanimation::Reader* reader = ReaderOf(control);
    if (reader && IsConstellation(reader->GetControlId())) {
        // One box stands for three elements, so its state is sent once under each name. The
        // command then ends here, while those of other non-master controls go on to the parent.
        for (const char* key : {"Patterns", "Boundaries", "Labels"}) reader->HandleValue(key, m_dispatcher, m_context, 1);
        return TRUE;
    }
    if (reader) reader->HandleValue(nullptr, m_dispatcher, m_context, 1);
    PostToParent(wParam, lParam);
    return TRUE;
}

void ConstellSheet::OnCommandData(const char*, FilterStateSource* store) {
    m_data = store;
    // Of its three elements a constellation box is given only "Patterns" to read, and the caller's
    // prefix is not used.
    for (CWnd* m : Members())
        if (Reanimation::Reader* reader = ReaderOf(m))
            reader->OnCommandData(IsConstellation(reader->GetControlId()) ? "Patterns" : nullptr, store);
}

// ---------------------------------------------------------------------------------------
// MoonSheet

CWnd* MoonSheet::CreateFromLayout(std::FILE* stream, CWnd* parent) { return MakePanel<MoonSheet>(stream, parent); }

MoonSheet::MoonSheet(CWnd* parent, std::FILE* stream) : FilterSheet(parent, stream) {
    // The base needs 17 fields and this list an 18th. Without it m_pages stays empty and
    // ShowPlanet refuses every planet.
    if (GetFieldCount() >= 18) {
        std::string list = Field(17)->text;
        char* cursor = list.data();
        char name[Facetra::kStringOutSize];
        while (GetString2(cursor, name) > 0) m_pages.emplace_back(name);
    }
}

void MoonSheet::OnCommandData(const char* prefix, FilterStateSource* store) {
    FilterSheet::OnCommandData(prefix, store);
    if (!store) return;
    char value[Facetra::kElementValueSize] = {};
    store->GetElementValue("MoonMaster", value, sizeof value, 0);
    char text[Facetra::kDisplayTextSize] = {};
    MakeCorrectString(text, store->GetElementType("MoonMaster"), value);
    const long planet = std::atol(text);
    // The stored planet travels in lParam, with -1 turned into 0, the first page. Posting delays
    // the building of the page until the present call chain has returned to the message loop.
    PostMessage(WM_COMMAND, kMasterButton, planet == -1 ? 0 : planet);
}

bool MoonSheet::ShowPlanet(long n) {
    // A negative planet is forwarded like one past the list.
    if (n < 0 || static_cast<std::size_t>(n) >= m_pages.size()) return false;
    auto* view = dynamic_cast<ScrollView*>(FindControl(kPageView));
    if (view) {
        CWnd* page = BuildLayoutFile(m_pages[static_cast<std::size_t>(n)].c_str(), view);
        if (Reanimation::Reader* reader = ReaderOf(page)) {
            // The new page missed what the sheet's members were given earlier, so it gets the
            // dispatcher, the store and the context value here, before the view shows it.
            reader->AttachDispatcher(m_dispatcher, m_context);
            reader->OnCommandData(nullptr, m_data);
            if (auto* content = dynamic_cast<BasePanel*>(page)) {
                const std::vector<CWnd*> members = Members();
                // The page's controls are not in the member list, so the masters must be wired
                // again to each new page to reach them.
                for (CWnd* m : members)
                    if (IsMasterMember(m)) dynamic_cast<MasterControl*>(m)->UpdateDependants(&members, &content->GetControls());
            }
            reader->PropagateContext(m_contextValue);
        }
        // When no page could be built, the view keeps its present content.
        if (page) view->SetContent(page);
    }
    if (m_dispatcher) {
        CmdDisp::ElementModifier modifier;
        std::snprintf(modifier.name, sizeof modifier.name, "%s", "MoonMaster");
        modifier.value0 = static_cast<std::uint32_t>(n);
        auto* payload = new CmdDisp::TCmdData<CmdDisp::ElementModifier>(nullptr, modifier);
        CmdDisp::Command envelope(CmdDisp::CmdModifyElement, 64, static_cast<std::uint32_t>(m_context), payload);
        m_dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
    }
    // The planet may come from the stored setting and not from a pick on the button, so the button
    // is brought into line with it.
    if (auto* button = dynamic_cast<ImgPopButton*>(FindControl(kMasterButton))) button->SetCurrentItem(static_cast<int>(n));
    return true;
}

BOOL MoonSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    CWnd* control = ControlOf(id, lParam);
    // Unlike in the base sheet, the control sends its value before the radio logic runs, and the
    // command goes to the parent even when a reader took it.
    if (control && !IsMasterMember(control)) {
        Reanimation::Reader* reader = ReaderOf(control);
        const bool handled = reader && reader->HandleValue(nullptr, m_dispatcher, m_context, 1);
        if (!handled && lParam == -static_cast<LPARAM>(id)) NotifyMembers();
    }
    SelectRadio(static_cast<long>(id));
    // For this button lParam is the planet's index: 3 shows the fourth name of the list. The
    // marker -9000 is negative, so ShowPlanet changes nothing.
    if (id == kMasterButton) ShowPlanet(static_cast<long>(lParam));
    PostToParent(wParam, lParam);
    return TRUE;
}

}  // namespace QVGUI
