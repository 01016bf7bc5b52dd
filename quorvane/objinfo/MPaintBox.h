// QVGUI::MPaintBox (code "ptbx"): the box the object information pages draw into.
//
// A box's control id decides what it shows. Boxes with a picture slot (4000, 5000, 6000,
// 7000, 7101-7105, 7151-7154, 7171-7174) show a ".pic" picture loaded through Clipvane,
// with marks painted over it: the magnitude marker line (7101, 7102), the diagram point
// of a Hertzsprung-Russell diagram (7103, and the vertical line of 7104), the scale mark
// of the nebula brightness scale (7174), a red frame (7151-7154) and a red ellipse over
// any box the page rings. A box without a picture shows its layout text centred, so a
// ringed class box still names its class. Boxes 3777 and 4777 are the chart boxes of the
// curve and visibility-chart pages.
//
// Layout fields: 10 border (1: a client edge), 11 a value kept for GetState, 12 and 13 the
// text and background colours as "r,g,b" (default: the system's button colours).
#ifndef QUORVANE_OBJINFO_MPAINTBOX_H
#define QUORVANE_OBJINFO_MPAINTBOX_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "QuorvanePath.h"
#include "Reader.h"
#include "mfc/CGdiObject.h"
#include "mfc/CWnd.h"
#include "orbitane.h"

class CMQTBitmap;

namespace QVGUI {

// One day of the multi-day visibility chart.
struct DayLayer {
    std::int32_t transitX[32] = {};
    std::int32_t transitCount = 0;
    std::int32_t spanStart[32] = {};
    std::int32_t spanEnd[32] = {};
    std::int32_t spanCount = 0;
    double sunX[4] = {};
};

// The program-wide default picture.
extern std::string g_defaultPicture;

class MPaintBox : public CWnd, public Reanimation::Reader {
public:
    static constexpr int kSlotIds[17] = {4000, 5000, 6000, 7000, 7101, 7102, 7103, 7104, 7105,
                                         7151, 7152, 7153, 7154, 7171, 7172, 7173, 7174};
    // SlotOf: the picture slot of a control id, -1 for an id without one.
    static int SlotOf(long id);

    MPaintBox();
    ~MPaintBox() override;

    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // LoadPicture: releases the box's picture and loads the named one (a data path) into
    // its slot; a name that does not resolve, or a file that is not a picture, gives the
    // default picture. Returned: whether a picture is loaded.
    bool LoadPicture(const std::string& name);
    void ReleasePicture();
    // Invalidate: rings the box (red ellipse) and redraws it.
    void Invalidate();
    bool IsInPicture(int x, int y) const;
    bool HasPicture() const;
    // PictureName: the file of the loaded picture (empty without one).
    std::string PictureName() const;

    // ---- Reader
    bool GetTextColor(std::uint32_t* out) override;
    bool GetBackColor(std::uint32_t* out) override;
    long GetState() const { return m_auxValue; }

    void OnPaint() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---- members, in their order
    std::vector<DayLayer> m_layers;
    std::array<CMQTBitmap*, 17> m_pictures{};
    std::array<unsigned char, 17> m_loaded{};
    unsigned char m_pointHasMag = 0;
    std::vector<double> m_curveColumns[3];
    std::vector<std::pair<std::int32_t, std::int32_t>> m_points;
    unsigned char m_circled = 0;
    unsigned char m_crossHair = 0;
    unsigned char m_dayLine = 0;
    unsigned char m_buffersReady = 0;
    unsigned char m_cursorShown = 0;
    unsigned char m_newData = 1;
    unsigned char m_cursorValid = 0;
    unsigned char m_showMarker = 0, m_showPoint = 0;
    int m_markerPos = 0;
    double m_pointMag = 0;
    RECT m_picture{};
    int m_dayLimits[4] = {};
    int m_pointClass = 0;
    int m_scaleOffset = 0;
    int m_clientWidth = 0, m_clientHeight = 0;
    int m_boxId = 0;  // the control id (layout field 2)
    int m_curveKind = 771;
    int m_chartStyle = 776;
    SSO_ID m_object;
    CWnd* m_readouts[4] = {};
    CPen m_pens[8];
    CBrush m_brush;
    HCURSOR m_savedCursor = nullptr;
    unsigned char m_tracking = 0, m_released = 0;
    double m_rangeX[2] = {}, m_rangeY[2] = {};
    COrbitane* m_orbitane = nullptr;
    OBSERVER m_observer;
    double m_dayOrigin = 0;
    QuorvanePath m_path;
    unsigned char m_framed = 0;
    HFONT m_font = nullptr;
    long m_border = 0;
    long m_auxValue = 0;
    long m_foreground = -1, m_background = -1;

    // ---- the chart boxes (3777 curves, 4777 visibility chart): the finished chart and the
    // chart with the cursor over it, off screen
    HDC m_chartDC = nullptr, m_workDC = nullptr;
    HBITMAP m_chartBitmap = nullptr, m_workBitmap = nullptr;
    bool IsChartBox() const { return m_boxId == 3777 || m_boxId == 4777; }
    // DrawCursor: the cursor at (x, y) over the finished chart, with the read-outs.
    void DrawCursor(int x, int y);
    // RemoveCursor: the finished chart again on the window.
    void RemoveCursor();
    // The read-outs at a point of the curve box and of the visibility chart.
    void CurveReadouts(int x, int y);
    void ChartReadouts(int x, int y);
    // StateText: the string of the chart's state shown by a pixel colour, 0 for none.
    static unsigned long StateText(COLORREF colour);

private:
    void PaintPicture(HDC dc);
    void PaintMarks(HDC dc);
    void PaintChart(HDC dc);
    void DrawCurve(HDC dc);
    void DrawLayers(HDC dc);
    void DrawDayLine(HDC dc);
    void SetReadout(int index, const std::string& text);
    void UpdateStyle();
    void StartTracking(int x, int y);
    void OnMouse(UINT msg, WPARAM wParam, int x, int y);
    HGDIOBJ m_chartOld = nullptr, m_workOld = nullptr;
};

}  // namespace QVGUI

#endif  // QUORVANE_OBJINFO_MPAINTBOX_H
