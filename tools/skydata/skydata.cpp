// skydata: compiles the sky engine's data files (constellation figures, boundaries and label
// points, star names, deep-sky objects, the Milky Way's outline) from the public lists.
//
//   skydata <data folder> <star file tycho-2.sph> <installation tree>
//
// The data folder is the shared public data (constellations/, stars/d3-celestial/,
// deepsky/). Formats: README.md beside this file. Each output is written to a temporary
// file and renamed over the target.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Json.h"
#include "LittleEndian.h"
#include "SkyData.h"
#include "StarCatalog.h"
#include "ephemix.h"

namespace {

namespace SkyFile = QvDoc::SkyFile;
// Radians in one degree (π/180). Input angles come in degrees, or in hours that are first
// multiplied by 15, and must go through this factor before any sine or cosine.
constexpr double kDeg = 0.017453292519943295;
// A figure vertex is taken from the catalogue star nearest to it, within this angle.
constexpr double kVertexMatch = 0.01 * kDeg;

// Ends the whole program with status 1, so callers need no return after it. Outputs already
// renamed into place stay there.
[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "skydata: %s\n", why.c_str());
    std::exit(1);
}

// Binary mode leaves the bytes as they are, including a carriage return before each newline if the
// file has them; line readers must cope with that.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Die("cannot open " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Adds the path to the parser's message, which knows just an offset. A file that can't be opened
// ends the program inside ReadText and doesn't reach the catch.
Json::Value ReadJson(const std::string& path) {
    try {
        return Json::Parse(ReadText(path));
    } catch (const std::exception& e) {
        Die(path + ": " + e.what());
    }
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            Die("cannot write " + tmp);
    }
    // The block above has closed the stream by now, so buffered bytes have been handed over and no
    // open handle hinders the rename. The temporary file lies in the target's own folder, which
    // keeps the rename within one file system.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec)
        Die("cannot rename " + tmp + ": " + ec.message());
}

// Starts every output: eight magic bytes, then a 32-bit count. Taking the magic as a reference to
// an array of eight makes a wrong length a compile error.
void Header(LittleEndianWriter& w, const char (&magic)[8], std::size_t count) {
    w.Bytes(magic, 8);
    w.U32(static_cast<std::uint32_t>(count));
}

// One length byte, then the characters without a terminator. The length must fit the byte, so
// longer texts are cut to 255 bytes, counted in bytes rather than characters.
void Text(LittleEndianWriter& w, const std::string& s) {
    const std::size_t n = std::min<std::size_t>(s.size(), 255);
    w.U8(static_cast<std::uint8_t>(n));
    w.Bytes(s.data(), n);
}

void Vector(LittleEndianWriter& w, const double* v) {
    for (int k = 0; k < 3; ++k)
        w.F64(v[k]);
}

// Unit vector of a direction given in radians: x points to right ascension 0 on the equator, z to
// the north pole. Right ascension 90°, declination 0 gives (0, 1, 0).
void ToVector(double ra, double dec, double* v) {
    v[0] = std::cos(dec) * std::cos(ra);
    v[1] = std::cos(dec) * std::sin(ra);
    v[2] = std::sin(dec);
}

// A longitude of the d3-celestial files (−180…180 degrees) as a right ascension in radians.
double LonToRA(double lon) { return (lon < 0 ? lon + 360.0 : lon) * kDeg; }

// ---- Constellation names and numbering ----

struct Constellations {
    // Filled in step by ReadNames, so one index fits both lists. The outputs refer to
    // constellations by this index, stored as a byte or implied by position, hence a changed order
    // changes the meaning of the files.
    std::vector<std::string> abbr, name;  // by index (Latin names in alphabetical order)
    std::map<std::string, int> index;     // abbreviation → index

    // Gives -1 for an unknown abbreviation, and the match is case-sensitive. StarNames accepts -1
    // and writes a marker for it; the other callers end the program.
    int Find(const std::string& a) const {
        auto it = index.find(a);
        return it == index.end() ? -1 : it->second;
    }
};

