// The user's own objects in the sky engine (see UserObjectLayer.h).
#include "UserObjectLayer.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "BaseDB.h"
#include "QuorvanePath.h"
#include "Scene.h"
#include "UserObjectEphemeris.h"
#include "UserObjectIds.h"

namespace QvDoc {

namespace {

// Brings the user's asteroids, comets and spacecraft into the sky and opens the five user
// catalogues as databases. UserObjectSource holds one shared set of catalogues and a generation
// count. A layer registered with SceneEphemeris at start-up reports that count and adds the bodies
// that PlaceUserObjects works out from the set. DesignateUserObject and the record databases look
// up the same set by number. DrawCometTail stands apart and paints with cairo from the values it
// is given.
constexpr std::uint32_t kUAst = SSO_Kind("uAST");
constexpr std::uint32_t kUCmt = SSO_Kind("uCMT");
constexpr std::uint32_t kUSco = SSO_Kind("uSCO");
constexpr std::uint32_t kPlnt = SSO_Kind("plnt");
constexpr double kTwoPi = 6.283185307179586;
// A spacecraft has no magnitude of its own: it is drawn as a point of this brightness.
constexpr float kSpacecraftMagnitude = 4.0f;

}  // namespace

// Built on the first call, so the layer registration further down can refer to it whatever the
// order in which static objects start.
UserObjectSource& UserObjectSource::Instance() {
    static UserObjectSource source;
    return source;
}

// Fills a fresh set and swaps it in at the end, so the old one stays in place while files are
// read. An empty folder means the working directory; if that is empty too, the result is an empty
// set.
void UserObjectSource::Reload(const std::string& folder) {
    auto c = std::make_unique<UOCatalog::Catalogues>();
    const std::string dir = folder.empty() ? QuorvanePath::ms_WorkDir : folder;
    if (!dir.empty()) {
        UOCatalog::LoadReport reports[UOCatalog::kKindCount];
        UOCatalog::ReadAll(dir, *c, reports);
        // Damage in a catalogue is only reported; whatever ReadAll put into the set is kept.
        for (int k = 0; k < UOCatalog::kKindCount; ++k)
            if (reports[k].damaged)
                std::fprintf(stderr, "Sky engine: user objects: %s: %s\n", UOCatalog::kCatalogueFile[k],
                             reports[k].reason.c_str());
    }
    // This frees the old set, so references taken from Get before this point must not be used
    // afterwards.
    m_catalogues = std::move(c);
    ++m_generation;
}

// The first call reads the files and so raises the generation as well. Reload leaves a set in
// place even when there is nothing to read, so the dereference holds.
const UOCatalog::Catalogues& UserObjectSource::Get() {
    if (!m_catalogues) Reload();
    return *m_catalogues;
}

// Copies the whole set, so the caller keeps its own and later changes to it do not show here.
void UserObjectSource::Set(const UOCatalog::Catalogues& c) {
    m_catalogues = std::make_unique<UOCatalog::Catalogues>(c);
    ++m_generation;
}

// True for the three kinds that PlaceUserObjects places. The user's stars and deep-sky objects
// have databases but answer false here.
bool IsUserObjectKind(std::uint32_t kind) { return kind == kUAst || kind == kUCmt || kind == kUSco; }

// Works through asteroids, comets and then spacecraft, giving each to the engine and reading its
// position back. The result can be shorter than the catalogues, since objects without a usable
// position are left out.
std::vector<UserObjectPlace> PlaceUserObjects(COrbitane& orb, const UOCatalog::Catalogues& c) {
    std::vector<UserObjectPlace> out;
    // One gravity value serves all asteroids and comets, so it is fetched once, outside the loops.
    const double sunGM = orb.GetGravity(SSO_ID(kPlnt, 10));
    auto place = [&](SSO_ID id, bool craft) {
        double v[3];
        // The engine fills v with distance, right ascension and declination, in that order. The
        // object must already have been set in orb.
        if (!orb.GetRADecVis(id, v, 0.0) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return;
        UserObjectPlace p;
        p.id = id;
        // Brings the angle into 0 to two pi: -0.5 becomes about 5.783 and 6.5 becomes about 0.217.
        // Adding one turn first is needed because fmod keeps the sign of its argument.
        p.ra = std::fmod(v[1] + kTwoPi, kTwoPi);
        p.dec = v[2];
        p.distance = v[0];
        float mag = 20.0f;
        // A spacecraft gets its fixed 4.0 without the engine being asked. Other objects fall back
        // to a faint 20.0 when the magnitude is refused or is not finite, so they stay in the
        // list.
        if (craft || !orb.GetMagnitude(id, &mag) || !std::isfinite(mag)) mag = craft ? kSpacecraftMagnitude : 20.0f;
        p.magnitude = mag;
        out.push_back(p);
    };
    for (const auto& [id, r] : c.asteroids) {
        SSO_UserAsteroid e = UOCatalog::ToEphemeris(r, sunGM);
        const SSO_ID sid(kUAst, id, UOCatalog::NameOf(r).c_str());
        // Must come before place, which asks the engine for this same id.
        orb.SetAdditionalObject(sid, &e);
        place(sid, false);
    }
    for (const auto& [id, r] : c.comets) {
        SSO_UserComet e = UOCatalog::ToEphemeris(r, sunGM);
        const SSO_ID sid(kUCmt, id, UOCatalog::NameOf(r).c_str());
        orb.SetAdditionalObject(sid, &e);
        place(sid, false);
    }
    for (const auto& [id, r] : c.crafts) {
        // Unlike the two loops above, the gravity here depends on the record, because each craft
        // names its own central body.
        SSO_UserSpacecraft e = UOCatalog::ToEphemeris(r, orb.GetGravity(SSO_ID(kPlnt, UOCatalog::CentralBodyOf(r))));
        const SSO_ID sid(kUSco, id, UOCatalog::NameOf(r).c_str());
        orb.SetLocateObject(sid, &e);
        place(sid, true);
    }
    return out;
}

// Returns true only when the kind is one of the five below and the number is in that kind's map;
// otherwise orb is left as it was.
bool DesignateUserObject(COrbitane& orb, const SSO_ID& id) {
    const UOCatalog::Catalogues& c = UserObjectSource::Instance().Get();
    bool found = false;
    // A generic lambda, since the five maps hold different record types and each needs its own
    // Designate overload.
    auto designate = [&](const auto& map) {
        auto it = map.find(id.number);
        if (it == map.end()) return;
        UOCatalog::Designate(orb, id, it->second, false);
        found = true;
    };
    if (id.kind == UOCatalog::kEngineCode[UOCatalog::kAsteroid]) designate(c.asteroids);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kComet]) designate(c.comets);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kCraft]) designate(c.crafts);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kStar]) designate(c.stars);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kDeepSky]) designate(c.deepSky);
    return found;
}

