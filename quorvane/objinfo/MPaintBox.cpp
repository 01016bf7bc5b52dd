// QVGUI::MPaintBox: pictures of the object information pages and the marks over them.
#include "MPaintBox.h"

#include <cmath>
#include <cstring>
#include <tuple>

#include "BasePanel.h"
#include "CMQTBitmap.h"
#include "win/win32.h"

namespace QVGUI {

// Builds a picture box from its layout, keeps its picture in the slot that belongs to its control
// id, and paints it with marks on top. CreateFromLayout must run first: it sets m_boxId and
// m_picture, and until then SlotOf finds no slot and LoadPicture refuses. Painting goes from
// OnPaint to the chart or the picture and then to PaintMarks, which reads the public mark fields.
// The two chart boxes share the window handling but take their mouse input through OnMouse.
std::string g_defaultPicture = "Media:ObjectInfo:Default:RngsMns.pic";

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kLightRed = RGB(255, 25, 25);

// On failure out keeps its value, so a colour field that does not parse leaves the member at -1,
// the sign for "use the system colour".
bool ReadColour(const Reanimation::Reader& r, std::size_t index, long& out) {
    const LayoutField* f = r.Field(index);
    std::uint16_t red, green, blue;
    if (f == nullptr || !f->AsColour(&red, &green, &blue))
        return false;
    out = static_cast<long>(RGB(red, green, blue));
    return true;
}

}  // namespace

// The result indexes both m_pictures and m_loaded; id 7103, for example, gives 6.
int MPaintBox::SlotOf(long id) {
    for (int i = 0; i < 17; ++i)
        if (kSlotIds[i] == id)
            return i;
    return -1;
}

MPaintBox::MPaintBox() {
    m_layers.reserve(400);
    m_pens[0].CreatePen(PS_SOLID, 1, RGB(0, 192, 0));
    m_pens[1].CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    m_pens[2].CreatePen(PS_SOLID, 1, RGB(25, 25, 25));
    m_pens[3].CreatePen(PS_SOLID, 1, kRed);
    m_pens[4].CreatePen(PS_SOLID, 1, RGB(255, 255, 25));
    m_pens[5].CreatePen(PS_SOLID, 1, kLightRed);
    m_pens[6].CreatePen(PS_SOLID, 1, RGB(128, 255, 192));
    m_pens[7].CreatePen(PS_DOT, 1, RGB(96, 255, 96));
    m_brush.CreateSolidBrush(kLightRed);
    m_savedCursor = ::GetCursor();
}

MPaintBox::~MPaintBox() {
    // The old bitmap is selected back before the DC is deleted, because GDI does not delete a
    // bitmap that is still selected into a DC.
    for (auto [dc, bitmap, old] : {std::tuple{m_chartDC, m_chartBitmap, m_chartOld},
                                   std::tuple{m_workDC, m_workBitmap, m_workOld}}) {
        if (dc != nullptr) {
            ::SelectObject(dc, old);
            ::DeleteDC(dc);
        }
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
    }
    ReleasePicture();
    // ReleasePicture has unloaded the current box's picture and set its slot to null, so this loop
    // deletes only what other slots still hold.
    for (CMQTBitmap*& p : m_pictures) {
        delete p;
        p = nullptr;
    }
}

CWnd* MPaintBox::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* box = new MPaintBox;
    if (!box->CreateFromLayout(stream, parent)) {
        delete box;
        return nullptr;
    }
    return box;
}

bool MPaintBox::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    if (!BasePanel::TakeOrRead(*this, stream))
        return false;
    // The four fields are read together or not at all. A layout with fewer than 14 fields keeps
    // border 0 and both colours at -1.
    if (GetFieldCount() >= 14) {
        m_border = Field(10)->AsLong();
        m_auxValue = Field(11)->AsLong();
        ReadColour(*this, 12, m_foreground);
        ReadColour(*this, 13, m_background);
    }
    if (!BasePanel::CreateControlWindow(*this, *this, nullptr, WS_CHILD | WS_VISIBLE | 512, m_border, parent))
        return false;
    m_boxId = static_cast<int>(GetControlId());
    // Needs the window made above. The rectangle then serves as the area for filling, marks, hit
    // tests and redraws.
    GetClientRect(&m_picture);
    m_clientWidth = m_picture.right - m_picture.left;
    m_clientHeight = m_picture.bottom - m_picture.top;
    return true;
}

