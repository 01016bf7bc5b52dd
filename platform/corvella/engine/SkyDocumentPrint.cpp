// QvDoc::SkyDocument's printed chart: its camera record for the chart page (command 9) and
// its sky drawn by the printer's painter into the chart box (command 10).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Camera.h"  // Facetra::Camera
#include "PrintPainter.h"
#include "Scene.h"
#include "SkyDocument.h"
#include "SkyDocumentScene.h"

namespace QvDoc {

namespace {

void CopyObject(const SSO_ID& id, Facetra::CameraObject& out) {
    out.kind = id.kind;
    out.number = id.number;
    std::memset(out.name, 0, sizeof out.name);
    std::strncpy(out.name, id.name.c_str(), sizeof out.name - 1);
}

}  // namespace

void SkyDocument::FillCamera(Facetra::Camera& c, long chartWidth, long chartHeight) {
    c.instant = m_state.date;
    c.zone = m_state.zone;
    const OBSERVER obs = Observer();
    static_assert(sizeof(OBSERVER) == sizeof(Facetra::ObserverRecord));
    std::memcpy(static_cast<void*>(&c.observer), &obs, sizeof c.observer);
    c.locationMode = static_cast<std::int32_t>(m_state.locMode);
    c.locationSubMode = static_cast<std::int32_t>(m_state.locSubMode);
    CopyObject(NamedCentre(m_state.centre), c.centre);
    CopyObject(m_state.target, c.target);
    std::memset(c.placeName, 0, sizeof c.placeName);
    std::strncpy(c.placeName, m_state.placeName.c_str(), sizeof c.placeName - 1);
    c.directionFrame = m_state.frames[0];
    c.coordinateFrame = m_state.frames[1];
    c.basePlane = m_state.frames[2];
    c.viewMode = static_cast<std::uint8_t>(m_state.viewMode != 0 ? 1 : 0);
    c.directionLon = m_state.dirLon;
    c.directionLat = m_state.dirLat;
    c.roll = m_state.roll;
    // The chart is drawn on the window's projection scaled to the chart's diagonal: a corner is
    // CornerAngle from the centre, and the middle of a side 2·atan(e/d·tan(CornerAngle/2)) for
    // the half side e and half diagonal d.
    c.field = 2.0 * CornerAngle();
    if (chartWidth > 0 && chartHeight > 0)
        c.field = 4.0 * std::atan(0.5 * chartWidth / (0.5 * std::hypot(static_cast<double>(chartWidth), chartHeight)) *
                                  std::tan(0.5 * CornerAngle()));
    c.zoom = m_state.zoom;
    c.limitingMagnitude = static_cast<std::uint8_t>(std::min<unsigned short>(FaintLimitByte(), 255));
}

bool SkyDocument::PrintChart(void* hdc, long left, long top, long width, long height, const MagnitudeScale& scale) {
    if (hdc == nullptr || width <= 0 || height <= 0 || width > 1000000 || height > 1000000)
        return false;
    const SkyResources* resources = SceneResources();
    if (resources == nullptr)
        return false;
    if (!m_sceneCache)
        m_sceneCache = std::make_shared<SceneCache>();
    // The chart's own scene (the window's keeps its pick list), on the cached ephemerides.
    Scene scene;
    SceneInput in = MakeSceneInput();
    in.width = static_cast<int>(width);
    in.height = static_cast<int>(height);
    in.options.atmosphere = false;  // paper has no daylight: no sky colour, no daylight limit
    in.options.draft = false;
    in.options.smooth = true;
    in.options.statusText = false;  // the page's captions say it
    scene.Build(in, *resources, m_sceneCache->ephemeris);
    PrintPainter().Paint(scene, static_cast<HDC>(hdc), static_cast<int>(left), static_cast<int>(top), scale);
    return true;
}

}  // namespace QvDoc
