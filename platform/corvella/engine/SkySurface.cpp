// The walk of a sky picture's layers shared by every painter (see SkySurface.h).
#include "SkySurface.h"

#include <algorithm>
#include <cmath>

namespace QvDoc {

// Sends one scene to a SkySurface back to front, so a painter only has to draw the pieces it is
// handed. DrawScene goes from background to status lines, and labels are placed midway because
// their sizes come from the surface. CometTail gives tail geometry: a unit vector pointing away
// from sunAngle, then both edges at right angles to it. With the comet at (0,0), angle 0, length
// 26 and halfWidth 3, the end is (-26,0) and the edges are (-26,-3) and (-26,3).
TailShape CometTail(const SceneBody& comet, double length, double halfWidth) {
    const double dx = -std::cos(comet.sunAngle), dy = -std::sin(comet.sunAngle);
    const double ex = comet.x + dx * length, ey = comet.y + dy * length;
    return {{comet.x, comet.y}, {ex - dy * halfWidth, ey + dx * halfWidth}, {ex + dy * halfWidth, ey - dx * halfWidth}, {ex, ey}};
}

namespace {

bool HasTail(const SceneBody& b) { return b.id.kind == SSO_Kind("uCMT") && b.style != 0; }

}  // namespace

void DrawScene(Scene& scene, SkySurface& surface) {
    const SceneOptions& o = scene.Input().options;
    const SceneBackground& bg = scene.Background();
    surface.Background(bg, scene.MilkyWay());
    for (const SceneLine& l : scene.Lines())
        surface.Polyline(l);
    for (const SceneDeepSky& d : scene.DeepSky())
        surface.DeepSkySymbol(d);

    std::vector<const SceneStar*> stars;
    stars.reserve(scene.Stars().size());
    for (const SceneStar& s : scene.Stars())
        stars.push_back(&s);
    // Larger magnitudes are fainter, so this order paints bright stars last, over the faint ones.
    // Only the pointers move, and stars of equal magnitude may come out in any order.
    if (surface.FaintStarsFirst())
        std::sort(stars.begin(), stars.end(),
                  [](const SceneStar* a, const SceneStar* b) { return a->magnitude > b->magnitude; });
    for (const SceneStar* s : stars)
        surface.PointSource(*s);
    const double markLimit = scene.MarkLimit();
    // Marks wait for a second pass so that no later star's point covers them.
    for (const SceneStar* s : stars) {
        if (s->magnitude > markLimit)
            continue;
        if (o.showBinary && (s->flags & StarFile::kDouble))
            surface.DoubleStarMark(*s);
        const int slot = VariableSlot(s->variableClass);
        // A negative slot has no style, so it must be ruled out before it is used as an index.
        if (o.showVariable && slot >= 0)
            surface.VariableStarMark(*s, slot, o.variableStyles[static_cast<std::size_t>(slot)]);
    }

    for (const SceneBody& b : scene.Bodies()) {
        // The tail goes first so that the comet's body lies over it.
        if (HasTail(b))
            surface.Tail(b);
        surface.Body(b);
    }
    if (bg.ground)
        surface.Ground(bg);

    // This has to run before the loop below, which reads the placed flags.
    scene.PlaceLabels([&](const std::string& text, float& w, float& h) { surface.MeasureText(text, w, h); },
                      [&](const SceneLabel& l) { return surface.LabelGap(l); });
    for (const SceneLabel& l : scene.Labels())
        if (l.placed)
            surface.Label(l);

    if (const Scene::Mark& m = scene.TargetMark(); m.shown)
        surface.TargetMark(m, scene.Input().tracking);
    if (const Scene::Mark& m = scene.SelectionMark(); m.shown)
        surface.SelectionMark(m);
    for (const auto& [r, text] : scene.FieldCircles())
        surface.FieldCircle(r, text);
    for (const std::string& line : scene.StatusLines())
        surface.StatusLine(line);
}

}  // namespace QvDoc
