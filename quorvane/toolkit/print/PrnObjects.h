// Printable page objects: the boxes a printed chart's legend and a panel printout's header
// are made of. Positions and sizes are page units (logical units of the printer's device
// context, which the printing view scales to the paper).
//
//   tag_PrnObj      the abstract root: Draw, SetRect, GetRect (the inner rectangle);
//   CPrnWindow      a framed box with a coloured title band and a caption;
//   CPrnPanel       a box whose children are stacked from its title band down;
//   CNavPanel       a panel whose children share its inner height equally;
//   CQV4Icon        the logo box (the program's emblem, drawn with GDI calls);
//   CPrnTextBox     a box of multi-line text;
//   CPrnDataBox     a table of object kinds: name, state label and, for state 1, the
//                   symbol the chart uses (from Prenta);
//   CPrnMagnitudes  the magnitude scale: star symbols by size with their ranges.
#ifndef QVTOOLKIT_PRINT_PRNOBJECTS_H
#define QVTOOLKIT_PRINT_PRNOBJECTS_H

#include <string>
#include <vector>

#include "mfc/afxwin.h"

// Style of a box: title band height, margin (frame width), caption font height, colour.
struct PrnStyle {
    long titleBand;
    long margin;
    long fontHeight;
    COLORREF colour;
};

// The three styles of the program's page objects: 0 panels, 1 boxes, 2 plain boxes.
extern const PrnStyle g_PrnStyles[3];

// A font of the page (height in page units: cell height when positive, character height
// when negative), selected into dc while the object lives.
class PrnFont {
public:
    PrnFont(CDC* dc, long height, int weight, bool italic = false, const char* face = "Arial");
    ~PrnFont();
    PrnFont(const PrnFont&) = delete;
    PrnFont& operator=(const PrnFont&) = delete;

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};

// Text in colour on a transparent background while the object lives.
class PrnInk {
public:
    PrnInk(CDC* dc, COLORREF colour);
    ~PrnInk();
    PrnInk(const PrnInk&) = delete;
    PrnInk& operator=(const PrnInk&) = delete;

private:
    CDC* m_dc;
    int m_mode;
    COLORREF m_colour;
};

// MagnitudeText: a magnitude as the legend writes it: ten significant digits, and a
// trailing "0" when the value has no tenths ("2.0", "2.5", "-2.0").
std::string MagnitudeText(double value);

class tag_PrnObj {
public:
    virtual ~tag_PrnObj() = default;
    // Draw: 1 when drawn; scale is handed on to children (callers pass 1.0).
    virtual int Draw(CDC* dc, double scale) = 0;
    virtual void SetRect(long x, long y, long width, long height) = 0;
    // GetRect: the inner rectangle (left, top, right, bottom).
    virtual void GetRect(long out[4]) = 0;
};

class CPrnWindow : public tag_PrnObj {
public:
    CPrnWindow(long id, const PrnStyle* style, long rows, const char* caption);
    int Draw(CDC* dc, double scale) override;
    void SetRect(long x, long y, long width, long height) override;
    // Outer rectangle inset by the margin, then the top moved down by the title band.
    void GetRect(long out[4]) override;

    long Id() const { return m_id; }
    long X() const { return m_x; }
    long Y() const { return m_y; }
    long Width() const { return m_width; }
    long Height() const { return m_height; }
    long Rows() const { return m_rows; }
    long TitleBand() const { return m_titleBand; }
    long Margin() const { return m_margin; }
    const CString& Caption() const { return m_caption; }
    void SetCaption(const char* text) { m_caption = text != nullptr ? text : ""; }

protected:
    long m_titleBand = 0;
    long m_margin = 0;
    long m_fontHeight = 0;
    COLORREF m_colour = 0;
    long m_id = 0;
    long m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    CString m_caption;
    long m_rows = 0;
};

class CPrnPanel : public CPrnWindow {
public:
    using CPrnWindow::CPrnWindow;
    ~CPrnPanel() override;
    CPrnPanel(const CPrnPanel&) = delete;
    CPrnPanel& operator=(const CPrnPanel&) = delete;

    int Draw(CDC* dc, double scale) override;
    // Stacks the children from the title band down, each its title band + 60 per row high.
    void SetRect(long x, long y, long width, long height) override;
    // CPrnWindow's, with the margin applied once more on every side.
    void GetRect(long out[4]) override;

    // Add: the panel owns the child from now on.
    void Add(CPrnWindow* child) { m_children.push_back(child); }
    const std::vector<CPrnWindow*>& Children() const { return m_children; }
    CPrnWindow* FindChild(long id) const;

protected:
    std::vector<CPrnWindow*> m_children;
};

class CNavPanel : public CPrnPanel {
public:
    using CPrnPanel::CPrnPanel;
    // The children share the inner height equally.
    void SetRect(long x, long y, long width, long height) override;
};

class CQV4Icon : public CPrnPanel {
public:
    using CPrnPanel::CPrnPanel;
    int Draw(CDC* dc, double scale) override;
};

class CPrnTextBox : public CPrnWindow {
public:
    using CPrnWindow::CPrnWindow;
    int Draw(CDC* dc, double scale) override;
    void SetText(const char* text) { m_text = text != nullptr ? text : ""; }
    const CString& Text() const { return m_text; }
    void SetTextFontHeight(long height) { m_textFontHeight = height; }
    long TextFontHeight() const { return m_textFontHeight; }

protected:
    CString m_text;
    long m_extraFlags = 0;
    long m_textFontHeight = 48;
};

// The state labels 0 to 5 of a data box's entries (shared strings 1704-1708 and 1741),
// read once and kept for the whole run.
const char* PrnStateLabel(long state);

class CPrnDataBox : public CPrnWindow {
public:
    struct Entry {
        long id;
        CString text;
        long state;
    };

    CPrnDataBox(long id, const PrnStyle* style, long rows, const char* caption);
    int Draw(CDC* dc, double scale) override;

    void AddEntry(long id, const char* text, long state) { m_entries.push_back(Entry{id, text, state}); }
    // SetState: false when the box holds no entry of that id.
    bool SetState(long entryId, long state);
    const std::vector<Entry>& Entries() const { return m_entries; }

protected:
    std::vector<Entry> m_entries;
    long m_colourContext = 0;
};

class CPrnMagnitudes : public CPrnWindow {
public:
    using CPrnWindow::CPrnWindow;
    int Draw(CDC* dc, double scale) override;
    // SetRange: the smallest whole step (1, 2, 3 ...) that needs fewer than 11 symbols for
    // first to last; at least 3 symbols.
    void SetRange(double first, double last);
    // The labels of the rows, top to bottom (what Draw writes).
    std::vector<std::string> Labels() const;

    long Count() const { return m_count; }
    double Step() const { return m_step; }
    double First() const { return m_first; }
    double Last() const { return m_last; }

protected:
    long m_count = 10;
    double m_step = 1.0;
    double m_first = 0.4;
    double m_last = 8.4;
};

#endif  // QVTOOLKIT_PRINT_PRNOBJECTS_H
