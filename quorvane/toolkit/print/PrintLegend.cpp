// The printed chart page's legend block and chart box.
#include "PrintLegend.h"

#include <string>

#include "MagnitudeScale.h"
#include "Prenta.h"
#include "QV4Strings.h"

// Builds the printed legend as a tree of objects made once in the CLegCaption constructor, then
// placed, changed and drawn through it. SetLayout picks one rectangle of each pair and places the
// five top-level objects, and the panels among them place their own children. Setters find their
// target by number: the hundreds of an id give the place in m_items, so ids and push order must
// stay in step. Layout and magnitudes are set before InitPrintData, which copies them into the
// page's record and keeps the device context that Draw needs.
const PrnRect g_LegendBlockRects[2] = {{5, 5, 3950, 1220}, {55, 5, 1030, 4640}};
const PrnRect g_LegendItemRects[2] = {{15, 15, 260, 1190}, {15, 15, 1000, 200}};
const PrnRect g_ChartBoxRects[2] = {{5, 1250, 3950, 4350}, {1170, 5, 5100, 4640}};

namespace {

const char* Str(const Facetra::QV4Strings& s, unsigned long id) {
    const char* text = s.GetString(id);
    return text != nullptr ? text : "";
}

struct EntryDef {
    long id;
    unsigned long text;
};

CPrnDataBox* DataBox(const Facetra::QV4Strings& s, long id, int style, long rows, unsigned long caption,
                     std::initializer_list<EntryDef> entries) {
    // rows sets the height the panel gives the box and is independent of the number of entries:
    // box 504 asks for 4 rows but holds 3 entries. Entries start in state 1, the state drawn with
    // a symbol.
    auto* box = new CPrnDataBox(id, &g_PrnStyles[style], rows, caption != 0 ? Str(s, caption) : "");
    for (const EntryDef& e : entries)
        box->AddEntry(e.id, Str(s, e.text), 1);
    return box;
}

}  // namespace

CString FooterText(const char* lineBreak) {
    const char* raw = Facetra::QV4Strings().GetString(1709);
    std::string text = raw != nullptr ? raw : "";
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
        text.replace(at, 2, lineBreak);
        // Stepping past the inserted text keeps a lineBreak that itself holds a backslash and n
        // from being replaced again without end.
        at += std::char_traits<char>::length(lineBreak);
    }
    return CString(text.c_str());
}

// ------------------------------------------------------------------ CLegCaption

CLegCaption::CLegCaption() {
    const Facetra::QV4Strings s;
    const PrnStyle* panel = &g_PrnStyles[0];
    m_items.push_back(new CQV4Icon(100, panel, 0, ""));

    auto* captions = new CNavPanel(200, panel, 0, Str(s, 1700));
    for (long k = 0; k < 3; ++k)
        captions->Add(new CPrnTextBox(201 + k, &g_PrnStyles[1], 5, Str(s, 1001 + static_cast<unsigned long>(k))));
    m_items.push_back(captions);

    // The rows are chosen to fill the panel: below its band of 100 come 60 + 480, 60 + 60 and 60 +
    // 360, ending at 1180 of the portrait height 1190. One more row would run over the frame.
    auto* stars = new CPrnPanel(300, panel, 0, Str(s, 1701));
    auto* scale = new CPrnMagnitudes(301, &g_PrnStyles[1], 8, Str(s, 1710));
    scale->SetRange(-0.4, 8.0);
    stars->Add(scale);
    stars->Add(DataBox(s, 302, 1, 1, 1711, {{89, 1720}}));
    stars->Add(DataBox(s, 303, 1, 6, 1712,
                       {{82, 1721}, {83, 1722}, {84, 1723}, {85, 1724}, {86, 1725}, {87, 1726}}));
    m_items.push_back(stars);

    auto* deep = new CPrnPanel(400, panel, 0, Str(s, 1702));
    deep->Add(DataBox(s, 401, 1, 2, 1713, {{50, 1727}, {51, 1728}}));
    deep->Add(DataBox(s, 402, 1, 4, 1714, {{59, 1729}, {58, 1730}, {60, 1731}, {61, 1732}}));
    deep->Add(DataBox(s, 403, 1, 5, 1715, {{54, 1733}, {55, 1734}, {53, 1735}, {56, 1736}, {57, 1737}}));
    deep->Add(DataBox(s, 404, 1, 3, 1716, {{64, 1738}, {62, 1739}, {66, 1740}}));
    m_items.push_back(deep);

    auto* solar = new CPrnPanel(500, panel, 0, Str(s, 1703));
    solar->Add(DataBox(s, 501, 2, 1, 0, {{20, 1751}}));
    solar->Add(DataBox(s, 502, 1, 9, 1717,
                       {{10, 1311}, {11, 1312}, {12, 1313}, {13, 1314}, {14, 1315}, {15, 1316}, {16, 1317},
                        {17, 1318}, {18, 1319}}));
    solar->Add(DataBox(s, 503, 1, 1, 1718, {{19, 1752}}));
    auto* others = DataBox(s, 504, 1, 4, 1719, {{30, 1745}, {40, 1280}, {22, 1290}});
    others->SetState(22, 0);  // spacecraft start without a symbol
    solar->Add(others);
    m_items.push_back(solar);
    // The state labels are read now, so that printing never waits for the table.
    PrnStateLabel(0);
}

