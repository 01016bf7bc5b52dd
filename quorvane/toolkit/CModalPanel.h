// QVGUI::CModalPanel: a modal dialog whose content is a panel built from a layout file
// (the sky diary, the movie options, the user-object export, the object information).
//
// When the dialog initialises it builds its content panel from the layout file through
// the class registry, hands it the command dispatcher and a context value, and creates a
// hidden print view through which the content can be printed (PrintContent).
//
// The content's push button "OK" is the dialog's default button: Enter presses it (a
// content without one is not ended by Enter: OnOK only enables the main window). Escape
// and the close box press the content's "Cancel" button, and end the dialog with IDCANCEL
// when that did not end it. Either way the application's main window is enabled again,
// also when the dialog was opened from a disabled one. The focus starts on the content's
// first control that takes keys; Tab goes through the content's controls.
//
// The wait cursor shows while the content is built (to the end of OnInitDialog).
//
// A layout file that cannot be opened, or whose first record is not a panel, leaves the
// dialog without content; the print view is created all the same and nothing is reported.
#ifndef QVTOOLKIT_CMODALPANEL_H
#define QVTOOLKIT_CMODALPANEL_H

#include <string>

#include "mfc/CDialog.h"

class CPrintView;
namespace CmdDisp {
class CmdDispatcher;
}

namespace QVGUI {

class BasePanel;

// FitDialogClient: sizes dialog so that its client area is width x height, keeping its
// top-left corner unless that would leave part of it off the work area; nothing when it has
// no window. FitDialogToPanel: the same for a client area that holds panel exactly (a
// content panel laid out in pixels then fills its dialog whatever the dialog font made of
// the template).
void FitDialogClient(CWnd* dialog, int width, int height);
void FitDialogToPanel(CWnd* dialog, CWnd* panel);

class CModalPanel : public CDialog {
public:
    // The dialog is made from dialog template templateId with parent as its parent;
    // layoutName is the data path of the content's layout file ("media:layouts:Diary.ldf").
    CModalPanel(CWnd* parent, const char* layoutName, CmdDisp::CmdDispatcher* dispatcher, long context,
                UINT templateId);
    // Deletes the content panel.
    ~CModalPanel() override;

    // PrintContent: gives the print view the panel to print and runs its print command.
    // Returned: true; false when the dialog has no print view (it is not initialised).
    bool PrintContent(BasePanel* object);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

    BasePanel* GetContent() const { return m_content; }
    CPrintView* GetPrintView() const { return m_printView; }

protected:
    // The content's push button of the text (mnemonic marks aside, any case), or null.
    HWND ContentButton(const char* text) const;

    long m_context;
    CmdDisp::CmdDispatcher* m_dispatcher;
    CWnd* m_parent;
    BasePanel* m_content = nullptr;  // owned
    std::string m_layoutName;
    CPrintView* m_printView = nullptr;  // a child window of the dialog; deletes itself with it
    bool m_cancelling = false;          // the content's Cancel is being pressed
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_CMODALPANEL_H
