// QVGUI::TabControlItem: one tab of a tab control.
#include "TabControlItem.h"

#include "mfc/CWnd.h"

namespace QVGUI {

// Ties a tab's page to the functions that make and release it. CreatePage only returns the new
// page, so the caller must store it in page before ReleasePage, which acts on that field, can
// reach it.
TabControlItem::TabControlItem(CWnd* pageWnd, TabPageCreator make, TabPageRelease let, std::uint32_t value)
    : page(pageWnd), creator(make), release(let), userValue(value) {}

TabControlItem::~TabControlItem() = default;

void TabControlItem::DeletePage() {
    delete page;
    page = nullptr;
}

CWnd* TabControlItem::CreatePage(TabControl* tab, long a, long b, long c, long d) {
    return creator != nullptr ? creator(tab, a, b, c, d) : nullptr;
}

void TabControlItem::ReleasePage() {
    if (release != nullptr)
        release(page);
    else
        DeletePage();
}

}  // namespace QVGUI