// The value -1 cannot clash with a real colour, as RGB values lie between 0 and 0xFFFFFF.
bool MPaintBox::GetTextColor(std::uint32_t* out) {
    if (m_foreground == -1)
        return false;
    *out = static_cast<std::uint32_t>(m_foreground);
    return true;
}

bool MPaintBox::GetBackColor(std::uint32_t* out) {
    if (m_background == -1)
        return false;
    *out = static_cast<std::uint32_t>(m_background);
    return true;
}

void MPaintBox::ReleasePicture() {
    const int slot = SlotOf(m_boxId);
    if (slot < 0 || !m_loaded[slot])
        return;
    if (m_pictures[slot] != nullptr) {
        m_pictures[slot]->Unload();
        delete m_pictures[slot];
        m_pictures[slot] = nullptr;
    }
    m_loaded[slot] = 0;
}

bool MPaintBox::LoadPicture(const std::string& name) {
    // The old picture goes first, so a failed load leaves the box empty rather than showing the
    // previous picture.
    ReleasePicture();
    const int slot = SlotOf(m_boxId);
    if (slot < 0)
        return false;
    auto* picture = new CMQTBitmap;
    const char* path = QuorvanePath::GetPath(name.c_str());
    bool ok = false;
    if (path != nullptr) {
        picture->SetName(path);
        ok = picture->Load();
    }
    if (!ok) {
        // A missing or damaged picture: the default one.
        const char* fallback = QuorvanePath::GetPath(g_defaultPicture.c_str());
        // The same object is tried again under the default name, so PictureName then reports the
        // default file.
        if (fallback != nullptr) {
            picture->SetName(fallback);
            ok = picture->Load();
        }
    }
    m_pictures[slot] = picture;
    m_loaded[slot] = ok ? 1 : 0;
    // When the default fails too, the slot returns to null with its loaded flag at 0, which is the
    // state HasPicture and ReleasePicture expect.
    if (!ok) {
        delete picture;
        m_pictures[slot] = nullptr;
    }
    return ok;
}

bool MPaintBox::HasPicture() const {
    const int slot = SlotOf(m_boxId);
    return slot >= 0 && m_loaded[slot] && m_pictures[slot] != nullptr;
}

std::string MPaintBox::PictureName() const {
    return HasPicture() ? m_pictures[SlotOf(m_boxId)]->GetName() : std::string();
}

void MPaintBox::Invalidate() {
    // The flag is set before the window is tested, so a box ringed before it has a window shows
    // the ring at its first paint.
    m_circled = 1;
    if (::IsWindow(m_hWnd))
        InvalidateRect(&m_picture, TRUE);
}

bool MPaintBox::IsInPicture(int x, int y) const {
    // All four edges count as inside: with left 0 and right 100, both x = 0 and x = 100 are in.
    return m_picture.left <= x && x <= m_picture.right && m_picture.top <= y && y <= m_picture.bottom;
}

