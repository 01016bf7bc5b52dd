// QVGUI::CObjInfoPanel and CObjModalPanel: the object information dialog.
#include "ObjInfoPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "BaseDB.h"
#include "CheckedFormat.h"
#include "ClassCreatorTable.h"
#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "ConvertDBRecord.h"
#include "EarthObserver.h"
#include "FrameServices.h"
#include "HomeLocation.h"
#include "MPaintBox.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "PayloadTypes.h"
#include "TCmdData.h"
#include "TabControl.h"
#include "TwoLineElements.h"
#include "ephemix.h"
#include "win/win32.h"
#include "CmdIds.h"
#include "ObjInfoControls.h"

namespace QVGUI {

using namespace ObjInfoControls;

namespace {

// The panel posts this message to itself from OnCommand, and WindowProc answers it by calling
// SwitchLayout; a wParam other than 1 gives the brief layout.
constexpr UINT kSwitchLayout = WM_USER + 900;  // wParam 0 brief, 1 detailed

// The map is a function-local static, so it is built on first use and does not depend on the
// initialisation order of other globals. The three list functions below all work on this one map.
std::map<std::uint32_t, std::vector<unsigned char>>& SystemLists() {
    static std::map<std::uint32_t, std::vector<unsigned char>> lists;
    return lists;
}

// The parameter binds to an array of exactly five chars, so a tag that is not four characters plus
// the terminator fails to compile.
std::uint32_t Kind(const char (&s)[5]) { return SSO_Kind(s); }

// The pages that a fill of their own makes whole (the rise, set and state pages keep lists
// that the panel marks for a refresh instead).
struct PageFiller {
    InfoPage page;
    void (CObjInfoSheet::*fill)();
};
// FillCurrentPage scans this table in its default case. A page that is neither listed here nor
// handled by its own case there is left as it is, so a new page of this sort needs a row.
constexpr PageFiller kPageFillers[] = {
    {kOrbitPage, &CObjInfoSheet::FillOrbitPage},
    {kPlanetPage, &CObjInfoSheet::FillPlanetPage},
    {kPicturePage, &CObjInfoSheet::FillPicturePage},
    {kClusterPage, &CObjInfoSheet::FillClusterPage},
    {kGalaxyPage, &CObjInfoSheet::FillGalaxyPage},
    {kClusterStructurePage, &CObjInfoSheet::FillClusterStructurePage},
    {kTrumplerPage, &CObjInfoSheet::FillTrumplerPage},
    {kBrightNebulaPage, &CObjInfoSheet::FillBrightNebulaPage},
    {kPlanetaryNebulaPage, &CObjInfoSheet::FillPlanetaryNebulaPage},
    {kNebulaMorphologyPage, &CObjInfoSheet::FillNebulaMorphologyPage},
    {kDarkNebulaPage, &CObjInfoSheet::FillDarkNebulaPage},
    {kQuasarPage, &CObjInfoSheet::FillQuasarPage},
    {kRadioSourcePage, &CObjInfoSheet::FillRadioSourcePage},
    {kXRaySourcePage, &CObjInfoSheet::FillXRaySourcePage},
    {kStarPage, &CObjInfoSheet::FillStarPage},
    {kMagnitudePage, &CObjInfoSheet::FillMagnitudePage},
    {kSunMagnitudePage, &CObjInfoSheet::FillSunMagnitudePage},
    {kStarNamesPage, &CObjInfoSheet::FillStarNamesPage},
    {kVariableStarPage, &CObjInfoSheet::FillVariableStarPage},
};

}  // namespace

// ---- star-system lists

std::uint32_t RegisterStarSystemList(std::vector<unsigned char> records) {
    // Handles start at 3 because OnObjectRecord reads the flag values 0, 1 and 2 as plain markers
    // and looks up other values as list handles. The first list gets 3, the second 4. Forgetting a
    // list does not give its number back to the next one.
    static std::uint32_t next = 3;
    const std::uint32_t handle = next++;
    SystemLists()[handle] = std::move(records);
    return handle;
}

// An unknown handle is ignored. Erasing destroys the bytes, so a pointer got earlier from
// StarSystemList for this handle must not be used afterwards.
void ForgetStarSystemList(std::uint32_t handle) { SystemLists().erase(handle); }

// The result points into the map. A std::map keeps its elements in place when others are added, so
// the pointer stays good until this handle is forgotten or its list replaced. It is null for an
// unknown handle, which OnObjectRecord then treats as a plain star.
const std::vector<unsigned char>* StarSystemList(std::uint32_t handle) {
    const auto it = SystemLists().find(handle);
    return it != SystemLists().end() ? &it->second : nullptr;
}

// ---- body names

std::string BodyNameText(long number) {
    // The position in this table picks the string: index 0 (301) gives 1211, index 3 (501) gives
    // 1214. An entry added in the middle would shift the names of all the later ones, so the table
    // and the string numbers must change together.
    static const long kMoons[] = {301, 401, 402, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513,
                                  514, 515, 516, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613,
                                  614, 615, 616, 617, 618, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711,
                                  712, 713, 714, 715, 716, 717, 801, 802, 803, 804, 805, 806, 807, 808, 901};
    // Numbers 1 to 9 map straight to strings 1201 to 1209, so 3 gives 1203. Numbers found neither
    // here nor in the table end as an empty name.
    if (number >= 1 && number <= 9)
        return Str(1200 + static_cast<unsigned long>(number));
    if (number == 10)
        return Str(7116);
    for (std::size_t i = 0; i < sizeof kMoons / sizeof kMoons[0]; ++i)
        if (kMoons[i] == number)
            return Str(1211 + static_cast<unsigned long>(i));
    return "";
}

// OnObjectRecord asks this when the engine answers with a null database: for these two kinds the
// object is then marked missing, while other kinds carry on without figures.
bool ObjectHasNoData(std::uint32_t kind) { return kind == Kind("astr") || kind == Kind("comt"); }

void SayObjectDataNotFound(HWND owner, const char* caption) {
    ::MessageBox(owner, Str(5140), caption, MB_ICONEXCLAMATION);
}

// ---- construction

CWnd* CObjInfoPanel::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    // The constructor cannot return a failure, so the window handle is tested afterwards. A panel
    // without a window is deleted here and the caller gets null.
    auto* panel = new CObjInfoPanel(parent, stream);
    if (!::IsWindow(panel->GetSafeHwnd())) {
        delete panel;
        return nullptr;
    }
    return panel;
}

