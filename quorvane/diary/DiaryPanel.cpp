// QVGUI::CDiaryDialog and CDiaryPanel: the sky diary dialog, its month and year, its pages,
// the sky window's observer, date and zone, and the buttons.
#include "DiaryPanel.h"

#include "DaylightSaving.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "CmdDispatcher.h"
#include "DiaryData.h"
#include "DiaryFeatures.h"
#include "Features.h"
#include "HandlerTable.h"
#include "DiarySheet.h"
#include "DiaryStrings.h"
#include "EarthObserver.h"
#include "HomeLocation.h"
#include "ImgPopButton.h"
#include "LayoutFile.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "win/win32.h"
#include "TabControl.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CWinApp.h"
#include "mfc/CommonControls.h"
#include "CmdIds.h"
#include "DiaryControls.h"

namespace QVGUI {

using namespace DiaryControls;

namespace {

// The place catalogues of the sky-window panels.
int CatalogueFinder(char* name, long body, int variant, double latitude, double longitude) {
    std::string found;
    if (!FindNearestFeature(found, body, variant, static_cast<float>(latitude), static_cast<float>(longitude)))
        return 0;
    // The buffer holds 256 bytes by the finder's contract, so a longer name is cut to 255
    // characters and still ends in a zero.
    std::snprintf(name, 256, "%s", found.c_str());
    return 1;
}

// Calls go through this one pointer for the whole program. It starts on the catalogues, and a
// finder set later stays until the next SetDiaryFeatureFinder.
DiaryFeatureFinder g_featureFinder = &CatalogueFinder;

}  // namespace

void SetDiaryFeatureFinder(DiaryFeatureFinder finder) { g_featureFinder = finder; }

int DiaryFindNearestFeature(char* name, long body, int variant, double latitude, double longitude) {
    // Without a finder the name buffer is left as it was, so the caller must have put an empty
    // string there if it reads the name regardless of the result.
    return g_featureFinder ? g_featureFinder(name, body, variant, latitude, longitude) : 0;
}

// ---- the dialog

CDiaryDialog::CDiaryDialog(CWnd* parent, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher, long windowId,
                           UINT templateId, int startTab)
    : CModalPanel(parent, layoutName, dispatcher, windowId, templateId), m_startTab(startTab) {}

CDiaryDialog::~CDiaryDialog() = default;

BOOL CDiaryDialog::OnInitDialog() {
    CModalPanel::OnInitDialog();
    // The explanations of the events are read when an event is chosen; a damaged file of
    // them is told now, over the diary, and the diary without its layout does not open.
    const char* texts = QuorvanePath::GetPath(DiaryText(6200).c_str());
    std::string unused;
    // The text itself is dropped; the call is made for its side effect, as ReadTextBlockFile
    // reports a damaged file through UserFile::Tell. A missing file gives false without a report.
    if (texts != nullptr) ReadTextBlockFile(texts, unused);
    ShowToldProblems(m_hWnd);
    // EndDialog here makes DoModal return IDCANCEL, which OpenDiary hands to its caller. The
    // return must come before the lines below, which work on the content.
    if (m_content == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (auto* panel = dynamic_cast<CDiaryPanel*>(m_content)) panel->SelectTab(m_startTab);
    // The pages are laid out in pixels: the dialog takes their size should the dialog font
    // have made the template a little larger or smaller.
    FitDialogToPanel(this, m_content);
    // Centring follows the fit, because a change of size afterwards would leave the dialog off
    // centre.
    CenterWindow(CWnd::GetDesktopWindow());
    return TRUE;
}

int OpenDiary(CWnd* parent, CmdDisp::CmdDispatcher* dispatcher, long windowId, int tab) {
    // The constructor just stores the tab; OnInitDialog selects it once the content panel exists.
    // The dialog is deleted here after the modal loop has ended, so no caller may keep a pointer
    // to it.
    auto* dialog = new CDiaryDialog(parent, "media:layouts:Diary.ldf", dispatcher, windowId, CDiaryDialog::kTemplate,
                                    tab);
    const int result = static_cast<int>(dialog->DoModal());
    delete dialog;
    return result;
}

// ---- the panel

CDiaryPanel::CDiaryPanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
    LoadBackground(0);
    RaiseControls();
    // With no month chosen, SyncMonth computes -1 + 1 = 0, which equals no real month. The first
    // date that arrives therefore counts as a change and fills the month, year and era controls.
    if (auto* months = dynamic_cast<ImgPopButton*>(FindControl(kMonthButton))) months->SetCurrentItem(-1);
}

CDiaryPanel::~CDiaryPanel() {
    // The handlers go before anything else, so that no command from the sky window can reach a
    // panel whose controls or engine are already gone.
    CmdDisp::RemoveHandlerTable(m_handlers);
    // The pages borrow the engine: they go first.
    DestroyControls();
    delete m_solSys;
    m_solSys = nullptr;
    // Finish is paired with the Init in AttachDispatcher; a panel that was never attached has
    // counted nothing and must not call it.
    if (m_etutCounted) ET_UT::Finish();
    if (m_usesHome) g_HomeLoc.m_InUse = 0;
}

CWnd* CDiaryPanel::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* panel = new CDiaryPanel(parent, stream);
    // A panel whose window was not created is deleted here, so the caller gets either a panel with
    // a window or null.
    if (panel->m_hWnd == nullptr) {
        delete panel;
        return nullptr;
    }
    return panel;
}