void MPaintBox::PaintPicture(HDC dc) {
    COLORREF back = m_background != -1 ? static_cast<COLORREF>(m_background) : ::GetSysColor(COLOR_BTNFACE);
    // A frame is made by filling the box red and drawing the picture one pixel in. A picture 100
    // wide is drawn 98 wide from left + 1, which leaves a red line at either side if it is as wide
    // as the box.
    const bool framed = m_framed && m_boxId >= 7151 && m_boxId <= 7154;
    HBRUSH fill = ::CreateSolidBrush(framed ? kRed : back);
    ::FillRect(dc, &m_picture, fill);
    ::DeleteObject(fill);
    if (HasPicture()) {
        CMQTBitmap* p = m_pictures[SlotOf(m_boxId)];
        CDC cdc;
        cdc.Attach(dc);
        const int inset = framed ? 1 : 0;
        p->Draw(&cdc, m_picture.left + inset, m_picture.top + inset, p->Width() - 2 * inset, p->Height() - 2 * inset,
                inset, inset);
        // The DC belongs to the caller, so it is taken out of cdc before that object is destroyed.
        cdc.Detach();
        return;
    }
    // No picture: the layout's text, centred, so a ringed class box still reads.
    if (m_windowText[0] != '\0') {
        HGDIOBJ oldFont = m_font != nullptr ? ::SelectObject(dc, m_font) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_foreground != -1 ? static_cast<COLORREF>(m_foreground) : ::GetSysColor(COLOR_BTNTEXT));
        RECT r = m_picture;
        ::DrawText(dc, m_windowText, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (oldFont != nullptr)
            ::SelectObject(dc, oldFont);
    }
}

void MPaintBox::PaintMarks(HDC dc) {
    // The red pen serves all the marks, and the previous pen is put back at the end.
    HGDIOBJ oldPen = ::SelectObject(dc, m_pens[3]);
    const int left = m_picture.left, top = m_picture.top, right = m_picture.right;
    if ((m_boxId == 7101 || m_boxId == 7102) && m_showMarker) {
        ::MoveToEx(dc, left, m_markerPos, nullptr);
        ::LineTo(dc, right, m_markerPos);
    }
    if ((m_boxId == 7103 || m_boxId == 7104) && m_showPoint) {
        // The class scale starts 51 pixels in and spreads 70 classes over 182 pixels: class 35
        // gives 91, so x = left + 142.
        const int x = left + 51 + static_cast<int>(std::trunc(182.0 * m_pointClass / 70.0));
        // Only 7103 with a known magnitude gets a dot; 7103 without one and 7104 get a vertical
        // line at the class.
        if (m_boxId == 7103 && m_pointHasMag) {
            // One magnitude is 8.75 pixels, and fainter stars lie lower: magnitude -8 falls at top
            // + 42 and magnitude 0 at top + 112.
            const int y = static_cast<int>(std::trunc((m_pointMag + 8) * 8.75 + top + 42));
            HGDIOBJ oldBrush = ::SelectObject(dc, m_brush);
            ::Ellipse(dc, x - 3, y - 3, x + 4, y + 4);
            ::SelectObject(dc, oldBrush);
        } else {
            ::MoveToEx(dc, x, top + 42, nullptr);
            ::LineTo(dc, x, top + 250);
        }
    }
    if (m_boxId == 7174) {
        ::MoveToEx(dc, left, m_scaleOffset, nullptr);
        ::LineTo(dc, right, m_scaleOffset);
    }
    if (m_circled) {
        // The ring: a red outline over the picture, which stays readable inside it.
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Ellipse(dc, m_picture.left, m_picture.top, m_picture.right, m_picture.bottom);
        ::SelectObject(dc, oldBrush);
    }
    ::SelectObject(dc, oldPen);
}

void MPaintBox::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // Comes before the painting so that the chart or picture and the marks are drawn after the
    // style update.
    UpdateStyle();
    if (IsChartBox())
        PaintChart(dc);
    else
        PaintPicture(dc);
    // Drawn last, since the fill and the picture would otherwise cover the marks.
    PaintMarks(dc);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT MPaintBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETFONT) {
        // A null font is ignored and the earlier one stays. The handle is only kept for
        // PaintPicture, which selects it while drawing the text.
        if (wParam != 0)
            m_font = reinterpret_cast<HFONT>(wParam);
        return 1;
    }
    if (msg == WM_ERASEBKGND)
        return 1;  // the paint fills the whole box
    if ((msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) && IsChartBox()) {
        // The macros keep the sign of the coordinates, so a drag beyond the left or top edge
        // arrives as a negative number.
        OnMouse(msg, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

}  // namespace QVGUI
