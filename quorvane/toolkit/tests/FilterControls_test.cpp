// QVGUI::FilterPopButton and QVGUI::FilterRadio, headless: the element requests of each
// choice, the typed value from the magnitude-entry panel, the state read from the element
// store, and the radio's states, modes and colours.
#include <cstring>

#include "CmdIds.h"
#include "Command.h"
#include "FilterPopButton.h"
#include "FilterRadio.h"
#include "FilterStateSource.h"
#include "GetMagStandIn.h"
#include "LayoutBytes.h"
#include "PayloadTypes.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// The engine's side: records the element requests that arrive as command 4.
struct Request {
    std::uint32_t innerId, innerType, windowId;
    std::string name;
    // Status is filled for a status request, and value and kind for an element request; the fields
    // that do not apply stay 0.
    std::uint32_t status, value, kind, flag;
};

class Engine {
public:
    // The handler keeps the address of this object, so an Engine must stay where it was built and
    // must not be copied or moved.
    Engine() {
        dispatcher.Insert(CmdDisp::CmdEngineRequest,
                          new CmdDisp::THandlesrItem<Engine>(CmdDisp::CmdEngineRequest, this, &Engine::OnRequest));
    }
    // The payload's type tells the two requests apart. One that is neither is still recorded, with
    // an empty name, so an unexpected request shows up in the counts the tests check. Returns 0
    // for a recorded command and 1 for data that is not a Command.
    long OnRequest(unsigned long, CmdDisp::CmdData* data) {
        auto* command = dynamic_cast<CmdDisp::Command*>(data);
        if (command == nullptr)
            return 1;
        Request r{command->m_innerId, command->m_innerType, command->m_windowId, "", 0, 0, 0, 0};
        if (auto* s = dynamic_cast<CmdDisp::TCmdData<CmdDisp::StatusModifier>*>(command->m_payload)) {
            r.name = s->m_value.name;
            r.status = s->m_value.status;
            r.flag = s->m_value.flag;
        } else if (auto* e = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ElementModifier>*>(command->m_payload)) {
            r.name = e->m_value.name;
            r.value = e->m_value.value0;
            r.kind = e->m_value.index;
            r.flag = e->m_value.flag;
        }
        requests.push_back(r);
        return 0;
    }
    CmdDisp::CmdDispatcher dispatcher;
    std::vector<Request> requests;
};

// An element store of one element.
class Store : public FilterStateSource {
public:
    std::uint32_t GetElementType(const char* n) override { return name == n ? 4u : kNoElement; }
    // Clears the whole buffer before it looks at the name, so a failed call leaves zeros. Only
    // kind 2 has a value, the same kind that Make writes into the record. The copy takes four
    // bytes, so the buffer must hold at least that many.
    bool GetElementValue(const char* n, char* out, std::size_t size, long index) override {
        std::memset(out, 0, size);
        if (name != n || index != 2)
            return false;
        std::memcpy(out, &value, sizeof value);
        return true;
    }
    bool GetSectionStatus(std::uint32_t) override { return false; }
    bool GetElementStatus(const char* n) override { return name == n && on; }
    std::string name = "StarsMagnitude";
    std::int32_t value = 4;
    // The status is independent of the value: turning it off leaves 4 in the store, which the last
    // part of the store test makes use of.
    bool on = true;
};

class FilterTest : public ToolkitTest {
protected:
    // The order matters: the table is emptied, the entry panel's class goes in first, and the
    // other classes follow, so a lookup of that code meets the test's panel. The parent panel is
    // made after that, when the table is complete.
    void SetUp() override {
        ToolkitTest::SetUp();
        // The stand-in for the magnitude-entry panel comes before the program's entries.
        ClassCreatorTable::Clear();
        ClassCreatorTable::PushBack(Reanimation::FourCC("gmag"), &GetMagStandIn::FromLayout);
        RegisterTestClasses();
        panel = new RecordingPanel(host, "media:layouts:order.ldf");
    }
    // The hooks are global and may hold references into a test's stack frame, so they are removed
    // even if a test stopped early. The panel goes before the base class takes down its host.
    void TearDown() override {
        qvwin::SetMenuHook(nullptr);
        qvwin::SetIdleHook(nullptr);
        delete panel;
        ToolkitTest::TearDown();
    }
    // A filter pop-up of items "Off, 1, 2, 3, 4, Other..." (id 5 the entry item), kind 2.
    QVGUI::FilterPopButton* Make(const std::string& name, int offItem, int sends = 1) {
        LayoutBytes bytes;
        bytes.Record({"fpop", "0", "60", "10", "10", "100", "20", "", "1", "1", "-1", "-1", "0",
                      "Off\r1\r2\r3\r4\rOther\r", "-1", "1", "1", name, std::to_string(sends),
                      std::to_string(offItem), "2", "0", "5"});
        std::FILE* stream = bytes.Open();
        auto* button = dynamic_cast<QVGUI::FilterPopButton*>(QVGUI::FilterPopButton::FromLayout(stream, panel));
        std::fclose(stream);
        button->AttachDispatcher(&engine.dispatcher, 7);
        return button;
    }
    // Imitates a choice from the menu, whose command carries the item number. The pump is needed
    // because the button's report to its parent is looked at afterwards.
    void Choose(QVGUI::FilterPopButton* button, UINT item) {
        button->SendMessage(WM_COMMAND, item, 0);
        qvwin::PumpMessages();
    }

