// CmdDisp::HandlerEntry<T>: one row of a table of command handlers, {command id, member
// function of T}, and RunHandler, which runs the row of an id. A class that takes commands
// lists them in one such table, so that a search for a command's name finds its handler.
#ifndef CORVELLA_HANDLERTABLE_H
#define CORVELLA_HANDLERTABLE_H

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "CmdData.h"

namespace CmdDisp {

template <class T>
struct HandlerEntry {
    unsigned long id;
    long (T::*handler)(unsigned long id, CmdData* data);
};

// RunHandler: the handler of the first row of id, run on target with (id, data).
// Returned: what the handler returns; 1 (not handled) when no row has the id.
template <class T, std::size_t N>
long RunHandler(T& target, const HandlerEntry<T> (&table)[N], unsigned long id, CmdData* data) {
    const auto row =
        std::find_if(std::begin(table), std::end(table), [id](const HandlerEntry<T>& e) { return e.id == id; });
    return row == std::end(table) ? 1 : (target.*(row->handler))(id, data);
}

}  // namespace CmdDisp

#endif  // CORVELLA_HANDLERTABLE_H
