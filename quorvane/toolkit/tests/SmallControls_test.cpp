// QVGUI::MiddleMagText, QVGUI::MProgressCtrl, QVGUI::Separator and QVGUI::Border3D, headless.
#include <cstdio>
#include <memory>

#include "Border3D.h"
#include "CmdIds.h"
#include "Edit.h"
#include "LayoutBytes.h"
#include "MProgressCtrl.h"
#include "MiddleMagText.h"
#include "Separator.h"
#include "TCmdData.h"
#include "ToolkitTest.h"
#include "ValueControlsTest.h"

using namespace toolkit_test;

namespace {

// Writes the fields as one record, hands the stream to the class's creator and gives the result to
// the caller to own. It is null if the creator made another type. The parent must outlive the
// control.
template <class T>
std::unique_ptr<T> Build(const std::vector<std::string>& fields, CWnd* parent, CWnd* (*creator)(std::FILE*, CWnd*)) {
    LayoutBytes bytes;
    bytes.Record(fields);
    std::FILE* f = bytes.Open();
    CWnd* made = creator(f, parent);
    std::fclose(f);
    return std::unique_ptr<T>(dynamic_cast<T*>(made));
}

// A window that records the WM_COMMAND messages it gets, as (wParam, lParam).
class CommandRecorder : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The high word holds the notification code. Only messages with code 0 are kept, so
        // notifications such as EN_CHANGE, which edits send while being set up, do not disturb the
        // comparison. All are reported as handled.
        if (HIWORD(wParam) == 0)
            got.emplace_back(static_cast<long>(wParam), static_cast<long>(lParam));
        return TRUE;
    }
    std::vector<std::pair<long, long>> got;
};

// The buffer starts zeroed, so a window without text gives an empty string; longer texts are cut
// to 63 characters.
std::string Text(CWnd* w) {
    char buffer[64] = {};
    w->GetWindowText(buffer, sizeof buffer);
    return buffer;
}

// The last field picks the value: 0 listens to the first magnitude and 1 to the second. The text
// -- stands until a report arrives.
std::unique_ptr<QVGUI::MiddleMagText> MagText(CWnd* parent, long id, const char* which) {
    return Build<QVGUI::MiddleMagText>(
        {"xtmm", "0", std::to_string(id), "10", "10", "60", "20", "--", "1", "1", "0", "1", "0,0,0", "x", which},
        parent, &QVGUI::MiddleMagText::FromLayout);
}

}  // namespace

TEST_F(ToolkitTest, MagnitudeTextAsksListensAndShowsTwoDecimals) {
    // Declared before the texts, so it outlives them: they take their handlers off it when they
    // are destroyed.
    RecordingDispatcher window;
    auto first = MagText(host, 801, "0");
    auto second = MagText(host, 802, "1");
    first->AttachDispatcher(&window, 7);
    second->AttachDispatcher(&window, 7);
    // Attaching sends one request at once, 170 for the first value and 171 for the second, with
    // the attached context 7 in the third place.
    EXPECT_EQ(window.requests, (std::vector<Request>{{170, 52, 7, 'l', "", 1, 0, 0}, {171, 52, 7, 'l', "", 1, 0, 0}}));

    const struct {
        unsigned long id;
        unsigned short value;
        const char* first;
        const char* second;
    } rows[] = {{172, 65, "4.50", "--"}, {172, 0, "-2.00", "--"}, {173, 100, "-2.00", "8.00"}};
    for (const auto& row : rows) {
        CmdDisp::TCmdData<unsigned short> report(nullptr, row.value);
        // Run gives 0 when a handler took the report and 1 when none did, as the long payload
        // below shows.
        EXPECT_EQ(window.Run(row.id, 4, &report, 0), 0);
        qvwin::PumpMessages();
        EXPECT_EQ(Text(first.get()), row.first) << row.id << " " << row.value;
        EXPECT_EQ(Text(second.get()), row.second) << row.id << " " << row.value;
    }
    CmdDisp::TCmdData<long> other(nullptr, 5);
    EXPECT_EQ(window.Run(CmdDisp::CmdMagnitudeFirst, 4, &other, 0), 1) << "another payload is not handled";

    // Two texts on one id: destroying one leaves the other's handler in place.
    auto twin = MagText(host, 803, "0");
    twin->AttachDispatcher(&window, 7);
    first.reset();
    CmdDisp::TCmdData<unsigned short> report(nullptr, 85);
    window.Run(CmdDisp::CmdMagnitudeFirst, 4, &report, 0);
    EXPECT_EQ(Text(twin.get()), "6.50");
    twin.reset();
    second.reset();
    // Each text has removed its own handler, so none is left pointing at a destroyed object.
    EXPECT_EQ(window.GetHandlersNumber(), 0);
}

