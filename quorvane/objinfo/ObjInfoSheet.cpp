// QVGUI::CObjInfoSheet: construction, binding to the panel, the observer's lines, the
// sub-pages' commands, the planet information file and the spectral class code.
#include "ObjInfoSheet.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EarthObserver.h"
#include "MListBox.h"
#include "MPaintBox.h"
#include "ObjInfoPanel.h"
#include "ObjInfoText.h"
#include "TabControl.h"
#include "win/win32.h"
#include "UserFile.h"
#include "ObjInfoControls.h"

namespace QVGUI {

using namespace ObjInfoControls;

// Builds an information sheet, fills it from its panel, and turns the commands of its sub-pages
// into new dates, periods and curves. The same class serves as owner and as sub-page: the owner
// keeps the dates, offsets and rows, and a sub-page passes its commands to it through
// m_ownerSheet. AttachPanel supplies the observer, date, object and calculation objects, and
// AttachSubPanels links the pages, so both must run before the commands can have their effect.
// Commands store the new setting first, mark old results as stale, and then call the method that
// redraws.
long g_stepDays[5] = {1, 10, 30, 90, 366};

CWnd* CObjInfoSheet::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    // The Sun stands in as the object until AttachPanel copies the panel's own.
    auto* sheet = new CObjInfoSheet(parent, stream, SSO_ID(SSO_Kind("plnt"), 10, "", 0));
    // The constructor cannot report that no window came into being, so this is tested here; the
    // caller then gets a null pointer and nothing to free.
    if (!::IsWindow(sheet->GetSafeHwnd())) {
        delete sheet;
        return nullptr;
    }
    return sheet;
}

// The labels of the state and rise/set lists scroll with their values, and the five days'
// columns of the sub-pages with one another, row beside row.
void CObjInfoSheet::LinkValueLists() {
    static const std::vector<int> kTogether[] = {{306, 307}, {406, 407}, {1021, 1022, 1023, 1024, 1025},
                                                 {2021, 2022, 2023, 2024, 2025}};
    // A layout need not hold all these lists: a group whose first list is missing is left
    // unlinked. ScrollWith is also called with the first list itself and with null for a missing
    // one, so it has to accept both.
    for (const std::vector<int>& ids : kTogether) {
        auto* first = dynamic_cast<MListBox*>(FindControl(ids.front()));
        for (int id : ids)
            if (first != nullptr)
                first->ScrollWith(dynamic_cast<MListBox*>(FindControl(id)));
    }
}

// The base class must have built the controls from the stream before the body runs, since
// LoadBackground and LinkValueLists look for them.
CObjInfoSheet::CObjInfoSheet(CWnd* parent, std::FILE* stream, const SSO_ID& object)
    : BasePanel(parent, stream), m_object(object) {
    LoadBackground(0);
    RaiseControls();
    LinkValueLists();
    // The table is global, so these values are set again for all sheets at once. Entry 0 is used
    // by the chart's period list alone; the other lists start at entry 1.
    g_stepDays[0] = 1;
    g_stepDays[1] = 10;
    g_stepDays[2] = 30;
    g_stepDays[3] = 90;
    g_stepDays[4] = 366;
    for (int i = 0; i < 5; ++i) {
        // The records are held by plain pointers and freed in the destructor. There is one pair
        // for each of the five day columns.
        m_weekPositions.push_back(new tagCURVISIBILITY);
        m_weekRows.push_back(new VISIBILITY);
    }
    m_chartDays.reserve(730);
    for (int i = 0; i < 730; ++i)
        m_chartDays.push_back(new VISIBILITY);
    m_dayEvents.reserve(400);
    // A capacity of 400 covers the longest period of 366 days, so growing from 10 entries to a
    // full year needs no new memory.
    m_curvePositions.reserve(400);
    m_curvePositions.resize(10);
    m_curveDays.reserve(400);
    m_curveDays.resize(10, 0);
    for (std::vector<double>& column : m_curveColumns) {
        column.reserve(400);
        column.resize(10, 0.0);
    }
}

// The five lists own their records. m_orbitane, m_visibility and m_timeZone are borrowed from the
// panel and are not freed here.
CObjInfoSheet::~CObjInfoSheet() {
    for (VISIBILITY* v : m_weekRows)
        delete v;
    for (tagCURVISIBILITY* v : m_weekPositions)
        delete v;
    for (VISIBILITY* v : m_riseSetRows)
        delete v;
    for (tagCURVISIBILITY* v : m_positionRows)
        delete v;
    for (VISIBILITY* v : m_chartDays)
        delete v;
}

