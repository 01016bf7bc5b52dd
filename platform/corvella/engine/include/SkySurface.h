// QvDoc::SkySurface and DrawScene: the layers of a sky picture walked once, back to front,
// for every surface the sky is drawn on (the window's pixels, the printed page).
//
// DrawScene decides what each layer shows and in which order (which stars get a double or a
// variable mark, which bodies a comet's tail, which labels are placed); a surface decides
// only how one item looks on it: its colours, line widths, symbol sizes and text metrics.
// A layer added to the scene is drawn on every surface once it has a call here.
//
// The order (design of the sky engine, drawing layers): sky and Milky Way; lines (grids,
// great circles, boundaries, figures); deep-sky symbols; stars, then their double and
// variable marks; Sun, Moon, planets, moons and the user's objects, far to near, a comet's
// tail under its point; the ground; labels, placed with the surface's text metrics; the
// target and selection marks, field circles and the status lines.
#ifndef QVENGINE_SKYSURFACE_H
#define QVENGINE_SKYSURFACE_H

#include <string>

#include "Scene.h"

namespace QvDoc {

// A comet's tail: a narrow fan from the comet's point away from the Sun. Its size is given in
// window pixels; a surface with other units scales it as it scales its symbols.
constexpr double kTailLengthPixels = 26.0;
constexpr double kTailHalfWidthPixels = 3.0;

// TailShape: the fan of a comet's tail: the comet's point, then both corners of the tail's
// far end (length and half width in the surface's units).
struct TailShape {
    struct Point {
        double x, y;
    };
    Point head, left, right;
    Point end;  // the middle of the far end (the fading runs from head to end)
};
TailShape CometTail(const SceneBody& comet, double length, double halfWidth);

class SkySurface {
public:
    virtual ~SkySurface() = default;

    // FaintStarsFirst: true when stars are stacked faintest first (opaque symbols, so that a
    // bright star covers its faint neighbour); false keeps the scene's order.
    virtual bool FaintStarsFirst() const { return false; }

    // Background: the sky (its colour, black or the paper) and the Milky Way.
    virtual void Background(const SceneBackground& bg, const std::vector<SceneMilkyWay>& milkyWay) = 0;
    // Polyline: a grid, great circle, boundary or figure line.
    virtual void Polyline(const SceneLine& line) = 0;
    // DeepSkySymbol: a deep-sky object's symbol, or its dot.
    virtual void DeepSkySymbol(const SceneDeepSky& object) = 0;
    // PointSource: a star.
    virtual void PointSource(const SceneStar& star) = 0;
    // DoubleStarMark / VariableStarMark: the marks of a star DrawScene chose; slot and style
    // are the star's VariableSlot and its element of "VariableDraw".
    virtual void DoubleStarMark(const SceneStar& star) = 0;
    virtual void VariableStarMark(const SceneStar& star, int slot, int style) = 0;
    // Tail: a comet's tail, drawn before the comet's own Body.
    virtual void Tail(const SceneBody& comet) = 0;
    // Body: the Sun, the Moon, a planet, a moon or a user's object as its style asks (a dot,
    // a disc with its phase, or a symbol).
    virtual void Body(const SceneBody& body) = 0;
    // Ground: the horizon's image filled on the nadir's side (called only when there is ground).
    virtual void Ground(const SceneBackground& bg) = 0;
    // MeasureText: a label's width and height in the surface's units.
    virtual void MeasureText(const std::string& text, float& width, float& height) = 0;
    // LabelGap: the distance of a label from its object's point (a surface whose symbols are
    // larger than the scene's keeps its labels clear of them).
    virtual float LabelGap(const SceneLabel& label) { return label.gap; }
    // Label: a placed label.
    virtual void Label(const SceneLabel& label) = 0;
    virtual void TargetMark(const Scene::Mark& mark, bool tracking) = 0;
    virtual void SelectionMark(const Scene::Mark& mark) = 0;
    // FieldCircle: a field indicator round the picture's centre, radius and its text.
    virtual void FieldCircle(float radius, const std::string& text) = 0;
    // StatusLine: the next line of the status text, top down.
    virtual void StatusLine(const std::string& line) = 0;
};

// DrawScene: places the scene's labels with the surface's metrics and draws every layer of
// the scene on the surface, back to front.
void DrawScene(Scene& scene, SkySurface& surface);

}  // namespace QvDoc

#endif  // QVENGINE_SKYSURFACE_H