CLegCaption::~CLegCaption() {
    // The top-level objects are owned here; a panel's destructor deletes the children added to it.
    for (CPrnWindow* item : m_items)
        delete item;
}

void CLegCaption::SetLayout(int layout) {
    const int k = layout == 1 ? 0 : 1;
    m_block = m_blockRects[k];
    m_item = m_itemRects[k];
    const long x0 = m_block.x + m_item.x, y0 = m_block.y + m_item.y, w0 = m_item.width, h0 = m_item.height;
    m_items[0]->SetRect(x0, y0, w0, h0);
    if (k == 0) {
        // Boxes 900 wide at a pitch of 915 leave 15 of the black block between them: with x0 20
        // and w0 260 the logo ends at 280, the first box starts at 295 and the fourth ends at
        // 3940, 15 short of the block's edge.
        for (long i = 1; i <= 4; ++i)
            m_items[static_cast<std::size_t>(i)]->SetRect(x0 + w0 + 915 * i - 900, y0, 900, h0);
    } else {
        // The four heights follow each other without a gap, so changing one means moving those
        // below it. With y0 20 and h0 200 the last box ends at 4630, 15 above the block's lower
        // edge.
        m_items[1]->SetRect(x0, y0 + h0, w0, 900);
        m_items[2]->SetRect(x0, y0 + h0 + 900, w0, 1190);
        m_items[3]->SetRect(x0, y0 + h0 + 2090, w0, 1190);
        m_items[4]->SetRect(x0, y0 + h0 + 3280, w0, 1130);
    }
}

int CLegCaption::Draw(CDC* dc, double scale) {
    if (dc == nullptr)
        return 0;
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    CBrush black(RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&none);
    CBrush* oldBrush = dc->SelectObject(&black);
    // The block is painted first because the objects cover most of it; what stays black are the
    // borders and gaps around them.
    dc->Rectangle(static_cast<int>(m_block.x), static_cast<int>(m_block.y), static_cast<int>(m_block.x + m_block.width),
                  static_cast<int>(m_block.y + m_block.height));
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    for (CPrnWindow* item : m_items)
        item->Draw(dc, scale);
    return 1;
}

// ------------------------------------------------------------------ CLegClient

void CLegClient::SetLayout(int layout) { m_rect = m_rects[layout == 1 ? 0 : 1]; }

void CLegClient::GetRect(long out[4]) {
    // In landscape the box 1170, 5, 5100 by 4640 gives 1275, 110, 6165, 4540 as left, top, right,
    // bottom. Before the first SetLayout the box is all zero, and the result would be an
    // inside-out rectangle.
    out[0] = m_rect.x + m_margin;
    out[1] = m_rect.y + m_margin;
    out[2] = m_rect.x + m_rect.width - m_margin;
    out[3] = m_rect.y + m_rect.height - m_margin;
}

int CLegClient::Draw(CDC* dc, double) {
    if (dc == nullptr)
        return 0;
    // Without a fill the two rectangles leave alone whatever is already drawn inside the box.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    {
        // The inside-frame style keeps the whole pen width within the box. The block scope makes
        // the pen go away only after the old one is selected again, since GDI does not delete a
        // selected pen.
        CPen frame(PS_INSIDEFRAME, static_cast<int>(m_penWidth), RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&frame);
        dc->Rectangle(static_cast<int>(m_rect.x), static_cast<int>(m_rect.y), static_cast<int>(m_rect.x + m_rect.width),
                      static_cast<int>(m_rect.y + m_rect.height));
        dc->SelectObject(old);
    }
    {
        CPen thin(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&thin);
        long r[4];
        GetRect(r);
        dc->Rectangle(static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3]));
        dc->SelectObject(old);
    }
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    return 1;
}

// ------------------------------------------------------------------ PrintLegend

PrintLegend::PrintLegend() { SetLayout(2); }

void PrintLegend::SetLayout(int layout) {
    // m_layout starts at -1, so the constructor's call gets past this test and places everything.
    // The base constructor has already filled m_items by then, which the placing needs.
    if (layout == m_layout)
        return;
    CLegCaption::SetLayout(layout);
    m_client.SetLayout(layout);
    m_layout = layout;
}

tag_PrnObj* PrintLegend::FindItem(long id) {
    // Id 303 gives 303 / 100 - 1 = 2, the star panel, whose children are then searched for 303.
    // Ids below 100 give a negative place and null, and a panel's own id, such as 300, is not
    // found among its children.
    const long place = id / 100 - 1;
    if (place < 0 || place >= static_cast<long>(m_items.size()))
        return nullptr;
    auto* panel = dynamic_cast<CPrnPanel*>(m_items[static_cast<std::size_t>(place)]);
    return panel != nullptr ? panel->FindChild(id) : nullptr;
}

