// QVGUI::Spin and QVGUI::SpinEditsGroup, headless and on the test clock: steps, repeats,
// the settle notice a second after the last release, and the group's bounds and values.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>

#include "CmdIds.h"
#include "Edit.h"
#include "LayoutBytes.h"
#include "Spin.h"
#include "SpinEditsGroup.h"
#include "ToolkitTest.h"
#include "ValueControlsTest.h"
#include "mathvoro.h"

using namespace toolkit_test;

namespace {

// Command code shared by both ends: MakeSpin writes it into the last field of every spin record,
// and W() and Step() build the WM_COMMAND high word from it.
constexpr long kCode = 600;

// A window that records the WM_COMMAND messages it is sent or posted.
class Recorder : public CWnd {
public:
    // Keeps both parameters in order of arrival. For a spin, lParam carries the step: 1 up, -1
    // down, 0 for the settle notice.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        got.emplace_back(static_cast<long>(wParam), static_cast<long>(lParam));
        return TRUE;
    }
    std::vector<std::pair<long, long>> got;
};

// Builds spins and groups from in-memory layout records and drives them with injected mouse input
// or direct messages. Time stands still except inside Advance, so a press and release with no
// Advance between them fall on the same tick.
class SpinTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The lambda reads the fixture's own now, so the tick source has to be taken away again
        // before the fixture is gone; TearDown does that.
        qvwin::SetTickSource([this] { return now; });
        owner.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, host->GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        // Children go before their parents: spins and edits sit inside groups, and groups and bare
        // spins sit inside owner, whose window is destroyed last.
        spins.clear();
        edits.clear();
        groups.clear();
        owner.DestroyWindow();
        qvwin::SetTickSource(nullptr);
        ToolkitTest::TearDown();
    }
    // Advance: the clock runs ms milliseconds in steps of 10, the queue pumped at each.
    void Advance(DWORD ms) {
        // A length that is not a multiple of 10 is rounded up, so 25 moves the clock by 30.
        // Pumping at each step lets timers fall due one after another instead of all at the end.
        for (DWORD t = 0; t < ms; t += 10) {
            now += 10;
            qvwin::PumpMessages();
        }
    }
    template <class T>
    static T* Build(const std::vector<std::string>& fields, CWnd* parent, CWnd* (*creator)(std::FILE*, CWnd*)) {
        // Runs the real creator over a record written from fields. The stream is closed as soon as
        // the creator returns, so the control must have read all it needs by then. The result is
        // null if the creator made some other class.
        LayoutBytes bytes;
        bytes.Record(fields);
        std::FILE* f = bytes.Open();
        CWnd* made = creator(f, parent);
        std::fclose(f);
        return dynamic_cast<T*>(made);
    }
    QVGUI::Spin* MakeSpin(CWnd* parent, long id, int x, int y) {
        // The spin is 16 wide and 22 high, which Press relies on when it aims 8 pixels in and 4
        // pixels from the top or bottom edge.
        auto* spin = Build<QVGUI::Spin>({"nips", "0", std::to_string(id), std::to_string(x), std::to_string(y), "16",
                                         "22", "", "1", "1", "0", "0", std::to_string(kCode)},
                                        parent, &QVGUI::Spin::FromLayout);
        spins.emplace_back(spin);
        return spin;
    }
    // A group at (x, 0) with its edits and spin inside it.
    QVGUI::SpinEditsGroup* MakeGroup(long id, int x, const std::vector<long>& editIds, long minimum, long maximum,
                                     const char* suffix) {
        // The edit ids travel as one text field, each followed by a space: 601, 602 and 603 become
        // "601 602 603 ".
        std::string ids;
        for (long e : editIds)
            ids += std::to_string(e) + " ";
        // The spin's id is always the group's id plus 9, here in the record and again in the
        // MakeSpin call below, so group 300 looks for spin 309. The "2" near the end is the value
        // index that the tests later meet as r.index and as the third number in the store.
        auto* group = Build<QVGUI::SpinEditsGroup>(
            {"pges", "0", std::to_string(id), std::to_string(x), "0", "200", "40", "", "1", "1", "0", "1",
             std::to_string(id + 9), std::to_string(minimum), std::to_string(maximum), ids, "2", "0", suffix},
            &owner, &QVGUI::SpinEditsGroup::FromLayout);
        groups.emplace_back(group);
        // Edits are 30 wide and placed 35 apart, so three of them start at 0, 35 and 70 and the
        // spin follows at 105, still inside the 200-wide group.
        int ex = 0;
        for (long e : editIds) {
            LayoutBytes bytes;
            bytes.Record({"xtde", "1", std::to_string(e), std::to_string(ex), "5", "30", "22", "", "1", "1", "0", "1",
                          "-1", "-1", "0", "0", "0", "202"});
            std::FILE* f = bytes.Open();
            auto edit = std::make_unique<QVGUI::Edit>();
            edit->CreateFromLayout(f, group);
            std::fclose(f);
            edits.push_back(std::move(edit));
            ex += 35;
        }
        MakeSpin(group, id + 9, ex, 5);
        // Called only after the edits and the spin exist as child windows. The 7 given to
        // AttachDispatcher comes back as windowId in the requests.
        group->AfterCreate();
        group->AttachDispatcher(&dispatcher, 7);
        return group;
    }
    // Injects the button at screen coordinates, in the upper half to step up or the lower half to
    // step down, and pumps so the spin has handled it on return. The clock does not move.
    void Press(CWnd* spin, bool lower, bool down) {
        CRect r;
        spin->GetWindowRect(&r);
        qvwin::InjectMouseButton(r.left + 8, lower ? r.bottom - 4 : r.top + 4, 0, down);
        qvwin::PumpMessages();
    }
    static std::string Text(CWnd* w) {
        char buffer[64] = {};
        w->GetWindowText(buffer, sizeof buffer);
        return buffer;
    }
    static void Show(QVGUI::SpinEditsGroup* g, long id, const char* text) {
        ::SetDlgItemText(g->GetSafeHwnd(), static_cast<int>(id), text);
    }
    static std::string Shown(QVGUI::SpinEditsGroup* g, long id) {
        char buffer[64] = {};
        ::GetDlgItemText(g->GetSafeHwnd(), static_cast<int>(id), buffer, sizeof buffer);
        return buffer;
    }
    // Plays the spin's part towards the group without mouse or timers: the spin id in the low
    // word, kCode in the high word, the step in lParam. A delta of 0 stands for the settle notice.
    static void Step(QVGUI::SpinEditsGroup* g, long delta) {
        g->SendMessage(WM_COMMAND, (static_cast<WPARAM>(kCode) << 16) | static_cast<WPARAM>(g->m_spinId), delta);
    }

    DWORD now = 100000;
    Recorder owner;
    RecordingDispatcher dispatcher;
    std::vector<std::unique_ptr<QVGUI::Spin>> spins;
    std::vector<std::unique_ptr<QVGUI::SpinEditsGroup>> groups;
    std::vector<std::unique_ptr<QVGUI::Edit>> edits;
};