TEST_F(ToolkitTest, ProgressBarFromItsRecordAndItsDefaults) {
    auto bar = Build<QVGUI::MProgressCtrl>(
        {"rgrp", "0", "810", "10", "10", "200", "16", "", "1", "1", "0", "200", "20", "100", "1", "0"}, host,
        &QVGUI::MProgressCtrl::FromLayout);
    ASSERT_NE(bar, nullptr);
    int low = -1, high = -1;
    bar->GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 200);
    EXPECT_EQ(bar->GetPos(), 100);
    EXPECT_TRUE(bar->GetStyle() & PBS_SMOOTH);
    qvwin::PumpMessages();
    // Position 100 of 200 on a bar 200 pixels wide fills about the left 100, so column 50 is
    // highlighted and column 150 is not.
    EXPECT_EQ(qvwin::WindowPixel(bar->GetSafeHwnd(), 50, 8), ::GetSysColor(COLOR_HIGHLIGHT)) << "half full";
    EXPECT_NE(qvwin::WindowPixel(bar->GetSafeHwnd(), 150, 8), ::GetSysColor(COLOR_HIGHLIGHT));

    // Only the ten common fields, so the range 0 to 100, position 0 and step 10 are the class
    // defaults.
    auto plain = Build<QVGUI::MProgressCtrl>({"rgrp", "0", "811", "10", "40", "200", "16", "", "1", "1"}, host,
                                             &QVGUI::MProgressCtrl::FromLayout);
    plain->GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(plain->GetPos(), 0);
    plain->StepIt();
    EXPECT_EQ(plain->GetPos(), 10) << "step 10";
}

TEST_F(ToolkitTest, SeparatorLinesPicturesAndForwardedCommands) {
    // A sunken horizontal line in the middle of a separator that is not at the origin.
    auto line = Build<QVGUI::Separator>(
        {"trps", "0", "820", "30", "40", "100", "10", "", "1", "1", "0", "2", "1", "-1", "-1", "0", "0"}, host,
        &QVGUI::Separator::FromLayout);
    qvwin::PumpMessages();
    HWND h = line->GetSafeHwnd();
    // The middle of a height of 10 is row 5, so the two-pixel line takes rows 5 and 6: shadow over
    // highlight for sunken. Row 2 is plain background. Drawing in the parent's coordinates would
    // miss these pixels, as the separator sits at (30, 40).
    EXPECT_EQ(qvwin::WindowPixel(h, 50, 5), ::GetSysColor(COLOR_3DSHADOW)) << "top of the sunken line";
    EXPECT_EQ(qvwin::WindowPixel(h, 50, 6), ::GetSysColor(COLOR_3DHILIGHT)) << "bottom of the sunken line";
    EXPECT_EQ(qvwin::WindowPixel(h, 50, 2), ::GetSysColor(COLOR_3DFACE));

    auto raised = Build<QVGUI::Separator>(
        {"trps", "0", "821", "150", "40", "10", "60", "", "1", "1", "0", "1", "0", "-1", "-1", "1", "0"}, host,
        &QVGUI::Separator::FromLayout);
    qvwin::PumpMessages();
    // This one is vertical, so its line is at column 5 of 10, and raised puts the highlight first.
    // Column 1 lies beside the line and shows the fill colour.
    EXPECT_EQ(qvwin::WindowPixel(raised->GetSafeHwnd(), 5, 30), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(qvwin::WindowPixel(raised->GetSafeHwnd(), 1, 30), ::GetSysColor(COLOR_3DSHADOW)) << "fill 1";

    // Picture left 0 and top -1: the picture (nothing before the panel lends it).
    auto picture = Build<QVGUI::Separator>(
        {"trps", "0", "822", "200", "40", "20", "20", "", "1", "1", "0", "2", "0", "0", "-1", "0", "0"}, host,
        &QVGUI::Separator::FromLayout);
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(135));
    // The picture must be handed over before messages are pumped, so that the paint which follows
    // can draw it.
    picture->SetAuxValue(&strip);
    qvwin::PumpMessages();
    EXPECT_EQ(qvwin::WindowPixel(picture->GetSafeHwnd(), 0, 1), RGB(255, 255, 255))
        << "the strip's top-left pixel (the spin's white edge), one row down: the picture starts at row -1";

    // Commands of an Edit inside a frame or a separator reach the panel unchanged.
    CommandRecorder owner;
    owner.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 100, 400, 200, host->GetSafeHwnd(), nullptr);
    auto frame = Build<QVGUI::Border3D>({"d3rb", "0", "830", "10", "10", "200", "60", "", "1", "1", "1"}, &owner,
                                        &QVGUI::Border3D::FromLayout);
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_CLIENTEDGE);
    auto divider = Build<QVGUI::Separator>(
        {"trps", "0", "833", "10", "100", "200", "60", "", "1", "1", "0", "2", "1", "-1", "-1", "0", "1"}, &owner,
        &QVGUI::Separator::FromLayout);
    auto edit = Build<QVGUI::Edit>({"xtde", "1", "831", "5", "5", "60", "22", "12", "1", "1", "0", "1", "-1", "-1",
                                    "0", "0", "0", "204"},
                                   frame.get(), &QVGUI::Edit::FromLayout);
    auto inner = Build<QVGUI::Edit>({"xtde", "1", "832", "5", "5", "60", "22", "", "1", "1", "0", "1", "-1", "-1", "0",
                                     "0", "0", "204"},
                                    divider.get(), &QVGUI::Edit::FromLayout);
    // Enter makes the edit post a command with its id as wParam and the negated id as lParam. It
    // goes to the edit's parent, the frame or separator, which has to pass it up to the owner.
    edit->SendMessage(WM_CHAR, '\r', 1);
    inner->SendMessage(WM_CHAR, '\r', 1);
    EXPECT_TRUE(owner.got.empty()) << "posted, so they come later";
    qvwin::PumpMessages();
    EXPECT_EQ(owner.got, (std::vector<std::pair<long, long>>{{831, -831}, {832, -832}}));
    // Children go before their parents, because destroying a parent window also destroys the
    // windows inside it while their objects are still held here.
    inner.reset();
    edit.reset();
    divider.reset();
    frame.reset();
}