int CDiaryPanel::LoadBackground(int) {
    if (m_background == nullptr) return 0;
    return m_background->LoadBitmap(135) ? 1 : 0;
}

void CDiaryPanel::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    // The null test makes a second attach keep the same engine, to which pages may hold pointers,
    // and keeps ET_UT::Init at one call per panel. The engine exists before the controls below
    // receive the dispatcher.
    if (m_solSys == nullptr) {
        m_solSys = new COrbitane();
        m_solSys->InitSys(const_cast<char*>(""));
        ET_UT::Init(const_cast<char*>(""));
        m_etutCounted = true;
    }
    Reader::AttachDispatcher(dispatcher, context);
    for (CWnd* c : m_controls)
        if (Reanimation::Reader* r = WindowReader(c)) r->AttachDispatcher(dispatcher, context);
    // Registration happens once, on the first attach; a second one would leave the destructor with
    // just one of two tables to remove. The table is static and shared, while the registration
    // binds it to this panel.
    if (m_handlers.dispatcher == nullptr) {
        static const CmdDisp::HandlerEntry<CDiaryPanel> kHandlers[] = {
            {CmdDisp::CmdSetObserver, &CDiaryPanel::OnObserver},
            {CmdDisp::CmdObserverDate, &CDiaryPanel::OnDate},
            {CmdDisp::CmdObserverTimeZone, &CDiaryPanel::OnTimeZone},
        };
        m_handlers = CmdDisp::RegisterHandlerTable(dispatcher, this, kHandlers);
    }
}

TabControl* CDiaryPanel::Tabs() { return dynamic_cast<TabControl*>(FindControl(kPagesTab)); }

void CDiaryPanel::SetPanelText(long id, const std::string& text) { SetChildTextOf(this, id, text, true); }

std::string CDiaryPanel::PanelText(long id) { return ChildTextOf(this, id); }

bool CDiaryPanel::ObserverOnEarth() const {
    // All three fields must match. OnObserver uses the answer to choose between asking for the
    // place's time zone and falling back to the home location.
    return m_observer.placeKind == 0 && m_observer.bodyKind == SSO_Kind("plnt") && m_observer.bodyNumber == 3;
}

double CDiaryPanel::LocalOffset(double jd) const {
    return Facetra::LocalOffsetHours(m_timeZone, jd) / 24.0;
}

// ---- commands from the sky window

long CDiaryPanel::OnObserver(unsigned long, CmdDisp::CmdData* data) {
    // Data of another type gives a null pointer; the handler then answers 1, not handled, and the
    // panel's state stays as it was.
    auto* d = dynamic_cast<CmdDisp::TCmdData<Facetra::FULL_OBSERVER>*>(data);
    if (d == nullptr) return 1;
    m_observer = d->m_value.GetObserver<OBSERVER>();
    // For a place on Earth the observer is not announced yet: PlaceKnown is left to OnTimeZone, so
    // that this message does not refresh the new place with the earlier zone. Elsewhere the home
    // location supplies observer and zone together, and PlaceKnown can follow at once.
    if (ObserverOnEarth()) {
        AskSkyWindow(603);
        return 0;
    }
    UseHomeLocation();
    PlaceKnown();
    return 0;
}

