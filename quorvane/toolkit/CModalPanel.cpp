// QVGUI::CModalPanel: a modal dialog whose content is a panel built from a layout file.
#include "CModalPanel.h"

#include <cstdio>

#include "BasePanel.h"
#include "CPrintView.h"
#include "QuorvanePath.h"
#include "mfc/CWinApp.h"

namespace QVGUI {

namespace {

void EnableMainWindow() {
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(TRUE);
}

}  // namespace

CModalPanel::CModalPanel(CWnd* parent, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher, long context,
                         UINT templateId)
    : CDialog(templateId, parent),
      m_context(context),
      m_dispatcher(dispatcher),
      m_parent(parent),
      m_layoutName(layoutName != nullptr ? layoutName : "") {}

CModalPanel::~CModalPanel() { delete m_content; }

BOOL CModalPanel::OnInitDialog() {
    BeginWaitCursor();
    CDialog::OnInitDialog();

    const char* file = QuorvanePath::GetPath(m_layoutName.c_str());
    if (std::FILE* stream = file != nullptr ? std::fopen(file, "rb") : nullptr) {
        unsigned char flag[4];
        CWnd* object = nullptr;
        if (std::fread(flag, 1, 4, stream) == 4) {
            BasePanel::ms_pendingFloating = static_cast<std::uint32_t>(flag[0]) | (static_cast<std::uint32_t>(flag[1]) << 8) |
                                            (static_cast<std::uint32_t>(flag[2]) << 16) |
                                            (static_cast<std::uint32_t>(flag[3]) << 24);
            object = BasePanel::CreateControlFromStream(stream, this);
        }
        m_content = dynamic_cast<BasePanel*>(object);
        if (m_content == nullptr) {
            // Not a panel: the record's object is of no use here, and no panel took the
            // stream over.
            delete object;
            std::fclose(stream);
        }
    }
    if (m_content != nullptr)
        m_content->AttachDispatcher(m_dispatcher, m_context);

    m_printView = static_cast<CPrintView*>(RUNTIME_CLASS(CPrintView)->CreateObject());
    if (m_printView != nullptr) {
        m_printView->CreateChild(this);
        if (!::IsWindow(m_printView->GetSafeHwnd())) {
            delete m_printView;  // a view deletes itself only once it had a window
            m_printView = nullptr;
        }
    }
    // The wait cursor lasts while the content is built; leaving it on would keep the
    // application's wait count raised after every modal panel.
    EndWaitCursor();
    return TRUE;
}

void CModalPanel::OnDestroy() {
    m_printView = nullptr;  // the view goes with the dialog's window
    CDialog::OnDestroy();
}

void CModalPanel::OnOK() { EnableMainWindow(); }

void CModalPanel::OnCancel() {
    EnableMainWindow();
    CDialog::OnCancel();
}

bool CModalPanel::PrintContent(BasePanel* object) {
    if (m_printView == nullptr)
        return false;
    m_printView->SetPanel(object);
    m_printView->Print();
    return true;
}

}  // namespace QVGUI
