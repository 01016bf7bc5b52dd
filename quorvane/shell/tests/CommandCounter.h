// Counts the runs of one command of a dispatcher while it is registered: the tests of the
// keyboard see through it that a key reached the command it stands for (Ctrl+F: the find
// panel's command 42 of the main frame's dispatcher).
#ifndef QUORVANE_SHELL_TESTS_COMMANDCOUNTER_H
#define QUORVANE_SHELL_TESTS_COMMANDCOUNTER_H

#include "CmdDispatcher.h"
#include "HandlersItem.h"

class CommandCounter {
public:
    CommandCounter(CmdDisp::CmdDispatcher* dispatcher, unsigned long id) : dispatcher_(dispatcher) {
        item_ = new Item(&count_);
        if (dispatcher_ == nullptr || !dispatcher_->Insert(id, item_)) {
            delete item_;
            item_ = nullptr;
        }
    }
    ~CommandCounter() {
        if (item_ != nullptr)
            dispatcher_->Remove(item_);  // deletes it
    }
    CommandCounter(const CommandCounter&) = delete;
    CommandCounter& operator=(const CommandCounter&) = delete;
    int Count() const { return count_; }

private:
    // Counts, and leaves the command to the handlers registered before it (returns 1).
    struct Item : CmdDisp::HandlersItem {
        explicit Item(int* count) : count(count) {}
        long Invoke(unsigned long, CmdDisp::CmdData*) override { return ++*count, 1; }
        long InvokeEx(long, long, long, long) override { return 1; }
        int* count;
    };
    CmdDisp::CmdDispatcher* dispatcher_;
    Item* item_ = nullptr;
    int count_ = 0;
};

#endif  // QUORVANE_SHELL_TESTS_COMMANDCOUNTER_H
