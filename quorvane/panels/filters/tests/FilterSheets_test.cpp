// The filter sheets built from layout records: the fields of a full and of a short sheet
// record, the selection of radio items within the range only, a constellation check box
// sending its three elements without reaching the filter panel, other controls reaching it,
// the view settings handed to the members (the constellations under "Patterns"), the moon
// sheet's planet pages and its forwarding of planets it has no page for, and a context of 0
// being ignored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../../toolkit/tests/LayoutBytes.h"
#include "CheckBox.h"
#include "ClassCreatorTable.h"
#include "FilterClasses.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FilterRadio.h"
#include "FilterSheet.h"
#include "FilterStateSource.h"
#include "ImgPopButton.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "Reader.h"
#include "SheetHost.h"
#include "ScrollView.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace fs = std::filesystem;

namespace {

using Panel = filters_test::RecordingPanel;

// The engine's side of the window: the element requests that arrive as command 4.
struct Engine {
    // Payload types are tried in turn, and each recorded line starts with the inner command
    // number. A StatusModifier for "Stars" with status 0 under 105 reads "105 Stars 0", an
    // ElementModifier reads "106 MoonMaster 1", and a payload of another type leaves the number
    // alone. Data that is not a Command is not recorded and returns 1.
    long On(unsigned long, CmdDisp::CmdData* data) {
        auto* envelope = dynamic_cast<CmdDisp::Command*>(data);
        if (!envelope) return 1;
        if (auto* s = dynamic_cast<CmdDisp::TCmdData<CmdDisp::StatusModifier>*>(envelope->m_payload))
            seen.push_back(std::to_string(envelope->m_innerId) + " " + s->m_value.name + " " +
                           std::to_string(s->m_value.status));
        else if (auto* e = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ElementModifier>*>(envelope->m_payload))
            seen.push_back(std::to_string(envelope->m_innerId) + " " + e->m_value.name + " " +
                           std::to_string(e->m_value.value0));
        else
            seen.push_back(std::to_string(envelope->m_innerId));
        return 0;
    }
    std::vector<std::string> seen;
};

// A view-settings store with one value, "MoonMaster", and everything on.
class Store : public FilterStateSource {
public:
    // The name is noted before the answer, so unknown elements are listed too, in the order they
    // were asked for.
    std::uint32_t GetElementType(const char* name) override {
        names.push_back(name);
        return std::string(name) == "MoonMaster" ? 4 : kNoElement;
    }
    // The buffer is zeroed first, so a caller that ignores a false result still reads zeros. Reads
    // made here are not added to names.
    bool GetElementValue(const char* name, char* out, std::size_t size, long) override {
        std::memset(out, 0, size);
        if (std::string(name) != "MoonMaster") return false;
        // The smaller of the two sizes keeps a buffer shorter than four bytes from being overrun.
        std::memcpy(out, &moonMaster, std::min(size, sizeof moonMaster));
        return true;
    }
    bool GetSectionStatus(std::uint32_t) override { return true; }
    // Shares names with GetElementType, so a box asking both would be listed twice.
    bool GetElementStatus(const char* name) override {
        names.push_back(name);
        return true;
    }
    std::int32_t moonMaster = 0;
    std::vector<std::string> names;
};

using Fields = std::vector<std::string>;

// Eleven common fields come first. The full form adds six, making 17, and field17 makes 18 when
// given. The short form stops at 16: it still carries 10 and 3, yet the sheet is expected to
// report a range of 0 and 0.
Fields SheetRecord(const char* code, bool full, const std::string& field17 = "") {
    Fields f = {code, "0", "500", "0", "0", "400", "300", "Sheet", "1", "1", "0"};
    if (full) {
        for (const char* v : {"10", "3", "7", "8", "1 2 3", "plnt"}) f.push_back(v);
        // An empty field17 is left out altogether, which keeps the record at 17 fields instead of
        // adding an empty one.
        if (!field17.empty()) f.push_back(field17);
    } else {
        for (const char* v : {"10", "3", "7", "8", "1 2 3"}) f.push_back(v);  // 16 fields
    }
    return f;
}
Fields Radio(int id) { return {"frad", "0", std::to_string(id), "0", std::to_string(id * 2), "80", "18", "Item", "1", "1", "0", "0", "2", "0"}; }
// Both boxes of a sheet get the same position; that does no harm, as the tests reach controls by
// id.
Fields Check(int id, const char* element, const char* mode) {
    return {"fchx", "0", std::to_string(id), "100", "0", "80", "18", "Box", "1", "1", "0", "0", "0", element, "1", mode, "0", "0"};
}

// Each test gets a recording panel as the sheets' parent, a dispatcher with the engine behind it
// and an install directory of its own. Build adds sheets to this set, Click drives them, and the
// results are read from engine.seen and panel.posted.
class FilterSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is shared by the whole process, so it is emptied before the classes are
        // registered again.
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::RegisterFilterClasses();
        panel.CreateEx(0, nullptr, "Sky filters", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr);
        dispatcher.Insert(CmdDisp::CmdEngineRequest,
                          new CmdDisp::THandlesrItem<Engine>(CmdDisp::CmdEngineRequest, &engine, &Engine::On));
        // The process id and the test name keep runs side by side out of each other's files, and
        // let TearDown delete the whole directory.
        dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("filtersheets-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "media" / "layouts");
        QuorvanePath::SetInstallDir(dir.string().c_str());
    }
    void TearDown() override {
        // The sheets are children of the panel and attached to the dispatcher, so they go first,
        // while both are still there.
        for (CWnd* s : sheets) {
            s->DestroyWindow();
            delete s;
        }
        dispatcher.RemoveAll();
        panel.DestroyWindow();
        ClassCreatorTable::Clear();
        QuorvanePath::SetInstallDir("");
        fs::remove_all(dir);
    }
    // Writes the sheet record, the number of controls and then the controls, has the registered
    // creator build the window from those bytes, and attaches it to the dispatcher. The record's
    // code must be a registered one, since the creator found is called at once. A window that is
    // not a Sheet gives null, which the tests assert against.
    template <class Sheet>
    Sheet* Build(const Fields& record, const std::vector<Fields>& controls) {
        // The bytes live in the fixture and so outlast this call. The reference is good only until
        // the next emplace_back.
        LayoutBytes& bytes = layouts.emplace_back();
        bytes.U32(0).Record(record).U32(static_cast<std::uint32_t>(controls.size()));
        for (const Fields& c : controls) bytes.Record(c);
        // FourCC takes an array of exactly five characters, so the four of the code are copied in
        // front of a zero that is already there.
        char code[5] = {};
        std::memcpy(code, record[0].data(), 4);
        CWnd* made = ClassCreatorTable::Find(Reanimation::FourCC(reinterpret_cast<const char(&)[5]>(code)))(bytes.Open(), &panel);
        auto* sheet = dynamic_cast<Sheet*>(made);
        if (sheet) {
            sheets.push_back(sheet);
            sheet->AttachDispatcher(&dispatcher, 7);
        }
        return sheet;
    }
    // The command goes straight to the sheet and the control itself is never pressed, so a box
    // keeps its check state and the sheet sends that state as it stands. An id without a control
    // passes a null handle. Pumping delivers what the handling posted before the test looks.
    void Click(QVGUI::FilterSheet* sheet, long id) {
        CWnd* c = sheet->FindControl(id);
        sheet->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(c ? c->GetSafeHwnd() : nullptr));
        qvwin::PumpMessages();
    }
    // The id must belong to a radio item, as the cast is used unchecked; 1 means selected.
    static int State(QVGUI::FilterSheet* sheet, long id) {
        return dynamic_cast<QVGUI::FilterRadio*>(sheet->FindControl(id))->m_state;
    }

    Panel panel;
    CmdDisp::CmdDispatcher dispatcher;
    Engine engine;
    std::vector<LayoutBytes> layouts{};
    std::vector<CWnd*> sheets;
    fs::path dir;
};

