// QvDoc::Scene: the geometry of one sky picture, shared by the window's painter
// (RasterPainter) and the printer's (PrintPainter).
//
// From a SceneInput (instant, observer, view direction, client size, zoom, view options)
// the scene computes, with the ephemeris library, the frame matrices, culls and projects
// (stereographic, Projection.h) everything the picture holds, layer by layer, into screen
// items: sky colour, ground, lines (grids, boundaries, figures, Milky Way), deep-sky
// symbols, stars, bodies with their phases, labels, marks and status texts. It keeps the
// pick list of what was placed, for hit tests, and answers pointer directions.
//
// Directions: J2000 catalogue vectors are moved by proper motion (CalcProperMotionD) and
// annual (and diurnal) aberration from the observer's velocity; bodies come apparent from
// COrbitane::GetRADecVis. On the Earth's surface the "base" frame is the local horizon
// (x north, y west, z zenith, as COrbitane::FromRAToAzm counts), where refraction
// (Saemundsson) raises altitudes while the atmosphere is on; elsewhere the base frame is the
// true equator of date. Stars stay at infinity (no parallax).
#ifndef QVENGINE_SCENE_H
#define QVENGINE_SCENE_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CameraMath.h"
#include "Projection.h"
#include "SkyData.h"
#include "StarCatalog.h"
#include "orbitane.h"

namespace QvDoc {

// How a kind of deep-sky object is drawn (the elements of 'clst' "ClusterDraw", 'nebu'
// "CloudsDraw", 'gala' "GalaxyDraw", 'dsnv' "NonOpticDraw"): 0 not drawn, 1 its symbol and
// name, 2 its symbol only, 3 a dot; other values: not drawn.
enum class DeepSkyStyle : std::int8_t { Off = 0, SymbolAndName = 1, Symbol = 2, Dot = 3 };

// The element of a "…Draw" key that rules a deep-sky type, as a slot of
// SceneOptions::deepSkyStyles: open and globular clusters (ClusterDraw 0, 1); diffuse
// (bright, emission, star-forming), planetary, dark and reflection nebulae (CloudsDraw
// 0-3); spiral, elliptical, lenticular, irregular (and unstated) galaxies and groups
// (GalaxyDraw 0-4); supernova remnants (NonOpticDraw 0).
inline constexpr int kDeepSkySlots = 12;
int DeepSkySlot(DeepSkyType type);

// Variable stars: the element of 'star' "VariableDraw" that rules a star's class: 0 eclipsing,
// 1 Cepheids, 2 RR Lyrae stars, 3 Mira (long-period) stars, 4 the other pulsating (semi-regular
// and irregular) stars, 5 the other variables (eruptive, cataclysmic, rotating, unstated); -1
// for a star of no class (the Bright Star Catalogue's suspected variables that the GCVS does
// not list are not marked).
inline constexpr int kVariableSlots = 6;
int VariableSlot(std::uint8_t variableClass);

// How a body is drawn ('sun_' "SunDraw", 'plnt' "MercuryDraw" … "PlutoDraw", 'moon'
// "MoonDraw": the key's flag shows the body, element 1 its name, element 2 the style:
// 0 a dot sized by its magnitude, 1 its disc with the phase, other values a symbol, a ring
// round a dot). The user's asteroids and comets follow 'astr' and 'comt' "DrawAs": 0 their
// symbol (an asteroid's ring round a dot, a comet's tail), other values a dot; the section's
// status shows them.
struct BodyStyle {
    bool shown = true;
    bool named = true;
    std::int32_t style = 1;
};

// View options of a scene: the view-settings sections and menu tags that switch layers.
struct SceneOptions {
    bool atmosphere = true;          // 'atef': sky colour, refraction, daylight star limit
    bool altAzGrid = false;          // 'gulc': altitude/azimuth grid (horizon line and N E S W always)
    bool raDecGrid = false;          // 'gucl': right ascension/declination grid and the equator
    bool ecliptic = false;           // 'guec'
    bool galactic = false;           // 'gugl'
    bool boundaries = false;         // 'cnst' "Boundaries"
    bool figures = true;             // 'cnst' "Patterns"
    bool constellationNames = true;  // 'cnst' "Labels"
    bool milkyWay = true;            // 'mkwy'
    bool clusters = true, nebulae = true, galaxies = true, nonOptical = false;  // 'clst' 'nebu' 'gala' 'dsnv'
    bool stars = true;               // 'star'
    bool starNames = true;
    bool showBinary = false, showVariable = false;  // 'star' "ShowBinary", "ShowVariable"
    bool sun = true, planets = true, moons = true;  // 'sun_' 'plnt' 'moon'
    bool userObjects = true;         // the user's asteroids, comets and spacecraft
    bool fieldCircles = false;       // 'fovi'
    bool statusText = false;         // 'stif'
    bool draft = false;              // dragging or the clock running: no labels, brighter star limit
    bool smooth = true;              // antialiased drawing (graphics mode 1); false: plain (mode 2)
    double faintMagnitude = 8.0;     // 'star' "Magnitude" faint element
    double nameLimit = 2.5;          // 'star' "NameLimit": the faintest star named
    // 'star' "VariableDraw" elements 0-5, by VariableSlot (shown while showVariable is set).
    std::array<std::uint8_t, kVariableSlots> variableStyles = Filled<std::uint8_t, kVariableSlots>(1);
    double deepSkyLimit = 8.5;      // faintest deep-sky object shown at zoom 1 (grows with the zoom)
    // Per kind of deep-sky object (DeepSkySlot), per body (planet numbers 1-9, 10 the Sun,
    // 0 the moons, 11 the user's asteroids, 12 their comets) and per constellation (its number 0-87; bit 1 figure, 2 boundaries,
    // 4 name; 'cnst' "Patterns…", "Boundaries…", "Labels…" with its abbreviation). A figure
    // or name shows when its layer and its bit are on; a boundary line when the layer is on
    // ("Boundaries": all of them) or the bit of a constellation on either side.
    // Defaults: figures and names of all, boundaries of none.
    std::array<DeepSkyStyle, kDeepSkySlots> deepSkyStyles = Filled(DeepSkyStyle::SymbolAndName);
    std::array<BodyStyle, 13> bodyStyles{};
    std::array<std::uint8_t, 88> constellations = Filled<std::uint8_t, 88>(5);

