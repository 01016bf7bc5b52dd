// The filter sheets and the magnitude entry given to the class registry, so that layouts
// name them by their codes.
#include "ClassCreatorTable.h"
#include "FavorSheet.h"
#include "FilterSheet.h"
#include "GetMag.h"
#include "Reader.h"

namespace {

void RegisterFilterClasses() {
    using Reanimation::FourCC;
    ClassCreatorTable::Provide(FourCC("gmag"), &QVGUI::GetMag::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("ftst"), &QVGUI::FilterSheet::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("ctst"), &QVGUI::ConstellSheet::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("msht"), &QVGUI::MoonSheet::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("fvst"), &QVGUI::FavorSheet::CreateFromLayout);
}

// The program offers them from its start.
const bool kRegistered = (RegisterFilterClasses(), true);

}  // namespace
