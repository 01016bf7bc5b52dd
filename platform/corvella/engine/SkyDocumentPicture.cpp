// QvDoc::SkyDocument: its picture: the client size, the view it shows and painting.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CameraMath.h"
#include "DaylightSaving.h"
#include "DocManager.h"
#include "PlainPicture.h"
#include "ShownTime.h"
#include "SkyDocument.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "QuorvaneUnits.h"

namespace QvDoc {

namespace {

}  // namespace

// Keeps the client size, turns the document's state and view settings into the view of the plain
// drawing, and brings the picture onto a device context. A new size only marks the picture dirty,
// and an unchanged one returns early and costs no redraw. Paint later fits the picture to the
// size, draws the sky if it is dirty or had another size, and copies it out. MakeView serves
// DrawRealSky when the sky data cannot be had.
void SkyDocument::SetClientSize(long width, long height) {
    width = std::clamp(width, 0L, 32767L);
    height = std::clamp(height, 0L, 32767L);
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_dirty = true;
}

SkyView SkyDocument::MakeView() const {
    SkyView v;
    v.width = static_cast<int>(m_width);
    v.height = static_cast<int>(m_height);
    v.projection = CurrentProjection();
    CameraMatrix(v.M);
    v.gridFrame = m_state.frames[0];
    FrameMatrix(v.gridFrame, v.gridFD);
    ViewSettings& settings = const_cast<ViewSettings&>(m_settings);
    v.stars = settings.GetOption(Facetra::FourCC("star")) != 0;
    v.horizon = WindowState() == 0 && settings.GetOption(Facetra::FourCC("gulc")) != 0;
    if (v.horizon)
        FrameMatrix(kFrameHorizon, v.horizonFD);
    // The byte counts tenths of a magnitude from -2: 40 gives 2.0 and 65 gives 4.5, where the cap
    // sets in, so 80 still gives 4.5.
    v.starLimit = std::min(4.5, static_cast<double>(const_cast<SkyDocument*>(this)->FaintLimitByte()) * 0.1 - 2.0);
    v.antialias = m_manager.GraphMode() != 2;

    // The text block: instant (UT), place, direction, zoom.
    if (settings.GetOption(Facetra::FourCC("stif")) == 0)
        return v;
    // The instant in the time mode of the time panel: local time (zone offset and the
    // daylight shift in force), universal time, or the Julian date.
    char line[160];
    const Facetra::Date& date = m_state.date;
    if (date.timeMode == 2) {
        std::snprintf(line, sizeof line, "JD %.5f", static_cast<double>(date.day) + date.fraction);
    } else {
        double hours = 0;
        if (date.timeMode == 0)
            hours = Facetra::LocalOffsetHours(m_state.zone, static_cast<double>(date.day) + date.fraction);
        const QuorvaneTime::ShownTime shown = QuorvaneTime::ShownTimeOf(date.day, date.fraction, hours);
        char zone[32] = "UT";
        // The format writes the sign and drops trailing zeros: 5.5 hours read UT+5.5 and -3 hours
        // read UT-3.
        if (date.timeMode == 0)
            std::snprintf(zone, sizeof zone, "UT%+g", hours);
        std::snprintf(line, sizeof line, "%s %s", QuorvaneTime::IsoText(shown).c_str(), zone);
    }
    v.text.emplace_back(line);
    {
        const double lon = m_state.position.lon / kRadiansPerDegree, lat = m_state.position.lat / kRadiansPerDegree;
        // The sign moves into the letter, so a latitude of -33.5 reads 33.50 with S.
        std::snprintf(line, sizeof line, "%s  %.2f\xB0%c %.2f\xB0%c", NamedCentre(m_state.centre).name.c_str(),
                      std::fabs(lat), lat < 0 ? 'S' : 'N', std::fabs(lon), lon < 0 ? 'W' : 'E');
        // A stored place name replaces the line with the centre and coordinates, which is used
        // only when the name is empty.
        v.text.emplace_back(m_state.placeName.empty() ? std::string(line) : m_state.placeName);
    }
    const bool horizon = m_state.frames[0] == kFrameHorizon;
    std::snprintf(line, sizeof line, horizon ? "Azimuth %.2f\xB0  Altitude %.2f\xB0" : "Longitude %.2f\xB0  Latitude %.2f\xB0",
                  m_state.dirLon / kRadiansPerDegree, m_state.dirLat / kRadiansPerDegree);
    v.text.emplace_back(line);
    std::snprintf(line, sizeof line, "Zoom %.2f  Field %.2f\xB0", m_state.zoom, 2 * CornerAngle() / kRadiansPerDegree);
    v.text.emplace_back(line);
    return v;
}

bool SkyDocument::Paint(void* hdc) {
    if (!CanPaint() || hdc == nullptr)
        return false;
    // Taken before Ensure, which may resize the picture and so hide that its old content no longer
    // fits.
    const bool sized = m_picture->Width() == m_width && m_picture->Height() == m_height;
    if (!m_picture->Ensure(static_cast<int>(m_width), static_cast<int>(m_height)))
        return false;
    if (m_dirty || !sized) {
        // Turning to the target must come before the drawing, which reads the view direction from
        // m_state.
        if (m_state.viewMode != 0)
            PointAtTarget();
        DrawRealSky();
        m_dirty = false;
        ++m_drawCount;
    }
    return m_picture->Blit(static_cast<HDC__*>(hdc));
}

}  // namespace QvDoc