long CDiaryPanel::OnDate(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<Facetra::Date>*>(data);
    if (d == nullptr) return 1;
    m_date = d->m_value;
    m_haveDate = true;
    m_changed |= kDateChanged;
    // Date and place may arrive in either order, and the one that comes second posts the refresh.
    // Until then the change bits collect in m_changed, so the earlier arrival is not lost. Posting
    // lets the handler return before a search begins.
    if (m_haveObserver && m_hWnd) PostMessage(WM_COMMAND, kRefresh, 0);
    return 0;
}

long CDiaryPanel::OnTimeZone(unsigned long, CmdDisp::CmdData* data) {
    auto* d = dynamic_cast<CmdDisp::TCmdData<Facetra::TimeZone>*>(data);
    if (d == nullptr) return 1;
    m_timeZone = d->m_value;
    PlaceKnown();
    return 0;
}

void CDiaryPanel::PlaceKnown() {
    // This is the counterpart of OnDate: the refresh is posted here if the date came first, and
    // otherwise OnDate posts it.
    m_haveObserver = true;
    m_changed |= kPlaceChanged;
    if (m_haveDate && m_hWnd) PostMessage(WM_COMMAND, kRefresh, 0);
}

void CDiaryPanel::AskSkyWindow(unsigned long id) {
    auto* ask = new CmdDisp::TCmdData<char>(1);
    // The window id travels in the high word: id 2 becomes 131072. An answer of 0, also used when
    // there is no dispatcher, means nobody took the request, so it is still owned and deleted
    // here.
    const long taken = m_dispatcher ? m_dispatcher->DeferredRun(id, 12, ask, m_context << 16, 1) : 0;
    if (taken == 0) delete ask;
}

void CDiaryPanel::UseHomeLocation() {
    m_observer = Facetra::HomeObserverAs<OBSERVER>();
    m_timeZone.localTimeAvailable = 1;
    m_timeZone.offsetHours = g_HomeLoc.m_ZoneOffset;
    m_timeZone.daylightSaving = g_HomeLoc.m_DaylightSaving;
    // The shift is stored apart from the zone hours, as 1 hour or 0, since LocalOffsetHours works
    // from the whole zone record and the instant.
    m_timeZone.daylightShiftHours = g_HomeLoc.m_DaylightSaving ? 1 : 0;
    m_usesHome = true;
    // The destructor resets this mark, but only if m_usesHome is set, so both must be set
    // together. ShowPlace also reads m_usesHome to fall back on text 6300 when no feature is
    // found.
    g_HomeLoc.m_InUse = 1;
    m_placeName = DiaryText(6300);
}

void CDiaryPanel::SelectTab(int index) {
    if (TabControl* tabs = Tabs()) tabs->SelectAndNotify(index);
}

void CDiaryPanel::OnPaint() {
    Default();
    if (m_firstPaint) {
        // The flag is cleared before the request is posted, so later paints do not ask again. The
        // post lets this paint finish first.
        m_firstPaint = false;
        PostMessage(WM_COMMAND, kRequestObserver, 0);
    }
}

void CDiaryPanel::RequestObserverData() {
    // With a sky window the answers come later through the three handlers, and nothing more is
    // done here. Without one, the code below fills date and place itself and posts a single
    // refresh for both.
    if (m_context >= 1) {
        AskSkyWindow(602);
        return;
    }
    // No sky window: the computer's clock (universal time) at the home location.
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    long day;
    double fraction;
    DJ(&day, &fraction, static_cast<short>(now.wYear), static_cast<short>(now.wMonth), static_cast<short>(now.wDay),
       static_cast<short>(now.wHour), static_cast<short>(now.wMinute), now.wSecond + now.wMilliseconds / 1000.0);
    Adjust_JD(&day, &fraction);
    m_date.day = day;
    m_date.fraction = fraction;
    m_changed |= kDateChanged;
    m_haveDate = true;
    UseHomeLocation();
    m_haveObserver = true;
    m_changed |= kPlaceChanged;
    if (m_hWnd) PostMessage(WM_COMMAND, kRefresh, 0);
}

