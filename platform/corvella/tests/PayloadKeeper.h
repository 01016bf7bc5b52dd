// Test helper: a handler target that takes one payload type and keeps its value, as every
// handler of the program does: another payload type is not its command (1).
#ifndef CORVELLA_TESTS_PAYLOADKEEPER_H
#define CORVELLA_TESTS_PAYLOADKEEPER_H

#include "CmdDispatcher.h"
#include "TCmdData.h"
#include "THandlesrItem.h"

template <typename T>
struct PayloadKeeper {
    T value{};
    int taken = 0;

    long Handle(unsigned long, CmdDisp::CmdData* data) {
        auto* p = dynamic_cast<CmdDisp::TCmdData<T>*>(data);
        if (p == nullptr)
            return 1;
        value = p->m_value;
        ++taken;
        return 0;
    }
    // Registers Handle under id on dispatcher.
    void Register(CmdDisp::CmdDispatcher& dispatcher, unsigned long id) {
        dispatcher.Insert(id, new CmdDisp::THandlesrItem<PayloadKeeper>(static_cast<std::uint32_t>(id), this,
                                                                         &PayloadKeeper::Handle));
    }
};

#endif  // CORVELLA_TESTS_PAYLOADKEEPER_H
