// The table of a panel's command handlers (command id, member function) and its
// registration on the sky window's dispatcher, shared by the location, time and view
// panels.
#ifndef QVPANELS_COMMON_PANELHANDLERS_H
#define QVPANELS_COMMON_PANELHANDLERS_H

#include <cstddef>
#include <cstdint>

#include "CmdDispatcher.h"
#include "HandlerTable.h"
#include "THandlesrItem.h"

namespace QVGUI {

// One handler of a panel's table.
template <class Panel>
using PanelHandler = CmdDisp::HandlerEntry<Panel>;

// Inserts a handler item of the panel on the dispatcher for each handler of the table, in
// order; keep(k, item) is called for the k-th one when the dispatcher took it (an item it
// refused is its own to delete). Nothing without a dispatcher.
template <class Panel, std::size_t N, class Keep>
void RegisterPanelHandlers(CmdDisp::CmdDispatcher* dispatcher, Panel* panel, const PanelHandler<Panel> (&table)[N],
                           Keep keep) {
    if (!dispatcher)
        return;
    for (std::size_t k = 0; k < N; ++k) {
        auto* item = new CmdDisp::THandlesrItem<Panel>(static_cast<std::uint32_t>(table[k].id), panel, table[k].handler);
        if (dispatcher->Insert(table[k].id, item))
            keep(k, item);
    }
}

}  // namespace QVGUI

#endif  // QVPANELS_COMMON_PANELHANDLERS_H