    RecordingPanel* panel = nullptr;
    Engine engine;
};

TEST_F(FilterTest, ChoicesSendStatusAndValueRequests) {
    QVGUI::FilterPopButton* button = Make("StarsMagnitude", 1);
    Choose(button, 0);
    ASSERT_EQ(engine.requests.size(), 1u) << "item 0 with the off item: the status alone";
    // A reference into the recorder's vector: the next recorded request may move the elements, so
    // it must not be used after the next Choose.
    const Request& off = engine.requests[0];
    EXPECT_EQ(off.innerId, 105u);
    EXPECT_EQ(off.innerType, 52u);
    EXPECT_EQ(off.windowId, 7u);
    EXPECT_EQ(off.name, "StarsMagnitude");
    EXPECT_EQ(off.status, 0u);
    EXPECT_EQ(off.flag, 1u);

    Choose(button, 3);
    // The count includes the request of the first choice. The off item takes up place 0 and shifts
    // the values by one, so item 3 stands for 3 - 1 = 2. The status goes first, then the value.
    ASSERT_EQ(engine.requests.size(), 3u) << "item 3: status on, then value 2";
    EXPECT_EQ(engine.requests[1].innerId, 105u);
    EXPECT_EQ(engine.requests[1].status, 1u);
    EXPECT_EQ(engine.requests[2].innerId, 106u);
    EXPECT_EQ(engine.requests[2].innerType, 64u);
    EXPECT_EQ(engine.requests[2].value, 2u);
    EXPECT_EQ(engine.requests[2].kind, 2u) << "the value kind of field 20";
    EXPECT_EQ(panel->commands, (std::vector<int>{60, 60})) << "the choices reach the parent";
    delete button;

    engine.requests.clear();
    // With the off item disabled there is no shift and no status request: the item number itself
    // is the value, and item 5 no longer opens the entry panel.
    button = Make("StarsMagnitude", 0);
    Choose(button, 5);
    ASSERT_EQ(engine.requests.size(), 1u) << "without the off item the entry item is an ordinary choice";
    EXPECT_EQ(engine.requests[0].value, 5u);
    delete button;

    engine.requests.clear();
    button = Make("AVeryLongElementNameOfMoreThan31Characters", 0);
    Choose(button, 1);
    ASSERT_EQ(engine.requests.size(), 1u);
    // Names are cut to 31 characters, which leaves room for the terminator in a buffer of 32. Two
    // elements that differ only after that point would look the same to the receiver.
    EXPECT_EQ(engine.requests[0].name, std::string("AVeryLongElementNameOfMoreThan31Characters").substr(0, 31));
    delete button;

    engine.requests.clear();
    button = Make("StarsMagnitude", 1, 0);
    Choose(button, 2);
    EXPECT_TRUE(engine.requests.empty()) << "sends flag 0: nothing";
    // The sends flag is turned on again once the dispatcher is gone, so this choice can be stopped
    // only by the lack of a dispatcher.
    button->AttachDispatcher(nullptr, 0);
    button->m_sends = 1;
    Choose(button, 2);
    EXPECT_TRUE(engine.requests.empty()) << "no dispatcher: nothing";
    delete button;
}

