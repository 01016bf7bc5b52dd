// QVGUI::MasterPopup: the master pop-up button of the layouts.
#include "MasterPopup.h"

namespace QVGUI {

namespace {

// A pop-up button that passes its choice on to other controls and paints itself. Creation lets
// ImgPopButton build the window and then reads the ids of the dependants; ApplyToDependants copies
// the current item, and OnPaint chooses between bitmap cell and raised face.
constexpr std::size_t kMasterPopupFields = 18;

}  // namespace

MasterPopup::MasterPopup() { m_master = 1; }
MasterPopup::~MasterPopup() = default;

CWnd* MasterPopup::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* master = new MasterPopup;
    master->CreateFromLayout(stream, parent);
    return master;
}

bool MasterPopup::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    const bool created = ImgPopButton::CreateFromLayout(stream, parent);
    if (GetFieldCount() >= kMasterPopupFields)
        CopyText(m_dependantsText, sizeof m_dependantsText, *this, 17);
    ReadDependants(m_dependantsText);
    return created;
}

void MasterPopup::ApplyToDependants() {
    for (std::size_t i = 0; i < dependants.size(); ++i) {
        CWnd* dependant = dependants[i];
        if (auto* popup = dynamic_cast<ImgPopButton*>(dependant)) {
            popup->m_currentItem = m_currentItem;
            // Setting the member draws nothing, so the button is told to repaint.
            popup->Invalidate(TRUE);
        }
        const long last = IsLastFrom(i) ? 1 : 0;
        if (Reanimation::Reader* reader = ReaderOf(dependant))
            reader->HandleValue(nullptr, m_dispatcher, m_context, last);
    }
}

bool MasterPopup::HasStrip() const {
    // Both coordinates have to match to rule the bitmap out: (-1, 3) still counts as a cell.
    return m_imageSource != nullptr && !(m_imageX == -2 && m_imageY == -2) && !(m_imageX == -1 && m_imageY == -1);
}

void MasterPopup::OnPaint() {
    // Made before any return, since it validates the update region; without it WM_PAINT would keep
    // coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (HasStrip()) {
        if (!PaintImageOrFace(dc, client))
            return;
    } else {
        // The last argument is true for (-2, -2) and false for (-1, -1).
        DrawRaisedFace(dc, client, m_state, m_imageX != -1 && m_imageY != -1);
    }
    if (m_showCaption != 0 && m_font != nullptr) {
        char text[kItemTextsSize] = {};
        GetWindowText(text, sizeof text);
        PaintCaption(dc, client, text, m_textColour, DT_VCENTER);
    }
}

}  // namespace QVGUI
