// starcat: compiles the sky engine's star file "catalogs:stars:tycho-2.sph".
//
//   starcat <stars.csv> <hip_main excerpt .dat.gz> <bsc5 catalog.dat> <starnames.json>
//           <variables.tsv> <output>
//
// Inputs (public data, see tools/starcat/README.md):
//   - the star list (HIP, RA and Dec J2000 in degrees, V, B−V), one star per line;
//   - Hipparcos main-catalogue records ('|'-separated): parallax and proper motion by HIP;
//   - the Bright Star Catalogue (fixed width): HR number, double and variable flags, by HD;
//   - the star names file (JSON): HIP to HD, which joins the two catalogues;
//   - the variable-star classes by HIP ("HIP<TAB>class" lines of tools/datagen/variables.py).
// The output is written to a temporary file and renamed over the target.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "LittleEndian.h"
#include "StarCatalog.h"

namespace {

using QvDoc::StarRecord;
using QvDoc::StarZone;
namespace StarFile = QvDoc::StarFile;

constexpr double kDegToRad = M_PI / 180.0;
// Zones: declination bands of this height, each cut into cells about as wide.
constexpr double kBandDeg = 7.5;

struct Astrometry {
    float parallax = 0, pmRA = 0, pmDec = 0;
};
struct BrightStar {
    std::uint16_t hr = 0;
    std::uint8_t flags = 0;
};

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "starcat: %s\n", why.c_str());
    std::exit(1);
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, sep))
        out.push_back(cell);
    if (!line.empty() && line.back() == sep)
        out.emplace_back();
    return out;
}

bool ToDouble(const std::string& text, double& v) {
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    if (*p == '\0')
        return false;
    char* end = nullptr;
    v = std::strtod(p, &end);
    while (end && *end == ' ')
        ++end;
    return end && *end == '\0' && std::isfinite(v);
}

std::string Field(const std::string& line, std::size_t first, std::size_t last) {  // 1-based bytes
    if (line.size() < first)
        return "";
    return line.substr(first - 1, std::min(last, line.size()) - first + 1);
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string ReadGzip(const char* path) {
    gzFile f = gzopen(path, "rb");
    if (!f)
        Die(std::string("cannot open ") + path);
    std::string out;
    char buffer[65536];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    gzclose(f);
    if (n < 0)
        Die(std::string("cannot read ") + path);
    return out;
}

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Die(std::string("cannot open ") + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Hipparcos records: HIP (field 1), parallax mas (11), pmRA* and pmDec mas/yr (12, 13).
std::unordered_map<std::uint32_t, Astrometry> ReadHipparcos(const char* path) {
    std::unordered_map<std::uint32_t, Astrometry> out;
    std::istringstream in(ReadGzip(path));
    std::string line;
    while (std::getline(in, line)) {
        const auto f = Split(line, '|');
        double hip, plx, pmra, pmde;
        if (f.size() < 14 || !ToDouble(f[1], hip) || !ToDouble(f[12], pmra) || !ToDouble(f[13], pmde))
            continue;
        if (!ToDouble(f[11], plx))
            plx = 0;
        out[static_cast<std::uint32_t>(hip)] = {static_cast<float>(plx), static_cast<float>(pmra),
                                                static_cast<float>(pmde)};
    }
    return out;
}

// Variable-star classes: "HIP<TAB>class" lines, '#' comments; a class outside 1..kVariableClasses
// or a line of another form stops the build.
std::unordered_map<std::uint32_t, std::uint8_t> ReadVariables(const char* path) {
    std::unordered_map<std::uint32_t, std::uint8_t> out;
    std::istringstream in(ReadText(path));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const auto f = Split(line, '\t');
        double hip, c;
        if (f.size() != 2 || !ToDouble(f[0], hip) || !ToDouble(f[1], c) || hip < 1 || c < 1 ||
            c > StarFile::kVariableClasses || c != std::floor(c))
            Die(std::string(path) + ":" + std::to_string(number) + ": not a HIP number and a class");
        out[static_cast<std::uint32_t>(hip)] = static_cast<std::uint8_t>(c);
    }
    return out;
}

// Bright Star Catalogue: HR (bytes 1-4), HD (26-31), multiple code (44), ADS number (45-49),
// variable id (52-60). A star with a multiple code or an ADS number counts as double.
std::unordered_map<std::uint32_t, BrightStar> ReadBrightStars(const char* path) {
    std::unordered_map<std::uint32_t, BrightStar> byHd;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        double hr, hd;
        if (!ToDouble(Field(line, 1, 4), hr) || !ToDouble(Field(line, 26, 31), hd))
            continue;
        BrightStar b;
        b.hr = static_cast<std::uint16_t>(hr);
        b.flags = StarFile::kBright;
        if (!Trim(Field(line, 44, 44)).empty() || !Trim(Field(line, 45, 49)).empty())
            b.flags |= StarFile::kDouble;
        if (!Trim(Field(line, 52, 60)).empty())
            b.flags |= StarFile::kVariable;
        byHd[static_cast<std::uint32_t>(hd)] = b;
    }
    return byHd;
}

