// The program's wiring: after start-up every slot of the main frame's services and every
// layout code of the class registry is filled, again at a second start in the same process
// (the fixture empties the services between starts); a slot found empty when its command
// runs is told by its name.
#include <string>
#include <vector>

#include "ClassCreatorTable.h"
#include "ProgramFixture.h"
#include "ProgramWiring.h"

namespace {

using ProgramWiringTest = ProgramFixture;

void ExpectEverythingWired() {
    EXPECT_EQ(GetFrameServices().EmptySlots(), std::vector<const char*>{});
    EXPECT_EQ(UnwiredParts(), std::vector<std::string>{});
    const auto& entries = ClassCreatorTable::Entries();
    EXPECT_EQ(entries.size(), 61u) << "the registry lists the program's codes once";
    for (const ClassCreatorEntry& e : entries)
        EXPECT_NE(e.creator, nullptr) << "layout code " << ClassCreatorTable::CodeText(e.code);
}

TEST_F(ProgramWiringTest, StartUpFillsEveryServiceAndEveryLayoutCode) {
    ExpectEverythingWired();
}

TEST_F(ProgramWiringTest, ASecondStartAfterTheServicesWereEmptiedIsWiredAgain) {
    EndProgram(app_);
    CMainFrame::GetServices() = CMainFrame::Services{};
    ASSERT_EQ(GetFrameServices().EmptySlots().size(), 11u);
    StartProgram(QUORVANE_TREE_DIR);
    ExpectEverythingWired();
}

TEST_F(ProgramWiringTest, AnEmptySlotReachedByItsCommandIsToldByName) {
    CMainFrame::GetServices().diary = nullptr;
    testing::internal::CaptureStderr();
    frame_->OpenDiaryPage(1);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("service 'diary' was never installed"), std::string::npos) << told;
    EXPECT_EQ(UnwiredParts(), std::vector<std::string>{"service diary"});
}

}  // namespace
