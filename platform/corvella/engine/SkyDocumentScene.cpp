// QvDoc::SkyDocument's real sky: the scene of the document's instant, observer, view and
// view settings, painted by the window's painter into the document's picture, whose pick
// list then serves clicks (72 → 147). Without the star file or the sky data the plain
// drawing is used.
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "DaylightSaving.h"
#include "PlainPicture.h"
#include "QuorvanePath.h"
#include "RasterPainter.h"
#include "Scene.h"
#include "DocManager.h"
#include "GlobePainter.h"
#include "win/win32.h"
#include "SkyDocument.h"
#include "SkyDocumentScene.h"
#include "QuorvaneUnits.h"

namespace QvDoc {

namespace {

// Gathers the document's state and settings into a SceneInput, builds the scene from it and paints
// it into the picture, whose pick list is then refilled from that scene. The star and sky data are
// loaded once and shared, while the scene, ephemerides and globe live in a cache made on first
// need by whichever drawing comes first. Settings are read by selecting a section, and the helpers
// here put the previous section back before they return. The observer's globe is drawn separately,
// straight to a device context, and is invalidated when the sky has been drawn for another place.
constexpr double kMasPerCenturyToRad = kRadiansPerMilliarcsecond * 100.0;

}  // namespace

// Finds a star by its hip number or a deep-sky object by its Messier number, with a linear search.
// The four deep-sky kinds share one list, and the number alone picks the entry. An unsupported
// kind, a number of zero or less, or absent sky data returns false with out untouched; a later
// miss leaves out reset to its defaults.
bool CatalogueObject(const SSO_ID& id, StarObject& out) {
    const bool star = id.kind == SSO_Kind("star");
    const bool deepSky = id.kind == SSO_Kind("clst") || id.kind == SSO_Kind("nebu") || id.kind == SSO_Kind("gala") ||
                         id.kind == SSO_Kind("dsnv");
    if ((!star && !deepSky) || id.number <= 0)
        return false;
    const SkyResources* resources = SceneResources();
    if (resources == nullptr)
        return false;
    out = StarObject();
    auto place = [&out](double x, double y, double z) {
        out.ra = std::atan2(y, x);
        // Rounding can push a unit vector's z just past 1, where asin would give NaN, hence the
        // clamp.
        out.dec = std::asin(std::fmax(-1.0, std::fmin(1.0, z)));
    };
    if (star) {
        for (const StarRecord& s : resources->stars.Stars())
            if (s.hip == static_cast<std::uint32_t>(id.number)) {
                place(s.x, s.y, s.z);
                if (s.flags & StarFile::kAstrometry) {
                    // Needs the declination that place has just set. Dividing by its cosine turns
                    // motion along the sky into change of right ascension: a stored 1 becomes 100
                    // milliarcseconds in radians, and 200 at declination 60, where the cosine is
                    // 0.5. The floor keeps the divisor above zero at the poles.
                    const double cd = std::fmax(std::cos(out.dec), 1e-9);
                    out.pmRA = s.pmRA * kMasPerCenturyToRad / cd;
                    out.pmDec = s.pmDec * kMasPerCenturyToRad;
                }
                return true;
            }
        return false;
    }
    if (id.number > 110)
        return false;
    for (const DeepSkyObject& o : resources->data.deepSky)
        if (o.messier == id.number) {
            place(o.dir[0], o.dir[1], o.dir[2]);
            return true;
        }
    return false;
}

const SkyResources* SceneResources() {
    static SkyResources resources;
    static bool ok = false;
    static std::once_flag once;
    // The load is tried once per process and concurrent first callers wait for it. A failure is
    // kept too, so later calls return null without trying again.
    std::call_once(once, [] {
        const char* star = QuorvanePath::GetPath("catalogs/stars/tycho-2.sph");
        if (star == nullptr)
            return;
        std::string tree = star;
        // Cuts the relative path off the end and keeps the separator before it, so
        // data/catalogs/stars/tycho-2.sph leaves data/. This relies on GetPath returning a path
        // that ends in the text it was asked for.
        tree.resize(tree.size() - std::strlen("catalogs/stars/tycho-2.sph"));
        ok = resources.Load(tree);
        if (!ok)
            std::fprintf(stderr, "Sky engine: sky data: %s\n", resources.error.c_str());
    });
    return ok ? &resources : nullptr;
}

namespace {

// Reads the key's first item as a byte, any nonzero value being true, whereas KeyFlag asks
// GetFlag. The array parameter accepts only four-character section codes.
bool Flag(ViewSettings& s, const char (&section)[5], const char* key, bool fallback) {
    const unsigned long previous = s.SetCurSection(Facetra::FourCC(section));
    unsigned char v = fallback ? 1 : 0;
    const bool found = s.GetFieldItem(key, &v, 0);
    s.SetCurSection(previous);
    return found ? v != 0 : fallback;
}

// Element: element index of a key of a section as an integer (i8, u8, i16, u16, i32, u32);
// fallback for a missing key or element.
long Element(ViewSettings& s, std::uint32_t section, const char* key, int index, long fallback) {
    const unsigned long previous = s.SetCurSection(section);
    long out = fallback;
    const Facetra::SettingsKeySchema* k = s.FindKeySchema(key);
    unsigned char b[8] = {};
    // The index is checked against the key's count and the element size against the buffer before
    // anything is read into b; a failed check leaves the fallback in place.
    if (k != nullptr && index >= 0 && static_cast<std::uint32_t>(index) < k->count && k->elementSize <= sizeof b &&
        s.GetFieldItem(key, b, index)) {
        using T = Facetra::SettingsType;
        switch (k->type) {
        case T::i8: out = static_cast<std::int8_t>(b[0]); break;
        case T::u8: out = b[0]; break;
        // Bytes are joined lowest first, then narrowed to restore the sign: 0x2C, 0x01 gives 300,
        // and 0xFF, 0xFF gives -1 here but 65535 as u16.
        case T::i16: out = static_cast<std::int16_t>(b[0] | b[1] << 8); break;
        case T::u16: out = static_cast<std::uint16_t>(b[0] | b[1] << 8); break;
        case T::i32:
        case T::u32: {
            const std::uint32_t v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                    static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
            // The step through int32_t keeps 0xFFFFFFFF at -1 for i32 even where long is wider
            // than 32 bits.
            out = k->type == T::i32 ? static_cast<long>(static_cast<std::int32_t>(v)) : static_cast<long>(v);
            break;
        }
        default: break;
        }
    }
    s.SetCurSection(previous);
    return out;
}

// KeyFlag: the key's flag in a section (its status and first element); fallback for a key
// the section does not have.
bool KeyFlag(ViewSettings& s, std::uint32_t section, const std::string& key, bool fallback) {
    const unsigned long previous = s.SetCurSection(section);
    const bool known = s.FindKeySchema(key.c_str()) != nullptr;
    const bool on = known ? s.GetFlag(key.c_str()) : fallback;
    s.SetCurSection(previous);
    return on;
}

// The per-kind, per-body and per-constellation elements of the view settings.
void ReadStyles(ViewSettings& s, SceneOptions& o) {
    constexpr std::uint32_t Clst = Facetra::FourCC("clst"), Nebu = Facetra::FourCC("nebu"),
                            Gala = Facetra::FourCC("gala"), Dsnv = Facetra::FourCC("dsnv"),
                            Moon = Facetra::FourCC("moon"), Plnt = Facetra::FourCC("plnt"),
                            Sun = Facetra::FourCC("sun_");
    // Each row sends one element of a section's key to a slot of deepSkyStyles, so element 2 of
    // CloudsDraw lands in slot 4. The slot order is shared with the code that reads the styles, so
    // rows may move but slot numbers must not.
    static const struct {
        std::uint32_t section;
        const char* key;
        int element;
        int slot;
    } kDeepSky[] = {{Clst, "ClusterDraw", 0, 0}, {Clst, "ClusterDraw", 1, 1}, {Nebu, "CloudsDraw", 0, 2},
                    {Nebu, "CloudsDraw", 1, 3},  {Nebu, "CloudsDraw", 2, 4},  {Nebu, "CloudsDraw", 3, 5},
                    {Gala, "GalaxyDraw", 0, 6},  {Gala, "GalaxyDraw", 1, 7},  {Gala, "GalaxyDraw", 2, 8},
                    {Gala, "GalaxyDraw", 3, 9},  {Gala, "GalaxyDraw", 4, 10}, {Dsnv, "NonOpticDraw", 0, 11}};
    for (const auto& e : kDeepSky) {
        long v = Element(s, e.section, e.key, e.element, 1);
        // The remnants' byte is on or off: on draws the symbol and name.
        if (e.slot == 11)
            v = v != 0 ? 1 : 0;
        // The range is checked before the cast, so a stored 4 or -1 turns the kind off instead of
        // becoming an unnamed enum value.
        o.deepSkyStyles[static_cast<std::size_t>(e.slot)] =
            v >= 0 && v <= 3 ? static_cast<DeepSkyStyle>(v) : DeepSkyStyle::Off;
    }
    // Slot 0 is the moons, 1 to 9 the planets from Mercury to Pluto, 10 the Sun; the asteroids and
    // comets below continue with 11 and 12.
    static const struct {
        std::uint32_t section;
        const char* key;
        std::size_t slot;
    } kBodies[] = {{Moon, "MoonDraw", 0},   {Plnt, "MercuryDraw", 1}, {Plnt, "VenusDraw", 2},   {Plnt, "EarthDraw", 3},
                   {Plnt, "MarsDraw", 4},   {Plnt, "JupiterDraw", 5}, {Plnt, "SaturnDraw", 6},  {Plnt, "UranusDraw", 7},
                   {Plnt, "NeptuneDraw", 8}, {Plnt, "PlutoDraw", 9},  {Sun, "SunDraw", 10}};
    for (const auto& b : kBodies) {
        const std::uint32_t section = b.section;
        BodyStyle& st = o.bodyStyles[b.slot];
        // One key carries three things: its flag shows the body, element 1 names it and element 2
        // is the style. A missing key counts as shown, named and style 1.
        st.shown = KeyFlag(s, section, b.key, true);
        st.named = Element(s, section, b.key, 1, 1) != 0;
        st.style = static_cast<std::int32_t>(Element(s, section, b.key, 2, 1));
    }
    // The user's asteroids and comets: shown by their section, drawn as its "DrawAs" says
    // (0 the symbol: an asteroid's ring, a comet's tail; other values a dot).
    static const struct {
        std::uint32_t section;
        std::size_t slot;
        std::int32_t symbol;
    } kSmallBodies[] = {{Facetra::FourCC("astr"), 11, 2}, {Facetra::FourCC("comt"), 12, 1}};
    for (const auto& b : kSmallBodies) {
        BodyStyle& st = o.bodyStyles[b.slot];
        st.shown = s.IsSectionEnabled(b.section);
        st.style = Element(s, b.section, "DrawAs", 0, 0) == 0 ? b.symbol : 0;
    }
    // Variable stars: how each class is marked.
    for (int k = 0; k < kVariableSlots; ++k)
        o.variableStyles[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(Element(s, Facetra::FourCC("star"), "VariableDraw", k, 1));
    // The constellations by their number, with the abbreviations of their label points.
    const SkyResources* resources = SceneResources();
    // Without the sky data there are no abbreviations to build keys from, so the constellation
    // entries stay as they came; the styles set above still hold.
    if (resources == nullptr)
        return;
    const std::uint32_t cnst = Facetra::FourCC("cnst");
    for (const ConstellationLabel& l : resources->data.labels) {
        const std::size_t k = l.index;
        if (k >= o.constellations.size())
            continue;
        const std::string& abbreviation = l.abbreviation;
        // Three switches packed in bits: 1 for the pattern, 2 for the boundary, 4 for the label.
        // With no keys of its own a constellation gets 1 + 4 = 5. Each key is the word with the
        // abbreviation appended, such as PatternsOri.
        o.constellations[k] = static_cast<std::uint8_t>((KeyFlag(s, cnst, "Patterns" + abbreviation, true) ? 1 : 0) |
                                                        (KeyFlag(s, cnst, "Boundaries" + abbreviation, false) ? 2 : 0) |
                                                        (KeyFlag(s, cnst, "Labels" + abbreviation, true) ? 4 : 0));
    }
}

}  // namespace

// All conditions must hold: window state 0, the centre being planet number 3, and a position given
// in frame 2. MakeSceneInput treats frame 2 around another centre as another body's surface.
bool SkyDocument::OnEarthSurface() const {
    return WindowState() == 0 && m_state.centre.kind == SSO_Kind("plnt") && m_state.centre.number == 3 &&
           m_state.position.frame == 2;
}

bool SkyDocument::Refracting() {
    return OnEarthSurface() && m_settings.IsSectionEnabled(Facetra::FourCC("atef"));
}

// Takes a full snapshot of what the scene needs, at the window's size. PrintChart starts from the
// same snapshot and then replaces the size and some options, so a new field set here reaches the
// printed chart too.
SceneInput SkyDocument::MakeSceneInput() {
    SceneInput in;
    in.utDay = m_state.date.day;
    in.utFraction = m_state.date.fraction;
    in.onEarthSurface = OnEarthSurface();
    in.longitude = m_state.position.lon;
    in.latitude = m_state.position.lat;
    // Astronomical units become kilometres and then metres, so an r worth 0.5 km gives 500.
    in.elevation = m_state.position.r * kKilometresPerAU * 1000.0;
    in.observer = Observer();
    in.onOtherSurface = WindowState() == 0 && !in.onEarthSurface && m_state.position.frame == 2;
    if (in.onOtherSurface)
        FrameMatrix(kFrameHorizon, in.horizonMatrix);
    in.frame = m_state.frames[0];
    // A matrix is passed only for frames from kFrameBodyEquator upward and for a horizon that is
    // not the Earth's; otherwise hasFrameMatrix is left as it was initialised.
    if (in.frame >= kFrameBodyEquator || (in.frame == kFrameHorizon && !in.onEarthSurface)) {
        in.hasFrameMatrix = true;
        FrameMatrix(in.frame, in.frameMatrix);
    }
    in.viewLon = m_state.dirLon;
    in.viewLat = m_state.dirLat;
    in.roll = m_state.roll;
    in.width = static_cast<int>(m_width);
    in.height = static_cast<int>(m_height);
    in.zoom = m_state.zoom;
    in.target = m_state.target;
    in.tracking = m_state.viewMode != 0;
    // The first hit is the selection; with no hits, or a null first entry, the selection keeps its
    // default.
    if (m_hits.GetCount() > 0 && m_hits.Get(0) != nullptr)
        in.selection = *m_hits.Get(0);
    in.placeName = m_state.placeName;
    in.timeMode = m_state.date.timeMode == 0 ? 1 : 0;  // local time; universal time and the Julian date are UT
    in.zoneHours = Facetra::LocalOffsetHours(m_state.zone, static_cast<double>(m_state.date.day) + m_state.date.fraction);

    ViewSettings& s = m_settings;
    SceneOptions& o = in.options;
    auto on = [&](const char (&code)[5]) { return s.IsSectionEnabled(Facetra::FourCC(code)); };
    o.atmosphere = Refracting();
    o.altAzGrid = (in.onEarthSurface || in.onOtherSurface) && on("gulc");
    o.raDecGrid = on("gucl");
    o.ecliptic = on("guec");
    o.galactic = on("gugl");
    // The section's switch rules over the three flags below: with it off, figures, boundaries and
    // names are all off whatever their keys say.
    const bool cnst = on("cnst");
    o.figures = cnst && Flag(s, "cnst", "Patterns", true);
    o.boundaries = cnst && Flag(s, "cnst", "Boundaries", false);
    o.constellationNames = cnst && Flag(s, "cnst", "Labels", true);
    o.milkyWay = on("mkwy");
    o.clusters = on("clst");
    o.nebulae = on("nebu");
    o.galaxies = on("gala");
    o.nonOptical = on("dsnv");
    o.stars = on("star");
    o.showBinary = Flag(s, "star", "ShowBinary", false);
    o.showVariable = Flag(s, "star", "ShowVariable", false);
    o.starNames = KeyFlag(s, Facetra::FourCC("star"), "NameLimit", true);  // its status names stars
    // Tenths of a magnitude counted from -2, so a byte of 80 gives 6.0.
    o.faintMagnitude = s.MagnitudeByte(1) * 0.1 - 2.0;
    {
        const unsigned long previous = s.SetCurSection(Facetra::FourCC("star"));
        unsigned char b = 40;
        // nameLimit is written only when the item can be read, on the same scale: 65 gives 4.5.
        // Otherwise the option's default stays.
        if (s.GetFieldItem("NameLimit", &b, 0))
            o.nameLimit = b * 0.1 - 2.0;
        s.SetCurSection(previous);
    }
    o.sun = on("sun_");
    o.planets = on("plnt");
    o.moons = on("moon");
    o.fieldCircles = on("fovi");
    o.statusText = on("stif");
    ReadStyles(s, o);
    // Draft holds while the view is dragged or the clock runs, when pictures follow one another
    // quickly.
    o.draft = m_dragging || m_state.clockRunning != 0;
    o.smooth = m_manager.GraphMode() != 2;
    return in;
}

void SkyDocument::DrawRealSky() {
    const SkyResources* resources = SceneResources();
    // No scene is built on this path, so the cache and the record of the drawn observer stay as
    // they were.
    if (resources == nullptr) {
        DrawSky(MakeView(), *m_picture);
        return;
    }
    if (!m_sceneCache)
        m_sceneCache = std::make_shared<SceneCache>();
    SceneCache& c = *m_sceneCache;
    // Build must come before Paint and PickList, which both read the scene it fills. The
    // ephemerides sit beside the scene in the cache and are passed in again at each build.
    c.scene.Build(MakeSceneInput(), *resources, c.ephemeris);
    c.painter.Paint(c.scene, m_picture->Bits(), m_picture->Width(), m_picture->Height(), m_picture->Width() * 4);
    // The globes follow the observer.
    const OBSERVER obs = Observer();
    // The first drawing has no earlier observer to compare with, so drawn guards the test. Only a
    // change of longitude, latitude or body invalidates the globes; a new time or view direction
    // does not.
    if (c.drawn && (obs.longitude != c.drawnObserver.longitude || obs.latitude != c.drawnObserver.latitude ||
                    obs.bodyNumber != c.drawnObserver.bodyNumber || obs.bodyKind != c.drawnObserver.bodyKind))
        m_manager.InvalidateGlobes();
    c.drawnObserver = obs;
    c.drawn = true;
    // The pick list of what was drawn, bodies first (the picture's Pick keeps this order
    // among entries at the same distance).
    auto& picks = m_picture->Picks();
    picks.clear();
    for (const PickEntry& e : c.scene.PickList())
        picks.push_back({e.x, e.y, e.radius, e.magnitude, e.id});
}

// Draws the globe of the centre body to fill the context's clip box, which gives both size and
// origin, so the caller's clipping decides where it appears. An empty box or a null context
// returns false.
bool SkyDocument::PaintGlobe(void* hdc) {
    HDC dc = static_cast<HDC>(hdc);
    RECT box{};
    if (dc == nullptr || GetClipBox(dc, &box) == ERROR || box.right <= box.left || box.bottom <= box.top)
        return false;
    if (!m_sceneCache)
        m_sceneCache = std::make_shared<SceneCache>();
    SceneCache& c = *m_sceneCache;
    // The globe object is made and initialised on the first call, then kept in the cache for later
    // ones.
    if (!c.globe) {
        c.globe = std::make_unique<COrbitane>();
        c.globe->InitSys(const_cast<char*>(""));
    }
    GlobeInput in;
    // The globe is given terrestrial time, while the scene input carries universal time.
    TT(in.ttDay, in.ttFraction);
    in.body = SSO_ID(m_state.centre.kind, m_state.centre.number);
    in.onSurface = m_state.position.frame == 2;
    in.longitude = m_state.position.lon;
    in.latitude = m_state.position.lat;
    const int w = box.right - box.left, h = box.bottom - box.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes a top-down bitmap, so the first row in memory is the top one.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp == nullptr || bits == nullptr)
        return false;
    // Paints straight into the bitmap's memory. At 32 bits a pixel a row is exactly 4 * w bytes
    // with no padding, so a width of 200 gives 800. If it fails, nothing is copied to the context.
    const bool ok = GlobePainter::Paint(in, *c.globe, static_cast<std::uint32_t*>(bits), w, h, 4 * w);
    if (ok) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(dc, box.left, box.top, w, h, mem, 0, 0, SRCCOPY);
        // The old bitmap goes back first, because GDI does not delete a bitmap while it is
        // selected into a context, and bmp is deleted below.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(bmp);
    return ok;
}

}  // namespace QvDoc