CObjInfoPanel::CObjInfoPanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    m_orbitane = new COrbitane;
    char empty[1] = "";
    m_orbitane->InitSys(empty);
    ET_UT::Init(empty);
    m_visibility = new CQVVisibility(m_orbitane);
    m_host = parent;
    // The object must be copied from the dialog before ChooseInitialLayout runs below, since that
    // reads its kind and number. With a parent of another class m_object keeps its default value.
    if (auto* modal = dynamic_cast<CObjModalPanel*>(parent))
        m_object = modal->m_object;
    FitHost();
    LoadBackground(0);
    RaiseControls();
    m_objectDB = nullptr;
    m_objectRecord = nullptr;
    // This first choice rests on kind and number alone. ChooseLayout repeats it once the object's
    // record is in, but AttachDispatcher requests no record for moons and planets, so for them the
    // names and layouts set here are the ones used.
    ChooseInitialLayout();
    m_usesHomeLocation = 0;
    m_objectMissing = 0;
}

CObjInfoPanel::~CObjInfoPanel() {
    // The panel's own items of 601, 600, 411, 412 and 603: other handlers of these ids stay.
    CmdDisp::RemoveHandlerTable(m_handlers);
    // The visibility object was built on m_orbitane, so it goes first.
    delete m_visibility;
    delete m_orbitane;
    ET_UT::Finish();
    // The flag is global, so it is cleared only by a panel that set it in UseHomeLocation.
    if (m_usesHomeLocation)
        g_HomeLoc.m_InUse = 0;
}

int CObjInfoPanel::LoadBackground(int) { return LendBackground(m_background, m_controls); }

void CObjInfoPanel::FitHost() {
    // The dialog keeps its top-left corner and takes the layout's size and its frame.
    if (m_host != nullptr && ::IsWindow(m_host->GetSafeHwnd())) {
        RECT r;
        m_host->GetWindowRect(&r);
        // The frame takes 6 pixels of width and 24 of height: a layout of 400 by 300 makes a
        // dialog of 406 by 324. The size change also reaches CObjModalPanel::OnSize, which centres
        // the dialog again.
        m_host->MoveWindow(r.left, r.top, m_width + 6, m_height + 24, TRUE);
    }
    if (::IsWindow(GetSafeHwnd()))
        MoveWindow(m_left, m_top, m_width, m_height, TRUE);
}

void CObjInfoPanel::CloseHost() {
    // The close is posted, not sent, so this call returns to its caller before the host acts on
    // it.
    if (m_host != nullptr && ::IsWindow(m_host->GetSafeHwnd()))
        m_host->PostMessage(WM_CLOSE, 0, 0);
}

// ---- the engine's answers

void CObjInfoPanel::SendToEngine(unsigned long id, unsigned long type, CmdDisp::CmdData* payload) {
    // The payload belongs to this function from the call on. A result of 0 from DeferredRun means
    // it was not taken over, so it is deleted here, as it is without a dispatcher; callers must
    // not touch it afterwards. The window number goes in the upper half of the fourth argument:
    // window 2 is passed as 0x20000.
    if (m_dispatcher == nullptr || m_dispatcher->DeferredRun(id, static_cast<long>(type), payload, m_windowId << 16, 1) == 0)
        delete payload;
}

void CObjInfoPanel::SendToWindow(unsigned long inner, CmdDisp::CmdData* payload) {
    if (m_dispatcher == nullptr) {
        delete payload;
        return;
    }
    // The real command is wrapped: the inner id, the window number and the payload travel in this
    // Command, and the dispatcher runs the general engine request around it. The wrapper lives on
    // the stack for the length of the Run call.
    CmdDisp::Command command(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(m_windowId), payload);
    m_dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
}

void CObjInfoPanel::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    BasePanel::AttachDispatcher(dispatcher, context);
    m_dispatcher = dispatcher;
    m_context = context;
    m_windowId = context;
    // The handlers are registered before the first request goes out, so an answer finds them in
    // place. A table that already has a dispatcher is kept, so attaching again does not register
    // the handlers twice.
    if (dispatcher != nullptr && m_handlers.dispatcher == nullptr) {
        static const CmdDisp::HandlerEntry<CObjInfoPanel> kHandlers[] = {
            {CmdDisp::CmdObjInfoRecordA, &CObjInfoPanel::OnObjectRecord},
            {CmdDisp::CmdObjInfoRecordB, &CObjInfoPanel::OnBodyRecord},
            {CmdDisp::CmdObserverDate, &CObjInfoPanel::OnDate},
            {CmdDisp::CmdSetObserver, &CObjInfoPanel::OnObserver},
            {CmdDisp::CmdObserverTimeZone, &CObjInfoPanel::OnTimeZone}};
        m_handlers = CmdDisp::RegisterHandlerTable(dispatcher, this, kHandlers);
    }
    // A context below 1 means there is no sky window to ask. Place, time zone and date then come
    // from the home location and the system clock, no object record is requested, and the fill is
    // posted so that it runs after this call has returned.
    if (context < 1) {
        UseHomeLocation();
        UseUniversalClock();
        PostMessage(WM_COMMAND, kAnswersWithoutSky, 0);
        return;
    }
    // The observer comes first because the next requests depend on it: OnObserver uses the answer
    // to ask for the body's record and, on Earth, for the time zone.
    SendToEngine(CmdDisp::CmdQueryObserver, 12, new CmdDisp::TCmdData<char>(1));
    if (m_object.kind != Kind("plnt") && m_object.kind != Kind("moon")) {
        SendToEngine(CmdDisp::CmdObjInfoRecordA, 16,
                     new CmdDisp::TCmdData<tPoint<long>>({static_cast<long>(m_object.kind), static_cast<long>(m_object.number)}));
    } else {
        // Moons and planets take their names from the string table and need no object record, so
        // this answer is marked as in. Without that, CompleteAnswer would wait for a record nobody
        // asked for.
        m_haveObjectRecord = 1;
        CompleteAnswer();
    }
}