Constellations ReadNames(const std::string& path) {
    std::istringstream in(ReadText(path));
    std::vector<std::pair<std::string, std::string>> rows;  // name, abbreviation
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto sp = line.find_first_of(" \t");
        if (sp == std::string::npos)
            continue;
        // The name runs from the first non-blank after the abbreviation to the line's end, so it
        // may contain blanks itself. "LMi  Leo Minor" gives "LMi" and "Leo Minor".
        std::string name = line.substr(line.find_first_not_of(" \t", sp));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\t'))
            name.pop_back();
        const std::string abbr = line.substr(0, sp);
        // The shared list spells Ophiuchus without its "h".
        if (abbr == "Oph")
            name = "Ophiuchus";
        rows.emplace_back(name, abbr);
    }
    std::sort(rows.begin(), rows.end());  // "Leo" before "Leo Minor": a prefix sorts first
    // Later code sizes its figure table by this constant and indexes it with Find's result, so a
    // list with more or fewer names must not get through.
    if (rows.size() != SkyFile::kConstellations)
        Die(path + ": " + std::to_string(rows.size()) + " names, not 88");
    Constellations c;
    for (const auto& [name, abbr] : rows) {
        // The list's size before the push is the position this row is about to take, so the
        // numbering runs from 0 in sorted order.
        c.index[abbr] = static_cast<int>(c.abbr.size());
        c.abbr.push_back(abbr);
        c.name.push_back(name);
    }
    return c;
}

// ---- Figures ----

struct CatalogueStar {
    // Must have length 1, since Patterns compares dot products of it with the cosine of an angle.
    double v[3];
    float pmRA, pmDec;  // mas/yr, μα cos δ and μδ
};

// The motion of a unit direction for proper motions μα cos δ and μδ (mas/yr), radians/yr.
void DirectionMotion(const double* v, double pmRA, double pmDec, double* dv) {
    // The clamp keeps asin defined when rounding makes the third component slightly larger than 1;
    // without it the result would be NaN.
    const double ra = std::atan2(v[1], v[0]), dec = std::asin(std::clamp(v[2], -1.0, 1.0));
    // One degree has 3.6 million milliarcseconds, so this is radians per milliarcsecond, about
    // 4.848e-9.
    const double mas = kDeg / 3.6e6;
    // East and north are the unit tangents at the star. pmRA already contains cos δ, so no further
    // factor is applied. At right ascension 0, declination 0, a pmRA of 1000 gives (0, 4.848e-6,
    // 0) per year.
    const double east[3] = {-std::sin(ra), std::cos(ra), 0};
    const double north[3] = {-std::sin(dec) * std::cos(ra), -std::sin(dec) * std::sin(ra), std::cos(dec)};
    for (int k = 0; k < 3; ++k)
        dv[k] = (pmRA * east[k] + pmDec * north[k]) * mas;
}

// Rounds to the nearest whole unit and limits the result, so that a large value sticks at the end
// of the range instead of wrapping round to the other sign. With unit 0.01, 1.234 gives 123 and
// 400 gives 32767.
std::int16_t Scale(double x, double unit) {
    return static_cast<std::int16_t>(std::clamp(std::lround(x / unit), -32767L, 32767L));
}