    // BodyStyleOf: the style of a body (kinds other than Sun, planets and moons: the default).
    const BodyStyle& BodyStyleOf(std::uint32_t kind, std::int32_t number) const;

private:
    template <typename T, std::size_t N = kDeepSkySlots>
    static std::array<T, N> Filled(T v) {
        std::array<T, N> a;
        a.fill(v);
        return a;
    }
};

struct SceneInput {
    long utDay = 2451545;       // UT instant: Julian day number and fraction
    double utFraction = 0.0;
    // Observer: on the Earth's surface (window state 0) at geodetic east longitude and
    // latitude (radians) and elevation (m); otherwise the OBSERVER record is used as it is.
    bool onEarthSurface = true;
    double longitude = 0, latitude = 0, elevation = 0;
    OBSERVER observer;
    // View: direction in a frame (FrameCode; horizon: azimuth from north through east), roll.
    int frame = kFrameHorizon;
    double viewLon = kPi, viewLat = 0.5, roll = 0;
    // The direction frame as the document computes it (J2000 → frame), for the frames of the
    // other location modes: the centre body's equator, orbit frame and body-fixed frame, and
    // the horizon of another body's surface. Unused for the frames the scene makes itself.
    bool hasFrameMatrix = false;
    double frameMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Standing on another body's surface (window state 0 away from the Earth): its local
    // horizon (J2000 → north, west, zenith) for the ground, the horizon line, the altitude
    // grid and what the ground hides; no atmosphere.
    bool onOtherSurface = false;
    double horizonMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int width = 800, height = 600;
    double zoom = 1.0;
    SceneOptions options;
    SSO_ID target;     // marked with a ring and cross (kind 0xFFFFFFFF: none)
    bool tracking = false;
    SSO_ID selection;  // marked with a ring
    std::string placeName;
    int timeMode = 0;           // 0 UT, else local with zoneHours
    double zoneHours = 0.0;
};

// Kinds of lines; each painter has its own colours for them.
enum class LineStyle : std::uint8_t {
    AltAzGrid, Horizon, RaDecGrid, Equator, Ecliptic, Galactic, Boundary, Figure, FieldCircle, Count
};

struct ScenePoint {
    float x, y;
};

// How a variable star of a slot is marked, by its element of "VariableDraw": 0 not at all (a
// plain star), 1 a ring round it in its slot's colour, other values its slot's symbol in that
// colour (a square, a diamond, a triangle, a turned triangle, a hexagon and a cross for slots
// 0 to 5). VariableMark gives the mark's closed outline round a star of radius r (empty for 0).
std::vector<ScenePoint> VariableMark(int slot, int style, float x, float y, float r);
// VariableColour: the 0xRRGGBB of a slot's marks in the window.
std::uint32_t VariableColour(int slot);

struct SceneLine {
    LineStyle style;
    std::vector<ScenePoint> points;
};

struct SceneMilkyWay {
    std::uint8_t level;
    std::vector<std::vector<ScenePoint>> rings;  // outer ring and holes, filled even-odd
};

struct SceneStar {
    float x, y;
    float radius;      // pixels (a star under 1 px carries the rest as brightness)
    float magnitude;
    std::int16_t bv;   // 0.001 mag, StarFile::kNoColour unknown
    std::uint8_t flags;
    std::uint32_t hip;
    std::uint8_t variableClass = 0;  // StarFile::VariableClass
};

struct SceneBody {
    SSO_ID id;
    float x, y;
    float radius;         // pixels; under 1.5 the body is a dot sized by magnitude
    float magnitude;
    double phase;         // illuminated fraction 0…1
    double sunAngle;      // screen angle (radians, x right, y down) from the disc towards the Sun
    std::uint32_t rgb;    // 0xRRGGBB
    bool sun;
    std::int32_t style = 1;  // BodyStyle::style: 0 a dot, 1 the disc with its phase, other a symbol
    std::uint32_t skyRgb = 0;  // the lit air in front of the disc (0 in a black sky): the night side is no darker
};

struct SceneDeepSky {
    const DeepSkyObject* object;
    float x, y;
    float rx, ry;   // half sizes in pixels (0: a symbol of fixed size)
    float angle;    // screen angle of the major axis (north up)
    bool dot = false;  // drawn as a dot (its kind's style), not as its symbol
};

enum class LabelKind : std::uint8_t { Body, Star, Constellation, DeepSky, Cardinal, Grid };

struct SceneLabel {
    LabelKind kind;
    std::string text;
    float x, y;        // the object's point
    float gap;         // distance from the point to the text
    int priority;      // lower first
    // Placed box (set by PlaceLabels): left, top, width, height; placed false when no room.
    float bx = 0, by = 0, bw = 0, bh = 0;
    bool placed = false;
    SSO_ID id;         // the object, for the pick list
    float magnitude = 0;
};

struct PickEntry {
    SSO_ID id;
    float x, y, radius;
    float magnitude;
    bool body;
};

// Sky colour and ground of the picture.
struct SceneBackground {
    bool skyColour = false;      // a graded sky (else black)
    int gridStep = 8;            // colours on a grid of this many pixels (8, more in narrow fields)
    int cols = 0, rows = 0;
    std::vector<std::uint32_t> colours;  // 0xRRGGBB, cols × rows, row-major
    bool ground = false;
    bool groundIsLine = false;   // the horizon's image is a line through the centre
    double cx = 0, cy = 0, r = 0;  // circle (screen), or a point and normal for a line
    double nx = 0, ny = 0;
    bool groundInside = false;   // ground inside the circle (else outside), or on the normal's side
    std::uint32_t groundRgb = 0x203018;
};

// Star file and sky data, loaded once from the installation tree and shared.
struct SkyResources {
    StarCatalog stars;
    SkyData data;
    std::string error;
    bool Load(const std::string& tree);
};

// The ephemeris state of one (TT instant, observer): body places and the frame matrices.
// Reused while only the view changes.
class SceneEphemeris {
public:
    SceneEphemeris();
    ~SceneEphemeris();
    // Update: recompute for an instant and observer unless they are those of the last call.
    // Standing on a body's surface (onBodySurface) leaves that body out: one sees its ground,
    // not its disc; from above its surface or from its orbit it is drawn like any other.
    bool Update(long ttDay, double ttFraction, const OBSERVER& observer, bool onEarthSurface, bool onBodySurface);

