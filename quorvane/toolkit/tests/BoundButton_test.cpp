// QVGUI::CheckBox and QVGUI::Radio, headless: the engine requests each binding mode sends,
// the states they take from an element store, and their windows.
#include <cstdio>
#include <memory>

#include "CheckBox.h"
#include "LayoutBytes.h"
#include "Radio.h"
#include "ToolkitTest.h"
#include "ValueControlsTest.h"

using namespace toolkit_test;

namespace {

constexpr long kWindowId = 7;
constexpr int kFirstText = 701;
constexpr int kSecondText = 702;

// One row's binding fields, with defaults for the common case. What a and b mean depends on mode
// and class: for a check box in mode 2 they are the ids of two text windows, and in mode 0 a is an
// index; for a radio in mode 0 a is the index and b the value it stands for.
struct Binding {
    std::string name;
    long mode;
    long a = kFirstText;
    long b = kSecondText;
    long bound = 1;
    long enabled = 1;
    long check = 0;
};

// Counted from 0, field 8 is the enabled flag, 12 the initial check, 13 the name, 14 the bound
// flag, 15 the mode, 16 and 17 a and b. The code xhcf serves radios too, because Make picks the
// class, not the record.
std::vector<std::string> Fields(const Binding& b) {
    return {"xhcf", "0", "300", "10", "10", "120", "20", "Bound", std::to_string(b.enabled), "1", "0", "1",
            std::to_string(b.check), b.name, std::to_string(b.bound), std::to_string(b.mode),
            std::to_string(b.a), std::to_string(b.b)};
}

// Writes the record to a stream and lets a T create itself from it as a child of parent. The
// stream is needed only for that and is closed here; the caller owns the control.
template <class T>
std::unique_ptr<T> Make(CWnd* parent, const Binding& b) {
    LayoutBytes bytes;
    bytes.Record(Fields(b));
    std::FILE* f = bytes.Open();
    auto control = std::make_unique<T>();
    control->CreateFromLayout(f, parent);
    std::fclose(f);
    return control;
}

class BoundTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (int id : {kFirstText, kSecondText})
            ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 200, 10 + (id - kFirstText) * 30, 60, 20,
                             host->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    void SetTexts(const char* first, const char* second) {
        ::SetDlgItemText(host->GetSafeHwnd(), kFirstText, first);
        ::SetDlgItemText(host->GetSafeHwnd(), kSecondText, second);
    }
    std::string Text(int id) {
        char buffer[64] = {};
        ::GetDlgItemText(host->GetSafeHwnd(), id, buffer, sizeof buffer);
        return buffer;
    }
    static int Check(CWnd* w) { return static_cast<int>(w->SendMessage(BM_GETCHECK, 0, 0)); }

    RecordingDispatcher dispatcher;
    FakeStore store;
};

// Status and Element spell out the request a control is expected to send: 105 with tag s carries a
// status and index 0, 106 with tag e a value and its index.
Request Status(unsigned long type, const std::string& name, std::uint32_t status, std::uint32_t flag = 1) {
    return {105, type, kWindowId, 's', name, status, 0, flag};
}
Request Element(unsigned long type, const std::string& name, std::uint32_t value, std::uint32_t index,
                std::uint32_t flag = 1) {
    return {106, type, kWindowId, 'e', name, value, index, flag};
}

}  // namespace

