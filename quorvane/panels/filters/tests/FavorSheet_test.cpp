// The favourites sheet of the asteroids built from a layout record over the installed
// program's menus and strings, with the user's favourites: a pick sends the three
// "Favourite" values (parameters 0, 5, 6) and reaches the filter panel only with its check
// box set, the pick is kept by copy over a rebuilt menu, "Edit list of favorites" asks the
// main frame for the find dialog on the favourites, 33108 only puts the caption back, and a
// saved pick is restored from the view settings (-1: the first run-time item) without
// sending anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../toolkit/tests/LayoutBytes.h"
#include "CheckBox.h"
#include "ClassCreatorTable.h"
#include "FilterClasses.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FavorSheet.h"
#include "FilterRadio.h"
#include "FilterStateSource.h"
#include "ImgPopButton.h"
#include "ObjectFiles.h"
#include "PayloadTypes.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "Reader.h"
#include "SheetHost.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "win/win32.h"

namespace fs = std::filesystem;

namespace {

using Panel = filters_test::RecordingPanel;

// What reaches the sky window's dispatcher: element values for the engine (command 4),
// requests for the main frame (176) and the notice 189.
struct Window {
    long On(unsigned long id, CmdDisp::CmdData* data) {
        auto* envelope = dynamic_cast<CmdDisp::Command*>(data);
        if (id == 4 && envelope)
            if (auto* e = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ElementModifier>*>(envelope->m_payload)) {
                seen.push_back("106 " + std::string(e->m_value.name) + " " + std::to_string(e->m_value.value0) + " " +
                               std::to_string(e->m_value.index) + " " + std::to_string(e->m_value.flag));
                return 0;
            }
        if (id == 176 && envelope)
            if (auto* v = dynamic_cast<CmdDisp::TCmdData<long>*>(envelope->m_payload)) {
                seen.push_back("176 " + std::to_string(envelope->m_innerId) + " " + std::to_string(v->m_value));
                return 0;
            }
        seen.push_back(std::to_string(id));
        return 0;
    }
    std::vector<std::string> seen;
};

// The view settings with a saved "Favourite": parameter 0 the number, 5 the kind.
class Store : public FilterStateSource {
public:
    std::uint32_t GetElementType(const char*) override { return 4; }  // 32-bit integers
    bool GetElementValue(const char* name, char* out, std::size_t size, long index) override {
        std::memset(out, 0, size);
        if (std::string(name) != "Favourite") return false;
        const std::int32_t v = index == 0 ? number : index == 5 ? static_cast<std::int32_t>(kind) : 0;
        std::memcpy(out, &v, sizeof v);
        return true;
    }
    bool GetSectionStatus(std::uint32_t) override { return true; }
    bool GetElementStatus(const char*) override { return true; }
    std::int32_t number = -1;
    std::uint32_t kind = 0;
};

constexpr std::uint32_t kAstr = QVGUI::KindCode("astr");

class FavorSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::path(QUORVANE_TEST_BINARY_DIR) / ("favorsheet-" + std::to_string(::getpid()));
        fs::create_directories(work);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        QuorvanePath::SetWorkDir(work.string().c_str());
        WriteFavourites({{"Ceres", static_cast<long>(kAstr), 1}, {"Vesta", static_cast<long>(kAstr), 4}});
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::RegisterFilterClasses();
        panel.CreateEx(0, nullptr, "Sky filters", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
        for (unsigned long id : {4ul, 176ul, 189ul})
            dispatcher.Insert(id, new CmdDisp::THandlesrItem<Window>(static_cast<std::uint32_t>(id), &window, &Window::On));
    }
    void TearDown() override {
        if (sheet) {
            sheet->DestroyWindow();
            delete sheet;
        }
        dispatcher.RemoveAll();
        panel.DestroyWindow();
        ClassCreatorTable::Clear();
        Facetra::FavouriteObjectsFile::Done();
        QuorvanePath::SetWorkDir("");
        QuorvanePath::SetInstallDir("");
        fs::remove_all(work);
    }
    void WriteFavourites(const std::vector<Facetra::ObjectDesc>& list) {
        std::ofstream(work / Facetra::FavouriteObjectsFile::GetName(), std::ios::binary)
            << Facetra::ObjectListFile::Format(list);
        Facetra::FavouriteObjectsFile::Done();
    }
    void Build(bool withCheck) {
        bytes.U32(0).Record({"fvst", "0", "500", "0", "0", "300", "200", "Asteroids", "1", "1", "0", "0", "0", "0", "0", "",
                             "astr"});
        bytes.U32(withCheck ? 3 : 2);
        bytes.Record({"sppb", "0", "116", "10", "10", "200", "24", "", "1", "1", "0", "0", "0", "0", "0", "0", "0"});
        bytes.Record({"frad", "0", "115", "10", "40", "200", "18", "Favourite asteroid", "1", "1", "0", "0", "2", "0"});
        if (withCheck) bytes.Record({"fchx", "0", "110", "10", "70", "200", "18", "Show", "1", "1", "0", "0", "0", "", "0", "0", "0", "0"});
        CWnd* made = ClassCreatorTable::Find(Reanimation::FourCC("fvst"))(bytes.Open(), &panel);
        sheet = dynamic_cast<QVGUI::FavorSheet*>(made);
        ASSERT_NE(sheet, nullptr);
        sheet->AttachDispatcher(&dispatcher, 7);
    }
    void Choose(UINT command) {
        window.seen.clear();
        panel.posted.clear();
        sheet->SendMessage(WM_COMMAND, QVGUI::FavorSheet::kPopButton, static_cast<LPARAM>(command));
        qvwin::PumpMessages();
    }
    std::string ButtonText() {
        char text[128] = {};
        sheet->FindControl(QVGUI::FavorSheet::kPopButton)->GetWindowText(text, sizeof text);
        return text;
    }