void CObjInfoPanel::CompleteAnswer() {
    // The answers may come in any order. Each handler sets its own flag and calls here, and the
    // one that completes the set posts the fill. Clearing all four flags first means one complete
    // set causes one fill, and the next needs four new marks.
    if (m_haveTimeZone && m_haveDate && m_haveBodyRecord && m_haveObjectRecord) {
        m_haveTimeZone = m_haveDate = m_haveBodyRecord = m_haveObjectRecord = 0;
        PostMessage(WM_COMMAND, kAnswersIn, 0);
    }
}

void CObjInfoPanel::UseHomeLocation() {
    // This replaces the engine's observer, time zone and body answers in one go. The body name is
    // fixed to number 3, the Earth, and the in-use mark set here is taken back by the destructor.
    m_observer = Facetra::HomeObserverAs<OBSERVER>();
    m_timeZone.offsetHours = g_HomeLoc.m_ZoneOffset;
    m_timeZone.localTimeAvailable = 1;
    m_timeZone.daylightSaving = g_HomeLoc.m_DaylightSaving;
    m_usesHomeLocation = 1;
    g_HomeLoc.m_InUse = 1;
    m_bodyName = BodyNameText(3);
}

void CObjInfoPanel::UseUniversalClock() {
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    long day;
    double fraction;
    // GetSystemTime gives UTC, so no zone offset is applied. Milliseconds are folded into the
    // seconds: 30 s and 250 ms are passed as 30.25. Adjust_JD follows, as in OnDate, so m_date has
    // the same form on both paths.
    DJ(&day, &fraction, static_cast<short>(now.wYear), static_cast<short>(now.wMonth), static_cast<short>(now.wDay),
       static_cast<short>(now.wHour), static_cast<short>(now.wMinute), now.wSecond + now.wMilliseconds / 1000.0);
    Adjust_JD(&day, &fraction);
    m_date.day = day;
    m_date.fraction = fraction;
}

bool CObjInfoPanel::ObserverOnEarth() const {
    // All three tests are needed: body number 3 means the Earth only for kind "plnt", and a place
    // kind other than 0 is not counted as standing on it. The time zone request and the rise and
    // set pages hang on this result.
    return m_observer.placeKind == 0 && m_observer.bodyKind == Kind("plnt") && m_observer.bodyNumber == 3;
}

long CObjInfoPanel::OnObserver(unsigned long, CmdDisp::CmdData* data) {
    auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::FULL_OBSERVER>*>(data);
    // A payload of another type is ignored and no flag is set, so it cannot complete a set of
    // answers. The other handlers make the same test.
    if (p == nullptr)
        return 1;
    m_observer = p->m_value.GetObserver<OBSERVER>();
    SendToEngine(CmdDisp::CmdObjInfoRecordB, 16,
                 new CmdDisp::TCmdData<tPoint<long>>(
                     {static_cast<long>(m_observer.bodyKind), static_cast<long>(m_observer.bodyNumber)}));
    if (ObserverOnEarth()) {
        SendToEngine(CmdDisp::CmdObserverTimeZone, 12, new CmdDisp::TCmdData<char>(1));
        return 1;
    }
    // Away from the Earth no time zone is requested, so the flag is set by hand; otherwise the set
    // of answers would never be complete. m_timeZone keeps its former value.
    m_haveTimeZone = 1;
    CompleteAnswer();
    return 1;
}

long CObjInfoPanel::OnTimeZone(unsigned long, CmdDisp::CmdData* data) {
    auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::TimeZone>*>(data);
    if (p == nullptr)
        return 1;
    m_haveTimeZone = 1;
    m_timeZone = p->m_value;
    CompleteAnswer();
    return 0;
}

long CObjInfoPanel::OnDate(unsigned long, CmdDisp::CmdData* data) {
    auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::Date>*>(data);
    if (p == nullptr)
        return 1;
    m_date = p->m_value;
    Adjust_JD(&m_date.day, &m_date.fraction);
    m_haveDate = 1;
    CompleteAnswer();
    return 0;
}

long CObjInfoPanel::OnBodyRecord(unsigned long, CmdDisp::CmdData* data) {
    auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::BaseDB*>*>(data);
    if (p == nullptr)
        return 1;
    // The flag is set before the database is looked at, so a null database or an absent record
    // still counts as an answer, and the name then comes from BodyNameText.
    m_haveBodyRecord = 1;
    Facetra::BaseDB* db = p->m_value;
    bool named = false;
    if (db != nullptr) {
        if (unsigned char* record = db->GetRecord(m_observer.bodyNumber)) {
            Facetra::ConvertDBRecord(SSO_ID(m_observer.bodyKind, m_observer.bodyNumber, ""), db, record, m_orbitane, 1);
            // Planets keep the name from the string table; other bodies are named by the database.
            // GetName is not told which record is meant, so it has to stay after the GetRecord
            // call above.
            if (m_observer.bodyKind != Kind("plnt")) {
                char name[Facetra::BaseDB::kNameSize];
                db->GetName(name, 0);
                m_bodyName = name;
                named = true;
            }
        }
    }
    if (!named)
        m_bodyName = BodyNameText(m_observer.bodyNumber);
    CompleteAnswer();
    return 0;
}

