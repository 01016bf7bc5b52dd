// Prenta: the symbols of a printed chart page. The legend hands it the printer's device
// context and the chart's magnitude scale (Print_InitData); the legend's tables then ask it
// for the colour of an object kind (Print_GetColor) and draw each kind's symbol, and the
// magnitude scale its star discs (Print_DrawLabel).
//
// Symbols (centred on the point given, size = width in page units):
//   0        star: a black disc of the size given (the magnitude scale's rows);
//   10-18    planets: a disc with a ring around it;
//   19       the Moon: a crescent;
//   20       the Sun: a ring with a dot in its middle;
//   22       spacecraft: a square with two panels;
//   30       asteroids: a small disc;
//   40       comets: a disc with a tail to the upper right;
//   50       open clusters: a ring of dots;
//   51       globular clusters: a ring with a cross;
//   52-57    galaxies: a flat ellipse;
//   58-61    nebulae: a square;
//   62-66    non-optical sources: a diamond;
//   82-87    variable stars by class: a small disc in a square, a diamond, a triangle, a
//            turned triangle, a hexagon or a cross (the sky window's symbols of the classes);
//   89       double stars: a disc with a line through it;
//   others   a small cross.
// Colours (Print_GetColor): black for stars and the Sun's family, dark red for planets and
// the Moon, dark green for clusters, dark blue for nebulae, dark magenta for galaxies, brown
// for non-optical sources, dark cyan for small bodies and spacecraft.
#ifndef PRENTA_H
#define PRENTA_H

#include <cstdint>

#include "mfc/afxwin.h"

#define PRENTA_API __attribute__((visibility("default")))

// The record of Print_InitData, in this order.
struct PRENTA_API PrintDataRecord {
    CDC* dc = nullptr;
    double firstMagnitude = 0.4;
    double magnitudeStep = 1.0;
    std::int32_t magnitudeCount = 10;
    std::int32_t chartWidth = 0;   // inner chart rectangle, page units
    std::int32_t chartHeight = 0;
    std::int32_t printContext = 0;
    std::int32_t constant24 = 24;
    std::int32_t chartWidthFifth = 0;
    std::int32_t chartHeightFifth = 0;
};

// Print_Start: a page begins (the labels of the last page are forgotten). 1.
PRENTA_API int Print_Start();
// Print_InitData: keeps a copy of the record; the device context is used by Print_DrawLabel.
// 0 when record is null, else 1.
PRENTA_API int Print_InitData(const PrintDataRecord* record);
// The record last given (for the engine and the tests).
PRENTA_API const PrintDataRecord& Print_CurrentData();
// Print_GetColor: the colour of an object kind's symbol; what is 66 (symbol colour) for every
// caller; any other value gives black.
PRENTA_API COLORREF Print_GetColor(long colourContext, long what, long entryId);
// Print_DrawLabel: draws the symbol of entryId centred at (x, y), size page units wide, into
// the device context of the last Print_InitData. Nothing without one. flag 1: filled
// symbols; 0: outlines only.
PRENTA_API void Print_DrawLabel(long x, long y, COLORREF colour, long size, long entryId, long flag);
// The number of symbols drawn since the last Print_Start.
PRENTA_API long Print_LabelCount();

#endif  // PRENTA_H