// Star names: {"<hip>": {..., "hd": "HD <n>", ...}, ...}; only HIP and HD are taken. A
// small scanner: the file is one object of objects whose values are plain strings.
std::unordered_map<std::uint32_t, std::uint32_t> ReadHipToHd(const char* path) {
    const std::string text = ReadText(path);
    std::unordered_map<std::uint32_t, std::uint32_t> out;
    std::size_t pos = 0;
    std::vector<std::string> strings;  // strings of the current inner object
    std::uint32_t hip = 0;
    int depth = 0;
    std::string pendingKey;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            std::string s;
            ++pos;
            while (pos < text.size() && text[pos] != '"') {
                if (text[pos] == '\\' && pos + 1 < text.size())
                    ++pos;
                s.push_back(text[pos++]);
            }
            ++pos;
            if (depth == 1)
                hip = static_cast<std::uint32_t>(std::strtoul(s.c_str(), nullptr, 10));
            else if (depth == 2)
                strings.push_back(s);
            continue;
        }
        if (c == '{') {
            ++depth;
            if (depth == 2)
                strings.clear();
        } else if (c == '}') {
            if (depth == 2) {
                for (std::size_t k = 0; k + 1 < strings.size(); k += 2)
                    if (strings[k] == "hd" && strings[k + 1].rfind("HD", 0) == 0) {
                        // "HD" and the number are parted by a space, often a thin space (UTF-8).
                        const std::string& v = strings[k + 1];
                        const std::size_t digits = v.find_first_of("0123456789");
                        if (digits != std::string::npos)
                            out[hip] = static_cast<std::uint32_t>(std::strtoul(v.c_str() + digits, nullptr, 10));
                    }
            }
            --depth;
        }
        ++pos;
    }
    return out;
}

struct Star {
    StarRecord rec;
    double ra = 0, dec = 0;  // radians, for zoning
};

std::vector<Star> ReadStars(const char* path) {
    std::vector<Star> out;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("hip,", 0) == 0)
            continue;
        const auto f = Split(line, ',');
        double hip, ra, dec, v, bv;
        if (f.size() < 4 || !ToDouble(f[0], hip) || !ToDouble(f[1], ra) || !ToDouble(f[2], dec) || !ToDouble(f[3], v))
            Die("bad star line: " + line);
        Star s;
        s.ra = ra * kDegToRad;
        s.dec = dec * kDegToRad;
        s.rec.x = std::cos(s.dec) * std::cos(s.ra);
        s.rec.y = std::cos(s.dec) * std::sin(s.ra);
        s.rec.z = std::sin(s.dec);
        s.rec.hip = static_cast<std::uint32_t>(hip);
        s.rec.vmag = static_cast<std::int16_t>(std::lround(v * 100.0));
        if (f.size() >= 5 && ToDouble(f[4], bv))
            s.rec.bv = static_cast<std::int16_t>(std::lround(bv * 1000.0));
        out.push_back(s);
    }
    return out;
}

// Zone layout: bands of kBandDeg from the south pole; a band is cut into
// max(1, round(360 cos(mid-dec) / kBandDeg)) cells of equal RA width.
struct ZoneGrid {
    int bands = static_cast<int>(std::lround(180.0 / kBandDeg));
    std::vector<int> firstCell, cells;
    int total = 0;

