// QVGUI::LocationData: the location panel's state (mode, centre object, position, steps and
// units) and the texts its fields show, with the rules that need no window: formatting,
// reading typed fields back, the distance limits, the mode defaults and the at-home test.
#ifndef QVPANELS_LOCATIONDATA_H
#define QVPANELS_LOCATIONDATA_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FacetraTypes.h"
#include "HomeLocation.h"
#include "LocationPanelIds.h"
#include "OmnFile.h"
#include "QuorvaneUnits.h"
#include "mathvoro_sphcoor.h"

namespace QVGUI {

// Four-character kind codes of the centre objects.
constexpr std::uint32_t kKindPlanet = 0x706C6E74;  // 'plnt'
constexpr std::uint32_t kKindMoon = 0x6D6F6F6E;    // 'moon'

// Units of the distance fields, indexes into the unit table.
enum LocationUnit {
    kUnitMeters = 0, kUnitKilometers, kUnitThousandKm, kUnitMillionKm, kUnitAU,
    kUnitLightYears, kUnitParsecs, kUnitKiloparsecs, kLocUnitCount
};

// Menu ids naming the current position: the user's home and a place of the place finder.
constexpr long kPosNameHome = LocationPanelIds::kHomeItem;
constexpr long kPosNameFound = LocationPanelIds::kFindItem;
constexpr long kPosNameStart = 32847;

// The full circle the location rules add and subtract: 2π cut after 13 decimals, which the
// longitudes the panel has always wrapped and saved rest on.
constexpr double kLocFullCircle = kTwoPiTruncated;
// How close to home (radians, 5 arc seconds) the observer counts as being at home.
constexpr double kHomeTolerance = 2.424068405547608e-5;

// Flags of LocationData::Format: which texts to build.
enum LocationTexts : unsigned {
    kTextMode = 1, kTextCaption = 4, kTextLongitude = 16, kTextLatitude = 32,
    kTextLonStep = 64, kTextLatStep = 128, kTextDistance = 256, kTextDistStep = 512
};

// What Format looks up outside the state: the panel's menus, the shared position list and
// the place catalogues. The panel answers from its menus; tests answer from tables.
class LocationLookups {
public:
    virtual ~LocationLookups() = default;
    // The mode menu's text whose value is (subMode, mode); empty when no entry has it.
    virtual std::string ModeMenuText(long subMode, long mode) const = 0;
    // The name of the first entry of the shared position list at this place (degrees as
    // floats, coordinate kind, body number); empty when there is none.
    virtual std::string PositionListName(float lonDeg, float latDeg, long kind, long body) const = 0;
    // The text of item id of the position menu of mode (mode 9 reads mode 8's menu).
    virtual std::string PositionMenuText(long mode, long id) const = 0;
    // The nearest named feature of the body (place catalogues); empty when none.
    virtual std::string NearestFeature(long body, int variant, float lat, float lon) const = 0;
};

// Texts of the shared string table by id; the panel passes SharedText.
using LocationStringSource = std::function<std::string(unsigned long)>;

class LocationData {
public:
    explicit LocationData(LocationStringSource strings);

    // Builds the texts selected by flags (LocationTexts) from the state.
    void Format(const LocationLookups& lookups, unsigned flags);
    // True, and home's at-home flag set, when the observer stands on the Earth's surface at
    // home (also at home longitude ± 2 pi); else false and the flag cleared.
    bool IsAtHome(Facetra::HomeLocation& home = g_HomeLoc) const;
    // The position for the current mode. Without keep the angles restart at 0, and at home
    // in mode 0 on the Earth. radiusKm is the centre's equatorial radius (≤ 0 unknown).
    void SetModeDefaults(bool keep, double radiusKm, const Facetra::HomeLocation& home = g_HomeLoc);
    // The distance of a newly chosen centre: its radius (10 km when unknown) times the mode's
    // factor, in kilometres.
    void SetDefaultDistance(double radiusKm);
    // Keeps the distance within the mode's bounds; true when it changed it. The radius
    // bounds of modes 0 and 1 are skipped when the radius is unknown (≤ 0); the 100 AU
    // bound holds in modes 0-4 only.
    bool ClampDistance(double radiusKm);
    // The distance the engine reports (command 149, astronomical units), in kilometres times
    // the mode's factor.
    void SetDistanceFromAU(double au);
    // Position of the engine's notice 91 (distance in AU); returns the changed-mask bits.
    std::uint32_t TakePosition(const SphCoor& pos);

