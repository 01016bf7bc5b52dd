// QvDoc::PrintPainter: the printer's painter. Draws a Scene's layers (DrawScene, the walk the
// window's painter shares) with vector calls into a (printer) device context of our GDI, in
// page units: white paper, black and grey lines and texts, no sky colour; star symbols sized
// like the legend's magnitude scale so that chart and legend agree. The chart shows what the
// window shows, comets' tails included, but for the status text, which the page's captions
// carry.
//
// The scene is built for the chart box (its width and height in page units) with the
// window's zoom, so the window's field v is fitted to the chart's diagonal.
#ifndef QVENGINE_PRINTPAINTER_H
#define QVENGINE_PRINTPAINTER_H

#include "Scene.h"
#include "win/win32.h"

namespace QvDoc {

// The legend's magnitude scale: row 0 holds the stars brighter than the first magnitude,
// row i those up to first + i·step, the last row the fainter ones; the symbol of row i is
// 76 − i·68/(count − 1) page units (76 at the first row, 8 at the last).
struct MagnitudeScale {
    double first = 0.4;
    double step = 1.0;
    int count = 10;

    int Row(double magnitude) const;
    int Size(double magnitude) const;

    // ForRange: the legend's scale for a range of magnitudes (bright, faint): a bright end
    // under −1.5 is taken as −1.5; the first row's magnitude is that value brought down to
    // its half-magnitude step (trunc(2 v) / 2, less 0.5 when negative); the step is the
    // smallest whole magnitude that keeps the rows (trunc((faint − bright) / step) + 2) under
    // 11, and a scale has at least 3 rows.
    static MagnitudeScale ForRange(double bright, double faint);
    // ForChart: the range a printed chart shows: from the bright element of 'star'
    // "Magnitude" to the brighter of the camera's limit and that key's faint element
    // (bytes 10 (m + 2)).
    static MagnitudeScale ForChart(unsigned char cameraLimit, unsigned char brightByte, unsigned char faintByte);
};

class PrintPainter {
public:
    // Paint: draws the scene into dc with its top-left corner at (left, top), clipped to the
    // chart box. The scene's labels are placed with the DC's text metrics.
    void Paint(Scene& scene, HDC dc, int left, int top, const MagnitudeScale& scale);
};

}  // namespace QvDoc

#endif  // QVENGINE_PRINTPAINTER_H
