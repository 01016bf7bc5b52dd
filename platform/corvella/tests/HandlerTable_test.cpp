// A table of command handlers put on a dispatcher and taken off again: the table's items run
// in table order after what was there before, and removal takes exactly the table's items,
// leaving other items of the same ids registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CmdDispatcher.h"
#include "HandlerTable.h"
#include "TCmdData.h"
#include "THandlesrItem.h"

using namespace CmdDisp;

namespace {

// Keys of the cases: the dispatcher gives them no meaning; the names say what part each plays.
constexpr unsigned long kShared = 40;     // a key that another item holds too
constexpr unsigned long kOwn = 41;        // a key only the table uses
constexpr unsigned long kSharedToo = 42;  // a second shared key
constexpr unsigned long kForeignOnly = 43;

// A target whose handlers log which of them ran and for which id.
struct Panel {
    std::vector<std::string>* log;
    std::string name;

    long First(unsigned long id, CmdData*) { return Note("first", id); }
    long Second(unsigned long id, CmdData*) { return Note("second", id); }
    long Third(unsigned long id, CmdData*) { return Note("third", id); }
    long Note(const char* what, unsigned long id) {
        log->push_back(name + "." + what + ":" + std::to_string(id));
        return 0;
    }
};

const HandlerEntry<Panel> kTable[] = {
    {kShared, &Panel::First},
    {kOwn, &Panel::Second},
    {kSharedToo, &Panel::Third},
    {kShared, &Panel::Third},  // a second row of one id: both run, in table order
};

// A dispatcher that already holds another object's items under the shared keys and one more.
struct Fixture {
    std::vector<std::string> log;
    Panel other{&log, "other"};
    Panel panel{&log, "panel"};
    CmdDispatcher dispatcher;

    Fixture() {
        for (unsigned long key : {kShared, kSharedToo, kForeignOnly})
            dispatcher.Insert(key, new THandlesrItem<Panel>(static_cast<std::uint32_t>(key), &other, &Panel::First));
    }
    std::vector<std::string> RunLog(unsigned long id) {
        log.clear();
        dispatcher.Run(id, 4, nullptr, 0);
        return log;
    }
};

// A class that wraps each command (a depth count, say) and then runs the row of its id.
struct Wrapping {
    static const HandlerEntry<Wrapping> kRows[2];
    std::vector<std::string> log;
    long Through(unsigned long id, CmdData* data) {
        log.push_back("through:" + std::to_string(id));
        return RunHandler(*this, kRows, id, data);
    }
    long Own(unsigned long id, CmdData*) {
        log.push_back("own:" + std::to_string(id));
        return 7;
    }
};
const HandlerEntry<Wrapping> Wrapping::kRows[2] = {{kShared, &Wrapping::Own}, {kOwn, &Wrapping::Own}};

using Log = std::vector<std::string>;

}  // namespace