    struct Body {
        SSO_ID id;
        double date[3];     // apparent direction, true equator of date
        double distance;    // AU (light-time distance)
        double radiusKm;
        float magnitude;
        double phase;       // illuminated fraction
    };
    const std::vector<Body>& Bodies() const { return m_bodies; }

    // BodyLayer: bodies a layer adds to the Sun, Moon, planets and moons (the user's objects,
    // in files of their own). Update calls addBodies after the built-in bodies, with the
    // ephemeris object set to the instant and observer; when generation gives another value
    // than at the last Update (the layer's objects changed), Update computes again for the
    // same instant. AddLayer registers a layer for every scene of the process.
    struct BodyLayer {
        std::function<unsigned()> generation;
        std::function<void(COrbitane&, std::vector<Body>&)> addBodies;
    };
    static void AddLayer(BodyLayer layer);
    const Body* Find(std::uint32_t kind, std::int32_t number) const;
    COrbitane& Orbitane() { return *m_orb; }

    double D[9];           // J2000 → true equator of date
    double H[9];           // true equator of date → horizon (north, west, zenith)
    double velocity[3];    // observer's velocity, AU/day, J2000 (aberration)
    double sunAltitude = -1.6;  // radians; −π/2 when not on the Earth's surface
    double sunAzimuth = 0;
    double years = 0;      // Julian years since J2000 (TT)
    bool ok = false;

private:
    std::unique_ptr<COrbitane> m_orb;
    std::vector<Body> m_bodies;
    long m_day = -1;
    double m_fraction = -1;
    OBSERVER m_observer;
    bool m_surface = false, m_onBody = false;
    std::vector<unsigned> m_layerGenerations;
};

class Scene {
public:
    // Build: computes everything for an input. The resources and ephemeris object outlive
    // the scene; the ephemeris is updated for the input's instant and observer.
    void Build(const SceneInput& input, const SkyResources& resources, SceneEphemeris& ephemeris);