int LendBackground(CBitmap* background, const std::vector<CWnd*>& controls) {
    // The panel's background: bitmap 135, lent to the spin, image and folder controls.
    if (background == nullptr || !background->LoadBitmap(135))
        return 0;
    for (CWnd* control : controls)
        if (auto* reader = dynamic_cast<Reanimation::Reader*>(control)) {
            const std::uint32_t code = reader->GetClassCode();
            if (code == Reanimation::FourCC("spin") || code == Reanimation::FourCC("sipb") ||
                code == Reanimation::FourCC("fldr"))
                reader->SetAuxValue(background);
        }
    return 1;
}

int CObjInfoSheet::LoadBackground(int) { return LendBackground(m_background, m_controls); }

// 2 is the Windows value for landscape, which the wide tables of 13 and 16 columns need.
short CObjInfoSheet::GetPrintOrientation() { return 2; }

// Decides whether the position table takes distance and size from each row or from the panel, and
// which curve a sheet starts with. A new kind of moving object must be added to this list, or it
// will be treated like a star.
bool CObjInfoSheet::IsSolarSystemType() const {
    static const std::uint32_t kinds[] = {SSO_Kind("plnt"), SSO_Kind("moon"), SSO_Kind("sun_"),
                                          SSO_Kind("uAST"), SSO_Kind("uCMT"), SSO_Kind("uSCO"),
                                          SSO_Kind("scft"), SSO_Kind("astr"), SSO_Kind("comt")};
    for (std::uint32_t k : kinds)
        if (m_object.kind == k)
            return true;
    return false;
}

// ---- binding

void CObjInfoSheet::AttachPanel(CObjInfoPanel* panel) {
    if (panel == nullptr)
        return;
    m_panel = panel;
    // The calculation objects are taken at the first attachment and kept afterwards. m_timeZone
    // points into the panel, so the panel must outlive its use and changes of the zone are seen at
    // once; the observer and dates below are copies and need another call.
    if (m_orbitane == nullptr) {
        m_orbitane = panel->m_orbitane;
        m_timeZone = &panel->m_timeZone;
    }
    if (m_visibility == nullptr)
        m_visibility = panel->m_visibility;
    m_observer = panel->m_observer;
    m_baseDate = panel->m_date;
    // Each of the four tables and curves has its own date, so that moving one leaves the others in
    // place.
    m_dateA = m_dateB = m_dateC = m_dateD = panel->m_date;
    m_object = panel->m_object;
    m_chartKind = IsSolarSystemType() ? 771 : 775;
    // Must follow the copying of the panel and observer, as it reads both.
    ShowObserverPlace();

    const std::string number = Format("%d", m_object.number);
    std::string prefix = panel->m_categoryTitle;
    std::string base;
    const std::uint32_t k = m_object.kind;
    if (k == SSO_Kind("star")) {
        base = "Media:ObjectInfo:Stars";
        prefix = "Star";
    } else if (k == SSO_Kind("ssdt")) {
        base = "Media:ObjectInfo:StarSystems";
    } else if (k == SSO_Kind("plnt")) {
        base = "Media:ObjectInfo:Planets:";
        // The title is a text of the string table, while the picture files have fixed names, so
        // the two known titles are replaced by fixed words. Any other title is used as it stands.
        if (prefix == Str(7119))
            prefix = "Planet";
        else if (prefix == Str(7118))
            prefix = "Star";
    } else if (k == SSO_Kind("scft")) {
        base = "Media:ObjectInfo:CS";
    } else if (k == SSO_Kind("nebu")) {
        base = "Media:ObjectInfo:Nebulae";
    } else if (k == SSO_Kind("gala")) {
        base = "Media:ObjectInfo:Galaxies";
        prefix = "G";  // the picture prefix of galaxies (their title is a text of the table)
    } else if (k == SSO_Kind("moon")) {
        base = "Media:ObjectInfo:Moons:";
        prefix = "Moon";
    } else if (k == SSO_Kind("comt")) {
        base = "Media:ObjectInfo:Comets:";
        prefix = "Comet";
    } else if (k == SSO_Kind("astr")) {
        base = "Media:ObjectInfo:Asteroids:";
        prefix = "Asteroid";
    } else if (k == SSO_Kind("clst")) {
        base = "Media:ObjectInfo:Clusters";
    }
    // Planet number 5 with the prefix "Planet" gives "Media:ObjectInfo:Planets:Planet_PD_5.pic".
    // The four names differ only in the two letters between the underscores.
    m_pictureA = base + prefix + "_PD_" + number + ".pic";
    m_pictureB = base + prefix + "_RM_" + number + ".pic";
    m_pictureC = base + prefix + "_EM_" + number + ".pic";
    m_pictureD = base + prefix + "_TE_" + number + ".pic";
}

