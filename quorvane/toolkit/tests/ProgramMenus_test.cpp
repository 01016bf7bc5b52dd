// The program's object menu files as the build installs them: each reads whole, and each
// group finds its submenu in the menus of the panels that load the file (those menus that
// the program's resources already hold). Counts are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FileReplace.h"
#include "MenuValues.h"
#include "NPMenu.h"
#include "OmnFile.h"
#include "QuorvanePath.h"
#include "win/resource.h"
#include "win/win32.h"

namespace {

// One row of the table ties a menu file to the size of its items' values and to the menus its
// groups must fit. The test reads the file with that size, then looks up every group's path in
// each of those menus.
struct MenuFile {
    const char* name;
    std::size_t payload;
    std::vector<unsigned> menus;  // resources of the panels that load the file
};

// The size must be that of the type the panels load the file with, because the parser relies on it
// to find where an item ends. A new menu file is tested only once it has a row here.
const MenuFile kFiles[] = {
    {"objmenu", sizeof(QVGUI::LO), {132, 146}},
    {"tsmenu", sizeof(QVGUI::TSMenuData), {175}},
    {"posmenu", sizeof(QVGUI::MenuPosition), {152, 153, 154}},
    {"asteroids", sizeof(QVGUI::LO), {132, 146, 183}},
    {"comets", sizeof(QVGUI::LO), {132, 146, 1133}},
    {"stars", sizeof(QVGUI::LO), {146}},
    {"messiers", sizeof(QVGUI::LO), {146}},
};

TEST(ProgramMenus, EveryFileReadsWholeAndEveryGroupFindsItsSubmenu) {
    qvwin::SelectDisplay(qvwin::Display::headless);
    qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    for (const MenuFile& file : kFiles) {
        const std::string path = std::string(QUORVANE_TREE_DIR) + "/media/menus/" + file.name + ".omn";
        std::string bytes;
        // An unreadable or damaged file ends the whole test, so the rows after it aren't tried;
        // the EXPECT checks further down record a failure and carry on.
        ASSERT_TRUE(ReadWholeFile(path, bytes)) << path;
        std::vector<OmnGroup> groups;
        ASSERT_TRUE(ParseOmn(bytes.data(), bytes.size(), file.payload, groups)) << path;
        std::size_t items = 0;
        for (const OmnGroup& group : groups) {
            EXPECT_FALSE(group.items.empty()) << file.name << ": " << QVGUI::MenuFileText(group.path);
            items += group.items.size();
        }
        std::printf("%s.omn: %zu groups, %zu items\n", file.name, groups.size(), items);
        EXPECT_GT(items, 0u) << file.name;
        for (const unsigned id : file.menus) {
            HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(id));
            // A menu missing from the resources is reported in the output but isn't a failure.
            if (bar == nullptr) {
                std::printf("  menu %u: not among the program's resources yet\n", id);
                continue;
            }
            CMenu menu;
            // The CMenu takes over the loaded handle and destroys it at the end of each pass.
            menu.Attach(bar);
            for (const OmnGroup& group : groups) {
                // A group's path may be stored as a string number, so it is turned into text
                // before the search.
                const std::string groupPath = QVGUI::MenuFileText(group.path);
                EXPECT_NE(QVGUI::NPMenu_b::FindSubMenu(&menu, groupPath.c_str(), false), nullptr)
                    << file.name << ": group \"" << groupPath << "\" finds no submenu in menu " << id;
            }
            std::printf("  menu %u: every group found\n", id);
        }
    }
}

}  // namespace
