// The solar-system pages of the object information sheet: orbital elements (300),
// physical data of planets and moons (400) and the object's picture (500).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MPaintBox.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "QuorvaneUnits.h"
#include "ephemix.h"
#include "win/win32.h"
#include "ObjInfoControls.h"

namespace QVGUI {

using namespace ObjInfoControls;

namespace {

// The tokens of a line: runs of non-blank characters, each cut to 127 characters.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    // Each pass skips the blanks, then takes the run after them. "ab  c " gives "ab" (start 0, i
    // 2) and "c" (start 4, i 5).
    std::size_t i = 0;
    while (i < line.size()) {
        // isspace is undefined for a negative value, which a plain char above 127 can be; hence
        // the cast.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // Trailing blanks end the last pass with i equal to start, and no empty token is added.
        // What exceeds 127 characters is dropped, not made a token of its own, so the numbers of
        // later tokens hold.
        if (i > start)
            out.push_back(line.substr(start, std::min<std::size_t>(i - start, 127)));
    }
    return out;
}

// Token n (1-based), empty when the line has fewer.
const char* Token(const std::vector<std::string>& t, std::size_t n) { return n >= 1 && n <= t.size() ? t[n - 1].c_str() : ""; }

}  // namespace

// ---- page 300

void CObjInfoSheet::FillOrbitPage() {
    const std::uint32_t k = m_object.kind;
    const bool planet = k == SSO_Kind("plnt"), moon = k == SSO_Kind("moon"), asteroid = k == SSO_Kind("astr"),
               comet = k == SSO_Kind("comt");
    // Objects of other kinds leave before any control is written.
    if (!planet && !moon && !asteroid && !comet)
        return;
    MotionDataSSO m;
    m.id = m_object;
    if (m_orbitane != nullptr) {
        // The elements at the panel's instant (universal time; the ephemeris runs in
        // dynamical time).
        const double tt = m_baseDate.fraction + ET_UT::Get(m_baseDate.day, m_baseDate.fraction) / kSecondsPerDay;
        // The instant has to be set before the motion data are asked for, and m.id must already
        // name the body.
        m_orbitane->UpdateSys(m_baseDate.day, tt);
        m_orbitane->GetMotionInfoSSO(&m);
    }
    const Elements& e = m.elements;
    // A row's label and value sit at the same offset from two control bases. The parameter k is
    // that row number and hides the object's kind of the same name.
    auto line = [this](int k, unsigned long label, const std::string& value) {
        SetItemText(kElementLabelBase + k, Str(label));
        SetItemText(kElementValueBase + k, value);
    };
    SetItemText(kElementsCaption, Str(moon ? 7113 : 7114));
    if (comet) {
        // The perihelion distance: the service gives it for an orbit of e >= 1, the
        // semi-major axis below.
        const double q = e.e < 1 ? e.a * (1 - e.e) : e.a;
        // With a = 4 and e = 0.75 the row shows 4 * 0.25 = 1.0000000. At e = 1 the product would
        // be 0 whatever the orbit.
        line(1, 7065, Format("%9.7f", q));
        // Seven decimals keep a nearly parabolic orbit apart from a parabola: 0.9998 would read
        // 1.000 in the three decimals used for the other kinds.
        line(2, 7056, Format("%9.7f", e.e));
    } else {
        line(1, 7055, FormatDistance(e.a));
        line(2, 7056, Format("%5.3f", e.e));
    }
    if (moon)
        line(3, 7066, FormatSignedAngle(e.i, 1));
    else
        line(3, 7057, FormatShortAngle(e.i, 1));
    line(4, 7058, FormatShortAngle(e.omega, 0));
    line(5, 7059, FormatShortAngle(e.Omega, 0));
    line(6, 7060, FormatShortAngle(e.M, 0));
    // A period of 0 or below (an open orbit) is not available.
    line(7, 7061, m.orbitalPeriod > 0 ? FormatDuration(m.orbitalPeriod) : MissingText());
    if (planet)
        line(8, 7062, m.synodicPeriod > 0 ? FormatDuration(m.synodicPeriod) : MissingText());
    // Row 8 is shared: the synodic period for a planet, the magnitude for an asteroid or comet. A
    // moon writes nothing there.
    if (asteroid || comet)
        line(8, 7064, Format("%5.3f", static_cast<double>(m.magnitude)));
    if (planet || moon) {
        // A retrograde rotation comes as a negative period: its length with a minus sign.
        const double p = m.rotationPeriod;
        // The test for -1 has to come before the one for negative periods, or a missing value
        // would show as a retrograde rotation of length 1. NaN would pass both sign tests and be
        // formatted as a period. For a retrograde body the minus sign takes the place of the first
        // character of the formatted text, which therefore must not be empty.
        if (p == -1.0 || p == 0.0 || !std::isfinite(p))
            line(9, 7063, MissingText());
        else if (p < 0)
            line(9, 7063, "-" + FormatPeriod(-p).substr(1));
        else
            line(9, 7063, FormatPeriod(p));
    }
}

// ---- page 400

