// QvDoc camera math: the matrix M = V·F·D that turns a J2000 direction into the camera
// frame of a sky window (x right, y up, z forward; Projection.h then places it on screen).
//
//   D  J2000 mean equator → true equator and equinox of date: nutation · precession
//      (IAU 1976 precession, short nutation series; TT instant).
//   F  true equator of date → the direction frame (FrameCode); built by the document from
//      its COrbitane (horizon, ecliptic, galactic, body frames).
//   V  direction frame → camera: from the view direction (lon, lat) in that frame, the
//      frame's pole (the "up" reference) and the roll about the view axis.
//
// Angles in a frame: lon = atan2(y, x), lat = asin(z). The horizon frame's axes are north,
// west and zenith, so that azimuth counted from north through east (as the ephemeris
// library's FromRAToAzm counts it) is −lon; FrameAnglesToVector and VectorToFrameAngles take
// and give the angles the panels show (azimuth in the horizon frame).
//
// Matrices are row-major 3×3 arrays of double: out = M · v.
#ifndef QVENGINE_CAMERAMATH_H
#define QVENGINE_CAMERAMATH_H

namespace QvDoc {

// Frame codes of the direction, coordinate and base-plane commands (152, 153, 156).
enum FrameCode : int {
    kFrameCelestial = 0,    // right ascension and declination of date (RA shown in hours)
    kFrameHorizon = 1,      // azimuth and altitude
    kFrameEquator = 2,      // equator of date, degrees
    kFrameEcliptic = 3,     // ecliptic of date
    kFrameGalactic = 4,     // galactic
    kFrameBodyEquator = 5,  // the centre body's equator
    kFrameOrbit = 6,        // the centre body's orbit frame
    kFrameBodyFixed = 7,    // body-fixed, rotating with the centre body
};
inline constexpr int kFrameCount = 8;

namespace CameraMath {

// DateMatrix: D for a TT instant (Julian day number and fraction).
void DateMatrix(long day, double fraction, double* D);

// TrueEquatorOfPlace: turns a direction of date as Orbitane gives its places (equator of
// date with nutation for an observer on the Earth, the mean equator of date, precession alone,
// for an observer anywhere else) into the true equator of date the sky is drawn in, in place.
// onEarth: the observer's carrying body is the Earth (then the direction is kept as it is).
void TrueEquatorOfPlace(long day, double fraction, bool onEarth, double* v);

// EclipticMatrix: true equator of date → ecliptic of date (rotation about x by the true
// obliquity of the TT instant).
void EclipticMatrix(long day, double fraction, double* F);

// HorizonMatrix: true equator of date → horizon (north, west, zenith) of a place on the Earth
// at east longitude lon and latitude lat (radians), TT instant: apparent sidereal time.
void HorizonMatrix(long day, double fraction, double lon, double lat, double* F);

// ViewMatrix: V for the view direction (lon, lat as shown in the frame, see
// FrameAnglesToVector) and the roll (radians). Roll 0 puts the frame's pole up (along the
// meridian through the direction, which is defined at the poles too); a positive roll turns
// the picture clockwise.
void ViewMatrix(int frame, double lon, double lat, double roll, double* V);

// ViewAngles: the inverse of ViewMatrix: direction (as shown) and roll of a view matrix.
void ViewAngles(int frame, const double* V, double& lon, double& lat, double& roll);

// FrameAnglesToVector / VectorToFrameAngles: the unit vector of the angles shown in a
// frame, and back (the horizon frame's first angle is the azimuth, from north through east;
// lon in [0, 2π)).
void FrameAnglesToVector(int frame, double lon, double lat, double* v);
void VectorToFrameAngles(int frame, const double* v, double& lon, double& lat);

// Compose: M = V · F · D.
void Compose(const double* V, const double* F, const double* D, double* M);

// Identity: I.
void Identity(double* M);

}  // namespace CameraMath
}  // namespace QvDoc

#endif  // QVENGINE_CAMERAMATH_H