long CObjInfoPanel::OnObjectRecord(unsigned long, CmdDisp::CmdData* data) {
    auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::BaseDB*>*>(data);
    if (p == nullptr)
        return 1;
    m_haveObjectRecord = 1;
    // A star that names a star-system list: its record is in the list.
    if (m_object.kind == Kind("star") && m_object.flag != 0 && m_object.flag != 1 && m_object.flag != 2) {
        if (const std::vector<unsigned char>* list = StarSystemList(m_object.flag)) {
            // Records are 29 bytes long, and the test on the end leaves out an incomplete tail: a
            // list of 60 bytes gives records at 0 and 29, and its last 2 bytes are not read.
            for (std::size_t at = 0; at + 29 <= list->size(); at += 29) {
                std::uint32_t word;
                // Records of 29 bytes leave the word unaligned in most of them, so it is copied
                // out instead of being read through a cast pointer.
                std::memcpy(&word, list->data() + at, 4);
                // The number may be given as the low 14 bits of the word or as the whole word. For
                // number 5 the word 0x4005 matches by its low bits and the word 5 matches both
                // ways; the first match in the list wins.
                if (static_cast<std::int32_t>(word & 0x3FFFu) == m_object.number ||
                    static_cast<std::int32_t>(word) == m_object.number) {
                    Facetra::ConvertDBRecord(m_object, m_objectDB, const_cast<unsigned char*>(list->data() + at),
                                             m_orbitane, 0);
                    // Bits 14 and 15 decide the marker that replaces the list handle: 0x4005 has 1
                    // there and gives flag 1, the word 5 has 0 and gives flag 2. From here on the
                    // flag no longer names a list, so the handle cannot be read from it again.
                    m_object.flag = ((word >> 14) & 3u) != 0 ? 1 : 2;
                    break;
                }
            }
            m_objectName = m_object.name;
            ChooseLayout();
            MakeBriefFigures();
            CompleteAnswer();
            return 0;
        }
        m_object.flag = 0;  // a handle that names no list: a plain star
    }
    m_objectDB = p->m_value;
    const std::uint32_t k = m_object.kind;
    if (m_objectDB == nullptr) {
        if (ObjectHasNoData(k))
            m_objectMissing = 1;
        CompleteAnswer();
        return 1;
    }
    m_objectRecord = m_objectDB->GetRecord(m_object.number);
    // The Messier catalogue runs from 1 to 110, so a small number on one of these four kinds may
    // be such a number and not a record number.
    const bool messier = (k == Kind("gala") || k == Kind("clst") || k == Kind("nebu") || k == Kind("dsnv")) &&
                         m_object.number >= 1 && m_object.number <= 110;
    // The engine and the find files name deep-sky objects by their Messier numbers, and some
    // catalogue objects by designation: find the record by name.
    for (const std::string& name : {m_object.name, messier ? "M " + std::to_string(m_object.number) : std::string()}) {
        // The object's own name is tried first, then the Messier form, such as "M 31" for number
        // 31. Both strings are made before the loop starts, so the change of m_object.number below
        // does not affect them. Once a record is found the remaining name is skipped.
        if (m_objectRecord != nullptr || name.empty())
            continue;
        const long number = m_objectDB->FindByName(name.c_str());
        if (number != -1) {
            // The found record number replaces the one that was asked for. ChooseLayout and
            // MakeBriefFigures take the subtype from its top byte, so this has to happen before
            // they run.
            m_object.number = static_cast<std::int32_t>(number);
            m_objectRecord = m_objectDB->GetRecord(number);
        }
    }
    if (m_objectRecord == nullptr && (k == Kind("scft") || k == Kind("uSCO") || k == Kind("uCMT"))) {
        // The page fill that follows the answers closes the dialog with its message.
        m_objectMissing = 1;
        CompleteAnswer();
        return 1;
    }
    // Both ends are reset first, so that a record without validity fields does not keep those of
    // an earlier one.
    m_setValidity[0] = m_setValidity[1] = 0.0;
    if (m_objectRecord != nullptr) {
        char name[Facetra::BaseDB::kNameSize];
        m_objectDB->GetName(name, 0);
        m_objectName = name;
        Facetra::ConvertDBRecord(m_object, m_objectDB, m_objectRecord, m_orbitane, 0);
        // A user's two-line set (element kind 9, field 2) keeps its validity (fields 12, 13).
        double elements = 0;
        // The two ends are taken together or not at all: if field 12 or field 13 cannot be read,
        // both go back to 0 and ValidityNote never gets half an interval.
        if (k == Kind("uSCO") && m_objectDB->ReadNumber(2, elements) && elements == 9 &&
            !(m_objectDB->ReadNumber(12, m_setValidity[0]) && m_objectDB->ReadNumber(13, m_setValidity[1])))
            m_setValidity[0] = m_setValidity[1] = 0.0;
    }
    // This must follow the record and the name set above: it looks into the record to pick a
    // star's layout and may replace m_objectName with a catalogue number.
    ChooseLayout();
    MakeBriefFigures();
    CompleteAnswer();
    return 0;
}

// ---- layouts

