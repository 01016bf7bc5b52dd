// Test helper: a stand-in for the magnitude-entry panel ("gmag"), built by the filter
// pop-up button from GetMag.ldf: an edit field (303) and an OK button (302). OK runs
// command 700 with the typed number on the dispatcher the panel was given, then ends its
// modal dialog.
#ifndef QVTOOLKIT_TESTS_GETMAGSTANDIN_H
#define QVTOOLKIT_TESTS_GETMAGSTANDIN_H

#include <cstdlib>

#include "BasePanel.h"
#include "CmdDispatcher.h"
#include "TCmdData.h"
#include "mfc/CWnd.h"
#include "CmdIds.h"

namespace toolkit_test {

class GetMagStandIn : public QVGUI::BasePanel {
public:
    static constexpr int kEdit = 303;
    static constexpr int kOk = 302;

    GetMagStandIn(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {
        edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, 70, 8, 100, 24, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEdit)));
        edit.SetFocus();
        current = this;
    }
    ~GetMagStandIn() override {
        if (current == this)
            current = nullptr;
    }
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) { return new GetMagStandIn(parent, stream); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) != kOk)
            return BasePanel::OnCommand(wParam, lParam);
        char text[32] = {};
        edit.GetWindowText(text, sizeof text);
        CmdDisp::TCmdData<long> typed(nullptr, std::atol(text));
        if (m_dispatcher != nullptr)
            m_dispatcher->Run(CmdDisp::CmdMagnitudeEntered, 4, &typed, 0);
        if (CWnd* dialog = GetParent())
            dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

    CWnd edit;
    static inline GetMagStandIn* current = nullptr;
};

}  // namespace toolkit_test

#endif  // QVTOOLKIT_TESTS_GETMAGSTANDIN_H
