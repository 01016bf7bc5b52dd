// Value formatting of the object information sheet: angles, distances, periods, clock
// times, constellations and the placeholders of values that are not available; the text
// setters that redraw at once; catalogue field access with its defaults.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "BaseDB.h"
#include "MPaintBox.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "QuorvaneUnits.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "mfc/CButton.h"
#include "win/win32.h"

namespace QVGUI {

namespace {

// Stands in for a value that cannot be shown, such as a number that is no constellation or a time
// out of range. Fields missing from the catalogue use MissingText instead.
constexpr const char* kDash = "-----------";
// 88 abbreviations of three letters without separators, so entry n starts at 3 * n: 0 is And, 59
// is Ori, 87 is Vul. An insertion or a reordering would shift the names of the numbers after it.
constexpr const char* kConstellations =
    "AndAntApsAqrAqlAraAriAurBooCaeCamCncCVnCMaCMiCapCarCasCenCepCetChaCirColComCrACrBCrvCrtCruCygDelDorDraEquEri"
    "ForGemGruHerHorHyaHyiIndLacLeoLMiLepLibLupLynLyrMenMicMonMusNorOctOphOriPavPegPerPhePicPscPsAPupPyxRetSgeSgr"
    "ScoSclSctSerSexTauTelTriTrATucUMaUMiVelVirVolVul";

// Starts from a zeroed GMS, so a sign left unset reads as '\0', which the formatters print as '+'.
// Mode 3 splits into hours; the formatters print modes 0, 1 and 2 as degrees.
GMS Split(double radians, short mode) {
    GMS g{};
    Rad2GMS(radians, &g, mode);
    return g;
}

// Cut, not rounded: 59.9 shows as 59, so a text never reads 60 seconds and no carry into the
// minutes is needed.
int Seconds(const GMS& g) { return static_cast<int>(std::trunc(g.seconds)); }

// The Add...Line methods end here, so a list that is absent or has no window yet is passed over
// without an error.
void AddLine(CListBox* list, const std::string& text) {
    if (list != nullptr && ::IsWindow(list->GetSafeHwnd()))
        list->AddString(text.c_str());
}

}  // namespace

// The buffer holds 511 characters and the terminator; vsnprintf cuts longer texts. Arguments are
// not converted, so a %s needs a char pointer, never a std::string.
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// An unknown id gives an empty text, not null, so the result can go straight to a %s or into a
// std::string.
const char* Str(unsigned long id) {
    const char* text = Facetra::QV4Strings().GetString(id);
    return text != nullptr ? text : "";
}

std::string CObjInfoSheet::MissingText() { return Format(" %s", Str(7083)); }

// ---- list lines

void CObjInfoSheet::AddMagnitudeLine(CListBox* list, double m) { AddLine(list, Format("%7.2f", m)); }

std::string CObjInfoSheet::ConstellationText(int n) {
    // The library's "none" (255, or -1 through a signed char) and anything else outside
    // 0..87 is no constellation.
    if (n < 0 || n > 87)
        return kDash;
    return std::string(kConstellations + 3 * n, 3);
}

void CObjInfoSheet::AddConstellationLine(CListBox* list, short n) { AddLine(list, ConstellationText(n)); }

void CObjInfoSheet::AddDegreesLine(CListBox* list, double degrees) { AddLine(list, Format("%3.1f" "\xB0", degrees)); }

void CObjInfoSheet::AddElongationLine(CListBox* list, double v) {
    // The sign only picks the letter: above 0 is W, while 0 and below is E. The number is printed
    // without its sign.
    AddLine(list, Format(v > 0 ? "%3.1f" "\xB0" "W" : "%3.1f" "\xB0" "E", std::fabs(v)));
}

void CObjInfoSheet::AddPercentLine(CListBox* list, short p) { AddLine(list, Format("%d%c", p, '%')); }

std::string CObjInfoSheet::FormatDistance(double au) {
    // 999999 marks an unknown distance. The fraction is ignored, so 999999.4 counts as the mark
    // too.
    if (std::isfinite(au) && std::trunc(au) == 999999.0)
        return kDash;
    return FormatDistanceText(au);
}

void CObjInfoSheet::AddDistanceLine(CListBox* list, double au) { AddLine(list, FormatDistance(au)); }

std::string CObjInfoSheet::FormatPeriod(double days) {
    // Below one day the period is shown as hours and minutes, with the seconds dropped: 0.26 day
    // is 6.24 hours and reads 06h14m. From 1.0 on it is printed in days with three decimals.
    if (days < 1.0) {
        // The day's part as an hour angle, turned with the cut 2π the periods shown have
        // always been split with: a period on a minute's edge keeps the minute it showed.
        const GMS g = Split(days * kTwoPiTruncated, 3);
        return Format(" %2.2dh%2.2dm", g.degrees, g.minutes);
    }
    return Format(" %7.3f %s", days, Str(7103));
}

std::string CObjInfoSheet::FormatDuration(double days) {
    // The factor is 1/365, a year of 365 days: 730 days read 2.00 years, while 100 days stay in
    // days.
    const double years = days * 0.0027397260273972603;
    // Written as a negated comparison so that NaN is caught together with negative values.
    if (!(years >= 0) || years > 100000)
        return Format(" %s", Str(7083));
    if (years >= 1)
        return Format("%6.2f %s", years, Str(7108));
    return Format("%6.2f %s", days, Str(7103));
}

namespace {

// The long angle texts: signed puts the sign character first where the format has one.
std::string LongAngle(double radians, short mode, bool withSign) {
    const GMS g = Split(radians, mode);
    const int d = g.degrees, m = g.minutes, s = Seconds(g);
    // Only modes 1 and 2 print the sign; modes 0 and 3 leave it out even when it was asked for.
    const std::string sign = withSign ? std::string(1, g.sign != '\0' ? g.sign : '+') : std::string();
    switch (mode) {
    case 3: return Format("%2.2dh%2.2dm%2.2ds", d, m, s);
    case 2: return sign + Format("%2.2d" "\xB0" "%2.2d'%2.2d\"", d, m, s);
    case 0: return Format("%3.3d" "\xB0" "%2.2d'%2.2d\"", d, m, s);
    case 1:
        // The first unit without padding (a diameter of 8" is not 08"), the others in two digits.
        if (std::abs(d) != 0)
            return sign + Format("%d" "\xB0" "%2.2d'%2.2d\"", d, m, s);
        if (std::abs(m) != 0)
            return sign + Format("%d'%2.2d\"", m, s);
        if (std::abs(s) != 0)
            return sign + Format("%d\"", s);
        // An angle under one second has no unit left to show and gives an empty text.
        return "";
    default: return "---------";
    }
}

}  // namespace

std::string CObjInfoSheet::FormatAngle(double radians, short mode) { return LongAngle(radians, mode, false); }

std::string CObjInfoSheet::FormatSignedAngle(double radians, short mode) { return LongAngle(radians, mode, true); }

// Seconds are dropped, not rounded: 69 degrees 47 minutes 50 seconds still reads 47'. Unlike the
// long form, modes 0, 1 and 2 always carry a sign, except for the zero text of mode 1.
std::string CObjInfoSheet::FormatShortAngle(double radians, short mode) {
    const GMS g = Split(radians, mode);
    const int d = g.degrees, m = g.minutes;
    const char c = g.sign != '\0' ? g.sign : '+';
    switch (mode) {
    case 3: return Format("%2.2dh%2.2dm", d, m);
    // The first unit without padding ("+69\xB047'"), the others in two digits.
    case 2:
    case 0: return Format("%c%d" "\xB0" "%2.2d'", c, d, m);
    case 1:
        if (std::abs(d) != 0)
            return Format("%c%d" "\xB0" "%2.2d'", c, d, m);
        if (std::abs(m) != 0)
            return Format("%c%d'", c, m);
        return "0" "\xB0" "0'";
    default: return kDash;
    }
}

void CObjInfoSheet::AddAngleLine(CListBox* list, double radians, short mode) { AddLine(list, FormatAngle(radians, mode)); }

void CObjInfoSheet::AddSignedAngleLine(CListBox* list, double radians, short mode) {
    AddLine(list, FormatSignedAngle(radians, mode));
}

void CObjInfoSheet::AddShortAngleLine(CListBox* list, double radians, short mode) {
    AddLine(list, FormatShortAngle(radians, mode));
}

void CObjInfoSheet::AddEmptyLine(CListBox* list) { AddLine(list, ""); }

void CObjInfoSheet::AddDashLine(CListBox* list) { AddLine(list, kDash); }

std::string CObjInfoSheet::FormatTime(double jd) {
    const double whole = std::trunc(jd);
    // Zero, negative and NaN dates fail the first test, absurdly large ones the second, so they
    // show dashes and never reach CivilMinute.
    if (!(whole >= 1) || whole > 1e8)
        return kDash;
    return FormatClock(CivilMinute(jd));
}

void CObjInfoSheet::AddTimeLine(CListBox* list, double jd) { AddLine(list, FormatTime(jd)); }

// ---- text setters

void CObjInfoSheet::SetWindowTextRedraw(CWnd* window, std::string text) {
    if (window == nullptr || !::IsWindow(window->GetSafeHwnd()))
        return;
    window->SetWindowText(text.c_str());
    // RDW_UPDATENOW paints before the call returns, so the text appears even while a long
    // computation keeps the message loop waiting.
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CObjInfoSheet::SetItemOf(CWnd* owner, int id, const std::string& text) {
    if (owner == nullptr || !::IsWindow(owner->GetSafeHwnd()))
        return;
    // Direct children are tried first; if the owner is a BasePanel, its FindControl is asked next.
    // An id found by neither leaves item null, which SetWindowTextRedraw ignores.
    CWnd* item = owner->GetDlgItem(id);
    if (item == nullptr)
        if (auto* panel = dynamic_cast<BasePanel*>(owner))
            item = panel->FindControl(id);
    SetWindowTextRedraw(item, text);
}

void CObjInfoSheet::SetItemText(int id, std::string text) { SetItemOf(this, id, text); }

void CObjInfoSheet::SetCurveItemText(int id, std::string text) { SetItemOf(m_page3000, id, text); }

void CObjInfoSheet::SetPageItemText(int id, std::string text) { SetItemOf(m_page4000, id, text); }

// ---- catalogue fields

namespace {

// The field getters below read through this pointer and fall back to their own default when it is
// null or the read fails. v is used only after a successful read, which is why it can stay
// uninitialised.
Facetra::BaseDB* CurrentDB(CObjInfoPanel* panel) { return panel != nullptr ? panel->m_objectDB : nullptr; }

}  // namespace

unsigned char CObjInfoSheet::GetFieldByte(int n) {
    long long v;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    // Only the low 8 bits are kept: a stored 300 comes back as 44.
    return db != nullptr && db->ReadInteger(n, v) ? static_cast<unsigned char>(v) : 0;
}

short CObjInfoSheet::GetFieldShort(int n) {
    long long v;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    return db != nullptr && db->ReadInteger(n, v) ? static_cast<short>(v) : 0;
}

char CObjInfoSheet::GetFieldChar(int n) {
    char c;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    // The default is the digit '0', not a null character.
    return db != nullptr && db->ReadChar(n, c) ? c : '0';
}

long CObjInfoSheet::GetFieldLong(int n) {
    long long v;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    // Goes through 32 bits first, so the result is the same whatever the width of long. A missing
    // value gives -123456, where GetFieldLongOrZero gives 0.
    return db != nullptr && db->ReadInteger(n, v) ? static_cast<long>(static_cast<std::int32_t>(v)) : -123456;
}

long CObjInfoSheet::GetFieldLongOrZero(int n) {
    long long v;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    return db != nullptr && db->ReadInteger(n, v) ? static_cast<long>(static_cast<std::int32_t>(v)) : 0;
}

float CObjInfoSheet::GetFieldFloat(int n) {
    double v;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    // The default lies below the -12345 that FormatArcsecField and FormatArcminField test for, so
    // a missing field passed on to them shows the missing text.
    return db != nullptr && db->ReadNumber(n, v) ? static_cast<float>(v) : -12345.6f;
}

std::string CObjInfoSheet::FormatFieldFloat(int n) {
    double v;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    // Asks the database directly, so a missing field is recognised by the failed read and not by a
    // marker value.
    if (db == nullptr || !db->ReadNumber(n, v))
        return MissingText();
    return Format(" %7.3f", static_cast<double>(static_cast<float>(v)));
}

std::string CObjInfoSheet::GetFieldText(int n) {
    std::string text;
    Facetra::BaseDB* db = CurrentDB(m_panel);
    if (db == nullptr || !db->ReadText(n, text))
        return MissingText();
    return text;
}

MPaintBox* CObjInfoSheet::PaintBox(int id) { return dynamic_cast<MPaintBox*>(FindControl(id)); }

void CObjInfoSheet::ShowMagnitudeOnScale(int textItem, int scaleBox, double m) {
    MPaintBox* box = PaintBox(scaleBox);
    // NaN fails both comparisons and is shown as missing, with the marker taken off the scale.
    if (m > -30 && m < 30) {
        SetItemText(textItem, Format(" %5.3f", m));
        if (box != nullptr) {
            // The scale starts at -30 and gives 3.5 pixels to a whole magnitude; fractions do not
            // move the marker. For 6.7 the sum 36.7 is cut to 36, which gives position 126.
            box->m_markerPos = static_cast<int>(std::trunc(std::trunc(m + 30) * 3.5));
            box->m_showMarker = 1;
        }
    } else {
        SetItemText(textItem, MissingText());
        if (box != nullptr)
            box->m_showMarker = 0;
    }
    if (box != nullptr && ::IsWindow(box->GetSafeHwnd()))
        box->CWnd::Invalidate(TRUE);
}

void CObjInfoSheet::MarkPictureBox(int id) {
    if (MPaintBox* box = PaintBox(id))
        box->Invalidate();
}

// Takes seconds of arc and changes to minutes from 60 on: 45 reads 45.00" and 90 reads 1.50'.
std::string CObjInfoSheet::FormatArcsecField(double v) {
    if (v < -12345)
        return MissingText();
    if (v < 60)
        return Format(" %4.2f\"", v);
    return Format(" %4.2f'", v / 60);
}

// The same rule one unit up, from minutes of arc to degrees: 90 reads 1.50 degrees.
std::string CObjInfoSheet::FormatArcminField(double v) {
    if (v < -12345)
        return MissingText();
    if (v < 60)
        return Format(" %4.2f'", v);
    return Format(" %4.2f" "\xB0", v / 60);
}

void CObjInfoSheet::LoadBoxPicture(int id, const char* path) {
    if (MPaintBox* box = PaintBox(id)) {
        // The picture is loaded even if the box has no window yet; only the repaint, limited to
        // the picture's rectangle, needs one.
        box->LoadPicture(path);
        if (::IsWindow(box->GetSafeHwnd()))
            box->InvalidateRect(&box->m_picture, TRUE);
    }
}

}  // namespace QVGUI