void CObjInfoPanel::ChooseInitialLayout() {
    std::snprintf(m_briefLayout, sizeof m_briefLayout, "media:layouts:OBI_Brief.ldf");
    m_briefPageId = kBriefTabs;
    const char* suffix = "_000";
    m_morePageId = kDetailedTabs;
    m_categoryTitle.clear();
    const std::uint32_t k = m_object.kind;
    if (k == Kind("moon") || k == Kind("plnt")) {
        m_objectName = BodyNameText(m_object.number);
        // Number 10 is tested before the kind, so it gets the Sun's layout under either kind. As
        // an example, "plnt" 5 gives "media:layouts:OBI_More_PLN.ldf", while a planet number
        // outside 1 to 10 keeps "_000" and an empty title.
        if (m_object.number == 10) {
            m_categoryTitle = Str(7118);
            suffix = "_SUN";
            m_morePageId = kSunTabs;
        } else if (k == Kind("moon")) {
            m_categoryTitle = Str(7117);
            suffix = "_MOO";
            m_morePageId = kMoonTabs;
        } else if (m_object.number >= 1 && m_object.number <= 9) {
            m_categoryTitle = Str(7119);
            suffix = "_PLN";
            m_morePageId = kPlanetTabs;
        }
    }
    std::snprintf(m_moreLayout, sizeof m_moreLayout, "media:layouts:OBI_More%s.ldf", suffix);
}

void CObjInfoPanel::ChooseLayout() {
    std::snprintf(m_briefLayout, sizeof m_briefLayout, "media:layouts:OBI_Brief.ldf");
    m_briefPageId = kBriefTabs;
    const std::uint32_t k = m_object.kind;
    // The top byte of the number holds the subtype: 0x14000007 gives 20, which for "nebu" is the
    // planetary nebula layout. A plain small number gives 0 and falls to the default cases.
    const int sub = static_cast<int>((static_cast<std::uint32_t>(m_object.number) >> 24) & 0xFF);
    unsigned long title = 0;
    const char* suffix = "_000";
    int page = kDetailedTabs;
    if (k == Kind("moon")) {
        title = 7117, suffix = "_MOO", page = kMoonTabs;
    } else if (k == Kind("plnt")) {
        if (m_object.number == 10)
            title = 7118, suffix = "_SUN", page = kSunTabs;
        else
            title = 7119, suffix = "_PLN", page = kPlanetTabs;
    } else if (k == Kind("astr")) {
        title = 7120, suffix = "_AST", page = kAsteroidTabs;
    } else if (k == Kind("comt")) {
        title = 7121, suffix = "_COM", page = kCometTabs;
    } else if (k == Kind("dsnv")) {
        // Subtypes 101 and the default change the title alone and stay with the general "_000"
        // layout and its tabs.
        switch (sub) {
        case 100: title = 7132, suffix = "_QSO", page = kQuasarTabs; break;
        case 70: title = 7133, suffix = "_RS", page = kRadioSourceTabs; break;
        case 110: title = 7134, suffix = "_XR", page = kXRaySourceTabs; break;
        case 101: title = 7135; break;
        default: title = 7136; break;
        }
    } else if (k == Kind("gala")) {
        title = 7143, suffix = "_GAL", page = kGalaxyTabs;
    } else if (k == Kind("nebu")) {
        switch (sub) {
        case 20: title = 7129, suffix = "_NebP", page = kPlanetaryNebulaTabs; break;
        case 10: title = 7127, suffix = "_NebB", page = kNebulaTabs; break;
        case 30: case 31: title = 7128, suffix = "_NebD", page = kNebulaTabs; break;
        case 90: title = 7130, suffix = "_SNR", page = kSupernovaRemnantTabs; break;
        default: title = 7131; break;
        }
    } else if (k == Kind("clst")) {
        // Subtypes 40 and 41 share one layout and one set of tabs and differ in their title.
        switch (sub) {
        case 50: title = 7125, suffix = "_SCG", page = kGlobularClusterTabs; break;
        case 40: title = 7123, suffix = "_SCO", page = kOpenClusterTabs; break;
        case 41: title = 7124, suffix = "_SCO", page = kOpenClusterTabs; break;
        default: title = 7126; break;
        }
    } else if (k == Kind("star")) {
        title = 7118;
        if (IsStarSystemMember()) {
            suffix = "_StarHub", page = kStarSystemTabs;
        } else if (m_objectRecord != nullptr && m_objectDB != nullptr && m_objectDB->RecordLength() > 58 &&
                   m_objectRecord[58] != 0xFF) {
            // A byte 58 other than 0xFF marks a variable star, and the length test before it makes
            // sure that byte exists. A star without a record fails the tests and gets the general
            // star layout.
            suffix = "_StarVar", page = kVariableStarTabs;
        } else {
            suffix = "_StarGen", page = kStarTabs;
        }
        // The catalogue number takes the four bytes from 127 to 130, hence the least length of
        // 131. It replaces the name when the object was asked for by a name containing "hip" in
        // any case and the stored number is not -1.
        if (!IsStarSystemMember() && m_objectRecord != nullptr && m_objectDB != nullptr &&
            m_objectDB->RecordLength() >= 131) {
            std::string lower = m_object.name;
            // The cast to unsigned char matters: tolower is undefined for negative values, which a
            // plain char above 127 can be.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::int32_t catalogue;
            std::memcpy(&catalogue, m_objectRecord + 127, 4);
            if (lower.find("hip") != std::string::npos && catalogue != -1)
                m_objectName = Format("%s %d", Str(7137), catalogue);
        }
    } else if (k == Kind("scft")) {
        title = 7122, suffix = "_SPCR", page = kSpacecraftTabs;
    } else if (k == Kind("ssdt")) {
        title = 7138;
    } else if (k == Kind("TLE_")) {
        title = 7139;
    } else if (k == Kind("uAST")) {
        title = 7120;
    } else if (k == Kind("uCMT")) {
        title = 7121;
    } else if (k == Kind("uSCO")) {
        title = 7122;
    }
    m_categoryTitle = title != 0 ? Str(title) : "";
    m_morePageId = page;
    std::snprintf(m_moreLayout, sizeof m_moreLayout, "media:layouts:OBI_More%s.ldf", suffix);
}