// Turns each constellation's polylines into separate segments, two vertices apiece, snapping the
// vertices to catalogue stars. The result holds the vertex counts of all constellations first and
// then the vertices in the same order, so a reader can work out where each figure begins.
std::string Patterns(const Constellations& names, const Json::Value& lines, const std::vector<CatalogueStar>& stars) {
    std::vector<std::vector<QvDoc::PatternVertex>> figures(SkyFile::kConstellations);
    int unmatched = 0, vertices = 0;
    const double cosMatch = std::cos(kVertexMatch);
    // Takes a [longitude, latitude] point in degrees. It scans the whole star list for each
    // vertex, which is plain but slow for a large catalogue.
    auto vertex = [&](const Json::Value& p) {
        if (p.items.size() < 2)
            Die("figure point without two numbers");
        double v[3];
        ToVector(LonToRA(p.items[0].Num(0)), p.items[1].Num(0) * kDeg, v);
        const CatalogueStar* best = nullptr;
        // A larger dot product means a smaller angle. Starting from the cosine of the limit, about
        // 0.999999985, means a star outside 0.01° can't win, and best stays null if none is
        // inside.
        double bestDot = cosMatch;
        for (const auto& s : stars) {
            const double d = s.v[0] * v[0] + s.v[1] * v[1] + s.v[2] * v[2];
            if (d > bestDot) {
                bestDot = d;
                best = &s;
            }
        }
        QvDoc::PatternVertex out;
        double dv[3] = {0, 0, 0};
        if (best) {
            // The vertex takes over the star's exact direction and motion, so line and star stay
            // together as years pass. Without a match it keeps the file's position and zero
            // motion, and is still written.
            std::memcpy(v, best->v, sizeof v);
            DirectionMotion(v, best->pmRA, best->pmDec, dv);
        } else {
            ++unmatched;
        }
        for (int k = 0; k < 3; ++k) {
            out.dir[k] = Scale(v[k], 1.0 / SkyFile::kVertexScale);
            out.motion[k] = Scale(dv[k], SkyFile::kMotionUnit);
        }
        ++vertices;
        return out;
    };
    for (const auto& f : lines.Get("features").items) {
        const int c = names.Find(f.Get("id").Str());
        if (c < 0)
            Die("figure of an unknown constellation " + f.Get("id").Str());
        // A run of n points gives n − 1 segments: four points make three segments and six
        // vertices. Inner points therefore appear twice, and the counts printed below include
        // both. A run with fewer than two points adds nothing.
        for (const auto& run : f.Get("geometry").Get("coordinates").items)
            for (std::size_t k = 1; k < run.items.size(); ++k) {
                figures[c].push_back(vertex(run.items[k - 1]));
                figures[c].push_back(vertex(run.items[k]));
            }
    }
    std::fprintf(stderr, "skydata: %d figure vertices, %d without a catalogue star\n", vertices, unmatched);
    LittleEndianWriter w;
    Header(w, SkyFile::kPatternsMagic, SkyFile::kConstellations);
    for (const auto& f : figures)
        w.U32(static_cast<std::uint32_t>(f.size()));
    for (const auto& f : figures)
        for (const auto& v : f) {
            for (auto d : v.dir)
                w.I16(d);
            for (auto m : v.motion)
                w.I16(m);
            w.I16(0);
        }
    return w.Data();
}

// ---- Boundaries ----

struct BoundaryRow {
    double raLow, raHigh, decLow;  // hours, hours, degrees (B1875)
    int index;
};

std::vector<BoundaryRow> ReadRoman(const std::string& path, const Constellations& names) {
    std::istringstream in(ReadText(path));
    std::vector<BoundaryRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream f(line);
        BoundaryRow r{};
        std::string abbr;
        // A line that doesn't hold three numbers and a word is passed over here; the row count
        // checked after the loop catches a table that lost rows this way.
        if (!(f >> r.raLow >> r.raHigh >> r.decLow >> abbr))
            continue;
        r.index = names.Find(abbr);
        if (r.index < 0)
            Die(path + ": unknown constellation " + abbr);
        // The rows keep the order of the file, on which ConstellationAt depends.
        rows.push_back(r);
    }
    if (rows.size() != 357)
        Die(path + ": " + std::to_string(rows.size()) + " rows, not 357");
    return rows;
}

// The first fitting row wins, and rows have no upper declination, so the table must run from north
// to south. A point at 89° fits rows starting at 88° and at 86.5°; the earlier one decides. The
// right ascension range includes its lower end and excludes its upper one.
int ConstellationAt(const std::vector<BoundaryRow>& rows, double raHours, double decDeg) {
    for (const auto& r : rows)
        if (decDeg >= r.decLow && raHours >= r.raLow && raHours < r.raHigh)
            return r.index;
    return -1;
}

