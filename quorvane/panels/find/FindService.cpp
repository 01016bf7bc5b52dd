// The find dialog and panel offered to the program: the main frame's find service (command
// 42) and the creator of the layout code "find".
#include "FindService.h"

#include "CFind.h"
#include "ClassCreatorTable.h"
#include "FindPanel.h"
#include "FrameServices.h"
#include "Reader.h"

namespace QVGUI {

void RegisterFind() {
    ClassCreatorTable::Provide(Reanimation::FourCC("find"), &FindPanel::CreateFromLayout);
    GetFrameServices().find = [](CWnd* frame, long category, std::string& text, std::string& name) {
        CFind::SetCategory(static_cast<int>(category));
        CFind dialog(CFind::kTemplate, frame);
        const int end = static_cast<int>(dialog.DoModal());
        if (end == IDOK) {
            text = dialog.GetResultText();
            name = dialog.GetObjectName();
        }
        return end;
    };
}

}  // namespace QVGUI
