// QVGUI::LonLatSlider: the longitude and latitude dials of the location panel (code "sl2d").
//
// Two hands on a picture cut from a lent bitmap at (image left, image top): the longitude
// hand about (46, 46) turns full circle (0 up, growing clockwise), the latitude hand about
// (91, 46) swings from -90 (down) to +90 degrees (up), 0 pointing right. Dragging a hand's
// knob tells the owning panel both angles (SetPositionPair, flag 0 while dragging, 1 at
// the end). The panel picks the dial picture with the image top ("scale value": 0, 95,
// ... 475 in the dial bitmap).
//
// Layout fields (read when the record has at least 12 fields): 10 image left, 11 image top.
#ifndef QVTOOLKIT_LONLATSLIDER_H
#define QVTOOLKIT_LONLATSLIDER_H

#include <cstdint>
#include <cstdio>

#include "QuorvaneUnits.h"
#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class BasePanel;

class LonLatSlider : public CWnd, public Reanimation::Reader {
public:
    // The dial's angles, cut after 13 decimals as the slider has always read and set them (a
    // longitude set from the dial and saved keeps its bits); the last is where a point just
    // west of north reads, short of the full circle by one more unit of the last decimal.
    static constexpr double kFullCircle = kTwoPiTruncated;
    static constexpr double kHalfCircle = kPiTruncated;
    static constexpr double kQuarter = kHalfPiTruncated;
    static constexpr double kThreeQuarters = 3 * kHalfPiTruncated;
    static constexpr double kFullCircleWest = kTwoPiTruncated - 1e-13;
    static constexpr long kHand = 30;  // hand length, pixels
    static constexpr long kKnob = 4;   // knob half size, pixels

    LonLatSlider();
    ~LonLatSlider() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    void SetAuxValue(CBitmap* bitmap) override;
    // SetAngle: longitude and latitude in radians; a longitude above a full circle is
    // reduced by one full circle.
    void SetAngle(double longitude, double latitude);
    // SetImageTop: which picture of the bitmap the dials show.
    void SetImageTop(long top);

    // LongitudeAt, LatitudeAt: the angle of a pointer at (x, y) dragging that hand.
    double LongitudeAt(long x, long y) const;
    double LatitudeAt(long x, long y) const;

    double m_longitude = 0;
    double m_latitude = 0;
    CBitmap* m_bitmap = nullptr;
    BasePanel* m_owner = nullptr;
    long m_imageTop = 0;   // field 11
    long m_imageLeft = 0;  // field 10
    POINT m_lonCentre{46, 46};
    POINT m_latCentre{91, 46};
    RECT m_lonKnob{};
    RECT m_latKnob{};
    std::uint8_t m_draggingLon = 0;
    std::uint8_t m_draggingLat = 0;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void SendPosition(int flag);
    void DrawHand(CDC& dc, POINT centre, long dx, long dy, RECT& knob, bool dragging);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_LONLATSLIDER_H
