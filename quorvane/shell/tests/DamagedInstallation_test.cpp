// The program on a copy of its installation tree in which one file is damaged: a named pipe,
// a folder, a file nobody may read, a file far too large, a link to itself, random bytes, or
// a copy cut inside its header or in the middle. Each time the feature that reads the file
// is used (the find command, the place finder, the sky diary, the welcome panel, the labels
// read at start), exactly one message box says which installed file is damaged and that
// reinstalling mends it; the feature does not show what the damaged file would give, and the
// file stays as it was. An undamaged copy opens every feature without a word.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CFindLocation.h"
#include "ProgramFixture.h"
#include "QV4Strings.h"
#include "WelcomePanel.h"
#include "mfc/CWinApp.h"

namespace {

namespace fs = std::filesystem;


void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The ways a file of the tree is damaged; each makes the damaged thing at p from the
// original bytes.
struct Damage {
    const char* name;
    std::function<void(const fs::path& p, const std::string& original)> make;
};

// A cut that does not fall just after a line end: a text file cut there would look whole.
std::string CutAt(const std::string& bytes, std::size_t at) {
    while (at > 1 && at < bytes.size() && bytes[at - 1] == '\n') ++at;
    return bytes.substr(0, at);
}

const Damage kDamages[] = {
    {"named pipe", [](const fs::path& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"folder", [](const fs::path& p, const std::string&) { fs::create_directory(p); }},
    {"unreadable",
     [](const fs::path& p, const std::string& original) {
         // Root reads any mode: a link to a file whose every read fails stands in.
         if (geteuid() == 0) {
             fs::create_symlink("/proc/self/mem", p);
         } else {
             Put(p, original);
             fs::permissions(p, fs::perms::none);
         }
     }},
    {"200 MB",
     [](const fs::path& p, const std::string&) {
         Put(p, "x");
         fs::resize_file(p, 200u << 20);  // sparse: no disk space taken
     }},
    {"link to itself", [](const fs::path& p, const std::string&) { fs::create_symlink(p.filename(), p); }},
    {"random bytes",
     [](const fs::path& p, const std::string& original) {
         std::mt19937 random(1234);
         std::string bytes(original.size(), '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         Put(p, bytes);
     }},
    {"cut in the header", [](const fs::path& p, const std::string& original) { Put(p, CutAt(original, 2)); }},
    {"cut in the middle",
     [](const fs::path& p, const std::string& original) { Put(p, CutAt(original, original.size() / 2 + 3)); }},
};

class DamagedInstallation : public ProgramFixture {
protected:
    void SetUp() override {
        // The services that the program's objects offered at start (the find dialog, the
        // diary): a fixture's TearDown empties the table. The logo and the introduction that
        // a first start plays (for half a minute) are left out.
        static const CMainFrame::Services offered = CMainFrame::GetServices();
        CMainFrame::GetServices() = offered;
        CMainFrame::GetServices().playLogo = [](CWnd*, const char*) {};
        CMainFrame::GetServices().playIntroduction = [](CMainFrame*, const char*) {};
        ProgramFixture::SetUp();
    }

    // A copy of the tree at dir_/install: folders made anew, files linked to the tree's.
    fs::path CopyTree(const std::string& name) {
        const fs::path copy = dir_ / ("install-" + name);
        fs::remove_all(copy);
        fs::create_directories(copy);
        for (auto it = fs::recursive_directory_iterator(QUORVANE_TREE_DIR); it != fs::recursive_directory_iterator();
             ++it) {
            const fs::path to = copy / fs::relative(it->path(), QUORVANE_TREE_DIR);
            if (it->is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(it->path(), to);
        }
        return copy;
    }

    // Ends the running program, starts it on tree and lets idle time come as in the main
    // loop. Any modal window that a feature opens is recorded and left with Cancel.
    void Restart(const fs::path& tree) {
        EndProgram(app_);
        Facetra::QV4Strings::Done();  // texts asked for after the frame went are not the new start's
        boxes.clear();
        StartProgram(tree.string());
        Idle();
    }
    void Idle() {
        qvwin::PumpMessages();
        app_->OnIdle(0);
    }
    // Runs what opens a modal window, with every window it opens recorded and cancelled.
    void Modal(const std::function<void()>& open) {
        qvwin::SetIdleHook([this] {
            HWND active = ::GetActiveWindow();
            if (active == nullptr || active == frame_->m_hWnd ||
                (frame_->GetWelcomePanel() != nullptr && active == frame_->GetWelcomePanel()->m_hWnd))
                return false;
            char title[256] = {};
            ::GetWindowText(active, title, sizeof title);
            opened.push_back(title);
            ::PostMessage(active, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        open();
        qvwin::SetIdleHook(nullptr);
        Idle();
    }
    void Command(UINT id) {
        Modal([this, id] { ::SendMessage(frame_->m_hWnd, WM_COMMAND, id, 0); });
    }
    void PlaceFinder() {
        Modal([this] {
            CFindLocation finder(259, frame_, 1);  // places on Earth: towns, observatories
            finder.DoModal();
        });
    }

    // For each kind of damage of the tree's file relative: the damage is made in a fresh
    // copy, the program starts on it and use() uses the feature; then exactly one box names
    // the file, check() (when given) finds nothing of the damaged file shown, and the
    // damaged thing is as it was made.
    void EachDamage(const std::string& relative, const std::function<void()>& use,
                    const std::function<void(const Damage&)>& check = nullptr) {
        const std::string original = FileBytesOf(fs::path(QUORVANE_TREE_DIR) / relative);
        ASSERT_GT(original.size(), 16u) << relative;
        int k = 0;
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(relative + ", " + damage.name);
            const fs::path tree = CopyTree(std::to_string(k++));
            const fs::path file = tree / relative;
            fs::remove(file);
            damage.make(file, original);
            struct stat before {};
            ASSERT_EQ(lstat(file.c_str(), &before), 0);
            opened.clear();
            Restart(tree);
            use();
            use();  // used again: nothing more is said
            ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "no box" : boxes[0] + " | " + boxes.back());
            EXPECT_EQ(boxes[0].rfind("The installed file " + file.string() + " is damaged (", 0), 0u) << boxes[0];
            EXPECT_NE(boxes[0].find("). Reinstalling the program mends it."), std::string::npos) << boxes[0];
            if (check) check(damage);
            struct stat after {};
            ASSERT_EQ(lstat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_EQ(after.st_mtime, before.st_mtime);
            EndProgram(app_);
            std::system(("chmod -R u+rwx '" + tree.string() + "' 2>/dev/null; rm -rf '" + tree.string() + "'").c_str());
        }
        StartProgram(QUORVANE_TREE_DIR);  // for TearDown
    }

    std::vector<std::string> opened;  // titles of the modal windows that opened
};

TEST_F(DamagedInstallation, AnUndamagedCopyOpensEveryFeatureWithoutAWord) {
    Restart(CopyTree("whole"));
    ASSERT_NE(frame_->GetWelcomePanel(), nullptr) << "the welcome panel shows at start";
    Command(32869);  // Find... (Ctrl+F)
    PlaceFinder();
    Command(32962);  // the sky diary
    EXPECT_EQ(opened.size(), 3u) << "the find dialog, the place finder and the diary open";
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_NE(Facetra::QV4Strings().GetString(965), nullptr) << "the labels have their texts";
}

TEST_F(DamagedInstallation, FindIndexesStopTheFindDialog) {
    for (const char* file : {"media/Find/find_all.kwd", "media/Find/find_all.idx"})
        EachDamage(file, [this] { Command(32869); }, [this](const Damage&) {
            EXPECT_TRUE(opened.empty()) << "the find dialog opened: " << opened[0];
        });
}

TEST_F(DamagedInstallation, PlaceNamesStopThePlaceFinder) {
    EachDamage("catalogs/features/cities.nms", [this] { PlaceFinder(); }, [this](const Damage&) {
        EXPECT_TRUE(opened.empty()) << "the place finder opened: " << opened[0];
    });
}

TEST_F(DamagedInstallation, DiaryLayoutStopsTheDiary) {
    EachDamage("media/layouts/Diary.ldf", [this] { Command(32962); }, [this](const Damage&) {
        EXPECT_TRUE(opened.empty()) << "the diary opened: " << opened[0];
    });
}

TEST_F(DamagedInstallation, DiaryEventTextsAreToldAsTheDiaryOpens) {
    EachDamage("media/diary/DiaryTexts.txt", [this] { Command(32962); }, [this](const Damage&) {
        EXPECT_EQ(opened.size(), 2u) << "the diary opens, saying so";
    });
}

TEST_F(DamagedInstallation, WelcomeLayoutLeavesNoWelcomePanel) {
    EachDamage("media/layouts/welcome.ldf", [this] { Command(32917); }, [this](const Damage&) {
        EXPECT_EQ(frame_->GetWelcomePanel(), nullptr);
    });
}

TEST_F(DamagedInstallation, StringTableKeepsOnlyItsGoodTexts) {
    // The texts of the table as installed: a damaged copy gives each of them unchanged or
    // none, and no other text.
    std::map<unsigned long, std::string> good;
    std::string errors;
    ASSERT_TRUE(Facetra::QV4Strings::Parse(FileBytesOf(fs::path(QUORVANE_TREE_DIR) / "QV4Strings.txt"), "", good, errors))
        << errors;
    // A new sky window labels its panels from the table (then the welcome panel is shown: a
    // second new workspace would ask to save the first).
    int uses = 0;
    EachDamage("QV4Strings.txt", [this, &uses] { Command(uses++ % 2 == 0 ? 32872 : 32917); }, [&good](const Damage& damage) {
        const Facetra::QV4Strings table;
        int kept = 0;
        for (unsigned long id = 0; id < 20000; ++id) {
            const char* text = table.GetString(id);
            if (text == nullptr) continue;
            const auto it = good.find(id);
            ASSERT_NE(it, good.end()) << "a text the table does not hold: " << id << " " << text;
            EXPECT_EQ(it->second, text) << id;
            ++kept;
        }
        if (std::string(damage.name) == "cut in the middle") {
            EXPECT_GT(kept, 100) << "the texts before the cut";
        }
    });
}

}  // namespace
