// Help > the web site, in the program started headless: the address goes to xdg-open, which
// is watched to its end. When it cannot be started (none on PATH) or ends with a failure (no
// browser to show the page), a box says so and gives the address; when it succeeds, nothing
// more is shown. PATH holds only a stand-in xdg-open of the test's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "MainMenuIds.h"
#include "ProgramFixture.h"

namespace {

class WebSite : public ProgramFixture {
protected:
    void TearDown() override {
        if (!path_.empty())
            setenv("PATH", path_.c_str(), 1);
        ProgramFixture::TearDown();
    }
    // PATH set to a folder holding an xdg-open that writes its argument to a file and ends
    // with status (none at all when status is negative).
    void StandInXdgOpen(int status) {
        namespace fs = std::filesystem;
        const fs::path bin = dir_ / "bin";
        fs::remove_all(bin);
        fs::create_directories(bin);
        if (status >= 0) {
            const fs::path script = bin / "xdg-open";
            std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << (dir_ / "opened").string() << "'\nexit " << status
                                  << "\n";
            ::chmod(script.c_str(), 0755);
        }
        if (path_.empty())
            path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", bin.c_str(), 1);
    }
    // The loop run until pred() or 5 s have passed.
    template <class Pred>
    bool PumpUntil(Pred pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred() && std::chrono::steady_clock::now() < end) {
            qvwin::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return pred();
    }
    std::string path_;
};

TEST_F(WebSite, AFailedXdgOpenIsToldWithTheAddress) {
    struct Case {
        const char* what;
        int status;  // of the stand-in xdg-open; negative: none on PATH
        bool told;
    };
    const Case cases[] = {
        {"xdg-open ends with a failure", 4, true},
        {"no xdg-open on PATH", -1, true},
        {"xdg-open shows the page", 0, false},
    };
    const std::string address = "file://" + std::string(QuorvanePath::GetPath("README.md"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        std::filesystem::remove(dir_ / "opened");
        StandInXdgOpen(c.status);
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, MainMenuIds::kWebSite, 0);
        if (c.status >= 0) {
            ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(dir_ / "opened"); })) << "xdg-open was not run";
            std::ifstream opened(dir_ / "opened");
            std::string line;
            std::getline(opened, line);
            EXPECT_EQ(line, address);
        }
        // The stand-in's end is seen within a few of the watch's 200 ms looks.
        PumpUntil([&] { return !boxes.empty(); });
        if (c.told) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("could not be opened"), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find(address), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        }
    }
}

}  // namespace