TEST_F(FilterSheetsTest, RecordFieldsAndTheSelectionRange) {
    struct Case {
        bool full;
        long start, length;
        std::vector<long> ids;
    } cases[] = {{true, 10, 3, {1, 2, 3}}, {false, 0, 0, {}}};
    for (const Case& c : cases) {
        auto* sheet = Build<QVGUI::FilterSheet>(SheetRecord("ftst", c.full), {Radio(10), Radio(11), Radio(12), Radio(13)});
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->RangeStart(), c.start);
        EXPECT_EQ(sheet->RangeLength(), c.length);
        // The single field "1 2 3" is split at its spaces into three ids.
        EXPECT_EQ(sheet->Ids(), c.ids);
        // Selection ids: within the range one item is selected, the others deselected;
        // outside it nothing changes.
        struct Step {
            long id;
            std::vector<int> states;  // of 10, 11, 12, 13
        };
        // The full range starts at 10 and is 3 long, so it covers 10 to 12. Steps build on each
        // other: 13, the first id past the range, and 9, just before it, both leave 12 selected.
        // With a length of 0 even id 10 selects nothing.
        const std::vector<Step> steps =
            c.full ? std::vector<Step>{{11, {0, 1, 0, 0}}, {12, {0, 0, 1, 0}}, {13, {0, 0, 1, 0}}, {9, {0, 0, 1, 0}}}
                   : std::vector<Step>{{11, {0, 0, 0, 0}}, {10, {0, 0, 0, 0}}};
        for (const Step& s : steps) {
            sheet->SelectRadio(s.id);
            EXPECT_EQ((std::vector<int>{State(sheet, 10), State(sheet, 11), State(sheet, 12), State(sheet, 13)}), s.states)
                << s.id << (c.full ? " full" : " short");
        }
    }
}

