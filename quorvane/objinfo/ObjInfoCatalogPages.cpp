// The catalogue pages of the object information sheet: stars (721-723, 726, 727),
// galaxies and clusters (710-714), nebulae (715-717, 725) and non-optical sources
// (718-720).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "BaseDB.h"
#include "MPaintBox.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "win/win32.h"

namespace QVGUI {

namespace {

constexpr std::size_t kStarRecordSize = 145;

// The star record's fields, read from a copy of its 145 bytes.
struct StarRecord {
    unsigned char b[kStarRecordSize];
    template <typename T>
    T At(std::size_t offset) const {
        T v;
        std::memcpy(&v, b + offset, sizeof v);
        return v;
    }
    std::string Text(std::size_t offset, std::size_t size) const {
        const char* p = reinterpret_cast<const char*>(b + offset);
        return std::string(p, strnlen(p, size));
    }
    // A float of the record that holds the "no value" mark 999999 (truncated) is absent.
    bool Present(std::size_t offset) const {
        const float v = At<float>(offset);
        return std::isfinite(v) && std::trunc(v) != 999999.0f;
    }
};

bool InRange30(double m) { return m > -30 && m < 30; }

}  // namespace

// The star's record when the current catalogue record holds a whole one.
static bool CopyStarRecord(CObjInfoPanel* panel, StarRecord& out) {
    if (panel == nullptr || panel->m_objectRecord == nullptr || panel->m_objectDB == nullptr)
        return false;
    if (panel->m_objectDB->RecordLength() < kStarRecordSize)
        return false;  // a short record leaves the pages unwritten
    std::memcpy(out.b, panel->m_objectRecord, kStarRecordSize);
    return true;
}

// ---- stars

void CObjInfoSheet::FillStarPage() {
    StarRecord r;
    if (!CopyStarRecord(m_panel, r))
        return;
    const double v = r.At<std::int16_t>(28) * 0.01, b = r.At<std::int16_t>(30) * 0.01;
    LoadBoxPicture(7105, "Media:ObjectInfo:Stars:Skala_2.pic");
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(7131, 7101, v);
    LoadBoxPicture(7102, "Media:ObjectInfo:Stars:Star_02.pic");
    LoadBoxPicture(7103, "Media:ObjectInfo:Stars:Star_04.pic");
    SetItemText(7135, InRange30(v) ? Format(" V = %5.2f", v) : MissingText());
    SetItemText(7136, InRange30(b) ? Format(" B = %5.2f", b) : MissingText());
    SetItemText(7137, InRange30(v) && InRange30(b) ? Format(" (B-V) = %5.2f", b - v) : MissingText());
    // The absolute magnitude needs a parallax: zero, negative or "no value" is none.
    const float parallax = r.At<float>(40);
    const bool haveParallax = r.Present(40) && parallax > 0;
    const double absolute = haveParallax ? v + 5 * (std::log10(parallax * 0.001) + 1) : 999999;
    ShowMagnitudeOnScale(7132, 7102, absolute);
    const std::string spectral = r.Text(44, 14);
    if (!spectral.empty()) {
        const int code = SpectralClassCode(spectral.c_str());
        MPaintBox* box = PaintBox(7103);
        if (box != nullptr && code >= 0 && code <= 70 && absolute >= -8 && absolute <= 16) {
            box->m_pointClass = code;
            box->m_pointMag = absolute;
            box->m_pointHasMag = 1;
            box->m_showPoint = 1;
            if (::IsWindow(box->GetSafeHwnd()))
                box->InvalidateRect(&box->m_picture, TRUE);
        }
        SetItemText(7133, Format(" %s", spectral.c_str()));
    } else {
        SetItemText(7133, MissingText());
    }
    if (r.Present(20))
        SetItemText(5111, Format(" %5.2f %s", static_cast<double>(r.At<float>(20)), Str(7104)));
    if (r.Present(24))
        SetItemText(5112, Format(" %5.2f %s", static_cast<double>(r.At<float>(24)), Str(7104)));
    if (r.Present(36))
        SetItemText(5113, Format(" %5.2f %s", static_cast<double>(r.At<float>(36)), Str(7097)));
}

void CObjInfoSheet::FillMagnitudePage() {
    LoadBoxPicture(7105, "Media:ObjectInfo:Stars:Skala_1.pic");
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(7131, 7101, m_panel != nullptr ? m_panel->m_currentMagnitude : 999999);
}

void CObjInfoSheet::FillSunMagnitudePage() {
    LoadBoxPicture(7105, "Media:ObjectInfo:Stars:Skala_2.pic");
    LoadBoxPicture(7101, "Media:ObjectInfo:Sun:SunMag1.pic");
    LoadBoxPicture(7102, "Media:ObjectInfo:Sun:SunMag2.pic");
    LoadBoxPicture(7103, "Media:ObjectInfo:Sun:Sun2DPlt.pic");
    for (int id : {7101, 7102})
        if (MPaintBox* box = PaintBox(id))
            box->m_showMarker = 0;
    if (MPaintBox* box = PaintBox(7103))
        box->m_showPoint = 0;
}

void CObjInfoSheet::FillStarNamesPage() {
    StarRecord r;
    if (!CopyStarRecord(m_panel, r))
        return;
    Facetra::BaseDB* db = m_panel->m_objectDB;
    char name[Facetra::BaseDB::kNameSize];
    const int items[4] = {7111, 7112, 7113, 7117};
    for (int i = 0; i < 4; ++i) {
        db->GetName(name, i);
        if (name[0] != '\0')
            SetItemText(items[i], name);
    }
    db->GetName(name, 4);
    if (name[0] != '\0') {
        const char* p = name;
        while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        SetItemText(7118, p);
    }
    if (const std::int32_t n = r.At<std::int32_t>(127); n != -1)
        SetItemText(7116, Format("%d", n));
    if (const std::int16_t n = r.At<std::int16_t>(131); n != -1)
        SetItemText(7115, Format("%d", n));
    if (const std::int16_t n = r.At<std::int16_t>(133); n != -1)
        SetItemText(7114, Format("%d", n));
}

void CObjInfoSheet::FillVariableStarPage() {
    StarRecord r;
    if (!CopyStarRecord(m_panel, r) || r.b[58] == 0xFF)
        return;
    SetItemText(7111, r.Text(59, 10));
    SetItemText(7112, r.Text(69, 11));
    if (r.Present(80))
        SetItemText(7113, Format("%5.2f", static_cast<double>(r.At<float>(80))));
    if (r.Present(84))
        SetItemText(7114, Format("%5.2f", static_cast<double>(r.At<float>(84))));
    if (const double period = r.At<double>(114); period >= 0)
        SetItemText(7115, Format("%5.2f %s", period, Str(7103)));
}

// ---- galaxies and clusters

void CObjInfoSheet::FillGalaxyPage() {
    std::string type = GetFieldText(3);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    const float size1 = GetFieldFloat(4), size2 = GetFieldFloat(5), magnitude = GetFieldFloat(6);
    const long velocity = GetFieldLong(7);
    SetItemText(7132, size1 >= 0 && size2 >= 0
                          ? Format("  %s x %s", FormatArcminField(size1).c_str(), FormatArcminField(size2).c_str())
                          : MissingText());
    SetItemText(7133, velocity >= -1234 ? Format(" %ld  %s", velocity, Str(7097)) : MissingText());
    std::string missing = MissingText();
    std::transform(missing.begin(), missing.end(), missing.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!type.empty() && type.find(missing) == std::string::npos) {
        const int box = type.find('e') != std::string::npos    ? 7152
                        : type.find("sb") != std::string::npos ? 7154
                        : type.find('s') != std::string::npos  ? 7153
                                                               : 7151;
        if (MPaintBox* b = PaintBox(box))
            b->m_framed = 1;
    }
    LoadBoxPicture(7105, "Media:ObjectInfo:Stars:Skala_1.pic");
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(7131, 7101, magnitude);
    LoadBoxPicture(7151, "Media:ObjectInfo:DSO:Gal_IR.pic");
    LoadBoxPicture(7152, "Media:ObjectInfo:DSO:Gal_EL.pic");
    LoadBoxPicture(7153, "Media:ObjectInfo:DSO:Gal_SP.pic");
    LoadBoxPicture(7154, "Media:ObjectInfo:DSO:Gal_SB.pic");
}

void CObjInfoSheet::FillClusterPage() {
    const short count = GetFieldShort(12);
    SetItemText(8102, count > 0 ? Format(" %d", count) : MissingText());
    const double v = std::trunc(GetFieldFloat(15));
    SetItemText(8105, v < 0 ? std::string(" ?") : Format(" %d", static_cast<int>(v)));
    LoadBoxPicture(7105, "Media:ObjectInfo:Stars:Skala_2.pic");
    ShowMagnitudeOnScale(7131, 7101, GetFieldFloat(7));
    ShowMagnitudeOnScale(7132, 7102, GetFieldFloat(5));
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    LoadBoxPicture(7102, "Media:ObjectInfo:DSO:AbsMagn.pic");
    LoadBoxPicture(7104, "Media:ObjectInfo:DSO:Ds_04.pic");
    const std::string spectral = GetFieldText(6);
    SetItemText(7133, spectral);
    if (spectral.find(MissingText()) == std::string::npos) {
        const int code = SpectralClassCode(spectral.c_str());
        MPaintBox* box = PaintBox(7104);
        if (box != nullptr && code >= 0 && code <= 70) {
            box->m_pointClass = code;
            box->m_pointHasMag = 0;
            box->m_showPoint = 1;
            if (::IsWindow(box->GetSafeHwnd()))
                box->InvalidateRect(&box->m_picture, TRUE);
        }
    }
    SetItemText(7134, FormatArcminField(GetFieldFloat(13)));
    const long distance = GetFieldLongOrZero(3);
    SetItemText(7135, distance > 0 ? Format(" %ld %s", distance, Str(7105)) : MissingText());
}

void CObjInfoSheet::FillClusterStructurePage() {
    SetItemText(7112, Format(" %5.2f'", static_cast<double>(GetFieldFloat(9))));
    SetItemText(7113, Format(" %5.2f'", static_cast<double>(GetFieldFloat(10))));
    SetItemText(7114, Format(" %5.2f", static_cast<double>(GetFieldFloat(12))));
    const double radius = GetFieldFloat(11);
    SetItemText(7133, radius < -1234 ? MissingText()
                      : radius <= 60 ? Format(" %4.2f'", radius)
                                     : Format(" %4.2f" "\xB0", radius / 60));
    SetItemText(7135, Format(" %5.1f %s", static_cast<double>(GetFieldFloat(6)), Str(7106)));
    LoadBoxPicture(7105, "Media:ObjectInfo:Stars:Skala_2.pic");
    ShowMagnitudeOnScale(7131, 7101, GetFieldFloat(7));
    ShowMagnitudeOnScale(7132, 7102, GetFieldFloat(8));
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    LoadBoxPicture(7102, "Media:ObjectInfo:DSO:AbsMagn.pic");
    LoadBoxPicture(7172, "Media:ObjectInfo:Formulas:Form_02.pic");
}

void CObjInfoSheet::FillTrumplerPage() {
    static const char* const kRoman[] = {"I", "II", "III", "IV"};
    const unsigned char concentration = GetFieldByte(8);
    if (concentration >= 1 && concentration <= 4) {
        SetItemText(7131, kRoman[concentration - 1]);
        MarkPictureBox(7170 + concentration);
    }
    const unsigned char range = GetFieldByte(9);
    if (range >= 1 && range <= 3) {
        SetItemText(7132, Format("%d", range));
        MarkPictureBox(7180 + range);
    }
    switch (GetFieldChar(10)) {
    case 'P': case 'p': SetItemText(7133, "P"); MarkPictureBox(7191); break;
    case 'M': case 'm': SetItemText(7133, "M"); MarkPictureBox(7192); break;
    case 'R': case 'r': SetItemText(7133, "R"); MarkPictureBox(7193); break;
    default: break;
    }
    const char nebulosity = GetFieldChar(11);
    SetItemText(7120, nebulosity == '+' || nebulosity == 'N' || nebulosity == 'n' ? Str(7101)
                      : nebulosity == '-'                                          ? Str(7102)
                                                                                   : "");
}

// ---- nebulae

namespace {

std::string ArcminValue(double v) {
    if (v < -12345)
        return Str(7140);
    if (v < 60)
        return Format(" %4.2f'", v);
    return Format(" %4.2f" "\xB0", v / 60);
}

constexpr const char* kBrightnessScale = "Media:ObjectInfo:Dso:BrNebBrt.pic";

}  // namespace

static void SetScaleOffset(MPaintBox* box, int offset) {
    if (box == nullptr)
        return;
    box->m_scaleOffset = offset;
    if (::IsWindow(box->GetSafeHwnd()))
        box->InvalidateRect(&box->m_picture, TRUE);
}

void CObjInfoSheet::FillBrightNebulaPage() {
    LoadBoxPicture(7174, kBrightnessScale);
    const unsigned char b = GetFieldByte(6);
    if (b >= 1 && b <= 6) {
        SetItemText(7177, Format(" %d", b));
        SetScaleOffset(PaintBox(7174), 20 * b - 11);
    } else {
        SetItemText(7177, MissingText());
    }
    SetItemText(7179, Format("%s x %s", ArcminValue(GetFieldShort(3)).c_str(), ArcminValue(GetFieldShort(4)).c_str()));
}

void CObjInfoSheet::FillDarkNebulaPage() {
    LoadBoxPicture(7174, kBrightnessScale);
    if (m_object.kind != SSO_Kind("nebu"))
        return;
    const int catalogue = (static_cast<std::uint32_t>(m_object.number) >> 24) & 0xFF;
    auto size = [](double s) { return s < -1234 ? std::string(" ?") : ArcminValue(s); };
    if (catalogue == 31) {
        MPaintBox* box = PaintBox(7174);
        switch (GetFieldChar(6)) {
        case 'A': case 'a': SetItemText(7177, " A"); SetScaleOffset(box, 106); break;
        case 'B': case 'b': SetItemText(7177, " B"); SetScaleOffset(box, 75); break;
        case 'C': case 'c': SetItemText(7177, " C"); SetScaleOffset(box, 28); break;
        default: SetItemText(7177, " ?"); SetScaleOffset(box, box != nullptr ? box->m_scaleOffset : 0); break;
        }
        SetItemText(7179, Format(" %s x %s", size(GetFieldFloat(4)).c_str(), size(GetFieldFloat(5)).c_str()));
    } else if (catalogue == 30) {
        const unsigned char b = GetFieldByte(5);
        if (b >= 1 && b <= 6) {
            SetItemText(7178, Format(" %d", b));
            SetScaleOffset(PaintBox(7174), 20 * b - 11);
        } else {
            SetItemText(7178, " ?");
        }
        SetItemText(7179, size(GetFieldFloat(4)));
    }
}

void CObjInfoSheet::FillPlanetaryNebulaPage() {
    LoadBoxPicture(7105, "Media:ObjectInfo:Stars:Skala_2.pic");
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    LoadBoxPicture(7102, "Media:ObjectInfo:DSO:PNMagn.pic");
    ShowMagnitudeOnScale(7131, 7101, GetFieldFloat(3));
    ShowMagnitudeOnScale(7132, 7102, GetFieldFloat(19));
    SetItemText(7134, Format(" %s", FormatArcsecField(GetFieldFloat(12)).c_str()));
    const double distance = GetFieldFloat(13), v1 = GetFieldFloat(14), v2 = GetFieldFloat(15);
    SetItemText(7135, distance > 0 ? Format("%7.2f %s", distance, Str(7106)) : MissingText());
    SetItemText(7136, v1 > 0 ? Format("%7.2f %s", v1, Str(7097)) : MissingText());
    SetItemText(7137, v2 > 0 ? Format("%7.2f %s", v2, Str(7097)) : MissingText());
}

void CObjInfoSheet::FillNebulaMorphologyPage() {
    std::string t = GetFieldText(4);
    // An absent field gives the missing-value text, which is no class.
    if (t == MissingText())
        t.clear();
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    std::string part1 = t, part2;
    if (const std::size_t plus = t.find('+'); plus != std::string::npos) {
        part1 = t.substr(0, plus);
        part2 = t.substr(plus + 1);
    }
    static const char* const kClasses[] = {"1", "2", "2a", "2b", "2c", "3", "3a", "3b", "4", "5", "6"};
    bool matched = false;
    for (const std::string& part : {part1, part2})
        for (int k = 0; k < 11; ++k)
            if (!part.empty() && part == kClasses[k]) {
                MarkPictureBox(7131 + k);
                matched = true;
            }
    SetItemText(7151, matched ? t : std::string(Str(7083)));
}

// ---- non-optical sources

void CObjInfoSheet::FillQuasarPage() {
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    const double v = GetFieldFloat(5), bv = GetFieldFloat(8), ub = GetFieldFloat(9), flux = GetFieldFloat(10),
                 z = GetFieldFloat(12);
    const double b = v + bv;
    ShowMagnitudeOnScale(7131, 7101, v);
    SetItemText(7132, Format(" V = %6.2f", v));
    SetItemText(7133, b < -1234 ? MissingText() : Format(" B = %6.2f", b));
    SetItemText(7134, bv < -1234 ? MissingText() : Format(" (B-V) = %6.2f", bv));
    SetItemText(7135, ub < -1234 ? MissingText() : Format(" (U-B) = %6.2f", ub));
    SetItemText(7136, flux < -1234 ? MissingText() : Format("%5.1f Jy", flux));
    SetItemText(7137, z < -1234 ? MissingText() : Format(" %6.3f", z));
}

void CObjInfoSheet::FillRadioSourcePage() {
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(7131, 7101, GetFieldFloat(6));
    for (int i = 0; i < 5; ++i) {
        const double flux = GetFieldFloat(8 + i);
        SetItemText(7132 + i, flux < -1234 ? MissingText() : Format(" %5.1f %s", flux, Str(7141)));
    }
    struct Identification {
        const char* text;
        int box;
    };
    static const Identification kCodes[] = {{" G", 0},   {" D", 2},    {" cD", 3},   {" D", 2},   {" D", 2},
                                            {" N", 7},   {" Neb", 8},  {" PSR", 9},  {" QSO", 10}, {" Seyf", 11},
                                            {" SNR", 12}, {" ?B", 13}, {" ?C", 14},  {" ?G", 15}, {" ?O", 16},
                                            {" ?S", 17}, {" E", 1},    {" S", 4},    {" SB", 5},  {" Ir", 6}};
    const unsigned char code = GetFieldByte(5);
    if (code < sizeof kCodes / sizeof kCodes[0]) {
        SetItemText(7137, kCodes[code].text);
        MarkPictureBox(8000 + kCodes[code].box);
    } else {
        SetItemText(7137, Str(7083));
        MarkPictureBox(8099);
    }
}

void CObjInfoSheet::FillXRaySourcePage() {
    LoadBoxPicture(7101, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(7131, 7101, GetFieldFloat(11));
    const double flux = GetFieldFloat(4);
    SetItemText(7133, flux < -1234 ? MissingText() : Format(" %7.1f %s", flux, Str(7107)));
    SetItemText(7134, GetFieldText(7));
    SetItemText(7135, GetFieldText(8));
    struct SourceClass {
        const char* text;
        int boxes[2];
    };
    static const SourceClass kClasses[] = {{" B", {8100, 0}},     {" E", {8101, 0}},     {" B/NS", {8100, 8102}},
                                           {" B/WD", {8100, 8103}}, {" E/NS", {8101, 8102}}, {" E/WD", {8101, 8103}},
                                           {" BH", {8104, 0}},    {" Bu", {8105, 0}},    {" G", {8106, 0}},
                                           {" N", {8107, 0}},     {" Nr", {8108, 0}},    {" PSR", {8109, 0}},
                                           {" QSO", {8110, 0}},   {" SNR", {8111, 0}},   {" T", {8112, 0}}};
    const unsigned char code = GetFieldByte(10);
    if (code < sizeof kClasses / sizeof kClasses[0]) {
        SetItemText(7132, kClasses[code].text);
        for (int box : kClasses[code].boxes)
            if (box != 0)
                MarkPictureBox(box);
    } else {
        SetItemText(7132, Str(7083));
    }
}

}  // namespace QVGUI
