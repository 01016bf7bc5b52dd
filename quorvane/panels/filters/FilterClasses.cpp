// The filter sheets and the magnitude entry given to the class registry.
#include "FilterClasses.h"

#include "ClassCreatorTable.h"
#include "FavorSheet.h"
#include "FilterSheet.h"
#include "GetMag.h"
#include "Reader.h"

namespace QVGUI {

void RegisterFilterClasses() {
    using Reanimation::FourCC;
    ClassCreatorTable::Provide(FourCC("gmag"), &GetMag::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("ftst"), &FilterSheet::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("ctst"), &ConstellSheet::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("msht"), &MoonSheet::CreateFromLayout);
    ClassCreatorTable::Provide(FourCC("fvst"), &FavorSheet::CreateFromLayout);
}

}  // namespace QVGUI