// ---- brief figures

void CObjInfoPanel::MakeBriefFigures() {
    // The dashes stand for a figure that is not known. The helpers below return an empty text when
    // a field cannot be read, and set ignores empty texts, so the dashes then stay.
    m_sizeText = "----------";
    m_distanceText = "----------";
    Facetra::BaseDB* db = m_objectDB;
    auto number = [db](int field, double& v) { return db != nullptr && db->ReadNumber(field, v); };
    auto u16 = [&](int field) {
        double v;
        // The value arrives as a double and is cut to 16 bits, here unsigned and in i16 signed: a
        // stored 65535 shows as 65535 here and as -1 there. The choice between the two helpers has
        // to match the field.
        return number(field, v) ? Format(" %d", static_cast<int>(static_cast<std::uint16_t>(static_cast<long long>(v))))
                                : std::string();
    };
    auto i16 = [&](int field) {
        double v;
        return number(field, v) ? Format(" %d", static_cast<int>(static_cast<std::int16_t>(static_cast<long long>(v))))
                                : std::string();
    };
    auto f32 = [&](int field) {
        double v;
        return number(field, v) ? Format(" %7.3f", static_cast<double>(static_cast<float>(v))) : std::string();
    };
    auto arcmin = [](double v) {
        // Values below -12345 stand for a special entry and show a fixed text. Otherwise 45 gives
        // 45.00' and 90 is turned into degrees, 1.50; arcsec works the same way one unit down, so
        // 75 seconds become 1.25'.
        if (v < -12345)
            return std::string(Str(7140));
        return v < 60 ? Format(" %4.2f'", v) : Format(" %4.2f" "\xB0", v / 60);
    };
    auto arcsec = [](double v) {
        if (v < -12345)
            return std::string(Str(7083));
        return v < 60 ? Format(" %4.2f\"", v) : Format(" %4.2f'", v / 60);
    };
    // No unit is added to an empty text, since a lone unit would pass set and overwrite the
    // dashes.
    auto with = [](const std::string& text, const char* unit) { return text.empty() ? text : text + unit; };
    // The major and minor axes as the catalogue and the atlases give them, in arc minutes
    // ("189.1' x 61.7'"); one axis alone when the other is missing.
    auto axes = [&](int a, int b, bool sixteen) {
        std::string text;
        for (int field : {a, b}) {
            double v;
            if (!number(field, v))
                continue;
            // Catalogues with 16-bit axes are cut to a signed value first, so a stored 65535
            // becomes -1 and is dropped by the test for positive values.
            v = sixteen ? static_cast<double>(static_cast<std::int16_t>(static_cast<long long>(v))) : v;
            if (!std::isfinite(v) || v <= 0 || std::trunc(v) == 999999.0)
                continue;
            // A whole number loses its ".0": 10.0 becomes "10" while 61.7 stays as it is.
            std::string one = Format("%.1f", v);
            if (one.size() > 2 && one.compare(one.size() - 2, 2, ".0") == 0)
                one.resize(one.size() - 2);
            // The joint depends on whether something is there already, so a missing first axis
            // leaves no stray " x " before the second.
            text += (text.empty() ? " " : " x ") + one + "'";
        }
        return text;
    };
    auto set = [](std::string& out, const std::string& text) {
        if (!text.empty())
            out = text;
    };
    const std::uint32_t k = m_object.kind;
    const int sub = static_cast<int>((static_cast<std::uint32_t>(m_object.number) >> 24) & 0xFF);
    // The field numbers differ from one subtype to the next, so each branch names its own size and
    // distance fields and the way to read them. A subtype without a branch keeps the dashes.
    if (k == Kind("nebu")) {
        double v;
        if (sub == 10) {
            set(m_sizeText, axes(3, 4, true));
        } else if (sub == 20) {
            if (number(12, v))
                set(m_sizeText, Format(" %s", arcsec(static_cast<float>(v)).c_str()));
            set(m_distanceText, with(f32(13), Str(7106)));
        } else if (sub == 30) {
            if (number(4, v))
                set(m_sizeText, Format(" %s", arcmin(static_cast<float>(v)).c_str()));
            set(m_distanceText, with(i16(6), Str(7105)));
        } else if (sub == 31) {
            set(m_sizeText, axes(4, 5, false));
        }
    } else if (k == Kind("gala")) {
        set(m_sizeText, axes(4, 5, false));
    } else if (k == Kind("clst")) {
        if (sub == 40 || sub == 41) {
            set(m_sizeText, with(f32(13), "'"));
            set(m_distanceText, with(i16(3), Str(7105)));
        } else if (sub == 50) {
            set(m_sizeText, with(f32(11), "'"));
            set(m_distanceText, with(f32(6), Str(7106)));
        } else {
            set(m_sizeText, with(u16(5), "'"));
            set(m_distanceText, with(f32(4), Str(7105)));
        }
    } else if (k == Kind("dsnv")) {
        if (sub == 110)
            set(m_distanceText, with(f32(9), Str(7106)));
    } else if (k == Kind("star") && !IsStarSystemMember() && m_objectRecord != nullptr && db != nullptr &&
               db->RecordLength() >= 44) {
        float p;
        // The float is read straight from bytes 40 to 43, which is why the record must be at least
        // 44 long. The distance is 1000 divided by the parallax: 10 gives 100.000, in parsecs for
        // a parallax in milliarcseconds.
        std::memcpy(&p, m_objectRecord + 40, 4);
        // A parallax of 0 or below, or the "no value" 999999, gives no distance.
        if (std::isfinite(p) && p > 1e-10f && std::trunc(p) != 999999.0f)
            m_distanceText = Format(" %7.3f  %s", 1000.0 / p, Str(7105));
    }
}

