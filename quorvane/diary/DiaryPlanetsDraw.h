// QVGUI::CDiaryPlanetsDraw: the sky chart of the planet page (layout code "drpd", control
// 202): the whole sky in right ascension (growing to the left) and declination on an
// equidistant map, +60 to -60 degrees filling the unzoomed chart: a grid, the zone below
// the horizon, the ecliptic (red), the constellation figures moved to the page's date, the
// tracks of the bodies with their icons, names and arrows, and the Moon's phases. A rubber
// band with the left button zooms (to the left: out), the right button pans.
#ifndef QVDIARY_DIARYPLANETSDRAW_H
#define QVDIARY_DIARYPLANETSDRAW_H

#include <string>
#include <vector>

#include "MImageBox.h"
#include "SkyData.h"
#include "mfc/CDC.h"
#include "mfc/CGdiObject.h"
#include "mfc/CommonControls.h"

namespace QVGUI {

class CDiaryPlanets;

class CDiaryPlanetsDraw : public MImageBox {
public:
    CDiaryPlanetsDraw();
    ~CDiaryPlanetsDraw() override;
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    bool Create(std::FILE* stream, CWnd* parent);

    void Draw(CDC* dc) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

    // Zoom: to a band of the view (a band dragged leftwards or upwards zooms out).
    void Zoom(RECT band);
    void ZoomToBody(int row);
    void SetSelectedRow(int row) { m_selectedRow = row; }
    // Project: the chart point of a direction.
    POINT Project(double ra, double dec) const;
    // GridStep: the grid step in radians at the present zoom.
    double GridStep() const;

    RECT m_viewRect{};
    RECT m_chartRect{};
    POINT m_dragStart{};
    RECT m_dragChartRect{};
    CDC m_memDC;
    CBitmap m_memBitmap;
    CBitmap* m_oldBitmap = nullptr;
    std::vector<RECT> m_labelRects;
    CImageList m_icons;
    QvDoc::ConstellationPatterns m_patterns;
    bool m_havePatterns = false;
    CFont m_font;
    HCURSOR m_cursorHandle = nullptr;
    int m_cursorId = -1;
    bool m_rubberShown = false;
    RECT m_rubberRect{};
    bool m_showLabels = true;
    int m_selectedRow = -1;

private:
    CDiaryPlanets* Page() const;
    void WrapLine(CDC* dc, int x1, int y1, int x2, int y2) const;
    void PlaceLabel(CDC* dc, int x, int y, const std::string& text);
    void DrawGrid(CDC* dc);
    void DrawHorizonZone(CDC* dc, const CDiaryPlanets& page);
    void DrawEcliptic(CDC* dc, const CDiaryPlanets& page);
    void DrawFigures(CDC* dc, const CDiaryPlanets& page);
    void DrawBodies(CDC* dc, const CDiaryPlanets& page);
    void DrawRubber();
    void SetChartCursor(int id);
    void CoverView();
    bool ChartLargerThanView() const;
};

}  // namespace QVGUI

#endif  // QVDIARY_DIARYPLANETSDRAW_H
