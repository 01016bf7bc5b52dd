// QvDoc::DocManager: the movie recorder's capture (801, 802, frames after 68).
#include <algorithm>

#include "CmdIds.h"
#include "DocManager.h"
#include "SkyDocument.h"
#include "TCmdData.h"

namespace QvDoc {

long DocManager::OnCapture(SkyDocument& doc, unsigned long id, CmdDisp::CmdData* data) {
    if (id == CmdDisp::CmdMovieCaptureEnd) {
        m_captures.erase(doc.Id());
        return 0;
    }
    auto* p = dynamic_cast<CmdDisp::TCmdData<Facetra::_MovieRecInitStruct*>*>(data);
    if (p == nullptr || p->m_value == nullptr)
        return 1;
    // The area as far as it lies in the window; the record is given the clipped area, which
    // is the size of every frame.
    Capture c;
    c.record = p->m_value;
    c.left = std::min<long>(c.record->left, doc.ClientWidth());
    c.top = std::min<long>(c.record->top, doc.ClientHeight());
    c.right = std::clamp<long>(c.record->right, c.left, doc.ClientWidth());
    c.bottom = std::clamp<long>(c.record->bottom, c.top, doc.ClientHeight());
    c.record->left = static_cast<std::uint16_t>(c.left);
    c.record->top = static_cast<std::uint16_t>(c.top);
    c.record->right = static_cast<std::uint16_t>(c.right);
    c.record->bottom = static_cast<std::uint16_t>(c.bottom);
    m_captures[doc.Id()] = std::move(c);
    return 0;
}

void DocManager::TakeFrame(SkyDocument& doc) {
    auto it = m_captures.find(doc.Id());
    if (it == m_captures.end())
        return;
    Capture& c = it->second;
    if (!doc.CaptureArea(c.left, c.top, c.right, c.bottom, c.frame))
        return;
    c.record->pixelFormat = 8;
    c.record->frameBits = c.frame.data();
    if (CmdDisp::CmdDispatcher* window = doc.Window()) {
        CmdDisp::TCmdData<long> done(0);
        window->Run(CmdDisp::CmdMovieFrameDone, 4, &done, 0);
    }
}

}  // namespace QvDoc
