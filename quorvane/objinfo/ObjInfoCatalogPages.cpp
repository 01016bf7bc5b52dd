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
#include "ObjInfoCatalogControls.h"
#include "ObjInfoPanel.h"
#include "ObjInfoSheet.h"
#include "ObjInfoText.h"
#include "win/win32.h"

namespace QVGUI {

using namespace ObjInfoCatalogControls;

namespace {

// Fills the texts, magnitude scales and pictures of the catalogue pages from the current object's
// record. The star pages take a checked copy of the raw record and read it by byte offset, while
// the other catalogue pages ask the sheet for numbered fields. Absent values are recognised by
// marks, such as 999999 or large negative numbers, and end as the missing-value text, a question
// mark or an untouched control. Marks in the diagrams are set as fields of an MPaintBox, which is
// then invalidated if its window exists.
constexpr std::size_t kStarRecordSize = 145;

// The star record's fields, read from a copy of its 145 bytes.
struct StarRecord {
    // Plain bytes and no struct of fields, because the record is packed: the numbers at 127, 131
    // and 133 start at odd offsets.
    unsigned char b[kStarRecordSize];
    // memcpy reads a value at an unaligned offset without undefined behaviour. The caller keeps
    // offset + sizeof(T) within 145; nothing here checks it.
    template <typename T>
    T At(std::size_t offset) const {
        T v;
        std::memcpy(&v, b + offset, sizeof v);
        return v;
    }
    // A text that fills its field has no terminating zero, so the length is limited by the field's
    // size.
    std::string Text(std::size_t offset, std::size_t size) const {
        const char* p = reinterpret_cast<const char*>(b + offset);
        return std::string(p, strnlen(p, size));
    }
    // A float of the record that holds the "no value" mark 999999 (truncated) is absent.
    bool Present(std::size_t offset) const {
        // Truncation lets a slightly larger stored value such as 999999.25 count as the mark too;
        // infinities and NaN are absent as well.
        const float v = At<float>(offset);
        return std::isfinite(v) && std::trunc(v) != 999999.0f;
    }
};

// Both limits are excluded, so a stored 3000, which is 30.00, already counts as missing.
bool InRange30(double m) { return m > -30 && m < 30; }

}  // namespace

// The star's record when the current catalogue record holds a whole one.
static bool CopyStarRecord(CObjInfoPanel* panel, StarRecord& out) {
    // On false, out is not filled and the caller must leave. On true, m_panel and its database are
    // known to be non-null, which FillStarNamesPage relies on.
    if (panel == nullptr || panel->m_objectRecord == nullptr || panel->m_objectDB == nullptr)
        return false;
    if (panel->m_objectDB->RecordLength() < kStarRecordSize)
        return false;  // a short record leaves the pages unwritten
    std::memcpy(out.b, panel->m_objectRecord, kStarRecordSize);
    return true;
}

// ---- stars

void CObjInfoSheet::FillStarPage() {
    using namespace StarPage;
    StarRecord r;
    if (!CopyStarRecord(m_panel, r))
        return;
    // Stored in hundredths of a magnitude: 1234 is 12.34.
    const double v = r.At<std::int16_t>(28) * 0.01, b = r.At<std::int16_t>(30) * 0.01;
    LoadBoxPicture(kScaleLegend, "Media:ObjectInfo:Stars:Skala_2.pic");
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(kApparentText, kApparentScale, v);
    LoadBoxPicture(kAbsoluteScale, "Media:ObjectInfo:Stars:Star_02.pic");
    LoadBoxPicture(kDiagramBox, "Media:ObjectInfo:Stars:Star_04.pic");
    SetItemText(kVText, InRange30(v) ? Format(" V = %5.2f", v) : MissingText());
    SetItemText(kBText, InRange30(b) ? Format(" B = %5.2f", b) : MissingText());
    SetItemText(kBMinusVText, InRange30(v) && InRange30(b) ? Format(" (B-V) = %5.2f", b - v) : MissingText());
    // The absolute magnitude needs a parallax: zero, negative or "no value" is none.
    const float parallax = r.At<float>(40);
    const bool haveParallax = r.Present(40) && parallax > 0;
    // The factor 0.001 makes the parallax thousandths of an arc second. A value of 100 gives
    // log10(0.1) + 1 = 0, so the absolute magnitude equals v; 10 gives v - 5. Without a parallax
    // the mark 999999 is passed on.
    const double absolute = haveParallax ? v + 5 * (std::log10(parallax * 0.001) + 1) : 999999;
    ShowMagnitudeOnScale(kAbsoluteText, kAbsoluteScale, absolute);
    const std::string spectral = r.Text(44, 14);
    if (!spectral.empty()) {
        const int code = SpectralClassCode(spectral.c_str());
        MPaintBox* box = PaintBox(kDiagramBox);
        // The point needs both coordinates inside the diagram. The mark 999999 fails the upper
        // limit of 16, so a star without a parallax gets its class text but no point.
        if (box != nullptr && code >= 0 && code <= 70 && absolute >= -8 && absolute <= 16) {
            box->m_pointClass = code;
            box->m_pointMag = absolute;
            box->m_pointHasMag = 1;
            box->m_showPoint = 1;
            // Without a window there is nothing to invalidate; the fields set above remain in the
            // box.
            if (::IsWindow(box->GetSafeHwnd()))
                box->InvalidateRect(&box->m_picture, TRUE);
        }
        SetItemText(kSpectralClassText, Format(" %s", spectral.c_str()));
    } else {
        SetItemText(kSpectralClassText, MissingText());
    }
    // Unlike the magnitudes above, an absent motion or velocity leaves its control as it was.
    if (r.Present(20))
        SetItemText(kProperMotionRaText, Format(" %5.2f %s", static_cast<double>(r.At<float>(20)), Str(7104)));
    if (r.Present(24))
        SetItemText(kProperMotionDecText, Format(" %5.2f %s", static_cast<double>(r.At<float>(24)), Str(7104)));
    if (r.Present(36))
        SetItemText(kRadialVelocityText, Format(" %5.2f %s", static_cast<double>(r.At<float>(36)), Str(7097)));
}

void CObjInfoSheet::FillMagnitudePage() {
    using namespace ObjInfoCatalogControls;
    LoadBoxPicture(kScaleLegend, "Media:ObjectInfo:Stars:Skala_1.pic");
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    // The magnitude of the object's current record, worked out here: this page may be the
    // first the user opens, before any page has handed the panel its current magnitude. A
    // catalogue object's is its catalogue magnitude, or the mark of none (out of the scale).
    double magnitude = 999999;
    if (m_visibility != nullptr) {
        // Must come before the next line, which reads the magnitude from m_briefPosition.
        GetCurrentVisibility(111);
        magnitude = m_briefPosition.magnitude;
    } else if (m_panel != nullptr) {
        magnitude = m_panel->m_currentMagnitude;
    }
    ShowMagnitudeOnScale(kApparentText, kApparentScale, magnitude);
}

void CObjInfoSheet::FillSunMagnitudePage() {
    using namespace SunMagnitudePage;
    LoadBoxPicture(kScaleLegend, "Media:ObjectInfo:Stars:Skala_2.pic");
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Sun:SunMag1.pic");
    LoadBoxPicture(kAbsoluteScale, "Media:ObjectInfo:Sun:SunMag2.pic");
    LoadBoxPicture(kDiagramBox, "Media:ObjectInfo:Sun:Sun2DPlt.pic");
    // The unary plus turns the two constants into int. They belong to different enums, and the
    // braced list needs one common type.
    for (int id : {+kApparentScale, +kAbsoluteScale})
        if (MPaintBox* box = PaintBox(id))
            box->m_showMarker = 0;
    if (MPaintBox* box = PaintBox(kDiagramBox))
        box->m_showPoint = 0;
}

void CObjInfoSheet::FillStarNamesPage() {
    using namespace StarNamesPage;
    StarRecord r;
    if (!CopyStarRecord(m_panel, r))
        return;
    Facetra::BaseDB* db = m_panel->m_objectDB;
    char name[Facetra::BaseDB::kNameSize];
    const int items[4] = {kNameText, kBayerText, kFlamsteedText, kFourthNameText};
    for (int i = 0; i < 4; ++i) {
        db->GetName(name, i);
        // An empty name leaves the layout's own text in the control.
        if (name[0] != '\0')
            SetItemText(items[i], name);
    }
    db->GetName(name, 4);
    if (name[0] != '\0') {
        // Drops the prefix before the first digit: "HD 123" becomes "123". A name without digits
        // ends at its terminating zero and sets an empty text.
        const char* p = name;
        while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        SetItemText(kHdText, p);
    }
    // -1 stands for no number, here and in the two 16-bit fields that follow directly at 131 and
    // 133.
    if (const std::int32_t n = r.At<std::int32_t>(127); n != -1)
        SetItemText(kHdNumberText, Format("%d", n));
    if (const std::int16_t n = r.At<std::int16_t>(131); n != -1)
        SetItemText(kHrNumberText, Format("%d", n));
    if (const std::int16_t n = r.At<std::int16_t>(133); n != -1)
        SetItemText(kFlamsteedNumberText, Format("%d", n));
}

void CObjInfoSheet::FillVariableStarPage() {
    using namespace VariableStarPage;
    StarRecord r;
    // 0xFF in byte 58 marks a star without variable star data; the page then stays unwritten.
    if (!CopyStarRecord(m_panel, r) || r.b[58] == 0xFF)
        return;
    SetItemText(kDesignationText, r.Text(59, 10));
    SetItemText(kTypeText, r.Text(69, 11));
    if (r.Present(80))
        SetItemText(kMaximumText, Format("%5.2f", static_cast<double>(r.At<float>(80))));
    if (r.Present(84))
        SetItemText(kMinimumText, Format("%5.2f", static_cast<double>(r.At<float>(84))));
    // A negative period means none, and NaN fails this comparison too.
    if (const double period = r.At<double>(114); period >= 0)
        SetItemText(kPeriodText, Format("%5.2f %s", period, Str(7103)));
}

// ---- galaxies and clusters

void CObjInfoSheet::FillGalaxyPage() {
    using namespace GalaxyPage;
    std::string type = GetFieldText(3);
    // tolower is undefined for negative char values, which letters above 127 can have, so the
    // lambda takes unsigned char.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    const float size1 = GetFieldFloat(4), size2 = GetFieldFloat(5), magnitude = GetFieldFloat(6);
    const long velocity = GetFieldLong(7);
    SetItemText(kSizeText, size1 >= 0 && size2 >= 0
                          ? Format("  %s x %s", FormatArcminField(size1).c_str(), FormatArcminField(size2).c_str())
                          : MissingText());
    // Negative velocities are real, as of a galaxy coming nearer; just values below -1234 count as
    // absent.
    SetItemText(kRadialVelocityText, velocity >= -1234 ? Format(" %ld  %s", velocity, Str(7097)) : MissingText());
    std::string missing = MissingText();
    // The type was put into lower case, so the missing-value text must be too before it is
    // searched for.
    std::transform(missing.begin(), missing.end(), missing.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!type.empty() && type.find(missing) == std::string::npos) {
        // The order decides: "SBc" contains both "sb" and "s" and must meet the barred test first.
        // "E3" gives the elliptical box, "Sc" the spiral one, and "Irr", with neither e nor s,
        // falls through to irregular.
        const int box = type.find('e') != std::string::npos    ? kEllipticalBox
                        : type.find("sb") != std::string::npos ? kBarredSpiralBox
                        : type.find('s') != std::string::npos  ? kSpiralBox
                                                               : kIrregularBox;
        if (MPaintBox* b = PaintBox(box))
            b->m_framed = 1;
    }
    LoadBoxPicture(kScaleLegend, "Media:ObjectInfo:Stars:Skala_1.pic");
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(kApparentText, kApparentScale, magnitude);
    LoadBoxPicture(kIrregularBox, "Media:ObjectInfo:DSO:Gal_IR.pic");
    LoadBoxPicture(kEllipticalBox, "Media:ObjectInfo:DSO:Gal_EL.pic");
    LoadBoxPicture(kSpiralBox, "Media:ObjectInfo:DSO:Gal_SP.pic");
    LoadBoxPicture(kBarredSpiralBox, "Media:ObjectInfo:DSO:Gal_SB.pic");
}

void CObjInfoSheet::FillClusterPage() {
    using namespace ClusterPage;
    const short count = GetFieldShort(12);
    SetItemText(kStarCountText, count > 0 ? Format(" %d", count) : MissingText());
    const double v = std::trunc(GetFieldFloat(15));
    // The value was truncated before, so 8.7 is shown as 8.
    SetItemText(kBrightestStarText, v < 0 ? std::string(" ?") : Format(" %d", static_cast<int>(v)));
    LoadBoxPicture(kScaleLegend, "Media:ObjectInfo:Stars:Skala_2.pic");
    ShowMagnitudeOnScale(kApparentText, kApparentScale, GetFieldFloat(7));
    ShowMagnitudeOnScale(kAbsoluteText, kAbsoluteScale, GetFieldFloat(5));
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    LoadBoxPicture(kAbsoluteScale, "Media:ObjectInfo:DSO:AbsMagn.pic");
    LoadBoxPicture(kDiagramBox, "Media:ObjectInfo:DSO:Ds_04.pic");
    const std::string spectral = GetFieldText(6);
    SetItemText(kSpectralClassText, spectral);
    if (spectral.find(MissingText()) == std::string::npos) {
        const int code = SpectralClassCode(spectral.c_str());
        MPaintBox* box = PaintBox(kDiagramBox);
        if (box != nullptr && code >= 0 && code <= 70) {
            box->m_pointClass = code;
            // The cluster gives a class but no magnitude for the point, unlike the star page,
            // which sets both.
            box->m_pointHasMag = 0;
            box->m_showPoint = 1;
            if (::IsWindow(box->GetSafeHwnd()))
                box->InvalidateRect(&box->m_picture, TRUE);
        }
    }
    SetItemText(kSizeText, FormatArcminField(GetFieldFloat(13)));
    // An absent distance comes back as 0 and so gets the missing-value text along with zero and
    // negative ones.
    const long distance = GetFieldLongOrZero(3);
    SetItemText(kDistanceText, distance > 0 ? Format(" %ld %s", distance, Str(7105)) : MissingText());
}

void CObjInfoSheet::FillClusterStructurePage() {
    using namespace ClusterStructurePage;
    SetItemText(kCoreRadiusText, Format(" %5.2f'", static_cast<double>(GetFieldFloat(9))));
    SetItemText(kHalfLightRadiusText, Format(" %5.2f'", static_cast<double>(GetFieldFloat(10))));
    SetItemText(kConcentrationText, Format(" %5.2f", static_cast<double>(GetFieldFloat(12))));
    const double radius = GetFieldFloat(11);
    // Arc minutes up to and including 60, degrees above: 90 is shown as 1.50 degrees.
    SetItemText(kTidalRadiusText, radius < -1234 ? MissingText()
                      : radius <= 60 ? Format(" %4.2f'", radius)
                                     : Format(" %4.2f" "\xB0", radius / 60));
    SetItemText(kDistanceText, Format(" %5.1f %s", static_cast<double>(GetFieldFloat(6)), Str(7106)));
    LoadBoxPicture(kScaleLegend, "Media:ObjectInfo:Stars:Skala_2.pic");
    ShowMagnitudeOnScale(kApparentText, kApparentScale, GetFieldFloat(7));
    ShowMagnitudeOnScale(kAbsoluteText, kAbsoluteScale, GetFieldFloat(8));
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    LoadBoxPicture(kAbsoluteScale, "Media:ObjectInfo:DSO:AbsMagn.pic");
    LoadBoxPicture(kFormulaBox, "Media:ObjectInfo:Formulas:Form_02.pic");
}

void CObjInfoSheet::FillTrumplerPage() {
    using namespace TrumplerPage;
    static const char* const kRoman[] = {"I", "II", "III", "IV"};
    const unsigned char concentration = GetFieldByte(8);
    // The value is both the index of the numeral and the offset of the box: 2 shows "II" and marks
    // 7172. Zero or a value above 4 writes and marks nothing.
    if (concentration >= 1 && concentration <= 4) {
        SetItemText(kConcentrationText, kRoman[concentration - 1]);
        MarkPictureBox(kConcentrationBoxBase + concentration);
    }
    const unsigned char range = GetFieldByte(9);
    if (range >= 1 && range <= 3) {
        SetItemText(kRangeText, Format("%d", range));
        MarkPictureBox(kRangeBoxBase + range);
    }
    switch (GetFieldChar(10)) {
    case 'P': case 'p': SetItemText(kRichnessText, "P"); MarkPictureBox(kPoorBox); break;
    case 'M': case 'm': SetItemText(kRichnessText, "M"); MarkPictureBox(kModerateBox); break;
    case 'R': case 'r': SetItemText(kRichnessText, "R"); MarkPictureBox(kRichBox); break;
    default: break;
    }
    const char nebulosity = GetFieldChar(11);
    // An unknown character clears the text, while the three classes above leave theirs alone.
    SetItemText(kNebulosityText, nebulosity == '+' || nebulosity == 'N' || nebulosity == 'n' ? Str(7101)
                                 : nebulosity == '-'                                          ? Str(7102)
                                                                                              : "");
}

// ---- nebulae

namespace {

// Takes arc minutes and changes to degrees from 60 on: 45 stays 45.00', 90 becomes 1.50 degrees.
// Values below -12345 give a text of their own, so callers with another mark must test first.
std::string ArcminValue(double v) {
    if (v < -12345)
        return Str(7140);
    if (v < 60)
        return Format(" %4.2f'", v);
    return Format(" %4.2f" "\xB0", v / 60);
}

constexpr const char* kBrightnessScale = "Media:ObjectInfo:Dso:BrNebBrt.pic";

}  // namespace

// Accepts null, so callers can pass the result of PaintBox directly.
static void SetScaleOffset(MPaintBox* box, int offset) {
    if (box == nullptr)
        return;
    box->m_scaleOffset = offset;
    if (::IsWindow(box->GetSafeHwnd()))
        box->InvalidateRect(&box->m_picture, TRUE);
}

void CObjInfoSheet::FillBrightNebulaPage() {
    using namespace NebulaPage;
    LoadBoxPicture(kBrightnessBox, kBrightnessScale);
    const unsigned char b = GetFieldByte(6);
    if (b >= 1 && b <= 6) {
        SetItemText(kClassText, Format(" %d", b));
        // The steps are 20 apart: class 1 gives the offset 9, class 6 gives 109.
        SetScaleOffset(PaintBox(kBrightnessBox), 20 * b - 11);
    } else {
        SetItemText(kClassText, MissingText());
    }
    SetItemText(kSizeText,
                Format("%s x %s", ArcminValue(GetFieldShort(3)).c_str(), ArcminValue(GetFieldShort(4)).c_str()));
}

void CObjInfoSheet::FillDarkNebulaPage() {
    using namespace NebulaPage;
    LoadBoxPicture(kBrightnessBox, kBrightnessScale);
    if (m_object.kind != SSO_Kind("nebu"))
        return;
    // The catalogue is the top byte of the number: 0x1F000005 gives 31. The unsigned cast keeps
    // the sign bit from being spread by the shift.
    const int catalogue = (static_cast<std::uint32_t>(m_object.number) >> 24) & 0xFF;
    // Tested before ArcminValue, whose own limit of -12345 would let a mark such as -9999 through
    // as a size.
    auto size = [](double s) { return s < -1234 ? std::string(" ?") : ArcminValue(s); };
    // Catalogue 31 has a letter class and two sizes, catalogue 30 a number from 1 to 6 and one
    // size. Other catalogues get the picture alone.
    if (catalogue == 31) {
        MPaintBox* box = PaintBox(kBrightnessBox);
        switch (GetFieldChar(6)) {
        case 'A': case 'a': SetItemText(kClassText, " A"); SetScaleOffset(box, 106); break;
        case 'B': case 'b': SetItemText(kClassText, " B"); SetScaleOffset(box, 75); break;
        case 'C': case 'c': SetItemText(kClassText, " C"); SetScaleOffset(box, 28); break;
        // Passing the box its present offset leaves the mark where it is and just repaints.
        default: SetItemText(kClassText, " ?"); SetScaleOffset(box, box != nullptr ? box->m_scaleOffset : 0); break;
        }
        SetItemText(kSizeText, Format(" %s x %s", size(GetFieldFloat(4)).c_str(), size(GetFieldFloat(5)).c_str()));
    } else if (catalogue == 30) {
        const unsigned char b = GetFieldByte(5);
        if (b >= 1 && b <= 6) {
            SetItemText(kLyndsOpacityText, Format(" %d", b));
            SetScaleOffset(PaintBox(kBrightnessBox), 20 * b - 11);
        } else {
            SetItemText(kLyndsOpacityText, " ?");
        }
        SetItemText(kSizeText, size(GetFieldFloat(4)));
    }
}

void CObjInfoSheet::FillPlanetaryNebulaPage() {
    using namespace PlanetaryNebulaPage;
    LoadBoxPicture(kScaleLegend, "Media:ObjectInfo:Stars:Skala_2.pic");
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    LoadBoxPicture(kStarScale, "Media:ObjectInfo:DSO:PNMagn.pic");
    ShowMagnitudeOnScale(kApparentText, kApparentScale, GetFieldFloat(3));
    ShowMagnitudeOnScale(kStarText, kStarScale, GetFieldFloat(19));
    SetItemText(kDiameterText, Format(" %s", FormatArcsecField(GetFieldFloat(12)).c_str()));
    const double distance = GetFieldFloat(13), v1 = GetFieldFloat(14), v2 = GetFieldFloat(15);
    SetItemText(kDistanceText, distance > 0 ? Format("%7.2f %s", distance, Str(7106)) : MissingText());
    SetItemText(kFirstVelocityText, v1 > 0 ? Format("%7.2f %s", v1, Str(7097)) : MissingText());
    SetItemText(kSecondVelocityText, v2 > 0 ? Format("%7.2f %s", v2, Str(7097)) : MissingText());
}

void CObjInfoSheet::FillNebulaMorphologyPage() {
    using namespace NebulaMorphologyPage;
    std::string t = GetFieldText(4);
    // An absent field gives the missing-value text, which is no class.
    if (t == MissingText())
        t.clear();
    // Spaces go after the comparison above, since the missing-value text may contain some. "3b +
    // 4" becomes "3b+4" and then the parts "3b" and "4", each with its own box.
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    std::string part1 = t, part2;
    if (const std::size_t plus = t.find('+'); plus != std::string::npos) {
        part1 = t.substr(0, plus);
        part2 = t.substr(plus + 1);
    }
    // The position in this list is the box's offset, so the order must follow the boxes: "2b" is
    // entry 3 and marks 7134. Whole parts are compared, so "2a" does not mark "2".
    static const char* const kClasses[] = {"1", "2", "2a", "2b", "2c", "3", "3a", "3b", "4", "5", "6"};
    bool matched = false;
    for (const std::string& part : {part1, part2})
        for (int k = 0; k < 11; ++k)
            if (!part.empty() && part == kClasses[k]) {
                MarkPictureBox(kFirstClassBox + k);
                matched = true;
            }
    // One matching part is enough to show the whole text, including a part that matched nothing.
    SetItemText(kClassText, matched ? t : std::string(Str(7083)));
}

// ---- non-optical sources

void CObjInfoSheet::FillQuasarPage() {
    using namespace QuasarPage;
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    const double v = GetFieldFloat(5), bv = GetFieldFloat(8), ub = GetFieldFloat(9), flux = GetFieldFloat(10),
                 z = GetFieldFloat(12);
    // B is V plus the colour index: 16.5 and 0.3 give 16.8. A large negative mark in bv pulls b
    // below -1234 too, so both texts then show the missing value.
    const double b = v + bv;
    ShowMagnitudeOnScale(kApparentText, kApparentScale, v);
    SetItemText(kVText, Format(" V = %6.2f", v));
    SetItemText(kBText, b < -1234 ? MissingText() : Format(" B = %6.2f", b));
    SetItemText(kBMinusVText, bv < -1234 ? MissingText() : Format(" (B-V) = %6.2f", bv));
    SetItemText(kUMinusBText, ub < -1234 ? MissingText() : Format(" (U-B) = %6.2f", ub));
    SetItemText(kFluxText, flux < -1234 ? MissingText() : Format("%5.1f Jy", flux));
    SetItemText(kRedShiftText, z < -1234 ? MissingText() : Format(" %6.3f", z));
}

void CObjInfoSheet::FillRadioSourcePage() {
    using namespace RadioSourcePage;
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(kApparentText, kApparentScale, GetFieldFloat(6));
    for (int i = 0; i < 5; ++i) {
        // Fields 8 to 12 go to the controls 7132 to 7136 in the same order.
        const double flux = GetFieldFloat(8 + i);
        SetItemText(kFirstFluxText + i, flux < -1234 ? MissingText() : Format(" %5.1f %s", flux, Str(7141)));
    }
    struct Identification {
        const char* text;
        int box;
    };
    // Indexed by the record's code, while the second value is the box's offset, and the two orders
    // differ: code 16 is " E" with box 1. Codes 1, 3 and 4 share " D" and box 2. A new entry must
    // keep the position of its code.
    static const Identification kCodes[] = {{" G", 0},   {" D", 2},    {" cD", 3},   {" D", 2},   {" D", 2},
                                            {" N", 7},   {" Neb", 8},  {" PSR", 9},  {" QSO", 10}, {" Seyf", 11},
                                            {" SNR", 12}, {" ?B", 13}, {" ?C", 14},  {" ?G", 15}, {" ?O", 16},
                                            {" ?S", 17}, {" E", 1},    {" S", 4},    {" SB", 5},  {" Ir", 6}};
    const unsigned char code = GetFieldByte(5);
    // The code is unsigned, so this one comparison rejects whatever lies outside the table's 20
    // entries.
    if (code < sizeof kCodes / sizeof kCodes[0]) {
        SetItemText(kIdentificationText, kCodes[code].text);
        MarkPictureBox(kFirstIdentificationBox + kCodes[code].box);
    } else {
        SetItemText(kIdentificationText, Str(7083));
        MarkPictureBox(kUnknownBox);
    }
}

void CObjInfoSheet::FillXRaySourcePage() {
    using namespace XRaySourcePage;
    LoadBoxPicture(kApparentScale, "Media:ObjectInfo:Stars:Star_01.pic");
    ShowMagnitudeOnScale(kApparentText, kApparentScale, GetFieldFloat(11));
    const double flux = GetFieldFloat(4);
    SetItemText(kFluxText, flux < -1234 ? MissingText() : Format(" %7.1f %s", flux, Str(7107)));
    SetItemText(kFirstText, GetFieldText(7));
    SetItemText(kSecondText, GetFieldText(8));
    // The class's boxes, as offsets from kFirstClassBox (-1: none).
    struct SourceClass {
        const char* text;
        // A combined class marks two boxes, a single one has -1 in second place.
        int boxes[2];
    };
    // The order follows the record's codes: code 2 is " B/NS" and marks offsets 0 and 2, the boxes
    // 8100 and 8102.
    static const SourceClass kClasses[] = {{" B", {0, -1}},    {" E", {1, -1}},    {" B/NS", {0, 2}}, {" B/WD", {0, 3}},
                                           {" E/NS", {1, 2}},  {" E/WD", {1, 3}},  {" BH", {4, -1}},  {" Bu", {5, -1}},
                                           {" G", {6, -1}},    {" N", {7, -1}},    {" Nr", {8, -1}},  {" PSR", {9, -1}},
                                           {" QSO", {10, -1}}, {" SNR", {11, -1}}, {" T", {12, -1}}};
    const unsigned char code = GetFieldByte(10);
    // Codes from 15 on have no entry; they get the text below and no box.
    if (code < sizeof kClasses / sizeof kClasses[0]) {
        SetItemText(kClassText, kClasses[code].text);
        for (int offset : kClasses[code].boxes)
            if (offset >= 0)
                MarkPictureBox(kFirstClassBox + offset);
    } else {
        SetItemText(kClassText, Str(7083));
    }
}

}  // namespace QVGUI
