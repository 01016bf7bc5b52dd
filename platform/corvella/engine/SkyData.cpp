// QvDoc::SkyData: reads the sky data files compiled by tools/skydata.
#include "SkyData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "LittleEndian.h"
#include "UserFile.h"

namespace QvDoc {

namespace {

// Body: checks the magic and reads the record count; false for a damaged header.
bool Header(LittleEndianReader& in, const char (&magic)[8], std::uint32_t& count) {
    char m[8];
    // The magic is eight raw bytes compared as a block, with no terminating zero expected.
    if (!in.Bytes(m, sizeof m) || std::memcmp(m, magic, sizeof m) != 0)
        return false;
    return in.U32(count) && count <= SkyFile::kMaxRecords;
}

// A text is one length byte and then that many characters, so 255 at most and no terminator.
// Length 0 gives an empty string.
bool Text(LittleEndianReader& in, std::string& s) {
    std::uint8_t n = 0;
    if (!in.U8(n))
        return false;
    s.assign(n, '\0');
    return in.Bytes(s.data(), n);
}

// Reads three doubles and scales them to length 1, so (0, 0, 1.25) becomes (0, 0, 1). Callers can
// then use dot products as cosines.
bool Vector(LittleEndianReader& in, double* v) {
    if (!(in.F64(v[0]) && in.F64(v[1]) && in.F64(v[2])))
        return false;
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A length far from 1 means damaged data rather than rounding. The finite test comes first
    // because NaN would pass both comparisons.
    if (!std::isfinite(r) || r < 0.5 || r > 1.5)
        return false;
    for (int k = 0; k < 3; ++k)
        v[k] /= r;
    return true;
}

// Points: a u32 count and that many unit vectors (each needs 24 bytes).
bool Points(LittleEndianReader& in, std::vector<std::array<double, 3>>& out) {
    std::uint32_t n = 0;
    // Dividing the bytes left, instead of multiplying the count, can't overflow. It must come
    // before the resize, so that a damaged count can't ask for more memory than the file could
    // fill: 240 bytes left allow 10 points.
    if (!in.U32(n) || n > in.Left() / 24)
        return false;
    out.resize(n);
    for (auto& p : out)
        if (!Vector(in, p.data()))
            return false;
    return true;
}

// True only for a file that was really read. A refusal is also reported from here with its own
// text; for other failures the caller has just the false result.
bool ReadFile(const std::string& path, std::string& out) {
    std::string error;
    const UserFile::Status status = UserFile::Read(path, UserFile::kDefaultMaxBytes, out, &error);
    if (status == UserFile::Status::Refused)
        UserFile::Report(error);
    return status == UserFile::Status::Read;
}

// The pointer belongs to the string, which must therefore outlive a reader built on it.
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

// Moves the stored direction in a straight line by years times its motion, then brings it back to
// length 1, since such a step leaves the unit sphere. A zero vector stays zero instead of being
// divided by its length.
void PatternVertex::Direction(double years, double* v) const {
    for (int k = 0; k < 3; ++k)
        v[k] = dir[k] / SkyFile::kVertexScale + years * motion[k] * SkyFile::kMotionUnit;
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= r;
}

// Always returns false, so a parser can store the reason and leave in one statement. A later
// failure overwrites an earlier text.
bool SkyData::Fail(const std::string& why) {
    m_error = why;
    return false;
}

// Decodes into a local object and moves it into place only after the last check, so a damaged file
// leaves the patterns loaded before as they were. The other parsers work the same way.
bool SkyData::ParsePatterns(const std::string& bytes) {
    LittleEndianReader in(Bytes(bytes), bytes.size());
    std::uint32_t count = 0;
    ConstellationPatterns p;
    if (!Header(in, SkyFile::kPatternsMagic, count) || count != SkyFile::kConstellations)
        return Fail("figure file: bad header");
    std::uint32_t sizes[SkyFile::kConstellations];
    // The table of vertex counts for all constellations comes before any vertex. An odd count,
    // such as 7, is refused here.
    for (auto& n : sizes)
        if (!in.U32(n) || n % 2 != 0)
            return Fail("figure file: bad vertex count");
    for (int c = 0; c < SkyFile::kConstellations; ++c) {
        // Must precede the raw copy below, which reads straight from the buffer and not through
        // the reader.
        if (sizes[c] > in.Left() / SkyFile::kVertexBytes)
            return Fail("figure file: short");
        // Keeps the figure's bytes as they stand in the file beside the decoded vertices. Offset()
        // must be taken now, before the decoding moves the reader on.
        p.raw[c].assign(reinterpret_cast<const char*>(Bytes(bytes) + in.Offset()), sizes[c] * SkyFile::kVertexBytes);
        p.figures[c].resize(sizes[c]);
        for (auto& v : p.figures[c]) {
            for (auto& d : v.dir)
                in.I16(d);
            for (auto& m : v.motion)
                in.I16(m);
            in.I16(v.spare);
        }
    }
    // The single vertex reads above aren't tested one by one; Ok() answers for all of them. Bytes
    // left over also condemn the file.
    if (!in.Ok() || in.Left() != 0)
        return Fail("figure file: damaged");
    patterns = std::move(p);
    return true;
}

bool SkyData::ParseBoundaries(const std::string& bytes) {
    LittleEndianReader in(Bytes(bytes), bytes.size());
    std::uint32_t count = 0;
    if (!Header(in, SkyFile::kBoundariesMagic, count))
        return Fail("boundary file: bad header");
    // The list is never larger than the bytes left could justify, and a cut count is then refused:
    // a count of 1000 with 600 bytes left gives 100 lines, which doesn't match.
    std::vector<BoundaryLine> out(std::min<std::size_t>(count, in.Left() / 6));
    if (out.size() != count)
        return Fail("boundary file: short");
    for (auto& line : out) {
        std::uint16_t spare = 0;
        // Both sides of a line must be valid constellation indexes, and a line needs two points at
        // least. The spare field is read only to keep the reader in step.
        if (!(in.U8(line.left) && in.U8(line.right) && in.U16(spare) && Points(in, line.points)) ||
            line.left >= SkyFile::kConstellations || line.right >= SkyFile::kConstellations || line.points.size() < 2)
            return Fail("boundary file: damaged line");
    }
    if (in.Left() != 0)
        return Fail("boundary file: trailing bytes");
    boundaries = std::move(out);
    return true;
}

bool SkyData::ParseLabels(const std::string& bytes) {
    LittleEndianReader in(Bytes(bytes), bytes.size());
    std::uint32_t count = 0;
    // 27 bytes is the smallest record: the index, 24 for the direction and the length bytes of two
    // empty texts.
    if (!Header(in, SkyFile::kLabelsMagic, count) || count > in.Left() / 27)
        return Fail("label file: bad header");
    std::vector<ConstellationLabel> out(count);
    for (auto& l : out)
        if (!(in.U8(l.index) && Vector(in, l.dir) && Text(in, l.abbreviation) && Text(in, l.name)) ||
            l.index >= SkyFile::kConstellations)
            return Fail("label file: damaged record");
    if (in.Left() != 0)
        return Fail("label file: trailing bytes");
    labels = std::move(out);
    return true;
}

bool SkyData::ParseStarNames(const std::string& bytes) {
    LittleEndianReader in(Bytes(bytes), bytes.size());
    std::uint32_t count = 0;
    // 8 bytes is the smallest record: 4 for the number, 1 for the constellation and three length
    // bytes.
    if (!Header(in, SkyFile::kStarNamesMagic, count) || count > in.Left() / 8)
        return Fail("star name file: bad header");
    std::vector<StarName> out(count);
    for (auto& s : out)
        if (!(in.U32(s.hip) && in.U8(s.constellation) && Text(in, s.name) && Text(in, s.bayer) &&
              Text(in, s.abbreviation)))
            return Fail("star name file: damaged record");
    if (in.Left() != 0)
        return Fail("star name file: trailing bytes");
    // FindStarName searches by halving and relies on this order. Code that changes starNames must
    // keep it sorted by hip.
    std::sort(out.begin(), out.end(), [](const StarName& a, const StarName& b) { return a.hip < b.hip; });
    starNames = std::move(out);
    return true;
}

bool SkyData::ParseDeepSky(const std::string& bytes) {
    LittleEndianReader in(Bytes(bytes), bytes.size());
    std::uint32_t count = 0;
    // 40 bytes is the smallest record: 24 for the direction, 12 for three floats, then type,
    // messier and two length bytes.
    if (!Header(in, SkyFile::kDeepSkyMagic, count) || count > in.Left() / 40)
        return Fail("deep-sky file: bad header");
    std::vector<DeepSkyObject> out(count);
    for (auto& d : out) {
        std::uint8_t type = 0;
        // The type is checked as a plain number before it is cast to the enum. The sizes are
        // tested in the form !(a && b) so that NaN, for which each comparison is false, is refused
        // as well.
        if (!(Vector(in, d.dir) && in.F32(d.magnitude) && in.F32(d.major) && in.F32(d.minor) && in.U8(type) &&
              in.U8(d.messier) && Text(in, d.designation) && Text(in, d.name)) ||
            type >= static_cast<std::uint8_t>(DeepSkyType::Count) || !std::isfinite(d.magnitude) ||
            !(d.major >= 0 && d.major < 10000) || !(d.minor >= 0 && d.minor < 10000))
            return Fail("deep-sky file: damaged record");
        d.type = static_cast<DeepSkyType>(type);
    }
    if (in.Left() != 0)
        return Fail("deep-sky file: trailing bytes");
    deepSky = std::move(out);
    return true;
}

bool SkyData::ParseMilkyWay(const std::string& bytes) {
    LittleEndianReader in(Bytes(bytes), bytes.size());
    std::uint32_t count = 0;
    if (!Header(in, SkyFile::kMilkyWayMagic, count) || count > in.Left() / 5)
        return Fail("Milky Way file: bad header");
    std::vector<MilkyWayPolygon> out(count);
    for (auto& p : out) {
        std::uint8_t hole = 0;
        // Levels run from 1 to 5, the hole byte may be only 0 or 1, and a ring needs three points.
        if (!(in.U8(p.level) && in.U8(hole) && Points(in, p.points)) || p.level < 1 || p.level > 5 || hole > 1 ||
            p.points.size() < 3)
            return Fail("Milky Way file: damaged polygon");
        p.hole = hole != 0;
    }
    if (in.Left() != 0)
        return Fail("Milky Way file: trailing bytes");
    // Each polygon's bounding cap: round the mean of its outer ring's points, as wide as
    // its farthest point (a ring round the whole sphere keeps the whole sphere).
    for (std::size_t k = 0; k < out.size();) {
        // An outer ring and the holes that follow it form one group: for outer, hole, hole, outer
        // the first group ends at index 3. The file's order therefore carries meaning and must not
        // be changed.
        std::size_t end = k + 1;
        while (end < out.size() && out[end].hole)
            ++end;
        MilkyWayPolygon& outer = out[k];
        std::array<double, 3> c{0, 0, 0};
        for (const auto& p : outer.points)
            for (int i = 0; i < 3; ++i)
                c[i] += p[i];
        const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        // c is still a sum here, so the threshold grows with the number of points. A ring whose
        // points cancel out has no mean direction and keeps the cap values it was created with.
        if (length > 1e-9 * static_cast<double>(outer.points.size())) {
            for (double& v : c)
                v /= length;
            // Both values are cosines, so the smallest one belongs to the largest angle, and acos
            // is needed only once at the end. The start value 1 stands for angle 0.
            double nearest = 1, shortest = 1;
            for (std::size_t r = k; r < end; ++r) {
                const auto& pts = out[r].points;
                for (std::size_t i = 0; i < pts.size(); ++i) {
                    const auto& a = pts[i];
                    // The remainder joins the last point to the first, so the closing edge is
                    // measured too.
                    const auto& b = pts[(i + 1) % pts.size()];
                    nearest = std::min(nearest, c[0] * a[0] + c[1] * a[1] + c[2] * a[2]);
                    shortest = std::min(shortest, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
                }
            }
            // The cap and longest edge cover the holes as well, but are stored only on the group's
            // first polygon.
            outer.capCentre = c;
            outer.capRadius = std::acos(std::clamp(nearest, -1.0, 1.0));
            outer.longestEdge = std::acos(std::clamp(shortest, -1.0, 1.0));
        }
        k = end;
    }
    milkyWay = std::move(out);
    return true;
}

// Each generated loader reads the whole file and hands it to the parser of the same name. A file
// that can't be read never reaches the parser, so the data held before stays.
#define QV_SKYDATA_LOADER(Name)                              \
    bool SkyData::Load##Name(const std::string& path) {      \
        std::string bytes;                                   \
        if (!ReadFile(path, bytes))                          \
            return Fail("cannot open " + path);              \
        return Parse##Name(bytes);                           \
    }
QV_SKYDATA_LOADER(Patterns)
QV_SKYDATA_LOADER(Boundaries)
QV_SKYDATA_LOADER(Labels)
QV_SKYDATA_LOADER(StarNames)
QV_SKYDATA_LOADER(DeepSky)
QV_SKYDATA_LOADER(MilkyWay)
#undef QV_SKYDATA_LOADER

bool SkyData::LoadAll(const std::string& tree) {
    // An empty tree leaves the bare file names, relative to the working directory; "sky" becomes
    // "sky/".
    const std::string base = tree.empty() || tree.back() == '/' ? tree : tree + "/";
    bool ok = LoadPatterns(base + SkyFile::kPatternsFile);
    // The call stands left of && so that it runs even after an earlier failure. One bad file costs
    // only its own layer, and the error text kept is that of the last failure.
    ok = LoadBoundaries(base + SkyFile::kBoundariesFile) && ok;
    ok = LoadLabels(base + SkyFile::kLabelsFile) && ok;
    ok = LoadStarNames(base + SkyFile::kStarNamesFile) && ok;
    ok = LoadDeepSky(base + SkyFile::kDeepSkyFile) && ok;
    ok = LoadMilkyWay(base + SkyFile::kMilkyWayFile) && ok;
    return ok;
}

// Returns a pointer into starNames, or null for a star without an entry. It goes stale when a new
// name file is parsed.
const StarName* SkyData::FindStarName(std::uint32_t hip) const {
    auto it = std::lower_bound(starNames.begin(), starNames.end(), hip,
                               [](const StarName& s, std::uint32_t h) { return s.hip < h; });
    // lower_bound gives the first entry not below hip, which may be another star's, so the number
    // must be compared again.
    return it != starNames.end() && it->hip == hip ? &*it : nullptr;
}

}  // namespace QvDoc
