#include "DiaryRegistration.h"

#include "ClassCreatorTable.h"
#include "DiaryConj.h"
#include "DiaryEclipses.h"
#include "DiaryEvents.h"
#include "DiaryPanel.h"
#include "DiaryPlanets.h"
#include "DiaryPlanetsDraw.h"
#include "Reader.h"

namespace QVGUI {

void RegisterDiaryClasses() {
    using Reanimation::FourCC;
    ClassCreatorTable::Provide(FourCC("diar"), &CDiaryPanel::FromLayout);
    ClassCreatorTable::Provide(FourCC("drst"), &CDiarySheet::FromLayout);
    ClassCreatorTable::Provide(FourCC("drcn"), &CDiaryConj::FromLayout);
    ClassCreatorTable::Provide(FourCC("drec"), &CDiaryEclipses::FromLayout);
    ClassCreatorTable::Provide(FourCC("drev"), &CDiaryEvents::FromLayout);
    ClassCreatorTable::Provide(FourCC("drpl"), &CDiaryPlanets::FromLayout);
    ClassCreatorTable::Provide(FourCC("drpd"), &CDiaryPlanetsDraw::FromLayout);
}

}  // namespace QVGUI