TEST(HandlerTable, RegisterPutsEveryRowOnTheDispatcherInTableOrderAfterWhatWasThere) {
    Fixture f;
    const RegisteredHandlers registered = RegisterHandlerTable(&f.dispatcher, &f.panel, kTable);

    ASSERT_EQ(registered.items.size(), std::size(kTable));
    EXPECT_EQ(registered.dispatcher, &f.dispatcher);
    for (std::size_t k = 0; k < std::size(kTable); ++k)
        EXPECT_EQ(registered.items[k]->CommandId(), kTable[k].id) << "row " << k;
    EXPECT_EQ(f.dispatcher.GetHandlersNumber(), 3 + static_cast<long>(std::size(kTable)));

    const struct {
        unsigned long id;
        Log expected;
    } cases[] = {
        {kShared, {"other.first:40", "panel.first:40", "panel.third:40"}},
        {kOwn, {"panel.second:41"}},
        {kSharedToo, {"other.first:42", "panel.third:42"}},
        {kForeignOnly, {"other.first:43"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.RunLog(c.id), c.expected) << "id " << c.id;

    // Every item, each with its own key, in insertion order: the table's rows after the others.
    f.log.clear();
    f.dispatcher.RunAll(4);
    EXPECT_EQ(f.log, (Log{"other.first:40", "other.first:42", "other.first:43", "panel.first:40", "panel.second:41",
                          "panel.third:42", "panel.third:40"}));
}

TEST(HandlerTable, RemoveTakesExactlyTheTablesItemsAndLeavesOthersUnderTheSameIds) {
    Fixture f;
    RegisteredHandlers registered = RegisterHandlerTable(&f.dispatcher, &f.panel, kTable);
    // A second registration of the same table on the same dispatcher stays when the first goes.
    Panel twin{&f.log, "twin"};
    RegisteredHandlers kept = RegisterHandlerTable(&f.dispatcher, &twin, kTable);

    RemoveHandlerTable(registered);
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(registered.dispatcher, nullptr);
    EXPECT_EQ(f.dispatcher.GetHandlersNumber(), 3 + static_cast<long>(std::size(kTable)));
    EXPECT_EQ(f.RunLog(kShared), (Log{"other.first:40", "twin.first:40", "twin.third:40"}));
    EXPECT_EQ(f.RunLog(kOwn), (Log{"twin.second:41"}));
    EXPECT_EQ(f.RunLog(kSharedToo), (Log{"other.first:42", "twin.third:42"}));

    RemoveHandlerTable(registered);  // a second removal finds nothing left to take
    EXPECT_EQ(f.dispatcher.GetHandlersNumber(), 3 + static_cast<long>(std::size(kTable)));

    RemoveHandlerTable(kept);
    EXPECT_EQ(f.dispatcher.GetHandlersNumber(), 3);
    EXPECT_EQ(f.RunLog(kShared), (Log{"other.first:40"}));
    EXPECT_TRUE(f.RunLog(kOwn).empty());
}

TEST(HandlerTable, ItemsRemovedByTheirOwnHandlerLiveUntilTheRunEnds) {
    // A panel that takes its table off while one of its handlers runs (a window closed by a
    // command): the rest of the run neither runs nor touches the removed items.
    struct Closing {
        std::vector<std::string> log;
        RegisteredHandlers registered;
        long Close(unsigned long id, CmdData*) {
            log.push_back("close:" + std::to_string(id));
            RemoveHandlerTable(registered);
            return 0;
        }
        long After(unsigned long id, CmdData*) {
            log.push_back("after:" + std::to_string(id));
            return 0;
        }
    } closing;
    const HandlerEntry<Closing> table[] = {{kShared, &Closing::Close}, {kShared, &Closing::After}};
    CmdDispatcher dispatcher;
    closing.registered = RegisterHandlerTable(&dispatcher, &closing, table);

    EXPECT_EQ(dispatcher.Run(kShared, 4, nullptr, 0), 0);
    EXPECT_EQ(closing.log, (Log{"close:40"}));
    EXPECT_EQ(dispatcher.GetHandlersNumber(), 0);
}

TEST(HandlerTable, ThroughHandlerReceivesEveryRowsCommandAndRunHandlerFindsTheRow) {
    Wrapping target;
    CmdDispatcher dispatcher;
    const RegisteredHandlers registered =
        RegisterHandlerTable(&dispatcher, &target, Wrapping::kRows, &Wrapping::Through);
    ASSERT_EQ(registered.items.size(), 2u);

    EXPECT_EQ(dispatcher.Run(kOwn, 4, nullptr, 0), 7);
    EXPECT_EQ(target.log, (Log{"through:41", "own:41"}));
    EXPECT_EQ(RunHandler(target, Wrapping::kRows, kForeignOnly, nullptr), 1) << "an id without a row is not handled";
}

TEST(HandlerTable, WithoutADispatcherNothingIsMadeAndRemovalIsHarmless) {
    std::vector<std::string> log;
    Panel panel{&log, "panel"};
    RegisteredHandlers registered = RegisterHandlerTable(nullptr, &panel, kTable);
    EXPECT_TRUE(registered.empty());
    EXPECT_EQ(registered.dispatcher, nullptr);
    RemoveHandlerTable(registered);
    EXPECT_TRUE(registered.empty());
}
