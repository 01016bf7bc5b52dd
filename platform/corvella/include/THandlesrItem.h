// CmdDisp::THandlesrItem<T>: a handler item that calls a member function of a T.
//
// One template serves every target class. The handler has the form
//   long T::handler(unsigned long id, CmdDisp::CmdData* data)
// tests the dynamic type of data and returns 0 when it handled the command, 1 otherwise.
//
//   auto* item = new CmdDisp::THandlesrItem<Panel>(CmdDisp::CmdSetDate, this, &Panel::OnDate);
//   dispatcher->Insert(CmdDisp::CmdSetDate, item);   // the dispatcher owns the item from now on
#ifndef CORVELLA_THANDLESRITEM_H
#define CORVELLA_THANDLESRITEM_H

#include <cstdint>

#include "HandlersItem.h"

namespace CmdDisp {

template <typename T>
class CORVELLA_API THandlesrItem : public HandlersItem {
public:
    using Handler = long (T::*)(unsigned long id, CmdData* data);
    using HandlerEx = long (T::*)(long a, long b, long c, long d);

    // handlerEx is null when the target has no extended handler.
    THandlesrItem(std::uint32_t id, T* target, Handler handler, HandlerEx handlerEx = nullptr)
        : m_id(id), m_target(target), m_handler(handler), m_handlerEx(handlerEx) {}
    ~THandlesrItem() override = default;

    long Invoke(unsigned long id, CmdData* data) override {
        if (m_target == nullptr || m_handler == nullptr)
            return 1;
        return (m_target->*m_handler)(id, data);
    }

    long InvokeEx(long a, long b, long c, long d) override {
        if (m_target == nullptr || m_handlerEx == nullptr)
            return 1;
        return (m_target->*m_handlerEx)(a, b, c, d);
    }

    std::uint32_t GetId() const { return m_id; }
    std::uint32_t CommandId() const override { return m_id; }
    T* GetTarget() const { return m_target; }

    std::uint32_t m_id;
    T* m_target;
    Handler m_handler;
    HandlerEx m_handlerEx;
};

}  // namespace CmdDisp

#endif  // CORVELLA_THANDLESRITEM_H