// ---- Databases for 411 / 412 ----

namespace {

using Facetra::FieldInfo;
using Facetra::FieldType;

// The fields of each kind's record, in offset order.
const std::vector<FieldInfo>& FieldsOf(int kind) {
    // The outer order is that of the kind numbers and the inner order is the field index callers
    // use. Offsets are bytes into the record as Encode lays it out, so a change there has to be
    // made here too. The lists skip some bytes: a star's goes from 24, which ends at 28, to 32.
    static const std::vector<FieldInfo> kFields[UOCatalog::kKindCount] = {
        // asteroid
        {{FieldType::Text, 0, 16}, {FieldType::I32, 16, 4}, {FieldType::U32, 20, 4}, {FieldType::U32, 24, 4},
         {FieldType::U32, 28, 4}, {FieldType::U32, 32, 4}, {FieldType::U32, 36, 4}, {FieldType::U32, 40, 4},
         {FieldType::I32, 44, 4}, {FieldType::F64, 48, 8}, {FieldType::F64, 56, 8}, {FieldType::F64, 64, 8},
         {FieldType::F64, 72, 8}, {FieldType::F64, 80, 8}, {FieldType::F64, 88, 8}, {FieldType::F64, 104, 8},
         {FieldType::F64, 112, 8}, {FieldType::F64, 120, 8}, {FieldType::F64, 128, 8}},
        // comet
        {{FieldType::Text, 0, 16}, {FieldType::I32, 16, 4}, {FieldType::U32, 20, 4}, {FieldType::U32, 24, 4},
         {FieldType::U32, 28, 4}, {FieldType::U32, 32, 4}, {FieldType::U32, 36, 4}, {FieldType::U32, 40, 4},
         {FieldType::I32, 44, 4}, {FieldType::I32, 48, 4}, {FieldType::I32, 52, 4}, {FieldType::F64, 56, 8},
         {FieldType::F64, 64, 8}, {FieldType::F64, 72, 8}, {FieldType::F64, 80, 8}, {FieldType::F64, 88, 8},
         {FieldType::F64, 96, 8}, {FieldType::F64, 112, 8}, {FieldType::F64, 120, 8}, {FieldType::F64, 128, 8},
         {FieldType::F64, 136, 8}},
        // spacecraft
        {{FieldType::Text, 0, 100}, {FieldType::I32, 100, 4}, {FieldType::U16, 104, 2}, {FieldType::U32, 106, 4},
         {FieldType::U32, 110, 4}, {FieldType::U32, 114, 4}, {FieldType::U32, 118, 4}, {FieldType::U32, 122, 4},
         {FieldType::U32, 126, 4}, {FieldType::U32, 130, 4}, {FieldType::U32, 134, 4}, {FieldType::I32, 138, 4},
         {FieldType::F64, 142, 8}, {FieldType::F64, 150, 8}, {FieldType::F64, 158, 8}, {FieldType::F64, 166, 8},
         {FieldType::F64, 174, 8}, {FieldType::F64, 182, 8}, {FieldType::F64, 190, 8}, {FieldType::F64, 198, 8},
         {FieldType::F64, 206, 8}, {FieldType::F64, 214, 8}, {FieldType::F64, 222, 8}, {FieldType::I32, 230, 4},
         {FieldType::F64, 240, 8}, {FieldType::F64, 248, 8}, {FieldType::F64, 256, 8}, {FieldType::F64, 274, 8},
         {FieldType::F64, 284, 8}},
        // star
        {{FieldType::Text, 0, 16}, {FieldType::I32, 16, 4}, {FieldType::U32, 20, 4}, {FieldType::U32, 24, 4},
         {FieldType::I32, 32, 4}, {FieldType::F64, 36, 8}, {FieldType::F64, 44, 8}, {FieldType::F64, 52, 8},
         {FieldType::F64, 60, 8}, {FieldType::F64, 68, 8}, {FieldType::F64, 76, 8}, {FieldType::F64, 84, 8},
         {FieldType::F64, 92, 8}},
        // deep-sky object
        {{FieldType::Text, 0, 36}, {FieldType::I32, 36, 4}, {FieldType::U32, 40, 4}, {FieldType::U32, 44, 4},
         {FieldType::F64, 52, 8}, {FieldType::F64, 76, 8}, {FieldType::F64, 84, 8}, {FieldType::F64, 92, 8}},
    };
    return kFields[kind];
}

// A database view of one kind of user object, with a buffer for a single encoded record. Load a
// record first; the name, fields and length are read from whatever was loaded last.
class UserRecordDB : public Facetra::BaseDB {
public:
    explicit UserRecordDB(int kind) : m_kind(kind) {}
    void GetName(char* buffer, long index) override {
        buffer[0] = 0;
        // The record number is not taken here: index 0 means the loaded record's name, and
        // anything else leaves the buffer empty.
        if (index != 0 || m_bytes.empty()) return;
        // The count stops one short of the name field's size, so the closing zero still fits in a
        // buffer of kNameSize bytes.
        const std::size_t n = strnlen(reinterpret_cast<const char*>(m_bytes.data()), UOCatalog::kNameSize[m_kind] - 1);
        std::memcpy(buffer, m_bytes.data(), n);
        buffer[n] = 0;
    }
    // Looks the number up in the current catalogues on each call, so a reload shows at the next
    // fetch. A missing number returns null and leaves no record loaded.
    unsigned char* GetRecord(long number) override {
        m_bytes.clear();
        const UOCatalog::Catalogues& c = UserObjectSource::Instance().Get();
        const auto id = static_cast<std::int32_t>(number);
        auto encode = [&](const auto& map) {
            auto it = map.find(id);
            if (it == map.end()) return;
            // The buffer gets its full size before Encode writes into it, and unwritten bytes stay
            // zero.
            m_bytes.assign(UOCatalog::kRecordSize[m_kind], 0);
            UOCatalog::Encode(it->second, m_bytes.data());
        };
        switch (m_kind) {
        case UOCatalog::kAsteroid: encode(c.asteroids); break;
        case UOCatalog::kComet: encode(c.comets); break;
        case UOCatalog::kCraft: encode(c.crafts); break;
        case UOCatalog::kStar: encode(c.stars); break;
        default: encode(c.deepSky); break;
        }
        return m_bytes.empty() ? nullptr : m_bytes.data();
    }
    const void* GetField(int index) override {
        const FieldInfo f = FieldOf(index);
        // The result points into the record buffer, so the next fetch may invalidate it. Offsets
        // need not suit the type's alignment: a star's first F64 is at 36.
        return f.type == FieldType::None ? nullptr : m_bytes.data() + f.offset;
    }
    std::uint32_t Kind() const override { return UOCatalog::kEngineCode[m_kind]; }
    FieldInfo FieldOf(int index) const override {
        const auto& fields = FieldsOf(m_kind);
        // Covers an index out of range and a database with nothing loaded; GetField turns the
        // empty result into null.
        if (m_bytes.empty() || index < 0 || static_cast<std::size_t>(index) >= fields.size()) return {};
        return fields[static_cast<std::size_t>(index)];
    }
    std::size_t RecordLength() const override { return m_bytes.size(); }
    long FindByName(const char* name) override {
        if (!name) return -1;
        const long id = Facetra::GetUniqueID(name);
        // Two names could lead to one number, so the stored name is compared too, with case
        // counting. This replaces the loaded record whether or not the name matches.
        return GetRecord(id) && std::strcmp(reinterpret_cast<const char*>(m_bytes.data()), name) == 0 ? id : -1;
    }

private:
    int m_kind;
    std::vector<unsigned char> m_bytes;
};

}  // namespace