// Mode 3 packs the first four letters of the name into a number, so gala and galaxies both give
// 0x67616C61. Mode 1 sends the check state as a status, mode 0 as the value at index a. Mode 2
// sends the limit from each text and then the state, for an unchecked box too.
TEST_F(BoundTest, CheckBoxSendsTheRequestsOfItsMode) {
    const std::string longName(40, 'x');
    // Magnitude texts are sent as (m + 2) * 10: 6 gives 80 and 6.50 gives 85. -2.04 works out at
    // -0.4 and is sent as 0; junk reads as 0 and so gives 20.
    struct Row {
        Binding binding;
        // Put in front of the name in modes 1 and 2, as in DeepStars; mode 3 ignores it. Null
        // means no prefix.
        const char* prefix;
        int state;
        const char* first;
        const char* second;
        std::vector<Request> want;
    } rows[] = {
        {{"gala", 3}, nullptr, 1, "", "", {{104, 4, kWindowId, 'p', "", 1, 0x67616C61, 0}}},
        {{"galaxies", 3}, "Deep", 0, "", "", {{104, 4, kWindowId, 'p', "", 0, 0x67616C61, 0}}},
        {{"Stars", 1}, nullptr, 1, "", "", {Status(52, "Stars", 1)}},
        {{"Stars", 1}, "Deep", 0, "", "", {Status(52, "DeepStars", 0)}},
        {{"Labels", 0, 3}, nullptr, 1, "", "", {Element(64, "Labels", 1, 3)}},
        {{"Magnitude", 2},
         nullptr,
         1,
         "6",
         "6.50",
         {Element(64, "Magnitude", 80, 0), Element(4, "Magnitude", 85, 1), Status(4, "Magnitude", 1)}},
        {{"Magnitude", 2},
         nullptr,
         0,
         "-2.04",
         "junk",
         {Element(64, "Magnitude", 0, 0), Element(4, "Magnitude", 20, 1), Status(4, "Magnitude", 0)}},
        // A prefixed name is another element: its texts are plain numbers.
        {{"Magnitude", 2},
         "Gal",
         1,
         "6",
         "12",
         {Element(64, "GalMagnitude", 6, 0), Element(4, "GalMagnitude", 12, 1), Status(4, "GalMagnitude", 1)}},
        {{longName, 1}, nullptr, 1, "", "", {Status(52, std::string(31, 'x'), 1)}},
        {{"Stars", 4}, nullptr, 1, "", "", {}},
        {{"Stars", 1, kFirstText, kSecondText, 0}, nullptr, 1, "", "", {}},  // unbound
    };
    for (const Row& row : rows) {
        auto box = Make<QVGUI::CheckBox>(host, row.binding);
        box->SendMessage(BM_SETCHECK, static_cast<WPARAM>(row.state), 0);
        SetTexts(row.first, row.second);
        dispatcher.requests.clear();
        EXPECT_TRUE(box->HandleValue(row.prefix, &dispatcher, kWindowId, 1));
        EXPECT_EQ(dispatcher.requests, row.want) << row.binding.name << " mode " << row.binding.mode;
        EXPECT_TRUE(box->HandleValue(row.prefix, nullptr, kWindowId, 1)) << "no dispatcher: nothing to send";
    }
}

TEST_F(BoundTest, CheckBoxTakesItsStateAndTextsFromTheStore) {
    // An element's on flag and its values are separate here. Labels is off, but its value at index
    // 1 is 1, and mode 0 goes by the value. Size is off, which unchecks its box, yet its limits
    // are still written into the texts.
    store.sections[0x67616C61] = true;
    store.SetInts("Stars", {0}, true);
    store.SetInts("Labels", {0, 1, 0}, false);
    store.SetInts("Magnitude", {85, 0}, true);
    store.SetFloats("Size", {2.5f, 10.0f}, false);
    struct Row {
        Binding binding;
        int before;
        int want;
        const char* first;
        const char* second;
    } rows[] = {
        {{"gala", 3}, 0, 1, "", ""},
        {{"star", 3}, 1, 0, "", ""},
        {{"Stars", 1}, 0, 1, "", ""},
        {{"Labels", 0, 1}, 0, 1, "", ""},
        {{"Labels", 0, 2}, 1, 0, "", ""},
        {{"Missing", 0, 0}, 1, 0, "", ""},
        {{"Magnitude", 2}, 0, 1, "6.50", "-2.00"},
        {{"Size", 2}, 1, 0, "2.5", "10"},
        {{"Stars", 7}, 1, 1, "", ""},                                    // no such mode
        {{"Stars", 1, kFirstText, kSecondText, 0}, 0, 0, "", ""},       // unbound
    };
    for (const Row& row : rows) {
        auto box = Make<QVGUI::CheckBox>(host, row.binding);
        box->SendMessage(BM_SETCHECK, static_cast<WPARAM>(row.before), 0);
        SetTexts("", "");
        box->OnCommandData(nullptr, &store);
        EXPECT_EQ(Check(box.get()), row.want) << row.binding.name << " mode " << row.binding.mode;
        EXPECT_EQ(Text(kFirstText), row.first) << row.binding.name;
        EXPECT_EQ(Text(kSecondText), row.second) << row.binding.name;
        box->OnCommandData(nullptr, nullptr);  // no store: nothing happens
    }
}