    ZoneGrid() {
        for (int b = 0; b < bands; ++b) {
            const double mid = -90.0 + (b + 0.5) * kBandDeg;
            const int n = std::max(1, static_cast<int>(std::lround(360.0 * std::cos(mid * kDegToRad) / kBandDeg)));
            firstCell.push_back(total);
            cells.push_back(n);
            total += n;
        }
    }
    int ZoneOf(double ra, double dec) const {
        int b = static_cast<int>(std::floor((dec / kDegToRad + 90.0) / kBandDeg));
        b = std::clamp(b, 0, bands - 1);
        double r = std::fmod(ra, 2 * M_PI);
        if (r < 0)
            r += 2 * M_PI;
        int c = static_cast<int>(std::floor(r / (2 * M_PI) * cells[b]));
        c = std::clamp(c, 0, cells[b] - 1);
        return firstCell[b] + c;
    }
    void Centre(int zone, double* v) const {
        int b = 0;
        while (b + 1 < bands && firstCell[b + 1] <= zone)
            ++b;
        const int c = zone - firstCell[b];
        const double dec = (-90.0 + (b + 0.5) * kBandDeg) * kDegToRad;
        const double ra = (c + 0.5) * 2 * M_PI / cells[b];
        v[0] = std::cos(dec) * std::cos(ra);
        v[1] = std::cos(dec) * std::sin(ra);
        v[2] = std::sin(dec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7)
        Die("usage: starcat <stars.csv> <hip_main.dat.gz> <bsc5 catalog.dat> <starnames.json> <variables.tsv> "
            "<output>");
    std::vector<Star> stars = ReadStars(argv[1]);
    const auto astrometry = ReadHipparcos(argv[2]);
    const auto brightByHd = ReadBrightStars(argv[3]);
    const auto hipToHd = ReadHipToHd(argv[4]);
    const auto variables = ReadVariables(argv[5]);

    for (Star& s : stars) {
        if (auto a = astrometry.find(s.rec.hip); a != astrometry.end()) {
            s.rec.parallax = a->second.parallax;
            s.rec.pmRA = a->second.pmRA;
            s.rec.pmDec = a->second.pmDec;
            s.rec.flags |= StarFile::kAstrometry;
        }
        if (auto hd = hipToHd.find(s.rec.hip); hd != hipToHd.end())
            if (auto b = brightByHd.find(hd->second); b != brightByHd.end()) {
                s.rec.hr = b->second.hr;
                s.rec.flags |= b->second.flags;
            }
        if (auto v = variables.find(s.rec.hip); v != variables.end()) {
            s.rec.variableClass = v->second;
            s.rec.flags |= StarFile::kVariable;
        }
    }

    const ZoneGrid grid;
    std::vector<std::vector<StarRecord>> byZone(static_cast<std::size_t>(grid.total));
    for (const Star& s : stars)
        byZone[static_cast<std::size_t>(grid.ZoneOf(s.ra, s.dec))].push_back(s.rec);

    LittleEndianWriter out;
    out.Bytes(StarFile::kMagic, 8);
    out.U32(StarFile::kVersion);
    out.U32(static_cast<std::uint32_t>(grid.total));
    out.U32(static_cast<std::uint32_t>(stars.size()));
    out.U32(StarFile::kRecordBytes);
    out.F64(2451545.0);  // epoch and equinox of the places: J2000
    out.Zeros(StarFile::kHeaderBytes - out.Size());

    std::uint32_t first = 0;
    for (int z = 0; z < grid.total; ++z) {
        auto& list = byZone[static_cast<std::size_t>(z)];
        std::stable_sort(list.begin(), list.end(), [](const StarRecord& a, const StarRecord& b) {
            return a.vmag < b.vmag || (a.vmag == b.vmag && a.hip < b.hip);
        });
        double c[3];
        grid.Centre(z, c);
        double radius = 0;  // the cap reaches the farthest member
        for (const StarRecord& s : list)
            radius = std::max(radius, std::acos(std::clamp(c[0] * s.x + c[1] * s.y + c[2] * s.z, -1.0, 1.0)));
        out.F64(c[0]);
        out.F64(c[1]);
        out.F64(c[2]);
        out.F64(list.empty() ? 0.0 : radius + 1e-9);
        out.U32(first);
        out.U32(static_cast<std::uint32_t>(list.size()));
        first += static_cast<std::uint32_t>(list.size());
    }
    for (const auto& list : byZone)
        for (const StarRecord& s : list) {
            out.F64(s.x);
            out.F64(s.y);
            out.F64(s.z);
            out.F32(s.pmRA);
            out.F32(s.pmDec);
            out.F32(s.parallax);
            out.I16(s.vmag);
            out.I16(s.bv);
            out.U32(s.hip);
            out.U16(s.hr);
            out.U8(s.flags);
            out.U8(s.variableClass);
        }

    const std::string target = argv[6];
    const std::string temp = target + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.Data().data(), static_cast<std::streamsize>(out.Size()));
        if (!f)
            Die("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        Die("cannot rename " + temp + " to " + target);
    std::printf("starcat: %zu stars in %d zones\n", stars.size(), grid.total);
    return 0;
}
