// QvDoc::Projection: stereographic projection of the camera frame and its inverse.
#include "Projection.h"

#include <algorithm>
#include <cmath>

#include "QuorvaneUnits.h"

namespace QvDoc {

namespace {
const double kTan30 = std::tan(kPi / 6.0);
}

// Angle from the view's centre to a corner of the picture; a clamped zoom of 1 gives 2·atan(tan
// 30°) = 60°.
double Projection::CornerAngle(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    return 2.0 * std::atan(kTan30 / zoom);
}

Projection Projection::Make(double width, double height, double zoom) {
    Projection p;
    // At least one pixel a side keeps HalfDiagonal above zero, so scale is never 0 and Unproject
    // and FieldAcross can divide.
    p.width = std::max(1.0, width);
    p.height = std::max(1.0, height);
    p.zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    p.cornerAngle = CornerAngle(p.zoom);
    // Chosen so that Project puts a direction cornerAngle off the axis exactly HalfDiagonal pixels
    // from the centre.
    p.scale = p.HalfDiagonal() / (2.0 * (kTan30 / p.zoom));
    return p;
}

double Projection::HalfDiagonal() const { return 0.5 * std::hypot(width, height); }

// tan(θ/2) = |c_xy| / (1 + c_z) for a unit vector: no trigonometry per point.
bool Projection::Project(const double* c, double& x, double& y) const {
    const double denominator = 1.0 + c[2];
    // The point straight behind the camera has no image; x and y are then left unset.
    if (denominator < 1e-9)
        return false;
    const double f = 2.0 * scale / denominator;
    x = CentreX() + f * c[0];
    y = CentreY() - f * c[1];
    return true;
}

void Projection::Unproject(double x, double y, double* c) const {
    const double qx = (x - CentreX()) / (2.0 * scale);
    const double qy = (CentreY() - y) / (2.0 * scale);
    const double t2 = qx * qx + qy * qy;  // tan²(θ/2)
    const double n = 1.0 + t2;
    // Already of unit length, since 4·t2 + (1 − t2)² = (1 + t2)².
    c[0] = 2.0 * qx / n;
    c[1] = 2.0 * qy / n;
    c[2] = (1.0 - t2) / n;
}

// Full angle across a centred span reaching e pixels to either side; e = HalfDiagonal gives twice
// cornerAngle.
double Projection::FieldAcross(double e) const {
    return 4.0 * std::atan(e / HalfDiagonal() * std::tan(cornerAngle * 0.5));
}

}  // namespace QvDoc