void PrintLegend::SetCaptionLine1(const char* text) {
    if (auto* box = dynamic_cast<CPrnTextBox*>(FindItem(201)))
        box->SetText(text);
}
void PrintLegend::SetCaptionLine2(const char* text) {
    if (auto* box = dynamic_cast<CPrnTextBox*>(FindItem(202)))
        box->SetText(text);
}
void PrintLegend::SetCaptionLine3(const char* text) {
    if (auto* box = dynamic_cast<CPrnTextBox*>(FindItem(203)))
        box->SetText(text);
}

int PrintLegend::SetOption(long entryId, long state) {
    struct Range {
        long first, last, box;
    };
    static constexpr Range kRanges[] = {{82, 87, 303}, {89, 89, 302}, {50, 52, 401}, {58, 61, 402}, {53, 57, 403},
                                        {62, 66, 404}, {20, 20, 501}, {10, 18, 502}, {19, 19, 503}, {22, 40, 504}};
    // The ranges do not overlap, so their order is free. They may cover ids without an entry: 25
    // falls in 22 to 40, but box 504 does not hold it, so SetState fails and the result is 0. Ids
    // outside the ranges, such as 88, also give 0.
    for (const Range& r : kRanges)
        if (entryId >= r.first && entryId <= r.last) {
            auto* box = dynamic_cast<CPrnDataBox*>(FindItem(r.box));
            return box != nullptr && box->SetState(entryId, state) ? 1 : 0;
        }
    return 0;
}

long PrintLegend::OptionState(long entryId) const {
    // Searches the boxes themselves instead of the range table, so an entry is found wherever it
    // was added.
    for (const CPrnWindow* item : m_items)
        if (const auto* panel = dynamic_cast<const CPrnPanel*>(item))
            for (const CPrnWindow* child : panel->Children())
                if (const auto* box = dynamic_cast<const CPrnDataBox*>(child))
                    for (const auto& e : box->Entries())
                        if (e.id == entryId)
                            return e.state;
    return -1;
}

void PrintLegend::SetMagnitudeRange(double first, double last) {
    if (first < -1.5)
        first = -1.5;
    double scaleFirst = 0.0;
    Facetra::PrintScale(first, last, scaleFirst, m_magnitudeStep, m_magnitudeCount);
    m_firstMagnitude = scaleFirst;
    if (auto* scale = dynamic_cast<CPrnMagnitudes*>(FindItem(301))) {
        // The step and count of the drawn scale replace those from PrintScale, so that the record
        // sent by InitPrintData agrees with the printed table. The first magnitude stays
        // PrintScale's.
        scale->SetRange(first, last);
        m_magnitudeStep = scale->Step();
        m_magnitudeCount = scale->Count();
    }
}

void PrintLegend::InitPrintData(CDC* dc, long printContext) {
    m_dc = dc;
    long r[4];
    m_client.GetRect(r);
    PrintDataRecord record;
    record.dc = dc;
    record.firstMagnitude = m_firstMagnitude;
    record.magnitudeStep = m_magnitudeStep;
    record.magnitudeCount = static_cast<std::int32_t>(m_magnitudeCount);
    // The chart size is that of the inner rectangle: 4890 by 4430 in landscape, with fifths of 978
    // and 886. A later change of layout or magnitudes does not reach this record, so InitPrintData
    // must be called again after one.
    record.chartWidth = static_cast<std::int32_t>(r[2] - r[0]);
    record.chartHeight = static_cast<std::int32_t>(r[3] - r[1]);
    record.printContext = static_cast<std::int32_t>(printContext);
    record.constant24 = 24;
    record.chartWidthFifth = record.chartWidth / 5;
    record.chartHeightFifth = record.chartHeight / 5;
    Print_InitData(&record);
}

int PrintLegend::Draw(double scale) {
    if (m_dc == nullptr)
        return 0;
    if (CLegCaption::Draw(m_dc, scale) == 0 || m_client.Draw(m_dc, scale) == 0)
        return 0;
    // TextOut draws a single line, so the marked line breaks become spaces.
    const CString footer = FooterText(" ");
    PrnFont font(m_dc, 40, FW_NORMAL);
    PrnInk ink(m_dc, RGB(0, 0, 0));
    // With right and top alignment the point given below is the text's upper right corner: the
    // footer hangs under the chart box and grows leftward from its right edge.
    const UINT oldAlign = m_dc->SetTextAlign(TA_RIGHT | TA_TOP);
    const PrnRect& box = m_client.Rect();
    m_dc->TextOut(static_cast<int>(box.x + box.width), static_cast<int>(box.y + box.height), footer);
    m_dc->SetTextAlign(oldAlign);
    return 1;
}
