// QVGUI::LocModMenu: the location panel's menu of location modes.
#include "LocModMenu.h"

#include "QV4Strings.h"
#include "mfc/CDC.h"
#include "win/frame.h"

namespace QVGUI {

namespace {

// Builds and paints an owner-drawn menu from a table of records. Build copies the records and
// appends the visible ones with their command ids. Windows then asks for sizes and drawing by item
// id, and MeasureItem and DrawItem both go back to the record through FindRecord. The two must
// agree on indent and text, or the text will not fit its item. The drawing fonts are made once, at
// the first DrawItem, and belong to the menu object.
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);
constexpr LONG kBold = 700;

const char* TextOf(std::uint32_t textId) {
    const char* text = Facetra::QV4Strings().GetString(textId);
    return text != nullptr ? text : "";
}

}  // namespace

LocModMenu::LocModMenu() = default;

LocModMenu::~LocModMenu() {
    DestroyMenu();
    delete m_underlined;
    delete m_bold;
}

// The records are copied, so the table need not outlive the call. A null table gives an empty
// menu, and records of kind 0 are stored for lookup but get no menu item.
void LocModMenu::Build(const LocModRecord* table, int count) {
    CreatePopupMenu();
    for (int i = 0; i < count && table != nullptr; ++i) {
        const LocModRecord& record = table[i];
        m_items.push_back(record);
        if (record.kind == 0)
            continue;
        UINT flags = MF_OWNERDRAW;
        if (record.commandId < 0 || record.kind == 2)
            flags |= MF_DISABLED;
        // The id is narrowed to 16 bits, so -1 is appended as 65535; FindRecord casts it back to
        // -1 to find the record.
        AppendMenu(flags, static_cast<UINT_PTR>(static_cast<std::uint16_t>(record.commandId)), nullptr);
    }
}

bool LocModMenu::FindRecord(UINT itemId, LocModRecord& out) const {
    const auto id = static_cast<std::int16_t>(static_cast<std::uint16_t>(itemId));
    // The first match wins, so records sharing an id, such as several with -1, all resolve to the
    // earliest one.
    for (const LocModRecord& record : m_items)
        if (record.commandId == id) {
            out = record;
            return true;
        }
    return false;
}

// An unknown id gives a default-constructed record, not an error.
LocModRecord LocModMenu::FindItem(int commandId) const {
    LocModRecord record;
    FindRecord(static_cast<UINT>(static_cast<std::uint16_t>(commandId)), record);
    return record;
}

void LocModMenu::MeasureItem(LPMEASUREITEMSTRUCT item) {
    if (item == nullptr)
        return;
    // These sizes stand if the system's menu font cannot be read below.
    item->itemWidth = 120;
    item->itemHeight = 16;
    LocModRecord record;
    if (!FindRecord(item->itemID, record) || record.kind == 0) {
        item->itemHeight = 0;
        return;
    }
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    CDC screen;
    if (!screen.Attach(::CreateCompatibleDC(nullptr)) ||
        !::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0))
        return;
    // An unindented item is measured in bold, the wider face DrawItem may use for it.
    if (record.indent == 0)
        metrics.lfMenuFont.lfWeight = kBold;
    CFont font;
    font.CreateFontIndirect(&metrics.lfMenuFont);
    CFont* old = screen.SelectObject(&font);
    const CSize size = screen.GetTextExtent(CString(TextOf(record.textId)));
    // The old font goes back before font is destroyed, because GDI does not delete a font still
    // selected into a device context.
    screen.SelectObject(old);
    item->itemWidth = static_cast<UINT>(record.indent) + static_cast<UINT>(size.cx);
    item->itemHeight = static_cast<UINT>(metrics.iMenuHeight);
}

void LocModMenu::MakeFonts(CDC& dc) {
    // Set before anything can fail, so the fonts are tried only once. A font that could not be
    // made stays null, and DrawItem then keeps the current one.
    m_fontsMade = true;
    dc.SetMapMode(MM_TEXT);
    LOGFONT log{};
    CFont* current = dc.GetCurrentFont();
    if (current == nullptr || current->GetLogFont(&log) == 0)
        return;
    LOGFONT underlined = log;
    underlined.lfUnderline = 1;
    m_underlined = new CFont;
    if (!m_underlined->CreateFontIndirect(&underlined)) {
        delete m_underlined;
        m_underlined = nullptr;
    }
    LOGFONT bold = log;
    bold.lfWeight = kBold;
    bold.lfUnderline = 0;
    m_bold = new CFont;
    if (!m_bold->CreateFontIndirect(&bold)) {
        delete m_bold;
        m_bold = nullptr;
    }
}

void LocModMenu::DrawItem(LPDRAWITEMSTRUCT item) {
    LocModRecord record;
    if (item == nullptr || !FindRecord(item->itemID, record) || record.kind == 0)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!m_fontsMade)
        MakeFonts(*dc);
    const int id = record.commandId;
    // Negative ids are plain headings in the menu text colour; 0 and above are blue, but only ids
    // from 1 up are highlighted and underlined.
    const COLORREF plain = id < 0 ? ::GetSysColor(COLOR_MENUTEXT) : kLinkBlue;
    COLORREF colour = plain;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    if ((item->itemAction & ODA_DRAWENTIRE) != 0)
        dc->FillSolidRect(&item->rcItem, ::GetSysColor(COLOR_MENU));
    if (selected && id >= 1 && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        dc->FillSolidRect(&item->rcItem, ::GetSysColor(COLOR_HIGHLIGHT));
        colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (!selected && (item->itemAction & ODA_SELECT) != 0) {
        dc->FillSolidRect(&item->rcItem, ::GetSysColor(COLOR_MENU));
        colour = plain;
    }
    // Comes after the highlight choice, so a record of kind 2 is grey even while selected.
    if (record.kind == 2)
        colour = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* font = nullptr;
    if (id >= 1)
        font = m_underlined;
    else if (record.indent == 0)
        font = m_bold;
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    CRect rect = item->rcItem;
    // The same indent that MeasureItem added to the width: with indent 12 and a text 80 wide, the
    // item asks for 92 and the text starts at 12.
    rect.left += static_cast<LONG>(record.indent);
    dc->DrawText(TextOf(record.textId), -1, &rect, DT_VCENTER | DT_SINGLELINE);
    // The device context is lent by the caller, so font, mode and colour are put back for the next
    // item drawn.
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}

}  // namespace QVGUI