using Commands = std::vector<std::pair<long, long>>;
// The wParam expected from a spin: W(90) is 600 * 65536 + 90 = 39321690.
constexpr long W(long id) { return (kCode << 16) | id; }

}  // namespace

TEST_F(SpinTest, ClickStepsOnceAndSettlesASecondAfterRelease) {
    QVGUI::Spin* spin = MakeSpin(&owner, 90, 10, 10);
    Press(spin, false, true);
    Press(spin, false, false);
    EXPECT_EQ(owner.got, (Commands{{W(90), 1}}));
    // Stops 10 ms short of the second counted from the release; the further 30 ms carry the clock
    // to 1020, past it.
    Advance(990);
    EXPECT_EQ(owner.got.size(), 1u) << "no settle before the second is over";
    Advance(30);
    EXPECT_EQ(owner.got, (Commands{{W(90), 1}, {W(90), 0}}));
    EXPECT_EQ(spin->m_settleTimer, 0u);
    // This flag is static, shared by all spins, so one left set here would reach into other tests.
    EXPECT_EQ(QVGUI::Spin::s_bSettlePending, 0);
    Advance(3000);
    EXPECT_EQ(owner.got.size(), 2u) << "one notice, no timer left running";
}

TEST_F(SpinTest, HoldingRepeatsFromTheTwelfthTick) {
    QVGUI::Spin* spin = MakeSpin(&owner, 91, 10, 10);
    Press(spin, true, true);
    EXPECT_EQ(spin->m_state, 2);
    EXPECT_EQ(owner.got, (Commands{{W(91), -1}}));
    // Ticks come every 100 ms, so 1150 ms holds eleven of them without a step. The next 100 ms
    // include the twelfth at 1200, and the 300 after that include those at 1300, 1400 and 1500: 1
    // + 1 + 3 = 5 commands.
    Advance(1150);
    EXPECT_EQ(owner.got.size(), 1u) << "nothing more during the first 1.1 seconds";
    Advance(100);
    EXPECT_EQ(owner.got.size(), 2u) << "the twelfth tick steps";
    Advance(300);
    EXPECT_EQ(owner.got.size(), 5u) << "then one step every 100 ms";
    Press(spin, true, false);
    EXPECT_EQ(spin->m_repeatTimer, 0u);
    EXPECT_EQ(spin->m_holdTime, 0);
    Advance(500);
    EXPECT_EQ(owner.got.size(), 5u) << "the release stops the repeat";
    // 500 + 600 ms after the release the settle second is over, so the sixth command is the 0
    // notice and not another repeat.
    Advance(600);
    ASSERT_EQ(owner.got.size(), 6u);
    EXPECT_EQ(owner.got.back(), std::make_pair(W(91), 0L));
}

