// The printed chart page: the legend block (CLegCaption: logo, the three caption texts, and
// the star, deep-sky and solar-system panels with their tables and magnitude scale) and the
// chart box (CLegClient) the engine draws the sky into, in portrait (layout 1) or landscape
// (layout 2, the default). PrintLegend joins them with the magnitude scale and the device
// context of a print.
#ifndef QVTOOLKIT_PRINT_PRINTLEGEND_H
#define QVTOOLKIT_PRINT_PRINTLEGEND_H

#include <vector>

#include "PrnObjects.h"

// A rectangle as x, y, width, height.
struct PrnRect {
    long x, y, width, height;
};

// The legend block, the logo box inside it, and the chart box; each {portrait, landscape}.
extern const PrnRect g_LegendBlockRects[2];
extern const PrnRect g_LegendItemRects[2];
extern const PrnRect g_ChartBoxRects[2];

class CLegCaption {
public:
    CLegCaption();
    virtual ~CLegCaption();
    CLegCaption(const CLegCaption&) = delete;
    CLegCaption& operator=(const CLegCaption&) = delete;

    // Draw: the block filled black, then every object. 1.
    virtual int Draw(CDC* dc, double scale);
    // SetLayout: 1 portrait (a row of five boxes across the top), anything else landscape
    // (one column at the left).
    virtual void SetLayout(int layout);

    // The five top-level objects: 0 logo (100), 1 captions (200), 2 stars (300), 3 deep sky
    // (400), 4 solar system (500).
    const std::vector<CPrnWindow*>& Items() const { return m_items; }
    const PrnRect& BlockRect() const { return m_block; }

protected:
    long m_id = 10;
    const PrnRect* m_blockRects = g_LegendBlockRects;
    const PrnRect* m_itemRects = g_LegendItemRects;
    PrnRect m_block{};
    PrnRect m_item{};
    std::vector<CPrnWindow*> m_items;
};

class CLegClient {
public:
    CLegClient() = default;
    virtual ~CLegClient() = default;
    // Draw: the box in a black inside-frame pen 15 wide, then its inner rectangle in a black
    // pen 1 wide. 1.
    virtual int Draw(CDC* dc, double scale);
    // GetRect: the inner rectangle (the box inset by 105): where the sky is drawn.
    virtual void GetRect(long out[4]);
    virtual void SetLayout(int layout);

    const PrnRect& Rect() const { return m_rect; }

protected:
    long m_id = 11;
    const PrnRect* m_rects = g_ChartBoxRects;
    PrnRect m_rect{};
    long m_penWidth = 15;
    long m_margin = 105;
};

class PrintLegend : public CLegCaption {
public:
    PrintLegend();

    void SetLayout(int layout) override;
    int Layout() const { return m_layout; }

    void SetCaptionLine1(const char* text);
    void SetCaptionLine2(const char* text);
    void SetCaptionLine3(const char* text);
    // FindItem: the child of the top-level object at place id / 100 - 1 whose id is id.
    tag_PrnObj* FindItem(long id);
    // SetOption: the state of a table entry, in the box the id's range names. 1 when set.
    int SetOption(long entryId, long state);
    // OptionState: the state of a table entry; -1 when no box holds it.
    long OptionState(long entryId) const;
    // SetMagnitudeRange: the scale from first (not below -1.5) to last.
    void SetMagnitudeRange(double first, double last);
    // InitPrintData: keeps the device context and hands the page's data to Prenta.
    void InitPrintData(CDC* dc, long printContext);
    // Draw: the block, the chart box and the footer, into the kept device context.
    int Draw(double scale);
    using CLegCaption::Draw;

    CLegClient& Client() { return m_client; }
    CDC* DC() const { return m_dc; }
    void SetDC(CDC* dc) { m_dc = dc; }
    double FirstMagnitude() const { return m_firstMagnitude; }
    double MagnitudeStep() const { return m_magnitudeStep; }
    long MagnitudeCount() const { return m_magnitudeCount; }

private:
    CLegClient m_client;
    double m_firstMagnitude = 0.4;
    double m_magnitudeStep = 1.0;
    long m_magnitudeCount = 10;
    int m_layout = -1;
    CDC* m_dc = nullptr;
};

// FooterText: string 1709 with each "\n" (backslash, n) replaced by the text given.
CString FooterText(const char* lineBreak);

#endif  // QVTOOLKIT_PRINT_PRINTLEGEND_H
