// QvDoc::Projection: the sky engine's stereographic projection of the camera frame onto a
// window's client area, and its inverse.
//
// Camera frame: x to the right of the screen, y up, z forward along the view centre
// (vectors are unit directions). A direction at angle θ from the view centre lies at
// ρ = 2k·tan(θ/2) pixels from the client centre, in the direction of its (x, y).
//
// Zoom z fixes the angle v from the view centre to a client corner: tan(v/2) = tan(30°)/z
// (zoom 1: 120° across the diagonal). With d half the client diagonal, k = d / (2 tan(v/2)).
// Hence the angle seen across a centred extent 2e (e pixels each side) is exactly
// 4·atan(e/d · tan(v/2)), the field text of the sky window's status bar.
//
// Example: 1000 × 500 client, zoom 1: v = 60°, d = 559.0, k = 484.1; the view centre
// projects on (500, 250).
#ifndef QVENGINE_PROJECTION_H
#define QVENGINE_PROJECTION_H

namespace QvDoc {

inline constexpr double kMinZoom = 0.26;    // fish-eye: 262° across the diagonal
inline constexpr double kMaxZoom = 9999.0;  // 24" across the diagonal

struct Projection {
    double width = 0;    // client size, pixels
    double height = 0;
    double zoom = 1;
    double cornerAngle = 0;  // v, radians
    double scale = 0;        // k, pixels

    // Make: the projection of a client of width × height pixels (each at least 1) at a zoom
    // (clamped to kMinZoom…kMaxZoom).
    static Projection Make(double width, double height, double zoom);
    // CornerAngle: v of a zoom, radians in (0, π).
    static double CornerAngle(double zoom);

    double CentreX() const { return width * 0.5; }
    double CentreY() const { return height * 0.5; }
    double HalfDiagonal() const;

    // Project: camera-frame direction c → client point (x right, y down). False, with the
    // point unchanged, for a direction within 1e-9 of straight behind the viewer.
    bool Project(const double* c, double& x, double& y) const;
    // Unproject: client point → camera-frame unit direction; every point has one.
    void Unproject(double x, double y, double* c) const;
    // FieldAcross: the angle (radians) seen across a centred extent of 2·e pixels:
    // 4·atan(e/d · tan(v/2)).
    double FieldAcross(double e) const;
};

}  // namespace QvDoc

#endif  // QVENGINE_PROJECTION_H
