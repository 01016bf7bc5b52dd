// Linked into the program as an object of its own: at start the sky diary's classes join
// the class registry and the main frame's Sky Diary commands open the diary.
#include "CMainFrame.h"
#include "DiaryPanel.h"
#include "DiaryRegistration.h"

namespace {

struct DiaryInProgram {
    DiaryInProgram() {
        QVGUI::RegisterDiaryClasses();
        CMainFrame::GetServices().diary = [](CMainFrame* frame, CmdDisp::CmdDispatcher* dispatcher, long windowId,
                                             int page) { return QVGUI::OpenDiary(frame, dispatcher, windowId, page); };
    }
} g_diaryInProgram;

}  // namespace