// ---- the observer's lines

void CObjInfoSheet::ShowObserverPlace() {
    const int place = m_observer.placeKind;
    const char* placeText = place == 0 ? Str(7085) : place == 1 ? Str(7086) : place == 3 ? Str(7087)
                            : place == 4 ? Str(7088) : "";
    SetItemText(kPlaceText, placeText);
    const std::string bodyName = m_panel != nullptr ? m_panel->m_bodyName : std::string();
    SetItemText(kPlaceBodyText, place == 4 ? Format("%s ", Str(7089)) + bodyName : Format("%s ", Str(7090)) + bodyName);

    GMS first{}, second{};
    // For these places the body is passed along with the angles, and the result may carry a
    // compass letter or a plus or minus sign; the test of signStyle below handles both. Place 4
    // converts its angles directly, and an unknown place shows zeros.
    if (place == 0 || place == 1 || place == 3) {
        LonLatForObjects(SSO_ID(m_observer.bodyKind, m_observer.bodyNumber, ""), m_observer.longitude,
                         Facetra::PlaceLatitude(m_observer), &first, &second);
    } else if (place == 4) {
        Rad2GMS(m_observer.longitude, &first, 0);
        Rad2GMS(m_observer.latitude, &second, 2);
    } else {
        Rad2GMS(0, &first, 0);
        Rad2GMS(0, &second, 2);
    }
    // Only E and W are replaced by the letters of the string table; other signs pass unchanged. An
    // empty text keeps the original letter, so that no zero character gets into the line.
    auto letter = [](char c) {
        if (c == 'E' && Str(966)[0] != '\0')
            return Str(966)[0];
        if (c == 'W' && Str(965)[0] != '\0')
            return Str(965)[0];
        return c;
    };
    // The first coordinate decides the style of both lines. With signs, 12 degrees 30 minutes
    // reads +12°30'; with letters the sign is left out and the letter follows. A second coordinate
    // without a sign gets a plus.
    const bool signStyle = first.sign == '+' || first.sign == '-';
    if (signStyle) {
        SetItemText(kFirstCoordinateText, Format("%c%d" "\xB0" "%d'", first.sign, first.degrees, first.minutes));
        SetItemText(kSecondCoordinateText, Format("%c%d" "\xB0" "%d'", second.sign != '\0' ? second.sign : '+',
                                                  second.degrees, second.minutes));
    } else {
        SetItemText(kFirstCoordinateText,
                    Format("%d" "\xB0" "%d' %c", first.degrees, first.minutes, letter(first.sign)));
        SetItemText(kSecondCoordinateText,
                    Format("%d" "\xB0" "%d' %c", second.degrees, second.minutes, letter(second.sign)));
    }
}

// ---- sub-page commands

