// QVGUI::MProgressCtrl: the system progress bar set up from its layout.
#include "MProgressCtrl.h"

#include "BasePanel.h"

namespace QVGUI {

namespace {

// Creates a progress bar from one layout record and then sends it its range, step and position. A
// record with fewer than 16 fields leaves the member defaults in force, and these are sent just
// the same.
constexpr std::size_t kProgressFields = 16;

}  // namespace

MProgressCtrl::MProgressCtrl() = default;
MProgressCtrl::~MProgressCtrl() = default;

CWnd* MProgressCtrl::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* bar = new MProgressCtrl;
    bar->CreateFromLayout(stream, parent);
    return bar;
}

bool MProgressCtrl::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    if (GetFieldCount() >= kProgressFields) {
        m_minimum = m_fields[10].AsLong();
        m_maximum = m_fields[11].AsLong();
        m_step = m_fields[12].AsLong();
        m_position = m_fields[13].AsLong();
        m_smooth = m_fields[14].AsLong();
        m_verticalBar = m_fields[15].AsLong();
    }
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (m_smooth)
        style |= PBS_SMOOTH;
    if (m_verticalBar)
        style |= PBS_VERTICAL;
    const RECT rect{static_cast<LONG>(m_left), static_cast<LONG>(m_top), static_cast<LONG>(m_left + m_width),
                    static_cast<LONG>(m_top + m_height)};
    // Smooth and vertical are creation styles and so are settled before this call; the range, step
    // and position are messages and need the window.
    if (parent == nullptr || !Create(style, rect, parent, static_cast<UINT>(m_controlId)))
        return false;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    // The maximum goes in the high word and the minimum in the low word: 0 and 100 give
    // 0x00640000. Each keeps just its low 16 bits.
    SendMessage(PBM_SETRANGE, 0, static_cast<LPARAM>((static_cast<unsigned long>(m_maximum) << 16) |
                                                     (static_cast<unsigned long>(m_minimum) & 0xFFFF)));
    SendMessage(PBM_SETSTEP, static_cast<WPARAM>(static_cast<short>(m_step)), 0);
    // Sent after the range, because the control clamps a position to the range it has at that
    // moment.
    SendMessage(PBM_SETPOS, static_cast<WPARAM>(static_cast<short>(m_position)), 0);
    return true;
}

}  // namespace QVGUI