// The edges of the grid of distinct right ascensions and declinations of the table between
// cells of different constellations, merged along their lines, subdivided to 1° or less and
// turned from the equinox B1875.0 to J2000.
std::string Boundaries(const std::vector<BoundaryRow>& rows) {
    // Sets sort the values and drop repeats. The added ends, 0 and 24 hours and both poles, make
    // the grid cover the whole sphere even where no row names them.
    std::set<double> raSet{0.0, 24.0}, decSet{-90.0, 90.0};
    for (const auto& r : rows) {
        raSet.insert(r.raLow);
        raSet.insert(r.raHigh);
        decSet.insert(std::max(-90.0, r.decLow));
    }
    const std::vector<double> ra(raSet.begin(), raSet.end()), dec(decSet.begin(), decSet.end());
    // The number of cells is one less than the number of grid lines, so ra[i + 1] and dec[j + 1]
    // exist for every cell.
    const std::size_t nr = ra.size() - 1, nd = dec.size() - 1;  // cells
    std::vector<int> cell(nr * nd);
    for (std::size_t i = 0; i < nr; ++i)
        for (std::size_t j = 0; j < nd; ++j) {
            // Row limits are grid lines and so can't cross the inside of a cell; testing its
            // centre therefore answers for the whole cell.
            cell[i * nd + j] = ConstellationAt(rows, 0.5 * (ra[i] + ra[i + 1]), 0.5 * (dec[j] + dec[j + 1]));
            if (cell[i * nd + j] < 0)
                Die("a cell of the boundary grid has no constellation");
        }
    // Right ascension wraps round. For i = 0 the western neighbour i + nr − 1 is the last column,
    // so the edge at 0 hours is compared across the seam, and adding nr avoids an unsigned
    // underflow.
    auto at = [&](std::size_t i, std::size_t j) { return cell[(i % nr) * nd + j]; };

    // B1875.0 → J2000: the transpose of J2000 → B1875.0.
    long day = 0;
    double fraction = 0, P[9];
    BJ('B', 1875, &day, &fraction);
    Precession(2451545, 0.0, day, fraction, P, nullptr, nullptr, nullptr);

    struct Line {
        int left, right;
        std::vector<std::array<double, 2>> corners;  // (ra hours, dec degrees), B1875
    };
    std::vector<Line> lines;
    // Meridian edges at ra[i], between cells i − 1 (west) and i (east), merged along dec.
    for (std::size_t i = 0; i < nr; ++i) {
        for (std::size_t j = 0; j < nd;) {
            const int w = at(i + nr - 1, j), e = at(i, j);
            if (w == e) {
                ++j;
                continue;
            }
            // Extends the edge while both neighbours stay the same. If cells 4, 5 and 6 share the
            // pair, a single line runs from dec[4] to dec[7], and the scan goes on at cell 7.
            std::size_t k = j;
            while (k < nd && at(i + nr - 1, k) == w && at(i, k) == e)
                ++k;
            lines.push_back({w, e, {{ra[i], dec[j]}, {ra[i], dec[k]}}});
            j = k;
        }
    }
    // Parallel edges at dec[j], between cells j − 1 (south) and j (north), merged along ra.
    for (std::size_t j = 1; j < nd; ++j) {
        for (std::size_t i = 0; i < nr;) {
            const int s = at(i, j - 1), n = at(i, j);
            if (s == n) {
                ++i;
                continue;
            }
            std::size_t k = i;
            // Merging ends at 24 hours, so a parallel that crosses 0 hours is written as two lines
            // meeting there.
            while (k < nr && at(k, j - 1) == s && at(k, j) == n)
                ++k;
            lines.push_back({s, n, {{ra[i], dec[j]}, {ra[k], dec[j]}}});
            i = k;
        }
    }

    LittleEndianWriter w;
    Header(w, SkyFile::kBoundariesMagic, lines.size());
    for (const auto& l : lines) {
        const auto& a = l.corners[0];
        const auto& b = l.corners[1];
        // Steps of at most 1° along the line. A parallel is a small circle drawn as chords:
        // steps of at most 1° of right ascension too keep the chords within 0.0002° of it
        // near the poles, so the lines stay on the table's edges.
        const double span = a[0] == b[0] ? std::fabs(b[1] - a[1]) : std::fabs(b[0] - a[0]) * 15.0;
        // The small subtraction stops rounding noise from adding a step: 10.0000000001 gives 10,
        // while 2.5 gives 3. At least one step remains, so the division by steps below is valid.
        const int steps = std::max(1, static_cast<int>(std::ceil(span - 1e-9)));
        w.U8(static_cast<std::uint8_t>(l.left));
        w.U8(static_cast<std::uint8_t>(l.right));
        w.U16(0);
        w.U32(static_cast<std::uint32_t>(steps + 1));
        // Both ends are included, which is why steps + 1 points were announced.
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            double v[3], j2000[3];
            ToVector((a[0] + t * (b[0] - a[0])) * 15.0 * kDeg, (a[1] + t * (b[1] - a[1])) * kDeg, v);
            // P stores its rows one after another, so P[r], P[3 + r] and P[6 + r] form column r.
            // Multiplying by columns applies the transpose, which for a rotation is its inverse.
            for (int r = 0; r < 3; ++r)
                j2000[r] = P[r] * v[0] + P[3 + r] * v[1] + P[6 + r] * v[2];
            Vector(w, j2000);
        }
    }
    std::fprintf(stderr, "skydata: %zu boundary lines\n", lines.size());
    return w.Data();
}