// ---- the pages

std::string CObjInfoPanel::ValidityNote() const {
    // Day and fraction are joined into one number so that it can be compared with the two ends of
    // the interval. Inside the interval the note is empty and the caption stays without brackets.
    const double now = static_cast<double>(m_date.day) + m_date.fraction;
    if (!UOCatalog::OutsideValidity(m_setValidity[0], m_setValidity[1], now))
        return {};
    char note[256];
    Facetra::FormatChecked(note, sizeof note, Str(7144), "two-line elements valid%s to%s: the position now is not reliable",
                           "ss", FormatDate(CivilMinute(m_setValidity[0])).c_str(),
                           FormatDate(CivilMinute(m_setValidity[1])).c_str());
    return note;
}

void CObjInfoPanel::FillCurrentPage(int tabId) {
    if (m_objectMissing) {
        CloseHost();
        SayObjectDataNotFound(m_hWnd, Str(5041));
        return;
    }
    if (CWnd* caption = FindControl(kCaptionText)) {
        std::string text = Format(" %s : %s", m_categoryTitle.c_str(), m_objectName.c_str());
        const std::string note = ValidityNote();
        if (!note.empty())
            text += " (" + note + ")";
        caption->SetWindowText(text.c_str());
        // The caption is repainted at once, so it already shows the new text while the page below
        // is being filled.
        caption->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // Each step may come back null: the tab control may not be in the loaded layout, and its
    // current page may not be an information sheet. In both cases there is nothing to fill.
    auto* tabs = dynamic_cast<TabControl*>(FindControl(tabId));
    auto* sheet = tabs != nullptr ? dynamic_cast<CObjInfoSheet*>(tabs->GetCurrentPage()) : nullptr;
    if (sheet == nullptr)
        return;
    const long page = sheet->GetControlId();
    // The sheet gets its link to the panel before any fill or refresh runs.
    sheet->AttachPanel(this);
    switch (page) {
    case kBriefRiseSetPage:
        // The brief page marks its list for a refresh on every fill. The detailed page does so
        // only while m_firstFill100 is still set, and a fill of either page clears it. The state
        // pages work the same way with m_firstFill200.
        sheet->m_dirtyRiseSetList = 1;
        sheet->RefreshRiseSetPage();
        m_firstFill100 = 0;
        break;
    case kRiseSetPage:
        // The table and the list have separate first-fill flags, because the brief page fills the
        // list but not the table. Once the brief page has been shown, the first visit here marks
        // just the table.
        if (m_firstFill110)
            sheet->m_dirtyTable = 1;
        if (m_firstFill100)
            sheet->m_dirtyRiseSetList = 1;
        sheet->RefreshRiseSetPage();
        sheet->RefreshTablePages();
        m_firstFill100 = m_firstFill110 = 0;
        break;
    case kBriefStatePage:
        sheet->m_dirtyStateList = 1;
        sheet->RefreshCurrentPage();
        m_firstFill200 = 0;
        break;
    case kStatePage:
        // The sub-pages are hidden for an observer who is not on the Earth.
        if (!ObserverOnEarth())
            if (CWnd* sub = sheet->FindControl(kSubPagesTab))
                sub->ShowWindow(SW_HIDE);
        if (m_firstFill210)
            sheet->m_dirtySectionC = 1;
        if (m_firstFill200)
            sheet->m_dirtyStateList = 1;
        sheet->RefreshCurrentPage();
        sheet->RefreshColumnsPage();
        m_firstFill200 = m_firstFill210 = 0;
        break;
    default:
        for (const PageFiller& filler : kPageFillers)
            if (filler.page == page)
                (sheet->*filler.fill)();
        break;
    }
}

void CObjInfoPanel::EnablePlanetPages() {
    // The picture page is switched off for planets 1 and 2. While the brief layout is loaded the
    // detailed tabs are not found and nothing happens, so SwitchLayout calls this after each
    // change of layout.
    if (m_object.kind == Kind("plnt") && (m_object.number == 1 || m_object.number == 2))
        if (auto* tabs = dynamic_cast<TabControl*>(FindControl(m_morePageId)))
            if (CWnd* page = tabs->FindPageById(kPicturePage))
                tabs->EnableItem(page, false);
}

void CObjInfoPanel::EnableObserverPages() {
    const bool isEarth = m_object.kind == Kind("plnt") && m_object.number == 3;
    // The rise and set pages stay enabled in one case: an observer on the Earth looking at
    // something other than the Earth. For Mars seen from the Earth this returns; for the Earth
    // itself, or from another body, both tab sets are tried, as the loaded layout may hold just
    // one. Nothing is enabled again here.
    if (ObserverOnEarth() && !isEarth)
        return;
    if (auto* tabs = dynamic_cast<TabControl*>(FindControl(m_morePageId)))
        if (CWnd* page = tabs->FindPageById(kRiseSetPage))
            tabs->EnableItem(page, false);
    if (auto* tabs = dynamic_cast<TabControl*>(FindControl(kBriefTabs)))
        if (CWnd* page = tabs->FindPageById(kBriefRiseSetPage))
            tabs->EnableItem(page, false);
}

void CObjInfoPanel::SwitchLayout(bool detailed) {
    // The page index has to be read before LoadLayout replaces the controls. On the way back from
    // the detailed layout no brief tabs are found, so the index saved earlier stays and the same
    // brief page is selected again.
    if (auto* brief = dynamic_cast<TabControl*>(FindControl(kBriefTabs)))
        m_savedPageIndex = brief->CurrentItem();
    if (!LoadLayout(detailed ? m_moreLayout : m_briefLayout))
        return;
    FitHost();  // the two layouts differ in size
    LoadBackground(0);
    RaiseControls();
    // New controls start without the disabled pages, so both restrictions are applied again,
    // before a page is selected.
    EnablePlanetPages();
    EnableObserverPages();
    const int tabId = detailed ? m_morePageId : kBriefTabs;
    if (auto* tabs = dynamic_cast<TabControl*>(FindControl(tabId)))
        tabs->SelectAndNotify(m_savedPageIndex);
    if (detailed)
        FillCurrentPage(m_morePageId);
}

void CObjInfoPanel::AfterAnswers(bool refetch) {
    // OnBodyRecord may have fetched the observer's body from a database of the same kind since the
    // object's record was read. The record is therefore fetched again before the pages use the
    // pointer.
    if (refetch && m_objectDB != nullptr && m_observer.bodyKind == m_object.kind)
        m_objectRecord = m_objectDB->GetRecord(m_object.number);
    RaiseControls();
    // The pages that do not apply are disabled before the first page is filled.
    EnableObserverPages();
    FillCurrentPage(kBriefTabs);
}

BOOL CObjInfoPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    switch (id) {
    case kBriefButton:
    case kMoreButton:
        // The switch rebuilds every control, the pressed button too: it runs once the
        // button's message has returned.
        PostMessage(kSwitchLayout, id == kMoreButton ? 1 : 0, 0);
        return TRUE;
    case kShowButton:
        // An lParam of 0 makes the object the target; 1 does this and then also sets the view
        // mode, in that order. Other values send nothing.
        if (lParam == 0 || lParam == 1) {
            SendToWindow(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(m_object));
            if (lParam == 1)
                SendToWindow(CmdDisp::CmdSetViewMode, new CmdDisp::TCmdData<char>(1));
        }
        return TRUE;
    case kCloseButton:
        CloseHost();
        return TRUE;
    // CompleteAnswer posts this one and AttachDispatcher posts the one without a sky. They differ
    // in the refetch, which makes sense only after the engine has answered.
    case kAnswersIn:
        AfterAnswers(true);
        return TRUE;
    case kAnswersWithoutSky:
        AfterAnswers(false);
        return TRUE;
    default:
        break;
    }
    // The tab controls use ids in the hundred from kBriefTabs on. Since other controls may have
    // ids in that range too, the class is checked as well, and the rest goes to the base class.
    if (id >= kBriefTabs && id < kBriefTabs + 100 && dynamic_cast<TabControl*>(FindControl(id)) != nullptr) {
        FillCurrentPage(id);
        return TRUE;
    }
    return BasePanel::OnCommand(wParam, lParam);
}

