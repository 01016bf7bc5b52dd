// The orbital elements page against skyfield's osculating elements on JPL DE405
// (orbit_elements.csv, made by orbit_elements.py beside this file): Mars, Jupiter and the
// Moon at three instants, with the ephemeris reading the DE406 file refitted from DE405.
// Each element line must equal the reference value formatted alike, within one unit of its
// last digit (the last digit of a rounded text may fall either side).
#include <cmath>
#include <fstream>
#include <sstream>

#include "ObjInfoTestHelpers.h"
#include "ObjInfoText.h"
#include "ephemix.h"

using namespace objinfo_test;

namespace {

// A text as a whole number of its last digit's unit: decimals without their point,
// angles as degrees-minutes(-seconds) in their smallest unit.
long long Units(const std::string& text) {
    std::vector<long long> numbers;
    std::string digits;
    bool negative = text.find('-') != std::string::npos;
    std::string decimal;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
            decimal += c;
        } else {
            if (!digits.empty())
                numbers.push_back(std::stoll(digits));
            digits.clear();
        }
    }
    if (!digits.empty())
        numbers.push_back(std::stoll(digits));
    long long v = 0;
    const bool angle = text.find('\xB0') != std::string::npos || text.find('\'') != std::string::npos;
    if (angle) {
        for (long long n : numbers)
            v = v * 60 + n;
    } else {
        v = decimal.empty() ? 0 : std::stoll(decimal);
    }
    return negative ? -v : v;
}

struct Reference {
    std::string body;
    double jd, a, e, i, node, peri, M, period;
};

std::vector<Reference> Load() {
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/orbit_elements.csv");
    std::vector<Reference> out;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream s(line);
        Reference r;
        std::getline(s, r.body, ',');
        char comma;
        s >> r.jd >> comma >> r.a >> comma >> r.e >> comma >> r.i >> comma >> r.node >> comma >> r.peri >> comma >> r.M >>
            comma >> r.period;
        out.push_back(r);
    }
    return out;
}

TEST_F(ObjInfoTest, OrbitPageAgainstSkyfieldOnDE405) {
    const char* folder = QuorvanePath::GetPath("ephemerides");
    if (folder == nullptr)
        GTEST_SKIP() << "no DE406 file in the tree (the DE405 table is not installed)";
    const std::vector<Reference> refs = Load();
    ASSERT_EQ(refs.size(), 9u);
    MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""), "media:layouts:OBI_More_PLN.ldf");
    COrbitane orbitane;
    std::string path = std::string(folder) + "/";
    orbitane.InitSys(path.data());
    QVGUI::CObjInfoSheet* sheet = nullptr;
    auto* tabs = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(33302));
    ASSERT_NE(tabs, nullptr);
    sheet = dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->FindPageById(300));
    ASSERT_NE(sheet, nullptr);
    sheet->m_orbitane = &orbitane;  // the sheet borrows this one instead of the panel's
    for (const Reference& r : refs) {
        const bool moon = r.body == "moon";
        panel->m_object = moon ? SSO_ID(SSO_Kind("moon"), 301, "") : SSO_ID(SSO_Kind("plnt"), r.body == "mars" ? 4 : 5, "");
        // The panel's date is universal time; the page computes at it plus delta T.
        const long day = static_cast<long>(std::floor(r.jd));
        const double fraction = r.jd - day;
        panel->m_date.day = day;
        panel->m_date.fraction = fraction - ET_UT::Get(day, fraction) / 86400.0;
        sheet->AttachPanel(panel);
        sheet->FillOrbitPage();
        const std::pair<int, std::string> lines[] = {
            {3021, sheet->FormatDistance(r.a)},
            {3022, QVGUI::Format("%5.3f", r.e)},
            {3023, moon ? sheet->FormatSignedAngle(r.i, 1) : sheet->FormatShortAngle(r.i, 1)},
            {3024, sheet->FormatShortAngle(r.peri, 0)},
            {3025, sheet->FormatShortAngle(r.node, 0)},
            {3026, sheet->FormatShortAngle(r.M, 0)},
        };
        for (const auto& [item, expected] : lines) {
            const std::string got = ItemText(sheet, item);
            long long diff = std::llabs(Units(got) - Units(expected));
            if (item == 3026 || item == 3024 || item == 3025)
                diff = std::min(diff, 21600 - diff);  // a full turn apart is no difference
            EXPECT_LE(diff, 1) << r.body << " " << r.jd << " item " << item << ": \"" << got << "\" against \""
                               << expected << "\"";
        }
        EXPECT_EQ(ItemText(sheet, 3050), moon ? "Orbit around the planet" : "Orbit around the Sun");
        // The period is the body's mean sidereal one (the fact sheets: Mars 686.980 days,
        // Jupiter 4332.589 days, the Moon 27.3217 days), not the osculating orbit's.
        EXPECT_EQ(ItemText(sheet, 3027), moon ? " 27.32 days" : r.body == "mars" ? "  1.88 years" : " 11.86 years");
    }
    sheet->m_orbitane = nullptr;
}

}  // namespace
