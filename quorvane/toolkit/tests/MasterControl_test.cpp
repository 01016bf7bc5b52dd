// The master controls, headless: the dependants found by id (twice when listed twice),
// the master push button's modes and value texts with their last flag, the master check
// box governing its dependants also when it is disabled, the master pop-up copying its
// item, and the layout fields of each kind.
#include <cstring>

#include "LayoutBytes.h"
#include "MasterCheck.h"
#include "MasterPopup.h"
#include "MasterPush.h"
#include "MasterRadio.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// A check box that records what its master hands it.
class RecordingCheck : public QVGUI::CheckBox {
public:
    // One entry for each HandleValue call, in the order of the calls.
    struct Call {
        std::string text;  // "(null)" for a null text
        long last;
    };
    // The base class is not called, so a value text is noted but has no effect on the check box.
    // The check marks seen in the tests come from elsewhere.
    bool HandleValue(const char* text, CmdDisp::CmdDispatcher*, long, long last) override {
        calls.push_back(Call{text != nullptr ? text : "(null)", last});
        return true;
    }
    // Unlike HandleValue this passes the call on, so the tests can compare the recorded flags with
    // the real state of the window.
    void SetEnabled(int enabled) override {
        enables.push_back(enabled);
        QVGUI::CheckBox::SetEnabled(enabled);
    }
    std::vector<Call> calls;
    std::vector<int> enables;
};

// Puts ten common fields, numbered 0 to 9, before the class fields, so classFields[0] is field 10.
// Field 4 depends on the id: 11, 12 and 13 give 242, 264 and 286.
std::vector<std::string> Record(const char* code, int id, std::vector<std::string> classFields) {
    std::vector<std::string> fields = {code, "0", std::to_string(id), "10", std::to_string(id % 20 * 22), "150",
                                       "20", code, "1", "1"};
    fields.insert(fields.end(), classFields.begin(), classFields.end());
    return fields;
}

// An unbound check box record's class fields 10-17.
const std::vector<std::string> kCheckFields = {"0", "0", "0", "", "0", "0", "0", "0"};

// Holds three recording check boxes with the ids 11, 12 and 13 as checks[0] to checks[2]. The same
// pointers stand in controls, the window list from which the masters pick their dependants.
class MasterTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        panel = new RecordingPanel(host, "media:layouts:order.ldf");
        for (int id : {11, 12, 13}) {
            auto* check = new RecordingCheck;
            Build(*check, Record("fchx", id, kCheckFields));
            checks.push_back(check);
            controls.push_back(check);
        }
    }
    // The masters go first because they hold pointers to the check boxes. The panel, on which both
    // were created, goes after them.
    void TearDown() override {
        for (CWnd* c : owned)
            delete c;
        for (RecordingCheck* c : checks)
            delete c;
        delete panel;
        ToolkitTest::TearDown();
    }
    // The stream reads straight from the local bytes, so it is closed before they go, and the
    // control can read its record only during CreateFromLayout. The control is not put into owned;
    // that is left to Make.
    template <class T>
    void Build(T& control, const std::vector<std::string>& fields) {
        LayoutBytes bytes;
        bytes.Record(fields);
        std::FILE* stream = bytes.Open();
        control.CreateFromLayout(stream, panel);
        std::fclose(stream);
    }
    // The control goes into owned and is deleted in TearDown, so a test must not delete it.
    template <class T>
    T* Make(const std::vector<std::string>& fields) {
        auto* control = new T;
        Build(*control, fields);
        owned.push_back(control);
        return control;
    }
    // Sets the marks by message and not through HandleValue, so the recorded calls stay as they
    // were. There may be at most three states, one for each check box.
    void SetChecks(std::vector<int> states) {
        for (std::size_t i = 0; i < states.size(); ++i)
            checks[i]->SendMessage(BM_SETCHECK, static_cast<WPARAM>(states[i]), 0);
    }
    std::vector<int> Checks() const {
        std::vector<int> out;
        for (RecordingCheck* c : checks)
            out.push_back(static_cast<int>(c->SendMessage(BM_GETCHECK, 0, 0)));
        return out;
    }

    RecordingPanel* panel = nullptr;
    std::vector<RecordingCheck*> checks;
    std::vector<CWnd*> controls;
    std::vector<CWnd*> owned;
};