BOOL CObjInfoSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const long v = static_cast<long>(lParam);
    CObjInfoSheet* owner = m_ownerSheet;
    // This first switch sorts the commands: those listed are used up here even if nothing comes of
    // them, and the rest go to the base class. A new command must be added to both switches to
    // work.
    switch (id) {
    case kDaysPrintButton: case kDaysPeriodButton: case kDaysSpin:
    case kRiseSetPrintButton: case kRiseSetPeriodButton: case kRiseSetSpin:
    case kCurvesSpin: case kCurvesPeriodButton: case kCurveKindButton: case kChartSpin: case kChartPeriodButton:
        break;
    default:
        return BasePanel::OnCommand(wParam, lParam);
    }
    if (owner == nullptr)
        return TRUE;  // a sheet without an owner ignores the sub-page commands
    // A list index outside its list is ignored (the period table has five entries).
    const bool listFrom1 = v >= 0 && v <= 3;
    switch (id) {
    case kDaysPrintButton:
        owner->PrintPositionTable();
        break;
    case kDaysPeriodButton:
        if (!listFrom1)
            break;
        // Entry 0 is skipped, so v = 2 means 90 days and text 7015. Only the length and its label
        // change here; the rows are made when the table is printed.
        owner->m_stepC = g_stepDays[1 + v];
        if (owner->m_page1000 != nullptr)
            owner->m_page1000->SetItemText(kDaysPeriodText, Str(7013 + static_cast<unsigned long>(v)));
        break;
    case kDaysSpin:
        if (v == 0)
            break;
        // Steps add up in the offset, and the date is always counted from the base date: 5 and
        // then -2 give the base day + 3. A step of 0 has been left out above to spare a needless
        // recalculation.
        owner->m_offsetC += v;
        owner->m_dateC.day = owner->m_baseDate.day + owner->m_offsetC;
        // The marks must be set before the refresh, which would otherwise find its old results
        // still valid.
        owner->m_dirtySectionC = 1;
        owner->m_curveReady = 0;
        owner->RefreshColumnsPage();
        break;
    case kRiseSetPrintButton:
        owner->PrintRiseSetTable();
        break;
    case kRiseSetPeriodButton:
        if (!listFrom1)
            break;
        owner->m_stepA = g_stepDays[1 + v];
        if (owner->m_page2000 != nullptr)
            owner->m_page2000->SetItemText(kRiseSetPeriodText, Str(7013 + static_cast<unsigned long>(v)));
        break;
    case kRiseSetSpin:
        if (v == 0)
            break;
        owner->m_offsetA += v;
        owner->m_dateA.day = owner->m_baseDate.day + owner->m_offsetA;
        // Set before the refill for the same reason as in the day table.
        owner->m_dirtyTableA = 1;
        owner->RefillRiseSetTable();
        break;
    case kCurvesSpin:
        if (v == 0)
            break;
        owner->m_offsetD += v;
        owner->m_dateD.day = owner->m_baseDate.day + owner->m_offsetD;
        owner->m_lastStep = v;
        owner->m_curveReady = 0;
        // For the curves 1 means a shift of the date and 2 a new period.
        owner->m_actionV = 1;
        owner->OutCurveVisibility();
        break;
    case kCurvesPeriodButton:
        if (!listFrom1)
            break;
        owner->m_curveReady = 0;
        owner->m_stepD = g_stepDays[1 + v];
        if (owner->m_page3000 != nullptr)
            owner->m_page3000->SetItemText(kCurvesPeriodText, Str(7013 + static_cast<unsigned long>(v)));
        owner->m_actionV = 2;
        owner->OutCurveVisibility();
        break;
    case kCurveKindButton:
        owner->ChangeCurveKind(v);
        break;
    case kChartSpin:
        if (v == 0)
            break;
        owner->m_offsetB += v;
        owner->m_dateB.day = owner->m_baseDate.day + owner->m_offsetB;
        owner->m_lastStep = v;
        // The chart numbers its actions the other way round from the curves: 2 is the shift and 1
        // the new period.
        owner->m_action = 2;
        owner->RecalcVisibility();
        break;
    case kChartPeriodButton:
        if (v < 0 || v > 4)
            break;
        // This list has one more entry at its start, so the index is used directly and the texts
        // begin at 7012: v = 3 gives 90 days and text 7015, the same pair as index 2 of the other
        // lists.
        owner->m_stepB = g_stepDays[v];
        if (owner->m_page4000 != nullptr)
            owner->m_page4000->SetItemText(kChartPeriodText, Str(7012 + static_cast<unsigned long>(v)));
        owner->m_action = 1;
        owner->RecalcVisibility();
        break;
    default:
        break;
    }
    return TRUE;
}

void CObjInfoSheet::ChangeCurveKind(long v) {
    if (m_page3000 == nullptr || m_page3000->FindControl(kCurveKindText) == nullptr)
        return;
    int kind = m_chartKind;
    unsigned long text = 0;
    // The list for this kind has two entries, so index 1 means curve 773 here but 772 for other
    // objects. Another index keeps the present curve.
    if (m_object.kind == SSO_Kind("scft")) {
        if (v == 0) {
            kind = 771;
            text = 7044;
        } else if (v == 1) {
            kind = 773;
            text = 7046;
        }
    } else {
        switch (v) {
        case 0: kind = 771; text = 7044; break;
        case 1:
            // A curve not allowed for the object returns at once, leaving curve, label and drawing
            // as they were.
            if (!m_allowChart772)
                return;
            kind = 772;
            text = 7045;
            break;
        case 2: kind = 773; text = 7046; break;
        case 3:
            if (!m_allowChart774)
                return;
            kind = 774;
            text = 7047;
            break;
        case 4: kind = 775; text = 7048; break;
        default: kind = 0; break;
        }
    }
    m_chartKind = kind;
    // Without a new text the label is only repainted. The curve itself is drawn anew in either
    // case.
    if (text != 0)
        m_page3000->SetItemText(kCurveKindText, Str(text));
    else if (CWnd* item = m_page3000->FindControl(kCurveKindText))
        item->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    OutCurveVisibility();
}

