// QvDoc::GlobePainter: an orthographic globe with its graticule, terminator and the
// observer's mark, drawn pixel by pixel.
#include "GlobePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QuorvaneUnits.h"

namespace QvDoc {

namespace {

// Works on the three low bytes one at a time and drops the fraction; the top byte of the result is
// zero. With f = 0.22, 0x3C6EB4 (60, 110, 180) gives 13, 24, 39, that is 0x0D1827.
std::uint32_t Scale(std::uint32_t c, double f) {
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8)
        out |= static_cast<std::uint32_t>(std::clamp(((c >> s) & 0xFF) * f, 0.0, 255.0)) << s;
    return out;
}

// t is clamped here, so callers can pass a raw ramp that runs below 0 or above 1. Each channel is
// rounded to nearest, and the top bytes of both colours are dropped.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const double x = (a >> s) & 0xFF, y = (b >> s) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0))) << s;
    }
    return out;
}

std::uint32_t SurfaceColour(const SSO_ID& body) {
    if (body.kind == SSO_Kind("plnt")) {
        switch (body.number) {
        case 1: return 0x9C9488;
        case 2: return 0xD8C89C;
        case 3: return 0x3C6EB4;
        case 4: return 0xC0643C;
        case 5: return 0xD8BC94;
        case 6: return 0xE0CC94;
        case 7: return 0x9CD4E0;
        case 8: return 0x6C88E0;
        default: return 0xB4A08C;
        }
    }
    return 0xA8A8A0;
}

}  // namespace

// Moves the caller's orb to the input's time and leaves it there. sun is written only on success,
// as a unit vector.
bool GlobePainter::SunInBodyFrame(const GlobeInput& in, COrbitane& orb, double* sun) {
    orb.SetTime(in.ttDay, in.ttFraction);
    double pos[6] = {}, M[9];
    if (!orb.GetHelVecCur(in.body, 0, pos) || !orb.GetMtrxPl_Eq(in.body, M))
        return false;
    // A body at the origin has no direction towards the Sun; the negated test below also turns
    // away a NaN length.
    const double r = std::sqrt(pos[0] * pos[0] + pos[1] * pos[1] + pos[2] * pos[2]);
    if (!(r > 0))
        return false;
    // Body-fixed = transpose(M) · (towards the Sun, equator of date).
    const double s[3] = {-pos[0] / r, -pos[1] / r, -pos[2] / r};
    for (int k = 0; k < 3; ++k)
        sun[k] = M[k] * s[0] + M[3 + k] * s[1] + M[6 + k] * s[2];
    return true;
}

// stride is in bytes, so rows are reached through a byte pointer. A bad buffer or size returns
// false with nothing written; a failed Sun direction returns false with the picture already
// cleared to zero.
bool GlobePainter::Paint(const GlobeInput& in, COrbitane& orb, std::uint32_t* bits, int w, int h, int stride) {
    if (bits == nullptr || w <= 0 || h <= 0 || stride < 4 * w)
        return false;
    for (int y = 0; y < h; ++y)
        std::memset(reinterpret_cast<unsigned char*>(bits) + static_cast<std::size_t>(y) * stride, 0, 4 * static_cast<std::size_t>(w));
    double sun[3];
    if (!SunInBodyFrame(in, orb, sun))
        return false;
    const double R = 0.46 * std::min(w, h), cx = 0.5 * w, cy = 0.5 * h;
    const double lon0 = in.longitude, lat0 = std::clamp(in.latitude, -kHalfPi, kHalfPi);
    // Three perpendicular unit vectors in the body's frame: centre points at the viewer, while
    // east and north span the picture. The longitude needs no clamp, as it is used only through
    // sine and cosine.
    const double centre[3] = {std::cos(lat0) * std::cos(lon0), std::cos(lat0) * std::sin(lon0), std::sin(lat0)};
    const double east[3] = {-std::sin(lon0), std::cos(lon0), 0};
    const double north[3] = {-std::sin(lat0) * std::cos(lon0), -std::sin(lat0) * std::sin(lon0), std::cos(lat0)};
    const std::uint32_t base = SurfaceColour(in.body);
    const double pix = 1.0 / R;  // radians of surface a pixel near the centre
    for (int py = 0; py < h; ++py) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(bits) + static_cast<std::size_t>(py) * stride);
        for (int px = 0; px < w; ++px) {
            // Taken at the pixel's middle, in units of the globe's radius; Y is turned over
            // because rows run downwards.
            const double X = (px + 0.5 - cx) / R, Y = (cy - py - 0.5) / R;
            const double rr = X * X + Y * Y;
            if (rr > 1.0)
                continue;
            const double Z = std::sqrt(1.0 - rr);
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = Z * centre[k] + X * east[k] + Y * north[k];
            // The sine of the Sun's height at this point. The ramp below is 0 at -0.05, a half at
            // 0 and 1 at 0.05, so twilight reaches about 2.9° to each side of the terminator.
            const double light = p[0] * sun[0] + p[1] * sun[1] + p[2] * sun[2];
            // Day, night (a quarter as bright), and a soft twilight band between.
            std::uint32_t c = Blend(Scale(base, 0.22), base, (light + 0.05) / 0.1);
            const double lat = std::asin(std::clamp(p[2], -1.0, 1.0)), lon = std::atan2(p[1], p[0]);
            const double step = 30 * kRadiansPerDegree;
            // Graticule: within about a pixel of a multiple of 30° (meridians thin out with
            // the cosine of the latitude, so their width is divided by it).
            const double local = pix / std::max(Z, 0.15);
            // remainder gives the signed distance to the nearest multiple: latitude 50° gives
            // -10°, so 10° from the 60° parallel.
            const double dLat = std::fabs(std::remainder(lat, step));
            const double dLon = std::fabs(std::remainder(lon, step)) * std::cos(lat);
            // Meridians stop at 80°, as they would run together around the pole.
            if ((dLat < local || (dLon < local && std::fabs(lat) < 80 * kRadiansPerDegree)))
                c = Blend(c, 0xC8C8C8, 0.3);
            if (std::fabs(light) < 1.2 * local)
                c = Blend(c, 0xFFD250, 0.8);  // the terminator
            // The rim softened over its last pixel.
            const double edge = (1.0 - std::sqrt(rr)) * R;
            // The pixel still holds the cleared zero, so a rim pixel a quarter of a pixel inside
            // gets a quarter of its colour.
            row[px] = edge < 1.0 ? Blend(row[px], c, edge) : c;
        }
    }
    if (in.onSurface) {
        // The observer: a red dot and ring at the centre of the globe.
        for (int py = static_cast<int>(cy) - 7; py <= static_cast<int>(cy) + 7; ++py) {
            if (py < 0 || py >= h)
                continue;
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(bits) + static_cast<std::size_t>(py) * stride);
            for (int px = static_cast<int>(cx) - 7; px <= static_cast<int>(cx) + 7; ++px) {
                if (px < 0 || px >= w)
                    continue;
                const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
                if (d <= 2.5 || (d >= 5.0 && d <= 6.5))
                    row[px] = 0xFF2020;
            }
        }
    }
    return true;
}

}  // namespace QvDoc