LRESULT CObjInfoPanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kSwitchLayout) {
        SwitchLayout(wParam == 1);
        return 0;
    }
    return BasePanel::WindowProc(msg, wParam, lParam);
}

// ---- the dialog

CObjModalPanel::CObjModalPanel(CWnd* parent, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher,
                               long windowId, const SSO_ID& object)
    : CModalPanel(parent, layoutName, dispatcher, windowId, 140), m_object(object) {}

CObjModalPanel::~CObjModalPanel() = default;

BOOL CObjModalPanel::OnInitDialog() {
    CModalPanel::OnInitDialog();
    return TRUE;
}

void CObjModalPanel::OnSize(UINT type, int cx, int cy) {
    CModalPanel::OnSize(type, cx, cy);
    // This runs on every change of size, so the dialog is centred again when FitHost adapts it to
    // another layout.
    CenterWindow(CWnd::GetDesktopWindow());
    // A dialog larger than the space it is centred in keeps its caption on the screen.
    CRect r;
    GetWindowRect(&r);
    // Only the negative edges are moved: a corner at -40, 10 goes to 0, 10. The size is left alone
    // by SWP_NOSIZE, so the move does not lead to another round of sizing.
    if (r.left < 0 || r.top < 0)
        SetWindowPos(nullptr, std::max(0L, static_cast<long>(r.left)), std::max(0L, static_cast<long>(r.top)), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RegisterObjectInfo() {
    // These tags connect the control types in layout files with the functions that build them, so
    // this must run before a layout that uses them is loaded. The hook below lets the frame open
    // the dialog without calling this code by name.
    ClassCreatorTable::Provide(Reanimation::FourCC("objp"), &CObjInfoPanel::CreateFromLayout);
    ClassCreatorTable::Provide(Reanimation::FourCC("objs"), &CObjInfoSheet::CreateFromLayout);
    ClassCreatorTable::Provide(Reanimation::FourCC("ptbx"), &MPaintBox::FromLayout);
    GetFrameServices().briefInfo = [](CWnd* frame, CmdDisp::CmdDispatcher* dispatcher, long windowId,
                                      const SSO_ID& object) { return ShowObjectInfo(frame, dispatcher, windowId, object); };
}

int ShowObjectInfo(CWnd* parent, CmdDisp::CmdDispatcher* dispatcher, long windowId, const SSO_ID& object) {
    // The dialog starts with the brief layout for every kind of object and keeps its own copy of
    // the object. It lives on the stack, which works because DoModal returns only when the dialog
    // has ended.
    CObjModalPanel dialog(parent, "media:layouts:OBI_Brief.ldf", dispatcher, windowId, object);
    return static_cast<int>(dialog.DoModal());
}

}  // namespace QVGUI
