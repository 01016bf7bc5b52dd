// The sheets' tests: the filter panel's place, a window that records the commands a sheet
// posts on to it.
#ifndef QVFILTERS_TESTS_SHEETHOST_H
#define QVFILTERS_TESTS_SHEETHOST_H

#include <vector>

#include "mfc/CWnd.h"

namespace filters_test {

class RecordingPanel : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND) posted.push_back(static_cast<long>(LOWORD(wParam)));
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<long> posted;
};

}  // namespace filters_test

#endif  // QVFILTERS_TESTS_SHEETHOST_H
