// The sky diary's layout codes in the class registry and its dialog in the main frame's
// table of services.
#include "DiaryRegistration.h"

#include "ClassCreatorTable.h"
#include "DiaryConj.h"
#include "DiaryEclipses.h"
#include "DiaryEvents.h"
#include "DiaryPanel.h"
#include "DiaryPlanets.h"
#include "DiaryPlanetsDraw.h"
#include "FrameServices.h"
#include "Reader.h"

namespace QVGUI {

// Each code is paired with a function that builds the window for it from a layout stream. The
// diary slot gets a lambda without captures that hands its four arguments to OpenDiary and returns
// the result.
void RegisterDiary() {
    using Reanimation::FourCC;
    ClassCreatorTable::Provide(FourCC("diar"), &CDiaryPanel::FromLayout);
    ClassCreatorTable::Provide(FourCC("drst"), &CDiarySheet::FromLayout);
    // The four result pages share the template CreatePage, which CDiarySheet::FromLayout uses too,
    // so a new page class needs only its own line here.
    ClassCreatorTable::Provide(FourCC("drcn"), &CDiarySheet::CreatePage<CDiaryConj>);
    ClassCreatorTable::Provide(FourCC("drec"), &CDiarySheet::CreatePage<CDiaryEclipses>);
    ClassCreatorTable::Provide(FourCC("drev"), &CDiarySheet::CreatePage<CDiaryEvents>);
    ClassCreatorTable::Provide(FourCC("drpl"), &CDiarySheet::CreatePage<CDiaryPlanets>);
    ClassCreatorTable::Provide(FourCC("drpd"), &CDiaryPlanetsDraw::FromLayout);
    GetFrameServices().diary = [](CWnd* frame, CmdDisp::CmdDispatcher* dispatcher, long windowId, int page) {
        return OpenDiary(frame, dispatcher, windowId, page);
    };
}

}  // namespace QVGUI