    // Reading typed fields back. Longitude and latitude return whether the angle changed
    // beyond 1/500000 rad; the distance whether it changed beyond 1/1000 of its unit.
    bool ParseLongitude(const std::string& deg, const std::string& min, const std::string& sec,
                        const std::string& side);
    bool ParseLatitude(const std::string& deg, const std::string& min, const std::string& sec,
                       const std::string& side);
    // ParseDistance also tells through clamped whether ClampDistance changed the value.
    bool ParseDistance(const std::string& text, double radiusKm, bool* clamped = nullptr);
    void ParseDistStep(const std::string& text);
    void ParseLonStep(const std::string& deg, const std::string& min, const std::string& sec);
    void ParseLatStep(const std::string& deg, const std::string& min, const std::string& sec);

    // Value converted from one unit of the table into another.
    double ConvertUnit(double value, int fromUnit, int toUnit) const;
    // The mode's factor of the distance above a body (3 in mode 1, 4 in 2 and 3, 10 in 5).
    double ModeDistanceFactor() const;
    // The shown sub-mode is surface coordinates on a planet or moon.
    bool SurfaceOfBody() const;
    // Longitudes on the centre's surface are counted westward (planets 1, 4, 5, 6, 8 and
    // their moons, but Triton).
    bool WestwardLongitude() const;

    // Unit letters of the unit edits in mode (upper case, then lower case; mode 9 as 8).
    static const char* UnitLetters(long mode);
    // Whether the distance menus offer unit in mode (mode 9 as 8).
    static bool UnitOffered(long mode, int unit);
    // The unit a letter typed into a unit edit names in the current mode; -1 when the mode
    // does not offer it.
    int UnitFromKey(char key) const;
    // A typed unit letter: the distance (or the distance step) is converted into the unit.
    // False, nothing changed, when the letter is refused.
    bool TypeUnit(char key, bool step);
    // The number a spin control writes into field (ids 430-454) after adding step to the
    // field's text, within the field's range.
    long StepFieldValue(int field, const std::string& text, long step) const;
    // The distance step after its spin added step, within 0 .. 9999.
    double StepDistStep(double step);

    // Menu picks; each returns whether it took the command.
    // "0°", "90° (90° E)", "180°", "270° (90° W)" (kAngle0Item-kAngle270Item),
    // negated on westward bodies.
    bool PickLongitude(unsigned command);
    // "0°", "90° N", "90° S" (kAngle0Item, kAngle90Item, kAngle270Item).
    bool PickLatitude(unsigned command);
    // Angle-step presets (taken when above 0 and below limit) and the multipliers.
    static bool PickAngleStep(unsigned command, double& value, double limit);
    // Distance menu: units convert the distance; surface items set it in their mode only
    // (the radius items need a known radius, else nothing changes); multipliers. Other ids
    // (history entries) are not taken.
    bool PickDistance(unsigned command, double radiusKm);
    // Distance-step menu: units convert the step; multipliers.
    bool PickDistStepUnit(unsigned command);
    // "Inverse current": the point on the other side of the centre.
    void InverseCurrent();

    // Ticks of the continuous movements (direction +1 up, -1 down). Each returns the
    // command that ends the movement (502, 508, 513) when it must stop, else 0.
    unsigned TickLongitude(int direction);
    unsigned TickLatitude(int direction);
    unsigned TickDistance(int direction, double radiusKm);

    // The name of the first known position of list within 5 arc seconds of (lon, lat)
    // (radians, also a full turn away) with this coordinate kind, for this body or any
    // body (0xFFFFFFFF); empty when none.
    static std::string FindPositionName(double lon, double lat, std::uint32_t flag, long body,
                                        const std::vector<PositionRecord>& list);

    std::string m_DistNote;
    long m_PosNameId = kPosNameStart;
    long m_SubMode = 1;
    long m_Mode = 0;
    long m_SubModeShown = 1;
    std::uint32_t m_CentreKind = kKindPlanet;
    long m_CentreNumber = 3;
    SphCoor m_Pos{-1.0, -1000.0, -1000.0, 0, 0};
    SphCoor m_LastPos{-1.0, -1000.0, -1000.0, 0, 0};
    Facetra::Step m_DistStep, m_LonStep, m_LatStep;
    Facetra::Step m_LastDistStep, m_LastLonStep, m_LastLatStep;
    double m_UnitFactor[kLocUnitCount];
    std::string m_UnitName[kLocUnitCount];
    std::string m_ModeText;
    std::string m_CentreName;
    std::string m_PosCaption;
    std::string m_LonText[4];
    std::string m_LonLabel;
    std::string m_LatText[4];
    std::string m_LatLabel;
    std::string m_DistText;
    std::string m_DistStepText;
    std::string m_DistUnitText;
    std::string m_DistStepUnitText;
    std::string m_LonStepText[4];
    std::string m_LatStepText[4];

private:
    std::string Text(unsigned long id) const;
    void FormatCaption(const LocationLookups& lookups);
    void FormatLongitude();
    void FormatLatitude();

    LocationStringSource m_Strings;
};

}  // namespace QVGUI

#endif  // QVPANELS_LOCATIONDATA_H