BOOL CDiaryPanel::OnCommand(WPARAM wParam, LPARAM) {
    const UINT id = LOWORD(wParam);
    switch (id) {
        case kRequestObserver:
            RequestObserverData();
            return TRUE;
        case kRefresh:
            Refresh();
            return TRUE;
        case kMonthButton:
            // SyncMonth answers false when the chosen month and year are already those of m_date,
            // so choosing the same month again starts no search.
            if (SyncMonth(true)) {
                m_changed |= kSearchAgain;
                if (m_hWnd) PostMessage(WM_COMMAND, kRefresh, 0);
                if (TabControl* tabs = Tabs()) {
                    // The other month page still lists the old month. Emptying its list makes
                    // OnPageSelected find it empty and search when the user turns to it; from the
                    // events page, for example, the planets page is emptied.
                    const int other = m_pageId == kEventsPage ? kPlanetsPage : kEventsPage;
                    if (auto* page = dynamic_cast<CDiarySheet*>(tabs->FindPageById(other))) {
                        page->BindResultList();
                        if (page->m_list && page->m_list->GetItemCount() > 0) page->m_list->DeleteAllItems();
                    }
                }
            }
            return TRUE;
        case kPagesTab:
            // m_page is still the page being left here. The search must be stopped before
            // OnPageSelected points m_page at the new page, after which the old one would run on
            // unseen.
            if (m_page != nullptr && m_page->m_searching) m_page->StopSearch();
            OnPageSelected();
            return TRUE;
        case kBodyNamesBox:
            if (m_pageId == kPlanetsPage && m_page != nullptr) {
                CWnd* box = FindControl(kBodyNamesBox);
                const bool on = box && box->SendMessage(BM_GETCHECK, 0, 0) != 0;
                SetChartShowsNames(m_page, on);
            }
            return TRUE;
        case kPrintButton:
            if (CWnd* parent = GetParent())
                if (auto* modal = dynamic_cast<CModalPanel*>(CWnd::FromHandlePermanent(parent->GetSafeHwnd())))
                    if (m_page != nullptr) modal->PrintContent(m_page);
            return TRUE;
        case kCloseButton:
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE, 0, 0);
            return FALSE;
        case kShowButton:
            if (m_page != nullptr) m_page->ShowSelected();
            return TRUE;
        case kShowCloseButton:
            // The event is shown before the close, while the page and its selection still exist.
            if (m_page != nullptr) m_page->ShowSelected();
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE, 0, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void CDiaryPanel::Refresh() {
    // The steps run in this order because the date step can set kSearchAgain, which the last step
    // then serves in the same call. With m_changed at 3, the place is shown, the month
    // synchronised, and a search started if the month moved. Each bit is cleared before its work.
    if (m_changed & kPlaceChanged) {
        m_changed &= ~kPlaceChanged;
        ShowPlace();
    }
    if (m_changed & kDateChanged) {
        m_changed &= ~kDateChanged;
        // The pages of whole years open on the year of the sky window's date.
        const CivilTime sky = CalendarOf(m_date.day, m_date.fraction);
        if (TabControl* tabs = Tabs())
            for (long pageId : {kConjunctionsPage, kEclipsesPage})
                if (auto* years = dynamic_cast<CDiaryYearsSheet*>(tabs->FindPageById(pageId)))
                    years->ShowYear(sky.year);
        if (SyncMonth(false)) m_changed |= kSearchAgain;
    }
    if (m_changed & kSearchAgain) {
        // On the other pages the bit stays set, so a later Refresh on the events or planets page
        // still starts the search. It also stays set while date, observer or page is lacking.
        if (m_pageId != kEventsPage && m_pageId != kPlanetsPage) return;
        if (m_haveDate && m_haveObserver && m_page != nullptr) {
            m_changed &= ~kSearchAgain;
            m_page->StartSearch();
        }
    }
}

void CDiaryPanel::ShowPlace() {
    GMS g{};
    Rad2GMS(m_observer.longitude, &g, 1);
    // The seconds are cut, not rounded: 12.9 is shown as 12. The sign is told by the text chosen,
    // not by the number.
    SetPanelText(13, DiaryFormat(6210, "iiis", int(g.degrees), int(g.minutes), int(g.seconds),
                                 DiaryText(g.sign == '-' ? 965 : 966).c_str()));
    Rad2GMS(Facetra::PlaceLatitude(m_observer), &g, 2);
    SetPanelText(15, DiaryFormat(6210, "iiis", int(g.degrees), int(g.minutes), int(g.seconds),
                                 DiaryText(g.sign == '-' ? 968 : 967).c_str()));
    char name[256] = {};
    const long body = m_observer.bodyNumber;
    // Variant 1 is tried only when variant 0 finds nothing. If both fail, the name is the home
    // text or empty, which also clears the name of an earlier place.
    if (DiaryFindNearestFeature(name, body, 0, Facetra::PlaceLatitude(m_observer), m_observer.longitude) == 1 ||
        DiaryFindNearestFeature(name, body, 1, Facetra::PlaceLatitude(m_observer), m_observer.longitude) == 1)
        m_placeName = name;
    else
        m_placeName = m_usesHome ? DiaryText(6300) : std::string();
    SetPanelText(11, m_placeName);
}

bool CDiaryPanel::SyncMonth(bool fromControls) {
    long day = m_date.day;
    double fraction = m_date.fraction;
    // The month and year of the date as it is shown (a hair before a month's end is the next).
    const CivilTime shown = CalendarOf(day, fraction);
    short y = shown.year, m = shown.month;
    auto* months = dynamic_cast<ImgPopButton*>(FindControl(kMonthButton));
    CWnd* yearField = FindControl(kYearEdit);
    CWnd* eraField = FindControl(kEraText);
    if (months == nullptr && yearField == nullptr && eraField == nullptr) return false;
    long year = std::atol(PanelText(20).c_str());
    // The year field carries no sign; the era text supplies it. A field of 44 with text 970 is
    // read as -44, the form in which CalendarOf's year is compared below.
    if (PanelText(21) == DiaryText(970)) year = -year;
    const long month = months ? months->GetCurrentItem() + 1 : 0;
    // When nothing changed, m_date keeps its exact instant instead of being moved to the first of
    // the month, and the callers start no search.
    if (year == y && month == m) return false;
    if (fromControls) {
        if (month < 1 || month > 12) return false;
        // As the year pages clamp their fields: 1..9999, or 1..4713 before the common era.
        if (year > 9999) year = 9999;
        if (year < -4713) year = -4713;
        if (year == 0) year = 1;
        // The limits above come before this cast, because a typed year such as 40000 does not fit
        // a short.
        y = static_cast<short>(year);
        m = static_cast<short>(month);
    } else {
        if (months) months->SetCurrentItem(m - 1);
        SetPanelText(20, DiaryFormat(6211, "i", std::abs(int(y))));
        SetPanelText(21, DiaryText(y < 0 ? 970 : 969));
    }
    if (months) {
        char caption[256] = {};
        // The caption is the button's own item text. If it has none, the month's string is used:
        // January is 985 + 1 = 986, December 997.
        if (months->GetItemText(m - 1, caption))
            SetPanelText(18, caption);
        else
            SetPanelText(18, DiaryText(985 + m));
    }
    // The date becomes 0h on the first of the month: 17 May turns into 1 May. The result true
    // tells the callers that the month moved and its events must be searched anew.
    DJ(&day, &fraction, y, m, 1, 0, 0, 0.0);
    m_date.day = day;
    m_date.fraction = fraction;
    return true;
}

void CDiaryPanel::OnPageSelected() {
    TabControl* tabs = Tabs();
    if (tabs == nullptr) return;
    m_page = dynamic_cast<CDiarySheet*>(tabs->GetCurrentPage());
    if (m_page == nullptr) return;
    m_pageId = static_cast<std::int16_t>(m_page->PageId());
    m_page->m_showProgress = false;
    m_page->EnableControls();
    m_page->BindResultList();
    // A page that already has rows is kept as it is, so turning back to it costs no new search. An
    // empty or absent list asks for one, which Refresh grants to the two month pages.
    const bool empty = m_page->m_list == nullptr || m_page->m_list->GetItemCount() == 0;
    if (empty && m_haveDate && m_haveObserver) {
        m_changed |= kSearchAgain;
        if (m_hWnd) PostMessage(WM_COMMAND, kRefresh, 0);
    }
}

}  // namespace QVGUI