    // PlaceLabels: greedy placement by priority on an 8-pixel occupancy grid; measure gives
    // a text's width and height in pixels; gap, when given, the distance of a label from its
    // object's point (a painter whose symbols are larger than the scene's). Placed labels
    // enter the pick list.
    void PlaceLabels(const std::function<void(const std::string&, float&, float&)>& measure,
                     const std::function<float(const SceneLabel&)>& gap = {});

    // Pick: entries within max(r + 3, 5) pixels of a point: bodies first, then by distance,
    // then by magnitude; at most 30.
    std::vector<PickEntry> Pick(double x, double y) const;

    // Directions of a client point: camera-frame unit vector, right ascension and
    // declination of date, azimuth (north through east) and altitude (apparent).
    void PointerDirection(double x, double y, double& ra, double& dec, double& az, double& alt) const;
    // AngleBetween: the angle (radians) between the directions of two client points.
    double AngleBetween(double x0, double y0, double x1, double y1) const;
    // FieldAngle: the angle seen from the centre to a client corner (v).
    double FieldAngle() const { return m_proj.cornerAngle; }

    // StarPlace: apparent azimuth and altitude (no refraction) of a catalogue star, radians;
    // false when the HIP number is not in the catalogue.
    bool StarPlace(std::uint32_t hip, double& az, double& alt) const;
    // ApparentHorizon: apparent azimuth and altitude (no refraction) of a catalogue record.
    void ApparentHorizon(const StarRecord& star, double& az, double& alt) const;
    // ProjectHorizon: the client point of an azimuth and altitude (refraction applied as
    // drawn); false behind the viewer.
    bool ProjectHorizon(double az, double alt, double& x, double& y) const;
    // ProjectDate: the client point of a direction in the true equator of date.
    bool ProjectDate(const double* date, double& x, double& y) const;

    // Limiting magnitude in force (zoom, the faint element, daylight) and the sky's colour
    // at the zenith (0xRRGGBB).
    double LimitingMagnitude() const { return m_limit; }
    // MarkLimit: the faintest star that gets a double or variable mark: to 3.5 at zoom 1 (a
    // few in a wide field, not a mark on every other star), fainter ones as the field narrows.
    double MarkLimit() const;
    std::uint32_t ZenithColour() const;

    const SceneInput& Input() const { return m_in; }
    const Projection& Proj() const { return m_proj; }
    const SceneBackground& Background() const { return m_background; }
    const std::vector<SceneMilkyWay>& MilkyWay() const { return m_milkyWay; }
    const std::vector<SceneLine>& Lines() const { return m_lines; }
    const std::vector<SceneDeepSky>& DeepSky() const { return m_deepSky; }
    const std::vector<SceneStar>& Stars() const { return m_stars; }
    const std::vector<SceneBody>& Bodies() const { return m_bodies; }
    const std::vector<SceneLabel>& Labels() const { return m_labels; }
    const std::vector<PickEntry>& PickList() const { return m_pick; }
    const std::vector<std::string>& StatusLines() const { return m_status; }
    // Marks: target ring and cross, selection ring (centre, radius); shown false when off screen.
    struct Mark {
        bool shown = false;
        float x = 0, y = 0, radius = 0;
    };
    const Mark& TargetMark() const { return m_targetMark; }
    const Mark& SelectionMark() const { return m_selectionMark; }
    const std::vector<std::pair<float, std::string>>& FieldCircles() const { return m_fieldCircles; }

