// The start logo, the introduction and the lectures on the media library's players.
#include "MediaPlayers.h"

#include <memory>

#include "CMTabData.h"
#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "QuorvanePath.h"
#include "win/win32.h"

namespace {

void PlayLogo(CWnd* owner, const char* script) {
    CWndSoundView logo(209, owner, script);
    if (!logo.CheckScriptPath()) return;
    logo.MoveWnd((::GetSystemMetrics(SM_CXSCREEN) - 1) / 2, (::GetSystemMetrics(SM_CYFULLSCREEN) - 1) / 2, 1, 1);
    logo.MovePlayView(0, 0, 1, 1);
    logo.SetAutoStart();
    logo.SetAutoCenter();
    logo.SetCloseFlags(CWndSoundView::kCloseOnClick | CWndSoundView::kCloseOnKey | CWndSoundView::kCloseAtEnd);
    logo.DoModal();
}

// The introduction's table: row 0 the title and the background picture, row 1 the window's
// size, row 2 the play view, row 3 the progress bar's size, row 4 the script with its
// cross-fade and closing hold (ms) and the caption rectangle.
void PlayIntroduction(CMainFrame*, const char* table) {
    CMTabData data;
    if (!data.Load(QuorvanePath::GetPath(table)) || data.GetRowCount() < 5) return;
    const int width = int(data.GetInt(1, 0, 640)), height = int(data.GetInt(1, 1, 480));
    CIntroduction intro(203, data.GetText(0, 0));
    intro.MoveWnd((::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2,
                  width, height);
    const int vx = int(data.GetInt(2, 0)), vy = int(data.GetInt(2, 1));
    const int vw = int(data.GetInt(2, 2)), vh = int(data.GetInt(2, 3));
    intro.MovePlayView(vx, vy, vw, vh);
    intro.SetProgress(nullptr, vx, vy + vh, int(data.GetInt(3, 0)), int(data.GetInt(3, 1)));
    intro.SetAutoStart();
    if (const char* picture = QuorvanePath::GetPath(data.GetText(0, 1))) intro.SetBackgroundPicture(picture);
    const char* media = QuorvanePath::GetPath(data.GetText(4, 0));
    if (media == nullptr ||
        !intro.SetMedia(media, data.GetInt(4, 1, -1), data.GetInt(4, 2, 0), int(data.GetInt(4, 3)),
                        int(data.GetInt(4, 4)), int(data.GetInt(4, 5)), int(data.GetInt(4, 6))))
        return;
    intro.SetCloseFlags(CWndSoundView::kCloseOnClick | CWndSoundView::kCloseAtEnd);
    intro.DoModal();
}

CWnd* OpenLecture(CMainFrame* frame, const char* script, const char* lecture, const char* picture,
                  const char* caption) {
    auto lectures = std::make_unique<CLectures>(149, frame, lecture);
    if (!lectures->CheckScriptPath()) return nullptr;
    lectures->SetBackground(0xBDBDBD);
    RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    lectures->MoveWnd((work.right - 558) / 2, (work.bottom - 416) / 2, 558, 416);
    lectures->MovePlayView(158, 0, 400, 400);
    lectures->SetEntryButtons(script, 1);
    lectures->SetProgress(picture, 158, 400, 384, 16);
    lectures->SetAutoStart();
    if (!lectures->Create(149, frame)) return nullptr;
    lectures->SetWindowText(caption);
    lectures->ShowWindow(SW_SHOW);
    return lectures.release();
}

}  // namespace

void InstallMediaPlayers() {
    // A service already given (by a host or a test) is kept.
    auto& services = CMainFrame::GetServices();
    if (!services.playLogo) services.playLogo = PlayLogo;
    if (!services.playIntroduction) services.playIntroduction = PlayIntroduction;
    if (!services.openLecture) services.openLecture = OpenLecture;
    g_pfnClipvaneOnIdle = Clipvane_On_Idle;
}