// A stored limit of 85 is shown as 6.50 and sent back as 85, however often it is sent.
TEST_F(BoundTest, MagnitudeRoundTripsThroughItsTexts) {
    // 85 is shown as 85 / 10 - 2 = 6.50 and read back as (6.50 + 2) * 10 = 85; 125 goes by way of
    // 10.50.
    store.SetInts("Magnitude", {85, 125}, true);
    auto box = Make<QVGUI::CheckBox>(host, {"Magnitude", 2});
    for (int pass = 0; pass < 3; ++pass) {
        box->OnCommandData(nullptr, &store);
        EXPECT_EQ(Text(kFirstText), "6.50");
        EXPECT_EQ(Text(kSecondText), "10.50");
        dispatcher.requests.clear();
        box->HandleValue(nullptr, &dispatcher, kWindowId, 1);
        ASSERT_EQ(dispatcher.requests.size(), 3u);
        EXPECT_EQ(dispatcher.requests[0].value, 85u);
        EXPECT_EQ(dispatcher.requests[1].value, 125u);
        // What was sent becomes the stored value, so a loss of 1 in one pass would show in the
        // texts of the next.
        store.SetInts("Magnitude", {static_cast<std::int32_t>(dispatcher.requests[0].value),
                                    static_cast<std::int32_t>(dispatcher.requests[1].value)},
                      true);
    }
}

// A checked radio in mode 1 sends status 0: it is the choice that switches the element off. In
// mode 0 it sends status 1 and then its value, so a = 2 and b = 1 give value 1 at index 2. An
// unchecked radio stays silent.
TEST_F(BoundTest, RadioSendsOnlyWhenCheckedAndFollowsTheStore) {
    struct Row {
        Binding binding;
        int state;
        std::vector<Request> want;
    } rows[] = {
        {{"Grid", 1}, 0, {}},
        {{"Grid", 1}, 1, {Status(4, "Grid", 0)}},
        {{"Projection", 0, 0, 3}, 1, {Status(4, "Projection", 1), Element(4, "Projection", 3, 0)}},
        {{"Projection", 0, 2, 1}, 1, {Status(4, "Projection", 1), Element(4, "Projection", 1, 2)}},
        {{"Projection", 0, 0, 3, 0}, 1, {}},  // unbound
    };
    for (const Row& row : rows) {
        auto radio = Make<QVGUI::Radio>(host, row.binding);
        radio->SendMessage(BM_SETCHECK, static_cast<WPARAM>(row.state), 0);
        dispatcher.requests.clear();
        radio->HandleValue(nullptr, &dispatcher, kWindowId, 1);
        EXPECT_EQ(dispatcher.requests, row.want) << row.binding.name << " mode " << row.binding.mode;
    }

    // Grid is off, which checks its mode 1 radio. A mode 0 radio needs both the element on and b
    // equal to the value at index a: Projection holds 3 at index 0, so the radio for 3 is checked
    // there and not at index 1.
    store.SetInts("Grid", {0}, false);
    store.SetInts("Projection", {3, 1}, true);
    store.SetInts("Off", {3}, false);
    struct StoreRow {
        Binding binding;
        int before;
        int want;
    } storeRows[] = {
        {{"Grid", 1}, 0, 1},               // checked while the element is off
        {{"Projection", 1}, 1, 0},
        {{"Projection", 0, 0, 3}, 0, 1},  // value 0 is 3
        {{"Projection", 0, 1, 3}, 1, 0},  // value 1 is 1
        {{"Off", 0, 0, 3}, 1, 0},         // off: unchecked whatever the value
        {{"Projection", 5, 0, 3}, 1, 1},  // other modes change nothing
    };
    for (const StoreRow& row : storeRows) {
        auto radio = Make<QVGUI::Radio>(host, row.binding);
        radio->SendMessage(BM_SETCHECK, static_cast<WPARAM>(row.before), 0);
        radio->OnCommandData(nullptr, &store);
        EXPECT_EQ(Check(radio.get()), row.want) << row.binding.name << " mode " << row.binding.mode;
    }
}

