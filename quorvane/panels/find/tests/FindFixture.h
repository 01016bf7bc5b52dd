// The find dialog's tests: a small installation with the find files of every category
// (the same planets in each, written by the index writers), the user's favourites and
// "FindCommands.txt", and a dialog run whose steps come from the idle loop.
#ifndef QVFIND_TESTS_FINDFIXTURE_H
#define QVFIND_TESTS_FINDFIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../../files/tests/ActionCaptions.h"
#include "CFind.h"
#include "CLList.h"
#include "CPanPopupButton.h"
#include "FindService.h"
#include "IDXFile.h"
#include "KWDIndex.h"
#include "ObjectFiles.h"
#include "ProgramStrings.h"
#include "QuorvanePath.h"
#include "win/win32.h"

namespace find_test {

namespace fs = std::filesystem;

inline const char* const kBases[] = {"find_all", "find_planets", "find_moons", "find_asteroids", "find_astr_pr",
                                     "find_comets", "find_com_des", "find_stars", "find_stars_BSC5", "find_stars_FK5",
                                     "find_stars_BFN", "find_deepsky", "find_deepsky_m", "find_deepsky_ngc_ic",
                                     "find_constellations_lat", "find_constellations_english", "find_dictionary",
                                     "find_photogalery"};

// Keywords in list order: 0 "Earth", 1 "Jupiter", 2 "Mars (planet)".
constexpr long kMarsRow = 2;

class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramStringLoader(action_captions::Captions);
        QVGUI::RegisterFind();  // the main frame's find service and the panel's "find"
        dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("finddialog-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "media" / "Find");
        fs::create_directories(dir / "work");
        QuorvanePath::SetInstallDir(dir.string().c_str());
        QuorvanePath::SetWorkDir((dir / "work").string().c_str());

        // Records (1-based): 1 centre on Mars, 2 information on Mars, 3 stay on Mars's
        // surface (three commands), 4 centre on the Earth.
        IDXFileWriter index;
        std::string error;
        ASSERT_TRUE(index.AddRecord(3, {"64 1886154356 4"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(5, {"39 1886154356 4"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(0, {"89 0 2", "90 1886154356 4", "82 1"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(3, {"64 1886154356 3"}, &error)) << error;
        KWDIndexWriter keywords(false);
        ASSERT_TRUE(keywords.Add("Mars (planet)", {1, 2, 3}, &error)) << error;
        ASSERT_TRUE(keywords.Add("Earth", {4}, &error)) << error;
        ASSERT_TRUE(keywords.Add("Jupiter", {2}, &error)) << error;
        for (const char* base : kBases) {
            ASSERT_TRUE(index.Write((dir / "media" / "Find" / (std::string(base) + ".idx")).string(), &error)) << error;
            ASSERT_TRUE(keywords.Write((dir / "media" / "Find" / (std::string(base) + ".kwd")).string(), &error))
                << error;
        }
        // The favourites' commands: a comet's first action is of kind 0, and a command text
        // holding "%s" is kept as text.
        std::ofstream(dir / "media" / "Find" / "FindCommands.txt", std::ios::binary)
            << "! favourites\r\n[plnt]\r\n3\r\n\t64 %d %d\r\n5\r\n\t39 %d %d\r\n"
               "[comt]\r\n0\r\n\t89 %d %d\r\n\t82 1\r\n3\r\n\t64 %d %d %s\r\n";
    }
    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        qvwin::SetMenuHook(nullptr);
        SetProgramStringLoader(nullptr);
        Facetra::FavouriteObjectsFile::Done();
        QuorvanePath::SetInstallDir("");
        QuorvanePath::SetWorkDir("");
        fs::remove_all(dir);
    }
    std::string FavouritesPath() const { return (dir / "work" / Facetra::FavouriteObjectsFile::GetName()).string(); }
    void WriteFavourites(const std::vector<Facetra::ObjectDesc>& list) {
        std::ofstream(FavouritesPath(), std::ios::binary) << Facetra::ObjectListFile::Format(list);
        Facetra::FavouriteObjectsFile::Done();
    }

    // Text of a dialog item.
    static std::string Text(CWnd& dialog, int id) {
        char text[512] = {};
        if (CWnd* w = dialog.GetDlgItem(id)) w->GetWindowText(text, sizeof text);
        return text;
    }
    static std::vector<std::string> Actions(CWnd& dialog) {
        std::vector<std::string> out;
        CWnd* list = dialog.GetDlgItem(CFind::kActionList);
        const int n = list ? static_cast<int>(list->SendMessage(LB_GETCOUNT, 0, 0)) : 0;
        for (int k = 0; k < n; ++k) {
            char text[512] = {};
            list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static long ActionSelected(CWnd& dialog) {
        return static_cast<long>(dialog.GetDlgItem(CFind::kActionList)->SendMessage(LB_GETCURSEL, 0, 0));
    }
    // Types text into the search field as the user does (its change notice goes out).
    static void Type(CFind& dialog, const char* text) {
        dialog.GetDlgItem(CFind::kSearchEdit)->SetWindowText(text);
    }
    static void Command(CWnd& dialog, UINT id, UINT code = 0) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    static void ChooseAction(CWnd& dialog, long row) {
        dialog.GetDlgItem(CFind::kActionList)->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }

    // Runs the dialog; the steps run one per idle turn (the messages they post are handled
    // before the next); the dialog is cancelled after the last unless a step ended it. Returned: the dialog's end.
    INT_PTR Run(CFind& dialog, const std::vector<std::function<void(CFind&)>>& steps) {
        std::size_t step = 0;
        qvwin::SetIdleHook([&]() {
            if (!::IsWindow(dialog.GetSafeHwnd())) return false;
            if (step < steps.size())
                steps[step++](dialog);
            else if (step++ == steps.size())
                dialog.EndDialog(IDCANCEL);
            // The modal loop looks at its end after a message: one that wakes it.
            dialog.PostMessage(WM_NULL, 0, 0);
            return true;
        });
        const INT_PTR end = dialog.DoModal();
        qvwin::SetIdleHook(nullptr);
        return end;
    }

    fs::path dir;
};

}  // namespace find_test

#endif  // QVFIND_TESTS_FINDFIXTURE_H