// ---- Labels and star names ----

std::string Labels(const Constellations& names, const Json::Value& points) {
    // Entries are collected apart because the header with their count has to come first in the
    // output. StarNames and MilkyWay work the same way.
    LittleEndianWriter body;
    std::size_t count = 0;
    for (const auto& f : points.Get("features").items) {
        const std::string abbr = f.Get("id").Str();
        const int c = names.Find(abbr);
        const auto& xy = f.Get("geometry").Get("coordinates").items;
        // Also ends the program when the point has fewer than two coordinates; a label is not
        // silently dropped.
        if (c < 0 || xy.size() < 2)
            Die("label point of an unknown constellation " + abbr);
        double v[3];
        ToVector(LonToRA(xy[0].Num(0)), xy[1].Num(0) * kDeg, v);
        body.U8(static_cast<std::uint8_t>(c));
        Vector(body, v);
        Text(body, abbr);
        Text(body, names.name[c]);
        ++count;
    }
    LittleEndianWriter w;
    Header(w, SkyFile::kLabelsMagic, count);
    w.Bytes(body.Data().data(), body.Size());
    return w.Data();
}

std::string StarNames(const Constellations& names, const Json::Value& list) {
    LittleEndianWriter body;
    std::size_t count = 0;
    for (const auto& [key, s] : list.members) {
        // The keys are the star numbers. A key that doesn't start with a number converts to 0 and
        // is left out below.
        const long hip = std::strtol(key.c_str(), nullptr, 10);
        const std::string name = s.Get("name").Str();
        std::string bayer = s.Get("bayer").Str();
        // Without a "bayer" entry the "flam" one takes its place in the same output field. Str
        // turns it into text even if the JSON holds a number.
        if (bayer.empty())
            bayer = s.Get("flam").Str();
        if (hip <= 0 || (name.empty() && bayer.empty()))
            continue;
        const std::string abbr = s.Get("c").Str();
        const int c = names.Find(abbr);
        body.U32(static_cast<std::uint32_t>(hip));
        // An unknown constellation doesn't stop the run here: the byte gets the marker, and the
        // abbreviation is still written as text.
        body.U8(c < 0 ? SkyFile::kNoConstellation : static_cast<std::uint8_t>(c));
        Text(body, name);
        Text(body, bayer);
        Text(body, abbr);
        ++count;
    }
    LittleEndianWriter w;
    Header(w, SkyFile::kStarNamesMagic, count);
    w.Bytes(body.Data().data(), body.Size());
    return w.Data();
}

// ---- Deep-sky objects and the Milky Way ----

