// QVGUI::DoubleSlider: the range slider of the layouts (code "dsld").
//
// A horizontal or vertical slider with one thumb (a value) or two (a range), in the
// system's 3-D colours, with optional ticks and a base-10 logarithmic scale. Releasing a
// thumb sends the value or values to the engine as element modifiers (command 106);
// OnCommandData places the thumbs from the element store.
//
// Mapping: value = lo + offset (hi - lo) / travel, where lo and hi are the minimum and
// maximum (their logarithms on a logarithmic scale, and 10^value is sent), the same
// bounds for sending and placing, so a placed value is sent back unchanged. A slider with
// no travel, a minimum not below its maximum or a logarithmic bound not above 0 has no
// mapping: its thumbs go to the start and it sends the minimum. Stored values outside the
// bounds put the thumb at the end of the track. Element type 6 sends 32-bit floats, any
// other whole numbers (truncated).
//
// Layout fields (read when the record has at least 27 fields; field 27 when present):
//   10 static edge; 11, 12 thumb width and height; 13 two thumbs; 14 vertical;
//   15 direction (1 or -1); 16 tick side (1 or -1); 17 tick length; 18 minimum;
//   19 maximum; 20 engine link; 21 key suffix; 22 element index of the first value;
//   23 kept; 24 element index of the second value; 25 kept; 26 tick count;
//   27 logarithmic scale.
#ifndef QVTOOLKIT_DOUBLESLIDER_H
#define QVTOOLKIT_DOUBLESLIDER_H

#include <cstdint>
#include <cstdio>
#include <memory>

#include "Reader.h"
#include "SliderThumb.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class DoubleSlider : public CWnd, public Reanimation::Reader {
public:
    DoubleSlider();
    ~DoubleSlider() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // Reader operations
    void SetEnabled(int enabled) override;
    bool HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) override;
    void OnCommandData(const char* prefix, FilterStateSource* store) override;

    // ValueAt: the value a thumb at offset stands for (before 10^ on a logarithmic scale).
    double ValueAt(long offset) const;
    // OffsetOf: the offset of a value (after log10 on a logarithmic scale), on the track.
    long OffsetOf(double value) const;
    bool HasMapping() const;

    std::unique_ptr<SliderThumb> m_first;
    std::unique_ptr<SliderThumb> m_second;  // only with two thumbs
    long m_travel = 0;
    POINT m_lastPoint{};
    RECT m_trackRect{};
    POINT m_trackStart{};
    POINT m_trackEnd{};
    std::uint32_t m_valueType = 0;
    double m_logMin = 0;
    double m_logMax = 1;

    long m_staticEdge = 0;     // 10
    long m_thumbWidth = 0;     // 11
    long m_thumbHeight = 0;    // 12
    long m_twoThumbs = 0;      // 13
    long m_vertical = 0;       // 14
    long m_direction = 1;      // 15
    long m_tickSide = 1;       // 16
    long m_tickLength = 0;     // 17
    double m_minimum = 0;      // 18
    double m_maximum = 0;      // 19
    long m_engineLink = 0;     // 20
    char m_keySuffix[256] = {};  // 21
    long m_firstIndex = 0;     // 22
    long m_field23 = 0;        // 23
    long m_secondIndex = 0;    // 24
    long m_field25 = 0;        // 25
    long m_tickCount = 0;      // 26
    long m_logarithmic = 0;    // 27

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void Layout();
    double Low() const { return m_logarithmic ? m_logMin : m_minimum; }
    double High() const { return m_logarithmic ? m_logMax : m_maximum; }
    void PaintThumb(CDC& dc, const SliderThumb& thumb);
    void PaintTicks(CDC& dc);
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_DOUBLESLIDER_H
