// CmdDisp::HandlerEntry<T>: one row of a table of command handlers, {command id, member
// function of T}. A class that takes commands lists them in one such table, so that a search
// for a command's name finds its handler, and puts the whole table on a dispatcher with
// RegisterHandlerTable and takes it off with RemoveHandlerTable. RunHandler runs the row of
// an id (for a class that passes every command through a handler of its own first).
#ifndef CORVELLA_HANDLERTABLE_H
#define CORVELLA_HANDLERTABLE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "CmdData.h"
#include "CmdDispatcher.h"
#include "THandlesrItem.h"

namespace CmdDisp {

template <class T>
struct HandlerEntry {
    using Handler = long (T::*)(unsigned long id, CmdData* data);
    unsigned long id;
    Handler handler;
};

// RunHandler: the handler of the first row of id, run on target with (id, data).
// Returned: what the handler returns; 1 (not handled) when no row has the id.
template <class T, std::size_t N>
long RunHandler(T& target, const HandlerEntry<T> (&table)[N], unsigned long id, CmdData* data) {
    const auto row =
        std::find_if(std::begin(table), std::end(table), [id](const HandlerEntry<T>& e) { return e.id == id; });
    return row == std::end(table) ? 1 : (target.*(row->handler))(id, data);
}

// The items that RegisterHandlerTable put on one dispatcher, in table order. The dispatcher
// owns them; RemoveHandlerTable takes exactly these off again, whatever else is registered
// under the same ids.
struct RegisteredHandlers {
    CmdDispatcher* dispatcher = nullptr;
    std::vector<HandlersItem*> items;

    bool empty() const { return items.empty(); }
};

// RegisterHandlerTable: inserts one item per row of table on dispatcher, in table order, each
// under its row's id and calling its row's handler on target. With through, every item calls
// through instead (a class that wraps each command, and finds the row itself with
// RunHandler). An item the dispatcher refuses is deleted here and left out of the result.
// Returned: the items registered; none without a dispatcher.
template <class T, std::size_t N>
RegisteredHandlers RegisterHandlerTable(CmdDispatcher* dispatcher, T* target, const HandlerEntry<T> (&table)[N],
                                        typename HandlerEntry<T>::Handler through = nullptr) {
    RegisteredHandlers registered;
    if (dispatcher == nullptr)
        return registered;
    registered.dispatcher = dispatcher;
    registered.items.reserve(N);
    for (const HandlerEntry<T>& row : table) {
        auto* item = new THandlesrItem<T>(static_cast<std::uint32_t>(row.id), target,
                                          through != nullptr ? through : row.handler);
        if (dispatcher->Insert(row.id, item))
            registered.items.push_back(item);
        else
            delete item;
    }
    return registered;
}

// RemoveHandlerTable: removes (and so deletes) the items of registered that its dispatcher
// still holds, and empties registered. Items of others under the same ids stay.
inline void RemoveHandlerTable(RegisteredHandlers& registered) {
    if (registered.dispatcher != nullptr)
        for (HandlersItem* item : registered.items)
            registered.dispatcher->Remove(item);
    registered.items.clear();
    registered.dispatcher = nullptr;
}

}  // namespace CmdDisp

#endif  // CORVELLA_HANDLERTABLE_H