TEST_F(MasterTest, MasterPushModesSetTheCheckMarks) {
    struct Row {
        const char* mode;
        std::vector<int> before, after;
        const char* why;
    };
    // The mode is field 13 of the record and the ids of the dependants are field 12.
    const Row rows[] = {
        {"0", {1, 0, 1}, {1, 1, 1}, "mode 0: one clear, so all get the mark"},
        {"0", {1, 1, 1}, {0, 0, 0}, "mode 0: all marked, so all are cleared"},
        {"1", {0, 1, 0}, {1, 1, 1}, "mode 1 sets"},
        {"2", {1, 1, 0}, {0, 0, 0}, "mode 2 clears"},
        {"3", {1, 0, 1}, {0, 1, 0}, "mode 3 inverts each"},
        {"7", {1, 0, 1}, {1, 0, 1}, "another mode changes nothing"},
    };
    for (const Row& row : rows) {
        auto* push = Make<QVGUI::MasterPush>(Record("mpsh", 40, {"0", "0", "11 12 13", row.mode, "none", ""}));
        // The record gives only ids; this call turns them into the windows that ApplyToDependants
        // works on.
        push->UpdateDependants(&controls, nullptr);
        // Set anew for each row, since the check boxes still carry the marks of the row before.
        SetChecks(row.before);
        push->ApplyToDependants();
        EXPECT_EQ(Checks(), row.after) << row.why;
    }
}

TEST_F(MasterTest, MasterPushHandsValueTextsWithTheLastFlag) {
    auto* none = Make<QVGUI::MasterPush>(Record("mpsh", 41, {"0", "0", "11 12 13", "1", "none", ""}));
    none->UpdateDependants(&controls, nullptr);
    none->ApplyToDependants();
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(checks[i]->calls.size(), 1u) << "\"none\": one call with a null text";
        EXPECT_EQ(checks[i]->calls[0].text, "(null)");
        EXPECT_EQ(checks[i]->calls[0].last, i == 2 ? 1 : 0) << "the last flag on the last dependant";
        // Emptied so that the second button starts from 0 calls; the check that 13 is no dependant
        // of it relies on this.
        checks[i]->calls.clear();
    }

    // The quotes keep the blank inside "deep sky", so field 14 gives three values, and the ids may
    // be parted by a comma as well as a blank.
    auto* three = Make<QVGUI::MasterPush>(Record("mpsh", 42, {"0", "0", "11, 12", "1", "6.5 \"deep sky\" 12", "x"}));
    EXPECT_STREQ(three->m_values[0], "6.5");
    EXPECT_STREQ(three->m_values[1], "deep sky") << "field 14's second string replaces field 15";
    EXPECT_STREQ(three->m_values[2], "12");
    three->UpdateDependants(&controls, nullptr);
    three->ApplyToDependants();
    ASSERT_EQ(checks[0]->calls.size(), 3u);
    EXPECT_EQ(checks[0]->calls[1].text, "deep sky");
    // The flag marks the last dependant, not the last value: even the third text reaches 11 with
    // 0, while 12 gets 1 from its first text on.
    EXPECT_EQ(checks[0]->calls[2].last, 0);
    ASSERT_EQ(checks[1]->calls.size(), 3u);
    EXPECT_EQ(checks[1]->calls[0].last, 1);
    EXPECT_TRUE(checks[2]->calls.empty()) << "not a dependant";
}

TEST_F(MasterTest, DependantsAreFoundByIdInListOrder) {
    auto* push = Make<QVGUI::MasterPush>(Record("mpsh", 43, {"0", "0", "13 11 99 11", "1", "none", ""}));
    EXPECT_EQ(push->dependantIds, (std::vector<std::int32_t>{13, 11, 99, 11}));
    push->UpdateDependants(&controls, nullptr);
    // The windows are gone through in the order 11, 12, 13, and each is added once per matching
    // id: 11 twice, 12 not at all, 13 once.
    EXPECT_EQ(push->dependants, (std::vector<CWnd*>{checks[0], checks[0], checks[2]}))
        << "by the order of the windows; an id listed twice takes its window twice; 99 names none";
    push->ApplyToDependants();
    EXPECT_EQ(checks[0]->calls.size(), 2u) << "a window listed twice is handled twice";
    // Id 12 is not in the list, so this window adds nothing and the 3 come from controls. Without
    // emptying first there would be 6.
    std::vector<CWnd*> second = {checks[1]};
    push->UpdateDependants(&second, &controls);
    EXPECT_EQ(push->dependants.size(), 3u) << "emptied first, then both lists";
    push->UpdateDependants(nullptr, nullptr);
    EXPECT_TRUE(push->dependants.empty());
    EXPECT_EQ(push->ReadDependants("21,22  23"), 0);
    // The four ids of the record and the three read here make 7; a comma or a double blank gives
    // no extra entry.
    EXPECT_EQ(push->dependantIds.size(), 7u) << "appended, not cleared";
}

