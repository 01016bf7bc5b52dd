// QvDoc camera math: frame matrices and the view matrix of a sky window.
#include "CameraMath.h"

#include <cmath>
#include <cstring>

#include "QuorvaneUnits.h"
#include "ephemix.h"
#include "mathvoro.h"

namespace QvDoc::CameraMath {

namespace {


void RotX(double a, double* m) {  // frame rotation about x
    const double c = std::cos(a), s = std::sin(a);
    const double r[9] = {1, 0, 0, 0, c, s, 0, -s, c};
    std::memcpy(m, r, sizeof r);
}

void RotZ(double a, double* m) {  // frame rotation about z
    const double c = std::cos(a), s = std::sin(a);
    const double r[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    std::memcpy(m, r, sizeof r);
}

// The raw angles of a frame (lon = atan2(y, x)) from the shown ones.
double RawLon(int frame, double lon) { return frame == kFrameHorizon ? -lon : lon; }

}  // namespace

void Identity(double* M) {
    const double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(M, r, sizeof r);
}

void DateMatrix(long day, double fraction, double* D) {
    double P[9], N[9], eps0, deps, dpsi;
    Precession(2451545, 0.0, day, fraction, P, nullptr, nullptr, nullptr);
    Nutation(day, fraction, N, &eps0, &deps, &dpsi);
    M3prod(N, P, D);
}

void TrueEquatorOfPlace(long day, double fraction, bool onEarth, double* v) {
    if (onEarth)
        return;
    // D = N·P: the mean equator of date is turned to the true one by the nutation alone.
    double N[9], eps0, deps, dpsi;
    Nutation(day, fraction, N, &eps0, &deps, &dpsi);
    MV3prod(N, v, v);
}

void EclipticMatrix(long day, double fraction, double* F) { RotX(EclipseAngle(day, fraction), F); }

void HorizonMatrix(long day, double fraction, double lon, double lat, double* F) {
    // Equator of date → Earth-fixed (rotation by the local apparent sidereal time), then
    // Earth-fixed → (north, west, zenith) at the place.
    double earth[9];
    RotZ(SiderialTime(true, day, fraction) + lon, earth);
    const double sp = std::sin(lat), cp = std::cos(lat);
    // Rows: north, west, zenith in the Earth-fixed frame turned to longitude 0.
    const double local[9] = {-sp, 0, cp, 0, -1, 0, cp, 0, sp};
    M3prod(local, earth, F);
}

void FrameAnglesToVector(int frame, double lon, double lat, double* v) {
    const double l = RawLon(frame, lon);
    v[0] = std::cos(lat) * std::cos(l);
    v[1] = std::cos(lat) * std::sin(l);
    v[2] = std::sin(lat);
}

void VectorToFrameAngles(int frame, const double* v, double& lon, double& lat) {
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r == 0.0) {
        lon = lat = 0.0;
        return;
    }
    lat = std::asin(std::fmax(-1.0, std::fmin(1.0, v[2] / r)));
    double l = (v[0] == 0.0 && v[1] == 0.0) ? 0.0 : std::atan2(v[1], v[0]);
    l = RawLon(frame, l);
    l = std::fmod(l, kTwoPi);
    if (l < 0)
        l += kTwoPi;
    if (l >= kTwoPi)
        l = 0.0;
    lon = l;
}

namespace {

// The direction of (lon, lat) in a frame, the way towards the frame's pole along its
// meridian (the derivative of the direction by latitude) and the right of the two.
void Meridian(int frame, double lon, double lat, double* d, double* up, double* right) {
    const double l = RawLon(frame, lon);
    FrameAnglesToVector(frame, lon, lat, d);
    up[0] = -std::sin(lat) * std::cos(l);
    up[1] = -std::sin(lat) * std::sin(l);
    up[2] = std::cos(lat);
    Vprod(d, up, right);
}

}  // namespace

void ViewMatrix(int frame, double lon, double lat, double roll, double* V) {
    double d[3], up[3], right[3];
    Meridian(frame, lon, lat, d, up, right);
    const double c = std::cos(roll), s = std::sin(roll);
    for (int k = 0; k < 3; ++k) {
        V[k] = c * right[k] + s * up[k];
        V[3 + k] = -s * right[k] + c * up[k];
        V[6 + k] = d[k];
    }
}

void ViewAngles(int frame, const double* V, double& lon, double& lat, double& roll) {
    VectorToFrameAngles(frame, V + 6, lon, lat);
    double d[3], up[3], right[3];
    Meridian(frame, lon, lat, d, up, right);
    roll = std::atan2(-SV3prod(V + 3, right), SV3prod(V + 3, up));
}

void Compose(const double* V, const double* F, const double* D, double* M) {
    double FD[9];
    M3prod(F, D, FD);
    M3prod(V, FD, M);
}

}  // namespace QvDoc::CameraMath