// ---- the planet information file

std::string CObjInfoSheet::ReadPlanetInfoLine() {
    const char* path = QuorvanePath::GetPath("Catalogs:Planets&Moons:Pl_info2.txt");
    if (path == nullptr)
        return "";
    std::FILE* f = UserFile::OpenStreamOrTell(path);
    if (f == nullptr)
        return "";
    std::string result;
    std::string line;
    bool more = true;
    while (more) {
        // Lines are read whole (a very long one is cut at 64 KB; the rest is skipped).
        line.clear();
        // An int, so that the end of the file stays distinct from a byte of value 255.
        int c;
        while ((c = std::fgetc(f)) != EOF) {
            if (line.size() < 65536)
                line.push_back(static_cast<char>(c));
            if (c == '\n')
                break;
        }
        // A last line without a line feed is still examined, since the loop ends only after this
        // pass.
        more = c != EOF;
        if (line.empty())
            continue;
        char token[128] = {};
        // Blank lines give no token and are skipped, as are lines whose first word is a single
        // "#".
        if (std::sscanf(line.c_str(), "%127s", token) != 1 || std::strcmp(token, "#") == 0)
            continue;
        // atoi stops at the first character that is no digit, so "5,abc" matches number 5. Reading
        // goes on after a match, and the last matching line wins.
        if (std::atoi(token) == m_object.number) {
            result = line;
            // Commas and tabs become spaces, so that the fields can be read with white space
            // between them. The line feed stays.
            for (char& ch : result)
                if (ch == ',' || ch == '\t')
                    ch = ' ';
        }
    }
    std::fclose(f);
    return result;
}

// The code is ten times the place of the letter in kLetters plus the first digit after it: "G2V"
// gives 4 * 10 + 2 = 42, and "M" without a digit gives 60. Characters before the first known
// letter are skipped, and -1 means that none was found. The largest value, 109, fits a signed
// char.
signed char CObjInfoSheet::SpectralClassCode(const char* text) {
    static const char kLetters[] = "OBAFGKMSRNC";
    if (text == nullptr)
        return -1;
    const char* p = text;
    const char* found = nullptr;
    for (; *p != '\0'; ++p)
        if (std::strchr(kLetters, *p) != nullptr) {
            found = p;
            break;
        }
    if (found == nullptr)
        return -1;
    int code = 10 * static_cast<int>(std::strchr(kLetters, *found) - kLetters);
    for (p = found; *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9') {
            code += *p - '0';
            break;
        }
    return static_cast<signed char>(code);
}

void CObjInfoSheet::AttachSubPanels() {
    // Finds a page by way of its tab control and makes this sheet its owner, without which
    // OnCommand ignores the page's buttons. A missing tab control or page gives null, so the page
    // pointers must be tested before use.
    auto page = [this](int tab, int id) -> CObjInfoSheet* {
        auto* tabs = dynamic_cast<TabControl*>(FindControl(tab));
        auto* sheet = tabs != nullptr ? dynamic_cast<CObjInfoSheet*>(tabs->FindPageById(id)) : nullptr;
        if (sheet != nullptr)
            sheet->m_ownerSheet = this;
        return sheet;
    };
    m_page1000 = page(10000, 1000);
    m_page3000 = page(10000, 3000);
    m_page2000 = page(20000, 2000);
    m_page4000 = page(20000, 4000);
}

void CObjInfoSheet::RefreshTablePages() {
    // The pages are linked on every call, even when no refill is due, because the refills below
    // write to them.
    AttachSubPanels();
    if (m_dirtyTable) {
        // Cleared before the work, so a call arriving during the refill does not start it a second
        // time.
        m_dirtyTable = 0;
        HideProgress();
        RefillRiseSetTable();
        RecalcVisibility();
    }
}

}  // namespace QVGUI