TEST_F(BoundTest, WindowsStylesAndClicks) {
    // The layout's styles, and the Tab stop and group start of a control that takes keys.
    auto box = Make<QVGUI::CheckBox>(host, {"Stars", 1, 0, 0, 1, 1, 1});
    // 0x50000003 is WS_CHILD, WS_VISIBLE and BS_AUTOCHECKBOX; the disabled box adds WS_DISABLED,
    // 0x08000000. The radio's 4 is BS_RADIOBUTTON, not the automatic kind, which is why a click
    // leaves it unchecked.
    EXPECT_EQ(box->GetStyle(), static_cast<DWORD>(0x50000003 | WS_TABSTOP | WS_GROUP));
    EXPECT_EQ(Check(box.get()), 1) << "field 12 is the initial state";
    auto disabled = Make<QVGUI::CheckBox>(host, {"Stars", 1, 0, 0, 1, 0});
    EXPECT_EQ(disabled->GetStyle(), static_cast<DWORD>(0x58000003 | WS_TABSTOP | WS_GROUP));
    auto radio = Make<QVGUI::Radio>(host, {"Grid", 1});
    EXPECT_EQ(radio->GetStyle(), static_cast<DWORD>(0x50000004 | WS_TABSTOP | WS_GROUP));

    auto click = [](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        qvwin::InjectClick(r.left + 5, r.top + r.Height() / 2);
        qvwin::PumpMessages();
    };
    // The three windows lie on each other; the last made is on top.
    click(radio.get());
    EXPECT_EQ(Check(radio.get()), 0) << "a radio is checked by its panel, not by the click";
    radio->SetEnabled(0);
    EXPECT_FALSE(radio->IsWindowEnabled());
    // Deleting the controls removes their windows, so the next click reaches the box underneath,
    // which goes from 1 to 0 and back to 1.
    radio.reset();
    disabled.reset();
    click(box.get());
    EXPECT_EQ(Check(box.get()), 0) << "a check box checks and unchecks itself";
    click(box.get());
    EXPECT_EQ(Check(box.get()), 1);

    // A record too short for the class fields gives an unbound box.
    LayoutBytes bytes;
    // Thirteen fields, ending with the initial check in field 12. That field says 1, yet the box
    // comes out unchecked: without the binding fields after it, the check is not taken either.
    bytes.Record({"xhcf", "0", "301", "0", "0", "50", "20", "Short", "1", "1", "0", "1", "1"});
    std::FILE* f = bytes.Open();
    CWnd* made = QVGUI::CheckBox::FromLayout(f, host);
    std::fclose(f);
    auto* shortBox = dynamic_cast<QVGUI::CheckBox*>(made);
    ASSERT_NE(shortBox, nullptr);
    EXPECT_EQ(shortBox->m_bound, 0);
    EXPECT_EQ(Check(shortBox), 0);
    shortBox->HandleValue(nullptr, &dispatcher, kWindowId, 1);
    EXPECT_TRUE(dispatcher.requests.empty());
    delete made;
}