TEST_F(MasterTest, MasterCheckGovernsItsDependantsAlsoWhenDisabled) {
    std::vector<std::string> classFields = kCheckFields;
    // The eight check box fields end at 17, so these two become field 18, the master flag, and
    // field 19, the dependants.
    classFields.insert(classFields.end(), {"1", "11 12"});
    auto* master = Make<QVGUI::MasterCheck>(Record("mchx", 44, classFields));
    EXPECT_EQ(master->m_master, 1);
    master->UpdateDependants(&controls, nullptr);
    master->SendMessage(BM_SETCHECK, 1, 0);
    master->ApplyToDependants();
    EXPECT_EQ(checks[0]->enables, std::vector<int>{1});
    master->SendMessage(BM_SETCHECK, 0, 0);
    master->ApplyToDependants();
    EXPECT_EQ(checks[1]->enables, (std::vector<int>{1, 0}));
    EXPECT_FALSE(checks[1]->IsWindowEnabled());
    EXPECT_TRUE(checks[2]->enables.empty());

    // The dependants were last disabled, so the 1 expected below can come only from the SetEnabled
    // call on the master.
    master->SendMessage(BM_SETCHECK, 1, 0);
    master->SetEnabled(0);
    EXPECT_FALSE(master->IsWindowEnabled());
    EXPECT_EQ(checks[0]->enables.back(), 1) << "disabling the master re-applies its check state";
    EXPECT_TRUE(checks[0]->IsWindowEnabled());

    auto* radio = Make<QVGUI::MasterRadio>(Record("mrbn", 45, classFields));
    radio->UpdateDependants(&controls, nullptr);
    radio->SendMessage(BM_SETCHECK, 0, 0);
    radio->ApplyToDependants();
    // The last entry was 1, so the 0 is the work of the radio button.
    EXPECT_EQ(checks[0]->enables.back(), 0) << "a master radio governs the same way";

    // Ten common and eight class fields make 18, so the record ends before the flag and the list.
    auto* shortRecord = Make<QVGUI::MasterCheck>(Record("mchx", 46, kCheckFields));
    EXPECT_EQ(shortRecord->m_master, 1) << "fewer than 20 fields: the master flag stays 1";
    EXPECT_TRUE(shortRecord->dependantIds.empty()) << "and there are no dependants";
    classFields[8] = "0";
    auto* notMaster = Make<QVGUI::MasterCheck>(Record("mchx", 47, classFields));
    EXPECT_EQ(notMaster->m_master, 0) << "field 18 replaces the flag";
}

TEST_F(MasterTest, MasterPopupCopiesItsItemAndReportsOnce) {
    // Pop-up fields 10-16, then 17 the dependants.
    auto* master = Make<QVGUI::MasterPopup>(
        Record("mpop", 48, {"-1", "-1", "0", "Sun\rMoon\rMars\r", "-1", "1", "1", "50 11"}));
    auto* follower = Make<QVGUI::ImgPopButton>(Record("sppb", 50, {"-1", "-1", "0", "Sun\rMoon\rMars\r", "-1", "1", "1"}));
    // The follower is put at the end, so it comes after 11 although the master's list names 50
    // first.
    std::vector<CWnd*> all = controls;
    all.push_back(follower);
    master->UpdateDependants(&all, nullptr);
    ASSERT_EQ(master->dependants.size(), 2u);
    // Answers the menu with choice 2 in place of a user. The hook is taken away after the click so
    // that it does not reach later menus.
    qvwin::SetMenuHook([](HMENU, int, int) -> std::optional<UINT> { return 2u; });
    CRect rect;
    master->GetWindowRect(&rect);
    qvwin::InjectClick(rect.left + 5, rect.top + 5);
    qvwin::PumpMessages();
    qvwin::SetMenuHook(nullptr);
    EXPECT_EQ(panel->commands, std::vector<int>{48}) << "one WM_COMMAND per choice";
    EXPECT_EQ(master->GetCurrentItem(), 2);
    master->ApplyToDependants();
    EXPECT_EQ(follower->GetCurrentItem(), 2) << "the dependant pop-up takes the master's item";
    // One call in total, so the choice alone did not reach the dependants; the explicit
    // ApplyToDependants did.
    ASSERT_EQ(checks[0]->calls.size(), 1u);
    EXPECT_EQ(checks[0]->calls[0].text, "(null)");
    EXPECT_EQ(checks[0]->calls[0].last, 0) << "the follower comes last";
    EXPECT_EQ(master->m_master, 1);
}

// Compares the addresses of the creating functions, so two codes swapped would fail just as a
// missing one would.
TEST_F(MasterTest, RegistryHoldsTheFourMasters) {
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("mchx")), &QVGUI::MasterCheck::FromLayout);
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("mrbn")), &QVGUI::MasterRadio::FromLayout);
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("mpsh")), &QVGUI::MasterPush::FromLayout);
    EXPECT_EQ(ClassCreatorTable::Find(Reanimation::FourCC("mpop")), &QVGUI::MasterPopup::FromLayout);
}

}  // namespace
