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
    ClassCreatorTable::Provide(FourCC("drcn"), &CDiarySheet::CreatePage<CDiaryConj>);
    ClassCreatorTable::Provide(FourCC("drec"), &CDiarySheet::CreatePage<CDiaryEclipses>);
    ClassCreatorTable::Provide(FourCC("drev"), &CDiarySheet::CreatePage<CDiaryEvents>);
    ClassCreatorTable::Provide(FourCC("drpl"), &CDiarySheet::CreatePage<CDiaryPlanets>);
    ClassCreatorTable::Provide(FourCC("drpd"), &CDiaryPlanetsDraw::FromLayout);
}

}  // namespace QVGUI