Facetra::BaseDB* UserObjectDatabase(std::uint32_t kind) {
    // Static, so returned pointers stay valid and belong to this function, not to the caller. Two
    // users of one kind also share its record buffer, and a fetch by one replaces the other's
    // record.
    static UserRecordDB databases[UOCatalog::kKindCount] = {UserRecordDB(0), UserRecordDB(1), UserRecordDB(2),
                                                             UserRecordDB(3), UserRecordDB(4)};
    for (int k = 0; k < UOCatalog::kKindCount; ++k)
        if (UOCatalog::kEngineCode[k] == kind) return &databases[k];
    return nullptr;
}

// ---- The layer ----

namespace {

// Every scene's ephemerides place the user objects after the built-in bodies, and place them
// again when the catalogues are read anew.
const bool kLayerRegistered = [] {
    // The first callback gives a number that changes when the catalogues do; the second appends
    // the user's bodies to the list.
    SceneEphemeris::AddLayer({[] {
                                  // Read on first use before the generation is taken, so the first
                                  // reading does not look like a change at the next picture.
                                  UserObjectSource::Instance().Get();
                                  return UserObjectSource::Instance().Generation();
                              },
                              [](COrbitane& orb, std::vector<SceneEphemeris::Body>& bodies) {
                                  for (const UserObjectPlace& p : PlaceUserObjects(orb, UserObjectSource::Instance().Get())) {
                                      SceneEphemeris::Body b;
                                      b.id = p.id;
                                      // Turns the two angles into a unit vector: right ascension
                                      // pi/2 with declination 0 gives (0, 1, 0). Distance is kept
                                      // separately.
                                      const double c = std::cos(p.dec);
                                      b.date[0] = c * std::cos(p.ra);
                                      b.date[1] = c * std::sin(p.ra);
                                      b.date[2] = std::sin(p.dec);
                                      b.distance = p.distance;
                                      // These objects have no known size here, so the radius is
                                      // zero and the phase is set to full.
                                      b.radiusKm = 0;
                                      b.magnitude = p.magnitude;
                                      b.phase = 1.0;
                                      bodies.push_back(b);
                                  }
                              }});
    // The value itself carries nothing; the constant exists so that its initialiser runs at
    // start-up.
    return true;
}();

}  // namespace

// The tail is a triangle 26 units long and 6 wide at its far end, pointing away from sunAngle. At
// (100,100) with angle 0, the end is (74,100) and the edges are (74,97) and (74,103).
void DrawCometTail(cairo_t* cr, float x, float y, double sunAngle, std::uint32_t rgb) {
    constexpr double kLength = 26.0, kWidth = 3.0;
    const double dx = -std::cos(sunAngle), dy = -std::sin(sunAngle);
    const double ex = x + dx * kLength, ey = y + dy * kLength;
    // The colour is packed as 0xRRGGBB, and cairo wants each part from 0 to 1: 0x80 becomes
    // 128/255, about 0.502.
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    // The gradient runs along the tail's axis, so it fades from 0.8 opacity at the comet to
    // nothing at the end.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, ex, ey);
    cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0.0);
    // A narrow fan: the comet's point, then both edges of the tail's end.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex - dy * kWidth, ey + dx * kWidth);
    cairo_line_to(cr, ex + dy * kWidth, ey - dx * kWidth);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Gives up this function's reference; cairo_set_source took its own, so the gradient remains
    // the context's source after the return. Callers must set their own source before drawing
    // again.
    cairo_pattern_destroy(p);
}

}  // namespace QvDoc
