// The magnitude entry on a real X server, as a filter sheet's pop-up button opens it: the
// button's entry item opens the installed "GetMag.ldf" in its modal frame, 6 is typed
// through XTest and OK clicked; command 700 carries 6 on the button's own dispatcher, the
// button shows it and sends it to the engine as a value of kind 5. The entry panel is left
// in the build folder as magnitude_entry.png. Without DISPLAY the test is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../../toolkit/tests/LayoutBytes.h"
#include "ClassCreatorTable.h"
#include "FilterClasses.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FilterPopButton.h"
#include "FilterSheet.h"
#include "GetMag.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "Reader.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "X11Test.h"  // Xlib after the test framework
#include "CmdIds.h"

using namespace x11_test;

namespace {

// The element values that reach the engine (command 4 carrying 106).
struct Engine {
    long On(unsigned long, CmdDisp::CmdData* data) {
        auto* envelope = dynamic_cast<CmdDisp::Command*>(data);
        if (!envelope) return 1;
        if (auto* e = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ElementModifier>*>(envelope->m_payload))
            values.emplace_back(e->m_value.value0, e->m_value.index);
        return 0;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> values;
};

struct Entered {
    long On(unsigned long, CmdDisp::CmdData* data) {
        if (auto* d = dynamic_cast<CmdDisp::TCmdData<long>*>(data)) values.push_back(d->m_value);
        return 1;  // the button takes it too
    }
    std::vector<long> values;
};

void EndStuck(HWND dialog, UINT, UINT_PTR, DWORD) { ::EndDialog(dialog, IDABORT); }

TEST(MagnitudeEntryX11, SixTypedAndAcceptedReachesTheButton) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (run under xvfb-run)";
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    ClassCreatorTable::Clear();
    ClassCreatorTable::RegisterAll();
    QVGUI::RegisterFilterClasses();

    CWnd host;
    host.CreateEx(0, nullptr, "Sky filters", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 200, nullptr, nullptr);
    CmdDisp::CmdDispatcher window;
    Engine engine;
    window.Insert(CmdDisp::CmdEngineRequest,
                  new CmdDisp::THandlesrItem<Engine>(CmdDisp::CmdEngineRequest, &engine, &Engine::On));
    // A stars sheet with the faint-limit button: items "Off, 4, 5, 6, Other..." (5 the entry).
    LayoutBytes bytes;
    bytes.U32(0).Record({"ftst", "0", "500", "0", "0", "400", "120", "Stars", "1", "1", "0", "0", "0", "0", "0", "", "star"});
    bytes.U32(1).Record({"fpop", "0", "60", "10", "10", "120", "22", "", "1", "1", "-1", "-1", "0", "Off\r4\r5\r6\rOther...\r",
                         "-1", "1", "1", "Magnitude", "1", "1", "2", "0", "5"});
    auto* sheet = dynamic_cast<QVGUI::FilterSheet*>(ClassCreatorTable::Find(Reanimation::FourCC("ftst"))(bytes.Open(), &host));
    ASSERT_NE(sheet, nullptr);
    sheet->AttachDispatcher(&window, 7);
    auto* button = dynamic_cast<QVGUI::FilterPopButton*>(sheet->FindControl(60));
    ASSERT_NE(button, nullptr);
    Entered entered;
    button->PrivateDispatcher().Insert(
        CmdDisp::CmdMagnitudeEntered,
        new CmdDisp::THandlesrItem<Entered>(CmdDisp::CmdMagnitudeEntered, &entered, &Entered::On));
    x11_test::Settle(dpy, 200);

    int phase = 0;
    Screenshot shot;
    auto last = std::chrono::steady_clock::now();
    qvwin::SetIdleHook([&] {
        // The entry panel's modal frame (titled by the template or by the panel).
        HWND frame = ::FindWindow(nullptr, "Magnitude");
        if (!frame) frame = ::FindWindow(nullptr, "Magnitude limit");
        QVGUI::GetMag* entry = nullptr;
        for (HWND c = frame ? ::GetWindow(frame, GW_CHILD) : nullptr; c && !entry; c = ::GetWindow(c, GW_HWNDNEXT))
            entry = dynamic_cast<QVGUI::GetMag*>(CWnd::FromHandle(c));
        if (!entry || !::IsWindowVisible(frame) || !ShownOnServer(dpy, frame))
            return std::chrono::steady_clock::now() - last < std::chrono::seconds(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(300)) return true;
        last = std::chrono::steady_clock::now();
        CWnd* dialog = CWnd::FromHandle(frame);
        if (phase == 0) {
            phase = 1;
            ::SetTimer(frame, 77, 20000, &EndStuck);
            XRaiseWindow(dpy, qvwin::NativeWindow(frame));
            CWnd* f = entry->FindControl(QVGUI::GetMag::kValueField);
            if (!f) return false;
            const CRect r = ScreenRect(f);
            Click(dpy, r.left + 5, r.top + r.Height() / 2);
            TypeText(dpy, "6");
        } else if (phase == 1) {
            phase = 2;
            Settle(dpy, 100);
            EXPECT_TRUE(shot.Take(dpy, ScreenRect(dialog)));
            shot.SavePng((std::string(QUORVANE_BINARY_DIR) + "/magnitude_entry.png").c_str());
            CWnd* ok = entry->FindControl(QVGUI::GetMag::kAccept);
            if (!ok) return false;
            const CRect r = ScreenRect(ok);
            Click(dpy, r.CenterPoint().x, r.CenterPoint().y);
        }
        dialog->PostMessage(WM_NULL, 0, 0);
        return true;
    });
    button->SendMessage(WM_COMMAND, 5, 0);  // the entry item, as the menu chooses it
    qvwin::SetIdleHook(nullptr);

    EXPECT_EQ(phase, 2);
    EXPECT_EQ(entered.values, std::vector<long>{6});
    EXPECT_EQ(button->m_enteredValue, 6);
    ASSERT_FALSE(engine.values.empty());
    EXPECT_EQ(engine.values.back(), (std::pair<std::uint32_t, std::uint32_t>{6, 5})) << "106 with value 6, kind 5";
    // The entry panel as shown: its field holds a dark 6 on white, the buttons their faces.
    ASSERT_GT(shot.width, 0);
    const CRect whole(shot.left, shot.top, shot.left + shot.width, shot.top + shot.height);
    EXPECT_GT(shot.Count(whole, RGB(0, 0, 0), 60), 40) << "texts drawn";
    EXPECT_GT(shot.Count(whole, ::GetSysColor(COLOR_BTNFACE), 8), shot.width * shot.height / 4) << "panel face";

    window.RemoveAll();
    sheet->DestroyWindow();
    delete sheet;
    host.DestroyWindow();
    ClassCreatorTable::Clear();
    QuorvanePath::SetInstallDir("");
    XCloseDisplay(dpy);
}

}  // namespace