TEST_F(FilterSheetsTest, ConstellationBoxesSendTheirThreeElementsOnly) {
    auto* sheet = Build<QVGUI::ConstellSheet>(SheetRecord("ctst", true), {Check(250, "Ori", "1"), Check(199, "Names", "1")});
    ASSERT_NE(sheet, nullptr);
    // Only this box is checked by hand, hence the 1 in its three requests and the 0 that "Names"
    // sends below.
    sheet->FindControl(250)->SendMessage(BM_SETCHECK, 1, 0);
    Click(sheet, 250);
    EXPECT_EQ(engine.seen, (std::vector<std::string>{"105 PatternsOri 1", "105 BoundariesOri 1", "105 LabelsOri 1"}));
    EXPECT_TRUE(panel.posted.empty());
    engine.seen.clear();
    // Box 199 is not handled as a constellation: its element goes out once under its plain name,
    // and the panel gets the command as well.
    Click(sheet, 199);
    EXPECT_EQ(engine.seen, (std::vector<std::string>{"105 Names 0"}));
    EXPECT_EQ(panel.posted, std::vector<long>{199});
    // The store reaches the constellations under "Patterns", the others without a key.
    Store store;
    sheet->OnCommandData(nullptr, &store);
    EXPECT_EQ(store.names, (std::vector<std::string>{"PatternsOri", "Names"}));
    EXPECT_EQ(sheet->Data(), &store);
}

TEST_F(FilterSheetsTest, PlainSheetForwardsWhatItDoesNotTake) {
    auto* sheet = Build<QVGUI::FilterSheet>(SheetRecord("ftst", true), {Radio(10), Check(30, "Stars", "1")});
    ASSERT_NE(sheet, nullptr);
    Click(sheet, 30);  // a bound box sends its state and is done
    EXPECT_EQ(engine.seen, (std::vector<std::string>{"105 Stars 0"}));
    EXPECT_TRUE(panel.posted.empty());
    // Id 10 lies in the record's range, so the sheet selects the item as well as passing the
    // command on.
    Click(sheet, 10);  // a radio item has no element: the panel gets it
    EXPECT_EQ(State(sheet, 10), 1);
    EXPECT_EQ(panel.posted, std::vector<long>{10});
    // Context values: 0 is ignored.
    sheet->PropagateContext(5);
    sheet->PropagateContext(0);
    EXPECT_EQ(sheet->ContextValue(), 5);
}