void CObjInfoSheet::FillPlanetPage() {
    const long n = m_object.number;
    const std::uint32_t k = m_object.kind;
    if (MPaintBox* box = PaintBox(4000)) {
        if (n == 10 || n == 301 || (n >= 501 && n <= 504) || n == 606 || k == SSO_Kind("plnt")) {
            // The picture is loaded even when the box has no window yet; only the repaint needs
            // one.
            box->LoadPicture(m_pictureA);
            if (::IsWindow(box->GetSafeHwnd()))
                box->InvalidateRect(&box->m_picture, TRUE);
        } else {
            box->ShowWindow(SW_HIDE);
        }
    }
    // Body 10 has a picture but no rows of physical data.
    if (n == 10)
        return;
    auto line = [this](int i, unsigned long label, const std::string& value) {
        SetItemText(kPhysicalLabelBase + i, Str(label));
        SetItemText(kPhysicalValueBase + i, value);
    };
    if (k == SSO_Kind("plnt")) {
        // Fields are counted from 1 and their order differs from that of the rows. A short line
        // does no harm to the indexing: a missing field reads as "", which atof turns into 0.
        const std::vector<std::string> t = Tokens(ReadPlanetInfoLine());
        // The field is scaled by a thousandth: 12756 is shown as 12.756.
        line(1, 7067, Format(" %7.3f %s", std::atof(Token(t, 9)) * 0.001, Str(7100)));
        const double ratio = std::atof(Token(t, 6));
        // The field holds the reciprocal of what is shown: 1000 gives 0.0010000. The threshold
        // keeps a zero or missing field out of the division, and the fixed text is shown for it.
        line(2, 7068, ratio > 1e-7 ? Format(" %8.7f (%s)", 1 / ratio, Str(7091)) : Format(" 0.000001  (%s)", Str(7091)));
        line(3, 7073, Format(" %s  (%s)", Token(t, 12), Str(7092)));
        line(4, 7069, Format(" %s  (%s)", Token(t, 8), Str(7093)));
        line(5, 7070, Format(" %s  (%s)", Token(t, 11), Str(7097)));
        line(6, 7071, Format(" %s  (%s)", Token(t, 7), Str(7094)));
        // The flattening: a zero or missing reciprocal is no value.
        const double inverse = std::atof(Token(t, 10));
        // A reciprocal of 298.257 gives 0.00335.
        line(7, 7075, inverse > 1e-7 ? Format(" %7.5f", 1 / inverse) : MissingText());
        line(8, 7076, Format(" %s" "\xB0", Token(t, 13)));
        line(9, 7077, Format(" %s %c", Token(t, 14), '%'));
        line(10, 7078, Format(" %s  (%s)", Token(t, 16), Str(7092)));
        line(11, 7079, Format(" %s  (%s)", Token(t, 17), Str(7095)));
    } else if (k == SSO_Kind("moon")) {
        // A moon's line has its own layout: the values under labels 7068, 7069 and 7071 each stand
        // one field later than in a planet's line, and 7068 is printed as read, without taking a
        // reciprocal.
        const std::vector<std::string> t = Tokens(ReadPlanetInfoLine());
        line(1, 7082, Format(" %s  %s", Token(t, 10), Str(7099)));
        line(2, 7068, Format(" %s (%s)", Token(t, 7), Str(7096)));
        line(4, 7069, Format(" %s   (%s)", Token(t, 9), Str(7093)));
        line(5, 7071, Format(" %s (%s)", Token(t, 8), Str(7094)));
        // A field counts as absent when the line is too short to hold it or when it contains a
        // question mark.
        auto absent = [&t](std::size_t i) { return i > t.size() || std::strchr(Token(t, i), '?') != nullptr; };
        std::string angle;
        // Fields 4, 5 and 6 are degrees, minutes and seconds, and absent leading parts are left
        // out: "?", "1", "30" gives 1'30". The tests run from the most parts absent to the fewest,
        // since a later one would also match the earlier cases.
        if (absent(4) && absent(5) && absent(6))
            angle = MissingText();
        else if (absent(4) && absent(5))
            angle = Format("%s\"", Token(t, 6));
        else if (absent(4))
            angle = Format("%s'%s\"", Token(t, 5), Token(t, 6));
        else
            angle = Format("%s" "\xB0" "%s'%s\"", Token(t, 4), Token(t, 5), Token(t, 6));
        line(8, 7072, angle);
    } else if (k == SSO_Kind("astr")) {
        // The temporary string behind c_str() lives until the end of the full statement, so the
        // pointer stays valid while Format reads it.
        line(1, 7067, Format("%s %s", FormatFieldFloat(7).c_str(), Str(7099)));
        line(2, 7064, FormatFieldFloat(4));
    }
}

// ---- page 500

void CObjInfoSheet::FillPicturePage() {
    if (MPaintBox* box = PaintBox(5000)) {
        box->LoadPicture(m_pictureB);
        // Invalidating needs a live window, while the picture itself is handed over without one.
        if (::IsWindow(box->GetSafeHwnd()))
            box->InvalidateRect(&box->m_picture, TRUE);
    }
}

}  // namespace QVGUI