bool DeepSkyTypeOf(const std::string& t, QvDoc::DeepSkyType& out) {
    using T = QvDoc::DeepSkyType;
    // Several codes may share a type, as "s" and "sd" do. For a code that isn't listed the
    // function returns false and leaves out untouched, and DeepSky skips that object.
    static const std::map<std::string, T> kTypes = {
        {"oc", T::OpenCluster},       {"gc", T::GlobularCluster},     {"bn", T::BrightNebula},
        {"dn", T::DarkNebula},        {"rn", T::ReflectionNebula},    {"en", T::EmissionNebula},
        {"pn", T::PlanetaryNebula},   {"snr", T::SupernovaRemnant},   {"sfr", T::StarFormingRegion},
        {"s", T::SpiralGalaxy},       {"s0", T::LenticularGalaxy},    {"e", T::EllipticalGalaxy},
        {"i", T::IrregularGalaxy},    {"g", T::Galaxy},               {"sd", T::SpiralGalaxy},
        {"gg", T::GalaxyGroup}};
    auto it = kTypes.find(t);
    if (it == kTypes.end())
        return false;
    out = it->second;
    return true;
}

std::string DeepSky(const Json::Value& dsos, const Json::Value& messier, const Json::Value& dsoNames) {
    // Messier number → (NGC designation, common name).
    std::map<int, std::pair<std::string, std::string>> m;
    for (const auto& f : messier.Get("features").items) {
        const std::string id = f.Get("id").Str();
        // The number follows the letter: "M31" becomes key 31. If an id comes twice, the later
        // entry replaces the earlier.
        if (id.size() > 1 && id[0] == 'M')
            m[std::atoi(id.c_str() + 1)] = {f.Get("properties").Get("desig").Str(), f.Get("properties").Get("alt").Str()};
    }
    auto commonName = [&](const std::string& desig) {
        const auto& n = dsoNames.Get(desig);
        return n.kind == Json::Value::Object ? n.Get("name").Str() : std::string();
    };
    std::vector<QvDoc::DeepSkyObject> all;
    for (const auto& f : dsos.Get("features").items) {
        QvDoc::DeepSkyObject o;
        const auto& p = f.Get("properties");
        if (!DeepSkyTypeOf(p.Get("type").Str(), o.type))
            continue;
        const auto& xy = f.Get("geometry").Get("coordinates").items;
        if (xy.size() < 2)
            continue;
        ToVector(LonToRA(xy[0].Num(0)), xy[1].Num(0) * kDeg, o.dir);
        const std::string id = f.Get("id").Str();  // catalogue id ("NGC 224"), the names' key
        o.designation = p.Get("desig").Str();      // shown ("M 31")
        if (o.designation.empty())
            o.designation = id;
        // An object without a usable magnitude gets 99, which the sort below puts behind those
        // with ordinary values.
        o.magnitude = static_cast<float>(p.Get("mag").Num(99.0));
        const std::string dim = p.Get("dim").Str();
        if (!dim.empty()) {
            // atof stops at the first character that isn't part of a number, so "190x60" gives 190
            // and then, from behind the x, 60. A single "5" is used for both axes.
            o.major = static_cast<float>(std::atof(dim.c_str()));
            const auto x = dim.find('x');
            o.minor = x == std::string::npos ? o.major : static_cast<float>(std::atof(dim.c_str() + x + 1));
        }
        // The major axis is checked first because a rejected minor axis falls back to it.
        if (!std::isfinite(o.major) || o.major < 0 || o.major > 9000)
            o.major = 0;
        if (!std::isfinite(o.minor) || o.minor < 0 || o.minor > 9000)
            o.minor = o.major;
        // The name is sought in three places in turn: under the object's own id, under the
        // designation in the Messier list, and last as that list's own "alt" text.
        o.name = commonName(id);
        if (o.designation.rfind("M ", 0) == 0) {
            o.messier = static_cast<std::uint8_t>(std::atoi(o.designation.c_str() + 2));
            if (auto it = m.find(o.messier); it != m.end() && o.name.empty()) {
                o.name = commonName(it->second.first);
                if (o.name.empty())
                    o.name = it->second.second;
            }
        }
        all.push_back(std::move(o));
    }
    // Smaller magnitudes are brighter, so the brightest objects lead the file. Equal ones keep the
    // order of the input.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.magnitude < b.magnitude; });
    LittleEndianWriter w;
    Header(w, SkyFile::kDeepSkyMagic, all.size());
    for (const auto& o : all) {
        Vector(w, o.dir);
        w.F32(o.magnitude);
        w.F32(o.major);
        w.F32(o.minor);
        w.U8(static_cast<std::uint8_t>(o.type));
        w.U8(o.messier);
        Text(w, o.designation);
        Text(w, o.name);
    }
    std::fprintf(stderr, "skydata: %zu deep-sky objects\n", all.size());
    return w.Data();
}

