// QVGUI::MiddleMagText: a label that shows a magnitude of its sky window.
#include "MiddleMagText.h"

#include <cstdio>

#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "TCmdData.h"
#include "THandlesrItem.h"

namespace QVGUI {

namespace {

// A label subscribes to one of two magnitude reports through a dispatcher and shows the latest
// value as text. AttachDispatcher picks the ask and report ids from m_which, registers OnMagnitude
// and then sends the ask; OnMagnitude formats a report into m_display, which OnPaint copies to the
// window when the two differ. CreateFromLayout has to run before AttachDispatcher, because it
// reads m_which from the layout.
constexpr unsigned long kAskFirst = CmdDisp::CmdMagnitudeValue, kAskSecond = CmdDisp::CmdAskMagnitudeSecond,
                        kReportFirst = CmdDisp::CmdMagnitudeFirst, kReportSecond = CmdDisp::CmdMagnitudeSecond;
constexpr unsigned long kRequestType = 52;

}  // namespace

MiddleMagText::MiddleMagText() = default;

MiddleMagText::~MiddleMagText() {
    // The handler was built with a pointer to this label, so it must leave the dispatcher before
    // the label is gone.
    if (m_dispatcher != nullptr && m_item != nullptr)
        m_dispatcher->Remove(m_item);
}

CWnd* MiddleMagText::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* text = new MiddleMagText;
    text->CreateFromLayout(stream, parent);
    return text;
}

bool MiddleMagText::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    const bool made = Static::CreateFromLayout(stream, parent);
    if (GetFieldCount() >= 14) {
        if (m_textColor == kNoColour)
            m_textColor = ::GetSysColor(COLOR_BTNTEXT);
        if (m_backColor == kNoColour)
            m_backColor = ::GetSysColor(COLOR_BTNFACE);
    }
    // Field 14 exists only from 15 fields on; a shorter record leaves m_which at 0, the first
    // magnitude.
    if (GetFieldCount() > 14)
        m_which = m_fields[14].AsLong();
    m_display = m_windowText;
    return made;
}

void MiddleMagText::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    // A repeated attach takes the old handler back first, so the label is not registered twice; a
    // null dispatcher only detaches.
    if (m_dispatcher != nullptr && m_item != nullptr)
        m_dispatcher->Remove(m_item);
    m_item = nullptr;
    m_dispatcher = dispatcher;
    m_context = context;
    if (dispatcher == nullptr)
        return;
    m_listenId = m_which == 0 ? kReportFirst : kReportSecond;
    const unsigned long ask = m_which == 0 ? kAskFirst : kAskSecond;
    m_item = new CmdDisp::THandlesrItem<MiddleMagText>(static_cast<std::uint32_t>(m_listenId), this,
                                                        &MiddleMagText::OnMagnitude);
    // The handler goes in before the ask is run, so that an answer given during Run already finds
    // it.
    dispatcher->Insert(m_listenId, m_item);
    CmdDisp::Command command(static_cast<std::uint32_t>(ask), kRequestType, static_cast<std::uint32_t>(context),
                             new CmdDisp::TCmdData<long>(nullptr, 1));
    dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
}

long MiddleMagText::OnMagnitude(unsigned long, CmdDisp::CmdData* data) {
    auto* value = dynamic_cast<CmdDisp::TCmdData<unsigned short>*>(data);
    if (value == nullptr)
        return 1;
    char text[32];
    // A report of 0 gives "-2.00" and 85 gives "6.50". The rounding in 0.1f adds less than 0.0001
    // even at 65535, so two decimals do not show it.
    std::snprintf(text, sizeof text, "%2.2f",
                  static_cast<double>(value->m_value) * static_cast<double>(0.1f) - static_cast<double>(2.0f));
    m_display = text;
    // A report may arrive while there is no window; m_display then keeps the text until OnPaint
    // writes it.
    if (::IsWindow(m_hWnd)) {
        SetWindowText(text);
        InvalidateRect(nullptr, TRUE);
    }
    return 0;
}

void MiddleMagText::OnPaint() {
    char shown[64] = {};
    GetWindowText(shown, sizeof shown);
    if (m_display != shown)
        SetWindowText(m_display.c_str());
    Static::OnPaint();
}

}  // namespace QVGUI