TEST_F(SpinTest, DoubleClickMessageStepsTwiceAndKeepsTheSettle) {
    QVGUI::Spin* spin = MakeSpin(&owner, 92, 10, 10);
    // Sent by hand, because a window class without CS_DBLCLKS gets a second WM_LBUTTONDOWN from
    // the system instead of this message. The point (8, 4) is in the upper half, hence two steps
    // of +1.
    spin->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(8, 4));
    qvwin::PumpMessages();
    EXPECT_EQ(owner.got, (Commands{{W(92), 1}, {W(92), 1}}));
    EXPECT_NE(spin->m_repeatTimer, 0u);
    spin->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 4));
    Advance(1100);
    EXPECT_EQ(owner.got.back(), std::make_pair(W(92), 0L));
    EXPECT_EQ(::GetClassLongPtr(spin->GetSafeHwnd(), GCL_STYLE) & CS_DBLCLKS, 0u)
        << "quick clicks are two presses";
}

TEST_F(SpinTest, TwoSpinsOfTwoGroupsEachSendTheirValueOnce) {
    QVGUI::SpinEditsGroup* hours = MakeGroup(300, 0, {301}, 0, 23, "Hour");
    QVGUI::SpinEditsGroup* days = MakeGroup(400, 250, {401}, 1, 31, "Day");
    Show(hours, 301, "10");
    Show(days, 401, "20");
    Press(hours->FromHandle(::GetDlgItem(hours->GetSafeHwnd(), 309)), false, true);
    Press(hours->FromHandle(::GetDlgItem(hours->GetSafeHwnd(), 309)), false, false);
    Advance(500);
    Press(days->FromHandle(::GetDlgItem(days->GetSafeHwnd(), 409)), true, true);
    Advance(300);  // the first spin's second passes while the second is held
    Press(days->FromHandle(::GetDlgItem(days->GetSafeHwnd(), 409)), true, false);
    EXPECT_TRUE(dispatcher.requests.empty()) << "nothing is sent while a spin is pressed";
    // Counted from the hours release, the days spin was pressed at 500 ms and released at 800, and
    // this wait ends at 1900, after both settle times. The 300 ms hold is too short for a repeat,
    // so 20 drops just to 19.
    Advance(1100);
    EXPECT_EQ(Shown(hours, 301), "11");
    EXPECT_EQ(Shown(days, 401), "19");
    ASSERT_EQ(dispatcher.requests.size(), 2u);
    std::vector<std::pair<std::string, std::uint32_t>> sent;
    for (const Request& r : dispatcher.requests) {
        EXPECT_EQ(r.innerId, 106u);
        EXPECT_EQ(r.innerType, 64u);
        EXPECT_EQ(r.windowId, 7u);
        EXPECT_EQ(r.index, 2u);
        sent.emplace_back(r.name, r.value & 0xFFFF);
    }
    // Sorted by name so that the order in which the two groups send does not matter.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::uint32_t>>{{"Day", 19}, {"Hour", 11}}));
    Advance(3000);
    EXPECT_EQ(dispatcher.requests.size(), 2u);
}

