// FrameServices: the dialogs and windows the main frame opens through modules above the
// toolkit (brief object information, find, user objects, the sky diary, the browser frames,
// the players of the start logo, introduction and lectures, and the home-location panel).
//
// Each module fills its slots in its Register function; the shell's WireProgram calls them
// all at start-up. The table sits below the panels so that a module offers its dialog
// without reaching up into the shell that builds the frame; the frame reads it through
// CMainFrame::GetServices() and calls a slot through Offers, so that a slot left empty is
// told on the standard error by its name instead of its command doing nothing unseen.
#ifndef QUORVANE_TOOLKIT_FRAMESERVICES_H
#define QUORVANE_TOOLKIT_FRAMESERVICES_H

#include <functional>
#include <string>
#include <vector>

#include "CmdDispatcher.h"

class CMainFrame;
class CWnd;
struct SSO_ID;

// The end code of the home-location panel on OK: the id of its OK button (the panel's
// kHomeOkButton, layout HomeLocation.ldt).
constexpr int kHomeLocationOk = 2001;

struct FrameServices {
    // Brief object information (template 140) for the object; returns the dialog's end.
    std::function<int(CWnd* frame, CmdDisp::CmdDispatcher*, long windowId, const SSO_ID&)> briefInfo;
    // The find dialog (template 257) over the frame with a preset category (-1 none); on OK
    // fills the result's command text and name and returns IDOK.
    std::function<int(CWnd* frame, long category, std::string& text, std::string& name)> find;
    // The user-objects dialog (template 148) with a kind (-1 none).
    std::function<int(CWnd* frame, CmdDisp::CmdDispatcher*, long windowId, long kind)> userObjects;
    // The sky diary (template 143) on a page.
    std::function<int(CWnd* frame, CmdDisp::CmdDispatcher*, long windowId, int page)> diary;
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
    // The home-location modal panel; returns its end code (kHomeLocationOk on OK).
    std::function<int(CWnd* frame)> homeLocation;

    // The names of the slots that are empty, in the order above.
    std::vector<const char*> EmptySlots() const;
};

// Whether the slot is filled; an empty one is told on the standard error, naming it
// ("the main frame's service 'find' was never installed").
void ReportEmptyService(const char* name);
template <class Slot>
bool Offers(const Slot& slot, const char* name) {
    if (slot)
        return true;
    ReportEmptyService(name);
    return false;
}

// The program's one table of services.
FrameServices& GetFrameServices();

#endif  // QUORVANE_TOOLKIT_FRAMESERVICES_H
