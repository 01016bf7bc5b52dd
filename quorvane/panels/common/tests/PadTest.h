// Test helpers of the shared panel code: the headless display with the build's
// installation tree, an owner window standing for a sky window, and a page that stands
// for the time, location and view panels (a test double of the panel-flags interface).
#ifndef QVPANELS_COMMON_TESTS_PADTEST_H
#define QVPANELS_COMMON_TESTS_PADTEST_H

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BasePanel.h"
#include "NavigPadWnd.h"
#include "PanelFlags.h"
#include "QuorvanePath.h"
#include "win/win32.h"

namespace pad_test {

// A page with a fixed number of flags and folders, recording what it is given.
class FlagPage : public QVGUI::BasePanel, public QVGUI::PanelFlags {
public:
    FlagPage(CWnd* parent, const char* caption, int id, int flagCount, int folderCount, int height = 80)
        : m_flags(static_cast<std::size_t>(flagCount), 1), m_folders(static_cast<std::size_t>(folderCount), 1) {
        CreateEx(0, nullptr, caption, WS_CHILD, 0, 0, 150, height, parent->GetSafeHwnd(),
                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
    }
    long SetFlags(const std::int32_t* flags, int count) override {
        if (!flags || count > static_cast<int>(m_flags.size()))
            return 0;
        std::copy(flags, flags + count, m_flags.begin());
        history.emplace_back(flags, flags + count);
        return 1;
    }
    long GetFlags(std::int32_t* flags, int count) override {
        if (!flags || count > static_cast<int>(m_flags.size()))
            return 0;
        std::copy(m_flags.begin(), m_flags.begin() + count, flags);
        return 1;
    }
    long GetFolderStates(std::int32_t* states, int count) override {
        if (states && count >= static_cast<int>(m_folders.size()))
            std::copy(m_folders.begin(), m_folders.end(), states);
        return static_cast<long>(m_folders.size());
    }
    std::vector<std::int32_t> m_flags, m_folders;
    std::vector<std::vector<std::int32_t>> history;  // every SetFlags, in order
};

// The headless display, the installation tree of the build (for "QV4Strings.txt").
class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        owner = MakeOwner("Sky Window 1");
    }
    void TearDown() override {
        for (CWnd* w : owners)
            delete w;  // destroys the owned pads, which delete themselves and their pages
        qvwin::PumpMessages();
        EXPECT_TRUE(QVGUI::NavigPadWnd::Pads().empty());
    }
    CWnd* MakeOwner(const char* caption) {
        auto* w = new CWnd;
        w->CreateEx(0, nullptr, caption, WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr);
        owners.push_back(w);
        return w;
    }
    // A pad of owner at (x, y), 162 x 25, shown.
    static QVGUI::NavigPadWnd* MakePad(CWnd* parent, int x, int y) {
        auto* pad = new QVGUI::NavigPadWnd(1, 2);
        if (!pad->Create(parent, x, y, x + 162, y + 25, 1, 2, 1)) {
            delete pad;
            return nullptr;
        }
        return pad;
    }
    static FlagPage* AddPage(QVGUI::NavigPadWnd* pad, const char* caption, int id, int flags = 7, int folders = 4) {
        auto* page = new FlagPage(pad, caption, id, flags, folders);
        pad->AddPage(page, "", 0, 0, 0, 0, nullptr, 0, nullptr);
        pad->ShowCurrentPage();
        return page;
    }
    static RECT WindowRect(CWnd* w) {
        RECT r;
        w->GetWindowRect(&r);
        return r;
    }
    // The screen point of the middle of tab index of pad (painted first).
    static POINT TabCentre(QVGUI::NavigPadWnd* pad, int index) {
        pad->UpdateWindow();
        qvwin::PumpMessages();
        const RECT& r = pad->TabRects().at(static_cast<std::size_t>(index));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        pad->ClientToScreen(&p);
        return p;
    }
    // Presses the left button at from, moves in steps to to, releases there.
    static void Drag(POINT from, POINT to) {
        qvwin::InjectMouseMove(from.x, from.y);
        qvwin::InjectMouseButton(from.x, from.y, 0, true);
        qvwin::PumpMessages();
        for (int i = 1; i <= 4; ++i) {
            qvwin::InjectMouseMove(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
            qvwin::PumpMessages();
        }
        qvwin::InjectMouseButton(to.x, to.y, 0, false);
        qvwin::PumpMessages();
    }

    CWnd* owner = nullptr;
    std::vector<CWnd*> owners;
};

}  // namespace pad_test

#endif  // QVPANELS_COMMON_TESTS_PADTEST_H
