// QVGUI::MImageBox: a window that shows a picture file.
#include "MImageBox.h"

#include "BasePanel.h"
#include "BoxWindow.h"
#include "LayoutFile.h"
#include "QuorvanePath.h"

namespace QVGUI {

// Loads one picture from a data path and paints it centred or stretched in its own window.
// ReadLayout stores the path before creating the window, because OnCreate runs during creation and
// loads from that path. OnPaint goes through the virtual Draw, which chooses the destination and
// hands it to the virtual DrawImage, so a derived class can replace either step.
MImageBox::MImageBox() = default;

MImageBox::~MImageBox() { delete m_image; }

CWnd* MImageBox::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* box = new MImageBox;
    box->ReadLayout(stream, parent);
    return box;
}

bool MImageBox::ReadLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    if (GetFieldCount() >= 12) {
        m_extraNumber = m_fields[10].AsLong();
        CopyCut(m_imagePath, kPathSize, m_fields[11].text);
    }
    return CreateBoxWindow(*this, *this, nullptr, m_windowText, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, parent);
}

bool MImageBox::LoadImage(const char* path) {
    delete m_image;
    m_image = new MImage;
    // Compares addresses, not text: OnCreate passes the member itself, which must not be copied
    // onto itself.
    if (path != m_imagePath)
        CopyCut(m_imagePath, kPathSize, path);
    const char* file = QuorvanePath::GetPath(m_imagePath);
    if (file == nullptr || !m_image->Load(file)) {
        // The picture becomes null so that drawing is skipped; the path is kept.
        delete m_image;
        m_image = nullptr;
        return false;
    }
    return true;
}

int MImageBox::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (m_imagePath[0] != '\0')
        LoadImage(m_imagePath);
    GetClientRect(&m_fillRect);
    return 0;
}

void MImageBox::DrawImage(CDC* dc, const RECT& dest, const RECT& src) {
    if (m_image != nullptr)
        m_image->Draw(dc, dest, src);
}

CRect MImageBox::DestinationFor(const CRect& client, int w, int h) {
    const int cx = (client.left + client.right) / 2;
    const int cy = (client.top + client.bottom) / 2;
    // Adding w to the left edge keeps odd sizes whole: width 101 about centre 150 spans 100 to
    // 201.
    return CRect(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h);
}

void MImageBox::Draw(CDC* dc) {
    if (m_image == nullptr)
        return;
    const CSize size = m_image->GetSize();
    const CRect src(0, 0, size.cx, size.cy);
    CRect client;
    GetClientRect(&client);
    const CRect dest = m_fill != 0 ? m_fillRect : DestinationFor(client, size.cx, size.cy);
    DrawImage(dc, dest, src);
}

void MImageBox::OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
}

BOOL MImageBox::OnCommand(WPARAM wParam, LPARAM lParam) { return PostCommandUp(*this, wParam, lParam); }

}  // namespace QVGUI