    // Refraction (Saemundsson) of a true altitude, radians.
    static double Refraction(double trueAltitude);
    // Refract: a unit vector of the horizon frame (z the zenith) raised by refraction, as the
    // scene draws it when the atmosphere is on (unchanged below −3.4°, where it fades out).
    static void Refract(const double* horizon, double* apparent);
    // Unrefract: the inverse of Refract: the unrefracted direction of a direction drawn
    // raised by refraction (unit vectors of the horizon frame).
    static void Unrefract(const double* apparent, double* horizon);
    // SkyColour: the colour of a point of the sky at an apparent altitude, for a Sun
    // altitude and the point's azimuth difference from the Sun (radians).
    static std::uint32_t SkyColour(double altitude, double sunAltitude, double azimuthFromSun);
    // The same in two steps, for the many points of one picture: SkyModelAt takes what
    // depends on the Sun's altitude alone, SkyColourAt a point's colour from the sine of its
    // altitude and the cosine of its azimuth from the Sun.
    struct SkyModel {
        bool dark = true;                 // the Sun 18° or more below the horizon: black
        std::uint32_t zenith = 0, horizon = 0;
        bool twilight = false;            // the warm band towards the Sun is shown
        double band = 0;                  // its strength
    };
    static SkyModel SkyModelAt(double sunAltitude);
    static std::uint32_t SkyColourAt(const SkyModel& model, double sinAltitude, double cosAzimuthFromSun);

private:
    // Camera-frame direction of a J2000 direction (proper motion and aberration applied by
    // the caller) or of a base-frame direction; refraction applied when in force.
    void BaseToCamera(const double* base, double* cam) const;
    void DateToBase(const double* date, double* base) const;
    bool ProjectBase(const double* base, double& x, double& y) const;
    void StarToDate(const StarRecord& s, double* date) const;
    // A line through directions of the date frame, or (apparent) through directions of the
    // horizon base frame already raised by refraction, as the altitude-azimuth grid makes them.
    void AddPath(LineStyle style, const std::vector<std::array<double, 3>>& points, bool closed = false,
                 bool apparentBase = false);
    void AddLabel(LabelKind kind, std::string text, float x, float y, float gap, int priority, const SSO_ID& id,
                  float magnitude);

    void BuildBackground();
    void BuildGrids();
    void BuildConstellations();
    void BuildMilkyWayAndDeepSky();
    void BuildMilkyWay();
    void BuildStars();
    void BuildBodies();
    void BuildMarks();

    SceneInput m_in;
    long m_ttDay = 0;
    double m_ttFraction = 0;
    const SkyResources* m_res = nullptr;
    SceneEphemeris* m_eph = nullptr;
    Projection m_proj;
    double m_dateToCam[9];   // true equator of date → camera
    double m_baseToCam[9];   // base frame → camera
    double m_dateToBase[9];  // true equator of date → base frame
    double m_aberration[3];  // v/c
    bool m_horizonBase = false;
    bool m_surface = false;  // on the Earth's or another body's surface: a horizon and ground
    double m_H[9];           // true equator of date → the local horizon (north, west, zenith)
    bool m_refract = false;
    double m_limit = 6.0;
    double m_centreJ2000[3];
    SceneBackground m_background;
    std::vector<SceneMilkyWay> m_milkyWay;
    // The Milky Way's outline is projected again only when what places it changes: kept
    // from the last build with the key it was projected for.
    struct MilkyWayKey {
        const SkyData* data = nullptr;
        const MilkyWayPolygon* polygons = nullptr;
        std::size_t count = 0;
        double J2000ToCam[9] = {};
        double width = 0, height = 0, zoom = 0;
        bool operator==(const MilkyWayKey&) const = default;
    };
    MilkyWayKey m_milkyWayKey;
    std::vector<SceneMilkyWay> m_milkyWayKept;
    // The stars' places of date (StarToDate) and names, by catalogue index, kept while the
    // catalogue, the instant's precession-nutation and aberration stay (as while panning):
    // taken when a star is first drawn under that key.
    struct StarPlaceKey {
        const StarCatalog* catalogue = nullptr;
        const SkyData* data = nullptr;
        double years = 0;
        double D[9] = {};
        double aberration[3] = {};
        bool operator==(const StarPlaceKey&) const = default;
    };
    struct KeptStar {
        bool known = false;
        double date[3];
        const StarName* name;
    };
    StarPlaceKey m_starPlaceKey;
    std::vector<KeptStar> m_starPlaces;
    std::vector<SceneLine> m_lines;
    std::vector<SceneDeepSky> m_deepSky;
    std::vector<SceneStar> m_stars;
    std::vector<SceneBody> m_bodies;
    std::vector<SceneLabel> m_labels;
    std::vector<PickEntry> m_pick;
    std::vector<std::string> m_status;
    std::vector<std::pair<float, std::string>> m_fieldCircles;  // radius (px), text
    Mark m_targetMark, m_selectionMark;
};

}  // namespace QvDoc

#endif  // QVENGINE_SCENE_H