TEST_F(SpinTest, GroupBoundsAndLeadingZeros) {
    QVGUI::SpinEditsGroup* month = MakeGroup(500, 0, {501}, 1, 12, "Month");
    const struct {
        const char* before;
        long delta;
        // A step that would leave 1 to 12 leaves the text untouched, so "1" is not even padded,
        // while a real step from 10 to 9 shows "09". The last row settles on 0, below the minimum,
        // and the text also stays.
        const char* after;
    } rows[] = {{"12", 1, "12"}, {"10", -1, "09"}, {"1", -1, "1"}, {"11", 1, "12"}, {"0", 0, "0"}};
    for (const auto& row : rows) {
        Show(month, 501, row.before);
        Step(month, row.delta);
        EXPECT_EQ(Shown(month, 501), row.after) << row.before << " " << row.delta;
    }
    // Minimum and maximum are both 0 here, yet the fields step up to 99 and 59: a group of three
    // edits uses limits of its own.
    QVGUI::SpinEditsGroup* angle = MakeGroup(600, 250, {601, 602, 603}, 0, 0, "Angle");
    Show(angle, 601, "98");
    Show(angle, 602, "59");
    Show(angle, 603, "0");
    Step(angle, 1);
    EXPECT_EQ(Shown(angle, 601), "99") << "the first field is the current one";
    Step(angle, 1);
    EXPECT_EQ(Shown(angle, 601), "99") << "degrees stop at 99";
    ::SetFocus(::GetDlgItem(angle->GetSafeHwnd(), 602));
    angle->SendMessage(WM_COMMAND, 602, -602);  // the minutes' value-complete notice
    EXPECT_EQ(angle->m_currentEdit, 602);
    Step(angle, 1);
    EXPECT_EQ(Shown(angle, 602), "59") << "minutes stop at 59, no carry";
    Step(angle, -1);
    EXPECT_EQ(Shown(angle, 602), "58");
    ::SetFocus(::GetDlgItem(angle->GetSafeHwnd(), 603));
    angle->SendMessage(WM_COMMAND, 603, -603);
    Step(angle, -1);
    EXPECT_EQ(Shown(angle, 603), "0") << "seconds stop at 0";
}

