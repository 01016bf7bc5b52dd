// FrameServices: what the program's modules offer the main frame (the dialogs of brief
// object information, find, user objects and the sky diary, the browser frames, the players
// of the start logo, introduction and lectures, and the home-location panel); each may be
// empty, and a service that is not there leaves its command doing nothing.
//
// The table sits below the panels so that a panel library (find) can offer its dialog
// without reaching up into the shell that builds the frame; the frame reads it through
// CMainFrame::GetServices().
#ifndef QUORVANE_TOOLKIT_FRAMESERVICES_H
#define QUORVANE_TOOLKIT_FRAMESERVICES_H

#include <functional>
#include <string>

#include "CmdDispatcher.h"

class CMainFrame;
class CWnd;
struct SSO_ID;

struct FrameServices {
    // Brief object information (template 140) for the object; returns the dialog's end.
    std::function<int(CMainFrame*, CmdDisp::CmdDispatcher*, long windowId, const SSO_ID&)> briefInfo;
    // The find dialog (template 257) over the frame with a preset category (-1 none); on OK
    // fills the result's command text and name and returns IDOK.
    std::function<int(CWnd* frame, long category, std::string& text, std::string& name)> find;
    // The user-objects dialog (template 148) with a kind (-1 none).
    std::function<int(CMainFrame*, CmdDisp::CmdDispatcher*, long windowId, long kind)> userObjects;
    // The sky diary (template 143) on a page.
    std::function<int(CMainFrame*, CmdDisp::CmdDispatcher*, long windowId, int page)> diary;
    // A browser frame (help or encyclopaedia) made and set up; null when it failed.
    std::function<CWnd*(CMainFrame*, bool help, CmdDisp::CmdDispatcher*)> makeBrowser;
    // Selects a chapter or opens a link in a browser frame.
    std::function<void(CWnd* browser, long chapter)> selectChapter;
    std::function<void(CWnd* browser, const char* link)> openLink;
    // The start logo script (modal); the introduction (modal); a lecture window
    // (modeless, owned by the frame; null when it failed).
    std::function<void(CWnd* owner, const char* script)> playLogo;
    std::function<void(CMainFrame*, const char* table)> playIntroduction;
    std::function<CWnd*(CMainFrame*, const char* script, const char* lecture, const char* picture,
                        const char* caption)>
        openLecture;
    // The home-location modal panel; returns its end code (2001 on OK).
    std::function<int(CMainFrame*)> homeLocation;
};

// The program's one table of services.
FrameServices& GetFrameServices();

#endif  // QUORVANE_TOOLKIT_FRAMESERVICES_H