TEST_F(FilterTest, TypedValueShowsAsCaptionUntilTheNextChoice) {
    QVGUI::FilterPopButton* button = Make("StarsMagnitude", 1);
    CmdDisp::TCmdData<long> typed(nullptr, 7);
    // Plays the entry panel's part without opening it: the panel reports on the button's private
    // dispatcher, not on the engine's. The button stores the number and passes it to the engine at
    // once.
    button->PrivateDispatcher().Run(QVGUI::FilterPopButton::kMagnitudeEntered, 4, &typed, 0);
    EXPECT_EQ(button->m_entered, 1);
    EXPECT_EQ(button->m_enteredValue, 7);
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].innerId, 106u);
    EXPECT_EQ(engine.requests[0].value, 7u);
    // A typed value goes out as kind 5, while a choice from the list uses the kind in the record,
    // 2.
    EXPECT_EQ(engine.requests[0].kind, 5u);
    EXPECT_EQ(engine.requests[0].flag, 1u);

    // An int is as wide as a long on Windows, but the two payloads are unrelated template classes,
    // so the type check turns this one down and 7 stays.
    CmdDisp::TCmdData<int> other(nullptr, 9);
    button->PrivateDispatcher().Run(QVGUI::FilterPopButton::kMagnitudeEntered, 4, &other, 0);
    EXPECT_EQ(button->m_enteredValue, 7) << "a payload of another type is ignored";
    EXPECT_EQ(engine.requests.size(), 1u);

    Choose(button, 2);
    EXPECT_EQ(button->m_entered, 0) << "the next choice clears the typed value";
    EXPECT_EQ(button->m_enteredValue, 1);
    delete button;
}

// The entry item (with the off item) opens the magnitude-entry panel modally on the
// button's private dispatcher; the typed number comes back as command 700.
TEST_F(FilterTest, EntryItemOpensTheEntryPanel) {
    QVGUI::FilterPopButton* button = Make("StarsMagnitude", 1);
    int shown = 0;
    // Choosing the entry item does not return until the modal panel closes, so the test can act on
    // the panel only from inside its message loop. The hook waits until a panel exists and acts
    // once; true tells the loop that it did some work.
    qvwin::SetIdleHook([&] {
        GetMagStandIn* entry = GetMagStandIn::current;
        if (entry == nullptr || shown > 0)
            return false;
        ++shown;
        entry->edit.SetWindowText("7");
        // Posted rather than sent, so the panel closes from its own loop after the hook has
        // returned.
        entry->PostMessage(WM_COMMAND, GetMagStandIn::kOk, 0);
        return true;
    });
    Choose(button, 5);
    // The hook refers to a local counter by reference and must not outlive this test.
    qvwin::SetIdleHook(nullptr);
    EXPECT_EQ(shown, 1) << "the entry panel was shown";
    EXPECT_EQ(button->m_entered, 1);
    EXPECT_EQ(button->m_enteredValue, 7);
    ASSERT_EQ(engine.requests.size(), 1u) << "the typed value only; the entry item itself sends nothing";
    EXPECT_EQ(engine.requests[0].value, 7u);
    EXPECT_EQ(engine.requests[0].kind, 5u);
    EXPECT_TRUE(panel->commands.empty()) << "the entry item is no choice";
    delete button;
}

TEST_F(FilterTest, StateReadFromTheElementStore) {
    Store store;
    // The button knows only the second half of the name. The prefix passed with the data completes
    // it: Stars and Magnitude give the store's StarsMagnitude.
    QVGUI::FilterPopButton* button = Make("Magnitude", 1);
    store.name = "StarsMagnitude";
    button->OnCommandData("Stars", &store);
    // The value 4 is shifted by the off item at place 0, so the current item is 1 + 4 = 5, the
    // reverse of the subtraction made when sending.
    EXPECT_EQ(button->GetCurrentItem(), 5) << "prefix and name; on: 1 + the value of kind 2";
    store.on = false;
    button->OnCommandData("Stars", &store);
    EXPECT_EQ(button->GetCurrentItem(), 0) << "off: item 0";
    delete button;
    button = Make("StarsMagnitude", 0);
    button->OnCommandData(nullptr, &store);
    // The store is still switched off from the step above, yet the item is 4 and not 0: without an
    // off item the status has no influence. A null prefix leaves the name as it is.
    EXPECT_EQ(button->GetCurrentItem(), 4) << "without the off item: the value";
    delete button;
}