TEST_F(FilterSheetsTest, MoonSheetPagesByPlanet) {
    // Two planets' pages: Earth's (one moon) exists, Mars' does not resolve.
    LayoutBytes page;
    // Only this page is saved. The second path in the sheet's record stays without a file, which
    // is the case planet 1 needs.
    page.U32(0).Record({"ftst", "0", "0", "0", "0", "300", "100", "Earth", "1", "1", "0"}).U32(1).Record(Check(301, "Moon", "1"));
    ASSERT_TRUE(page.Save((dir / "media" / "layouts" / "MoonsEarth.ldf").string()));
    // The test relies on both controls: view 300 receives the planet's page, and button 9000 shows
    // the chosen planet.
    const Fields view = {"sclv", "0", "300", "0", "40", "300", "200", "", "1", "1", "0", "", "0", "0"};
    const Fields master = {"sppb", "0", "9000", "0", "0", "80", "24", "Planet", "1", "1"};
    auto* sheet = Build<QVGUI::MoonSheet>(
        SheetRecord("msht", true, "media:layouts:MoonsEarth.ldf media:layouts:MoonsMars.ldf"), {view, master});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->PageLayouts(),
              (std::vector<std::string>{"media:layouts:MoonsEarth.ldf", "media:layouts:MoonsMars.ldf"}));
    auto* scroll = dynamic_cast<QVGUI::ScrollView*>(sheet->FindControl(300));
    ASSERT_NE(scroll, nullptr);

    struct Case {
        LPARAM planet;
        std::vector<std::string> sent;
        bool page;
    } cases[] = {
        {0, {"106 MoonMaster 0"}, true},
        {1, {"106 MoonMaster 1"}, false},  // no page file: the choice still goes to the engine
        {2, {}, false},                    // past the list: forwarded only
        {-1, {}, false},                   // a negative planet likewise
    };
    for (const Case& c : cases) {
        engine.seen.clear();
        panel.posted.clear();
        // Emptied before each choice, or the page of planet 0 would still be there when the later
        // cases expect none.
        scroll->SetContent(nullptr);
        // The planet's index travels in the parameter where Click puts a window handle, so the
        // message is sent directly.
        sheet->SendMessage(WM_COMMAND, QVGUI::MoonSheet::kMasterButton, c.planet);
        // The page may be built by a posted command, so the content is looked at only after the
        // queue has run.
        qvwin::PumpMessages();
        EXPECT_EQ(engine.seen, c.sent) << c.planet;
        // The panel hears of each choice, including the two that the sheet also sends to the
        // engine.
        EXPECT_EQ(panel.posted, std::vector<long>{9000}) << c.planet;
        EXPECT_EQ(scroll->GetContent() != nullptr, c.page) << c.planet;
    }
    // The store's "MoonMaster" chooses the page (-1 gives planet 0).
    Store store;
    // Loading the settings sends the planet to the engine too, already corrected: -1 in the store
    // goes out as 0.
    store.moonMaster = -1;
    engine.seen.clear();
    sheet->OnCommandData(nullptr, &store);
    qvwin::PumpMessages();
    EXPECT_EQ(engine.seen, std::vector<std::string>{"106 MoonMaster 0"});
    EXPECT_EQ(dynamic_cast<QVGUI::ImgPopButton*>(sheet->FindControl(9000))->GetCurrentItem(), 0);
    // Planet 1 has no page, yet the request is sent and the button moves to its item.
    store.moonMaster = 1;
    engine.seen.clear();
    sheet->OnCommandData(nullptr, &store);
    qvwin::PumpMessages();
    EXPECT_EQ(engine.seen, std::vector<std::string>{"106 MoonMaster 1"});
    EXPECT_EQ(dynamic_cast<QVGUI::ImgPopButton*>(sheet->FindControl(9000))->GetCurrentItem(), 1);
}

}  // namespace
