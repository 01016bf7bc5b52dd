// For the user-objects dialog's tests: a work folder of the test's own beside the program's
// tree, with the dialog's panel classes registered; the folder is removed and the classes
// forgotten when the object goes. dir is empty when the folder could not be made.
#ifndef USEROBJECTS_TESTS_USEROBJECTSWORK_H
#define USEROBJECTS_TESTS_USEROBJECTSWORK_H

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "ClassCreatorTable.h"
#include "QuorvanePath.h"
#include "UserObjectPanel.h"

struct UserObjectsWork {
    std::string dir;
    UserObjectsWork() {
        char pattern[] = "/tmp/qvuserobjects_XXXXXX";
        if (::mkdtemp(pattern) != nullptr) dir = pattern;
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        QuorvanePath::SetWorkDir(dir.c_str());
        ClassCreatorTable::Clear();
        QVGUI::RegisterUserObjects();
        ClassCreatorTable::RegisterAll();
    }
    ~UserObjectsWork() {
        ClassCreatorTable::Clear();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    UserObjectsWork(const UserObjectsWork&) = delete;
    UserObjectsWork& operator=(const UserObjectsWork&) = delete;
};

#endif  // USEROBJECTS_TESTS_USEROBJECTSWORK_H