std::string MilkyWay(const Json::Value& mw) {
    LittleEndianWriter body;
    std::size_t count = 0;
    std::vector<std::pair<int, const Json::Value*>> levels;
    for (const auto& f : mw.Get("features").items) {
        const std::string id = f.Get("id").Str();  // "ol1" (faint) … "ol5" (bright)
        // The third character is the digit: "ol3" gives 3. An id of another form gives 0 and so
        // fails the range check.
        const int level = id.size() == 3 && id.rfind("ol", 0) == 0 ? id[2] - '0' : 0;
        if (level < 1 || level > 5)
            Die("Milky Way: unknown level " + id);
        // Keeps a pointer into mw instead of copying the polygons; it stays valid because the tree
        // is not changed while this function runs.
        levels.emplace_back(level, &f);
    }
    std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [level, f] : levels)
        for (const auto& polygon : f->Get("geometry").Get("coordinates").items)
            for (std::size_t r = 0; r < polygon.items.size(); ++r) {
                const auto& ring = polygon.items[r].items;
                if (ring.size() < 3)
                    continue;
                body.U8(static_cast<std::uint8_t>(level));
                body.U8(r == 0 ? 0 : 1);
                body.U32(static_cast<std::uint32_t>(ring.size()));
                for (const auto& p : ring) {
                    double v[3];
                    ToVector(LonToRA(p.items.size() > 0 ? p.items[0].Num(0) : 0),
                             (p.items.size() > 1 ? p.items[1].Num(0) : 0) * kDeg, v);
                    Vector(body, v);
                }
                // Counts the rings written, not features or polygons, so rings skipped for having
                // fewer than three points don't upset the header.
                ++count;
            }
    LittleEndianWriter w;
    Header(w, SkyFile::kMilkyWayMagic, count);
    w.Bytes(body.Data().data(), body.Size());
    return w.Data();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        Die("usage: skydata <data folder> <star file> <installation tree>");
    const std::string data = argv[1], tree = std::string(argv[3]) + "/";
    QvDoc::StarCatalog catalogue;
    if (!catalogue.Load(argv[2]))
        Die(std::string(argv[2]) + ": " + catalogue.Error());
    // Copies just direction and proper motion, the parts Patterns needs, into a compact list that
    // it can scan quickly.
    std::vector<CatalogueStar> stars;
    stars.reserve(catalogue.Stars().size());
    for (const auto& s : catalogue.Stars())
        stars.push_back({{s.x, s.y, s.z}, s.pmRA, s.pmDec});

    // Read before any output is built, because figures, boundaries, labels and star names all take
    // their numbering from it.
    const Constellations names = ReadNames(data + "/constellations/constellation_names.dat");
    const std::string d3 = data + "/stars/d3-celestial/";
    // Each output is built completely before WriteFile touches its target. A failure in a later
    // step ends the program with the earlier files already replaced, so a failed run can leave a
    // mix of new and old ones.
    WriteFile(tree + SkyFile::kPatternsFile, Patterns(names, ReadJson(d3 + "constellations.lines.json"), stars));
    WriteFile(tree + SkyFile::kBoundariesFile,
              Boundaries(ReadRoman(data + "/constellations/roman1987_vi42_data.dat", names)));
    WriteFile(tree + SkyFile::kLabelsFile, Labels(names, ReadJson(d3 + "constellations.json")));
    WriteFile(tree + SkyFile::kStarNamesFile, StarNames(names, ReadJson(d3 + "starnames.json")));
    const std::string ds = data + "/deepsky/";
    WriteFile(tree + SkyFile::kDeepSkyFile,
              DeepSky(ReadJson(ds + "dsos.14.json"), ReadJson(ds + "messier.json"), ReadJson(ds + "dsonames.json")));
    WriteFile(tree + SkyFile::kMilkyWayFile, MilkyWay(ReadJson(ds + "mw.json")));
    return 0;
}
