// The user-objects dialog offered to the program: the creators of its layout codes and the
// main frame's command 43 (see UserObjectPanel.h).
#include "ClassCreatorTable.h"
#include "FrameServices.h"
#include "Reader.h"
#include "UserObjectPanel.h"

namespace QVGUI {

// Declared here rather than in a header, so each signature and the enclosing namespace must match
// the definition exactly, or the program fails to link.
CWnd* CreateAsterSheet(std::FILE* s, CWnd* p);
CWnd* CreateCometSheet(std::FILE* s, CWnd* p);
CWnd* CreateCraftSheet(std::FILE* s, CWnd* p);
CWnd* CreateCraftTLESheet(std::FILE* s, CWnd* p);
CWnd* CreateStarSheet(std::FILE* s, CWnd* p);
CWnd* CreateDSOSheet(std::FILE* s, CWnd* p);

// Until this has run, the frame services do not hold this dialog's opener.
void RegisterUserObjects() {
    using Reanimation::FourCC;
    ClassCreatorTable::Provide(FourCC("usob"), &CUserObjectList::FromLayout);
    ClassCreatorTable::Provide(FourCC("usoa"), &CreateAsterSheet);
    ClassCreatorTable::Provide(FourCC("usoc"), &CreateCometSheet);
    ClassCreatorTable::Provide(FourCC("ussc"), &CreateCraftSheet);
    // Two-line sets share the spacecraft record and kind but are edited on a page of their own, so
    // five kinds need six page codes.
    ClassCreatorTable::Provide(FourCC("usst"), &CreateCraftTLESheet);
    ClassCreatorTable::Provide(FourCC("usos"), &CreateStarSheet);
    ClassCreatorTable::Provide(FourCC("usod"), &CreateDSOSheet);
    ClassCreatorTable::Provide(FourCC("usep"), &CUserObjectExport::FromLayout);
    ClassCreatorTable::Provide(FourCC("uscc"), &CUSSCChoserPanel::FromLayout);
    GetFrameServices().userObjects = [](CWnd* frame, CmdDisp::CmdDispatcher* dispatcher, long windowId, long kind) {
        // The kind (0 asteroids, 1 comets, 2 spacecraft, then stars and deep-sky objects) fits a
        // short, so the narrowing loses nothing.
        CUserObjectPanel dialog(frame, dispatcher, windowId, kUserObjectsTemplate, static_cast<short>(kind));
        // DoModal returns only once the dialog has ended, so the local object outlives its use.
        return static_cast<int>(dialog.DoModal());
    };
}

}  // namespace QVGUI
