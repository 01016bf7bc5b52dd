// QVGUI::TabControlItem: one tab of a tab control: its page window and how the page is
// made and let go.
//
// A page is given ready, or made by the creator when none is given. When the tab control
// goes, each item releases its page: through the release function when there is one, else
// by DeletePage, which deletes the page object.
#ifndef QVTOOLKIT_TABCONTROLITEM_H
#define QVTOOLKIT_TABCONTROLITEM_H

#include <cstdint>

class CWnd;

namespace QVGUI {

class TabControl;

using TabPageCreator = CWnd* (*)(TabControl* tab, long a, long b, long c, long d);
using TabPageRelease = void (*)(CWnd* page);

class TabControlItem {
public:
    TabControlItem() = default;
    TabControlItem(CWnd* page, TabPageCreator creator, TabPageRelease release, std::uint32_t userValue);
    virtual ~TabControlItem();
    TabControlItem(const TabControlItem&) = default;
    TabControlItem& operator=(const TabControlItem&) = default;

    // DeletePage: deletes the page object, when there is one.
    virtual void DeletePage();

    // CreatePage: the creator's page, or null without a creator.
    CWnd* CreatePage(TabControl* tab, long a, long b, long c, long d);
    // ReleasePage: the release function on the page, or else DeletePage.
    void ReleasePage();

    CWnd* page = nullptr;
    TabPageCreator creator = nullptr;
    TabPageRelease release = nullptr;
    std::uint32_t userValue = 0;
    unsigned char enabled = 1;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_TABCONTROLITEM_H
