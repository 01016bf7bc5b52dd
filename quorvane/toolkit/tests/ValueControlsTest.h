// Test helpers of the value controls: a dispatcher that records the engine requests it is
// given, and an element store of a few elements.
#ifndef QVTOOLKIT_TESTS_VALUECONTROLSTEST_H
#define QVTOOLKIT_TESTS_VALUECONTROLSTEST_H

#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "FakeFilterStore.h"
#include "PayloadTypes.h"
#include "TCmdData.h"

namespace toolkit_test {

// One engine request (command 4) as the dispatcher received it, with its payload copied.
struct Request {
    unsigned long innerId = 0;
    unsigned long innerType = 0;
    unsigned long windowId = 0;
    char kind = '?';  // 's' status, 'e' element, 'p' point, 'l' long, '?' other
    std::string name;
    std::uint32_t value = 0;  // status, value0, point y or the long
    std::uint32_t index = 0;  // element index or point x
    std::uint32_t flag = 0;
    bool operator==(const Request&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Request& r) {
    return os << "{" << r.innerId << "," << r.innerType << ",w" << r.windowId << "," << r.kind << ",\"" << r.name
              << "\",v" << r.value << ",i" << r.index << ",f" << r.flag << "}";
}

class RecordingDispatcher : public CmdDisp::CmdDispatcher {
public:
    long Run(unsigned long id, long type, CmdDisp::CmdData* data, long address) override {
        if (id != CmdDisp::CmdEngineRequest)
            return CmdDispatcher::Run(id, type, data, address);
        auto* command = dynamic_cast<CmdDisp::Command*>(data);
        if (command == nullptr)
            return 1;
        Request r;
        r.innerId = command->m_innerId;
        r.innerType = command->m_innerType;
        r.windowId = command->m_windowId;
        if (auto* s = dynamic_cast<CmdDisp::TCmdData<CmdDisp::StatusModifier>*>(command->m_payload)) {
            r.kind = 's';
            r.name = s->m_value.name;
            r.value = s->m_value.status;
            r.flag = s->m_value.flag;
        } else if (auto* e = dynamic_cast<CmdDisp::TCmdData<CmdDisp::ElementModifier>*>(command->m_payload)) {
            r.kind = 'e';
            r.name = e->m_value.name;
            r.value = e->m_value.value0;
            r.index = e->m_value.index;
            r.flag = e->m_value.flag;
        } else if (auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(command->m_payload)) {
            r.kind = 'p';
            r.index = static_cast<std::uint32_t>(p->m_value.x);
            r.value = static_cast<std::uint32_t>(p->m_value.y);
        } else if (auto* l = dynamic_cast<CmdDisp::TCmdData<long>*>(command->m_payload)) {
            r.kind = 'l';
            r.value = static_cast<std::uint32_t>(l->m_value);
        }
        requests.push_back(r);
        return 0;
    }
    std::vector<Request> requests;
};

using FakeStore = corvella_test::FakeStore;

}  // namespace toolkit_test

#endif  // QVTOOLKIT_TESTS_VALUECONTROLSTEST_H