    fs::path work;
    Panel panel;
    CmdDisp::CmdDispatcher dispatcher;
    Window window;
    LayoutBytes bytes;
    QVGUI::FavorSheet* sheet = nullptr;
};

using Seen = std::vector<std::string>;

TEST_F(FavorSheetTest, PickSendsItsThreeValuesAndIsKeptByCopy) {
    Build(true);
    EXPECT_EQ(sheet->Kind(), kAstr);
    EXPECT_EQ(sheet->Picked(), nullptr);
    // The favourites are the first run-time items, in file order.
    EXPECT_EQ(sheet->Menu()->m_data.GetText(2000), "Ceres");
    EXPECT_EQ(sheet->Menu()->m_data.GetText(2001), "Vesta");

    Choose(2001);
    EXPECT_EQ(window.seen, (Seen{"106 Favourite 4 0 0", "106 Favourite " + std::to_string(kAstr) + " 5 0",
                                 "106 Favourite 2001 6 1"}));
    EXPECT_EQ(panel.posted, std::vector<long>{116}) << "the check box is clear: the radio is not applied";
    EXPECT_EQ(ButtonText(), "Vesta");
    auto* radio = dynamic_cast<QVGUI::FilterRadio*>(sheet->FindControl(QVGUI::FavorSheet::kRadio));
    EXPECT_EQ(radio->GetNumber(1), 4);

    // The check box set: the radio goes to the panel active.
    sheet->FindControl(QVGUI::FavorSheet::kCheck)->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    panel.posted.clear();
    sheet->SendMessage(WM_COMMAND, QVGUI::FavorSheet::kCheck, 0);
    qvwin::PumpMessages();
    EXPECT_NE(radio->m_state, 2);
    EXPECT_EQ(panel.posted.back(), QVGUI::FavorSheet::kRadio);

    // The favourites change and the menu is rebuilt: the pick stays as it was.
    WriteFavourites({{"Pallas", static_cast<long>(kAstr), 2}});
    sheet->PreparePopupMenu(QVGUI::FavorSheet::kPopButton);
    EXPECT_EQ(sheet->Menu()->m_data.GetText(2000), "Pallas");
    EXPECT_FALSE(sheet->Menu()->m_data.Has(2001));
    ASSERT_NE(sheet->Picked(), nullptr);
    EXPECT_EQ(sheet->Picked()->number, 4);
    EXPECT_EQ(sheet->Picked()->type, kAstr);

    // An id the menu does not hold picks 2000.
    Choose(2999);
    EXPECT_EQ(sheet->PickedId(), 2000u);
    EXPECT_EQ(ButtonText(), "Pallas");
    EXPECT_EQ(window.seen.front(), "106 Favourite 2 0 0");
    EXPECT_EQ(panel.posted.back(), QVGUI::FavorSheet::kRadio);
}

TEST_F(FavorSheetTest, MenuCommandsForTheCaptionAndTheLists) {
    Build(false);
    Choose(2000);
    EXPECT_EQ(panel.posted, (std::vector<long>{116, 115})) << "without a check box a pick is applied at once";
    // 33108: the caption comes back, nothing else happens.
    sheet->FindControl(QVGUI::FavorSheet::kPopButton)->SetWindowText("Favorites");
    Choose(QVGUI::FavorSheet::kRestoreCaption);
    EXPECT_EQ(ButtonText(), "Ceres");
    EXPECT_TRUE(window.seen.empty());
    EXPECT_EQ(sheet->PickedId(), 2000u);
    // "Edit list of favorites": the find dialog on the favourites, through the main frame.
    Choose(QVGUI::FavorSheet::kEditFavourites);
    EXPECT_EQ(window.seen, (Seen{"176 42 10"}));
    EXPECT_EQ(ButtonText(), "Ceres");
    // "Edit list of new asteroids": the user-objects dialog on asteroids.
    Choose(QVGUI::FavorSheet::kEditNewObjects);
    EXPECT_EQ(window.seen, (Seen{"176 43 " + std::to_string(static_cast<long>(kAstr))}));
}

TEST_F(FavorSheetTest, SavedPickRestoredFromTheViewSettings) {
    Build(false);
    Store store;
    store.number = 4;
    store.kind = kAstr;
    window.seen.clear();
    sheet->OnCommandData(nullptr, &store);
    qvwin::PumpMessages();
    EXPECT_TRUE(window.seen.empty()) << "a restored pick sends nothing";
    EXPECT_EQ(sheet->Caption(), "Vesta");
    EXPECT_EQ(ButtonText(), "Vesta");
    ASSERT_NE(sheet->Picked(), nullptr);
    EXPECT_EQ(sheet->Picked()->number, 4);
    EXPECT_EQ(panel.posted, std::vector<long>{115});
    // Number -1: the first run-time item is picked (and sent).
    store.number = -1;
    sheet->OnCommandData(nullptr, &store);
    EXPECT_EQ(sheet->PickedId(), 2000u);
    EXPECT_EQ(sheet->Caption(), "Ceres");
    EXPECT_EQ(window.seen.size(), 3u);
}

}  // namespace
