// FindStandIn: while it lives, the main frame's find service is a stand-in that answers
// Cancel at once and counts the times it was opened. The keyboard tests check that Ctrl+F
// reaches the find dialog; the dialog itself is driven by its own tests, and a real one left
// open would take the keys the rest of a test sends.
#ifndef QUORVANE_SHELL_TESTS_FINDSTANDIN_H
#define QUORVANE_SHELL_TESTS_FINDSTANDIN_H

#include <string>

#include "CMainFrame.h"

class FindStandIn {
public:
    FindStandIn() : saved_(CMainFrame::GetServices().find) {
        CMainFrame::GetServices().find = [this](CWnd*, long, std::string&, std::string&) {
            return ++opened_, IDCANCEL;
        };
    }
    ~FindStandIn() { CMainFrame::GetServices().find = saved_; }
    FindStandIn(const FindStandIn&) = delete;
    FindStandIn& operator=(const FindStandIn&) = delete;
    int Opened() const { return opened_; }

private:
    decltype(CMainFrame::GetServices().find) saved_;
    int opened_ = 0;
};

#endif  // QUORVANE_SHELL_TESTS_FINDSTANDIN_H