TEST_F(SpinTest, SettleSendsTheValueAndShowsItAgain) {
    QVGUI::SpinEditsGroup* day = MakeGroup(700, 0, {701}, 1, 31, "Day");
    Show(day, 701, "7");
    dispatcher.requests.clear();
    // A settle on a valid value does two things: it sends 7 as a plain integer with flag 1, and it
    // rewrites the text padded to two digits.
    Step(day, 0);
    EXPECT_EQ(Shown(day, 701), "07");
    ASSERT_EQ(dispatcher.requests.size(), 1u);
    EXPECT_EQ(dispatcher.requests[0].value, 7u);
    EXPECT_EQ(dispatcher.requests[0].flag, 1u);

    QVGUI::SpinEditsGroup* angle = MakeGroup(800, 250, {801, 802, 803}, 0, 0, "Lat");
    Show(angle, 801, "12");
    Show(angle, 802, "30");
    Show(angle, 803, "45.5");
    dispatcher.requests.clear();
    // The prefix is put before the group's suffix, "Obs" + "Lat", and the 9 and 3 given here reach
    // the request in place of the attached context 7 and the settle's flag 1.
    angle->HandleValue("Obs", &dispatcher, 9, 3);
    ASSERT_EQ(dispatcher.requests.size(), 1u);
    float radians = 0;
    // An angle travels as the bits of a float inside the 32-bit value, so it is copied out
    // bytewise. Here 12.51264 degrees come to about 0.2184 radians.
    std::memcpy(&radians, &dispatcher.requests[0].value, sizeof radians);
    EXPECT_NEAR(radians, (12 + 30 / 60.0 + 45.5 / 3600.0) * M_PI / 180, 1e-7) << "degrees, minutes, seconds";
    EXPECT_EQ(dispatcher.requests[0].name, "ObsLat");
    EXPECT_EQ(dispatcher.requests[0].windowId, 9u);
    EXPECT_EQ(dispatcher.requests[0].flag, 3u);

    FakeStore store;
    // Only the third number is set, so reading a wrong index would show zeros. The sign appears on
    // the degrees alone: -33, 52, 7.
    store.SetFloats("Lat", {0, 0, static_cast<float>((-33 - 52 / 60.0 - 7 / 3600.0) * M_PI / 180)}, true);
    store.SetInts("Day", {0, 0, 24}, true);
    angle->OnCommandData(nullptr, &store);
    EXPECT_EQ(Shown(angle, 801), "-33");
    EXPECT_EQ(Shown(angle, 802), "52");
    EXPECT_EQ(Shown(angle, 803), "7");
    day->OnCommandData(nullptr, &store);
    EXPECT_EQ(Shown(day, 701), "24") << "value number 2 (field 16)";
}

TEST_F(SpinTest, UnlinkedOddAndDamagedGroupsDoNothing) {
    // Two ids: neither one nor three.
    QVGUI::SpinEditsGroup* odd = MakeGroup(900, 0, {901, 902}, 0, 99, "Odd");
    Show(odd, 901, "5");
    Step(odd, 1);
    EXPECT_EQ(Shown(odd, 901), "5");
    odd->HandleValue(nullptr, &dispatcher, 7, 1);
    EXPECT_TRUE(dispatcher.requests.empty());

    QVGUI::SpinEditsGroup* one = MakeGroup(950, 250, {951}, 0, 99, "One");
    one->m_engineLink = 0;
    Show(one, 951, "5");
    Step(one, 0);
    EXPECT_TRUE(dispatcher.requests.empty()) << "no engine link: nothing sent";
    FakeStore store;
    store.SetInts("One", {0, 0, 40}, true);
    // The store offers 40, but the edit keeps the "05" that the settle padded: without an engine
    // link the group neither sends nor takes values, though it still formats its text.
    one->OnCommandData(nullptr, &store);
    EXPECT_EQ(Shown(one, 951), "05");

    // A record too short for its class fields, and ids of windows that do not exist.
    auto* bare = Build<QVGUI::SpinEditsGroup>({"pges", "0", "990", "0", "100", "50", "20", "", "1", "1"}, &owner,
                                              &QVGUI::SpinEditsGroup::FromLayout);
    groups.emplace_back(bare);
    bare->AfterCreate();
    Step(bare, 1);
    // Points the group at an edit that has no window; the step and SetEnabled must get past the
    // missing control, and the group's own window must still be disabled.
    bare->m_editCount = 1;
    bare->m_editIds = {12345};
    bare->m_currentEdit = 12345;
    Step(bare, 1);
    bare->SetEnabled(0);
    EXPECT_FALSE(bare->IsWindowEnabled());
}