TEST_F(FilterTest, RadioStatesModesAndColours) {
    struct Row {
        long mode;
        bool selectedBefore;
        bool releaseInside;
        int stateAfter;
        bool posted;
        const char* why;
    };
    // The last two columns are separate on purpose: the state after a click and the report to the
    // parent need not go together. In mode 0 the press alone selects, so dragging out before the
    // release leaves the radio selected but unreported.
    const Row rows[] = {
        {0, false, true, 1, true, "mode 0 selects and reports"},
        {0, false, false, 1, false, "mode 0 outside: selected by the press, nothing reported"},
        {1, true, true, 0, true, "mode 1 toggles"},
        {2, true, true, 1, true, "mode 2 on a selected radio: the press changes nothing, the release reports"},
        {2, false, true, 1, true, "mode 2 on an unselected radio selects"},
    };
    for (const Row& row : rows) {
        LayoutBytes bytes;
        bytes.Record({"frad", "0", "70", "10", "50", "120", "18", "Planets", "1", "1", "0",
                      std::to_string(row.mode), "6", "1", "planets.ldf", "0", "3", "1", "0"});
        std::FILE* stream = bytes.Open();
        auto* radio = dynamic_cast<QVGUI::FilterRadio*>(QVGUI::FilterRadio::FromLayout(stream, panel));
        std::fclose(stream);
        EXPECT_EQ(radio->m_bandColour, ::GetSysColor(COLOR_3DLIGHT)) << "starts with the unselected colours";
        EXPECT_EQ(radio->GetNumber(1), 3);
        EXPECT_STREQ(radio->GetSheetText(), "planets.ldf");
        if (row.selectedBefore)
            radio->Select();
        panel->commands.clear();
        radio->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // The radio is 120 pixels wide, so x 300 lies outside. The message is sent straight to the
        // window, so the coordinates alone decide where the release counts.
        radio->SendMessage(WM_LBUTTONUP, 0, row.releaseInside ? MAKELPARAM(5, 5) : MAKELPARAM(300, 5));
        // The reports are posted, so the parent's list can be judged only after the queue has been
        // emptied.
        qvwin::PumpMessages();
        EXPECT_EQ(radio->m_state, row.stateAfter) << row.why;
        EXPECT_EQ(!panel->commands.empty(), row.posted) << row.why;
        EXPECT_EQ(radio->m_armed, 0) << row.why << ": every release disarms";
        // The press takes the mouse capture, and it has to be given back on a release outside as
        // well, or other windows would get no mouse input.
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << row.why;
        delete radio;
    }

    LayoutBytes bytes;
    // Differs from the records above in two flags, enabled 0 and edge 1, and ends before the sheet
    // name.
    bytes.Record({"frad", "0", "71", "10", "50", "120", "18", "Moons", "0", "1", "1", "0", "6", "1"});
    std::FILE* stream = bytes.Open();
    auto* radio = dynamic_cast<QVGUI::FilterRadio*>(QVGUI::FilterRadio::FromLayout(stream, panel));
    std::fclose(stream);
    EXPECT_EQ(radio->m_state, 2) << "a record with enabled 0 makes an inactive radio";
    EXPECT_NE(radio->GetExStyle() & WS_EX_CLIENTEDGE, 0u) << "edge flag 1";
    radio->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(radio->m_state, 2) << "state 2 ignores the press";
    // An inactive radio must not take the capture on a press it ignores.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    radio->SetEnabled(1);
    // Enabling takes the radio from state 2 to 0, unselected, and not to 1.
    EXPECT_EQ(radio->m_state, 0);
    EXPECT_TRUE(radio->IsWindowEnabled()) << "the sheet can enable it";
    CFont font;
    font.CreatePointFont(90, "Arial");
    // The second parameter carries the address of the font object, so the font has to live as long
    // as the radio may use it. It is a local that goes out of scope after the radio is deleted.
    radio->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), reinterpret_cast<LPARAM>(&font));
    radio->Select();
    // Pixel (2, 2) lies in the corner of the band, clear of the caption, so it shows the band
    // colour alone. Selecting and deselecting must both change what is painted.
    EXPECT_EQ(qvwin::WindowPixel(radio->GetSafeHwnd(), 2, 2), RGB(0, 0, 128)) << "selected band";
    radio->Deselect();
    EXPECT_EQ(qvwin::WindowPixel(radio->GetSafeHwnd(), 2, 2), ::GetSysColor(COLOR_3DLIGHT)) << "unselected band";
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("frad")), &QVGUI::FilterRadio::FromLayout);
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("fpop")), &QVGUI::FilterPopButton::FromLayout);
    delete radio;
}

}  // namespace
