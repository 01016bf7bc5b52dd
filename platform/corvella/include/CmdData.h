// CmdDisp::CmdData: the root of every command payload.
//
// A payload is an object derived from CmdData, handed to a dispatcher with a command id.
// Its one virtual operation is the destructor, so that a payload can be destroyed through
// a base pointer and a receiver can test its dynamic type.
#ifndef CORVELLA_CMDDATA_H
#define CORVELLA_CMDDATA_H

#include "CorvellaApi.h"

namespace CmdDisp {

class CORVELLA_API CmdData {
public:
    CmdData() = default;
    explicit CmdData(void* word) : m_word(word) {}
    virtual ~CmdData();

    // The root's word: null, or, when the sender waits for the engine, the address of the
    // thread::SyncEvent that the engine signals once it has done the work (commands 61,
    // 68, 98, 100, 801 and 802).
    void* m_word = nullptr;
};

}  // namespace CmdDisp

#endif  // CORVELLA_CMDDATA_H
