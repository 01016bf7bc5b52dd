// Illustrated scripts and media tables read as written or refused with the line at fault,
// and the players: timing, cross-fades, chapters, the progress bar, pausing and the close
// rules, on the platform's windows with a test clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CMTabData.h"
#include "CWndSoundView.h"
#include "ClipScript.h"
#include "QuorvanePath.h"
#include "win/resource.h"
#include "win/win32.h"

namespace {

namespace fs = std::filesystem;

// Each test has a folder of its own: tests run side by side as separate processes, and a
// shared folder emptied by one would lose another's files.
fs::path Folder() {
    const fs::path f = fs::path(QUORVANE_TEST_BINARY_DIR) /
                       ("players_fixture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    if (!fs::exists(f / "res")) {
        fs::remove_all(f);
        fs::create_directories(f / "res");
        fs::create_directories(f / "media" / "Lectures" / "Lect1");
    }
    return f;
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void WriteSolid(const fs::path& file, std::uint32_t rgb) {
    Clipvane::PicImage image;
    image.width = 8;
    image.height = 8;
    image.pixels.assign(64, rgb);
    ASSERT_TRUE(Clipvane::WritePicFile(file.string(), image));
}

struct ScriptCase {
    const char* text;
    const char* error;  // empty: accepted
};

TEST(ClipScript, StatementsAreReadOrRefusedWithTheirLine) {
    const ScriptCase cases[] = {
        {"scene 1000 a.pic\n", ""},
        {"# only a comment\n\n", "no scene and no entry"},
        {"scene 0 a.pic\n", "line 1: scene takes a time of 1 to 600000 ms, a picture and a caption"},
        {"scene 600001 a.pic\n", "line 1: scene takes a time of 1 to 600000 ms, a picture and a caption"},
        {"scene 100 a.pic \"caption\" extra\n", "line 1: scene takes a time of 1 to 600000 ms, a picture and a caption"},
        {"\nscene 100 - \"no picture yet\"\n", "line 2: the first scene needs a picture"},
        {"scene 100 ../escape.pic\n", "line 1: a picture is a name in the script's folder"},
        {"scene 100 /etc/passwd\n", "line 1: a picture is a name in the script's folder"},
        {"scene 100 a.pic \"open\n", "line 1: a text in quotes is not closed"},
        {"size 0 10\nscene 100 a.pic\n", "line 1: size takes a width and a height of 1 to 4096"},
        {"background 0x1000000\n", "line 1: background takes a colour 0xRRGGBB"},
        {"fade 10001\n", "line 1: fade takes 0 to 10000 ms"},
        {"entry 0 \"zero\"\n", "line 1: entry takes a scene number and a title"},
        {"scene 100 a.pic\nplay loud\n", "line 2: unknown statement"},
    };
    for (const ScriptCase& c : cases) {
        Clipvane::ClipScript script;
        std::string error;
        const bool ok = Clipvane::ParseClipScript(c.text, "/m", script, error);
        EXPECT_EQ(ok, c.error[0] == 0) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (!ok) {
            EXPECT_TRUE(script.scenes.empty() && script.entries.empty()) << c.text;
        }
    }
}

TEST(ClipScript, ScenesFollowEachOtherAndEntriesNameTheirScenes) {
    Clipvane::ClipScript script;
    std::string error;
    ASSERT_TRUE(Clipvane::ParseClipScript("size 320 200\r\nbackground 0x102030\nfade 250\n"
                                          "scene 1000 one.pic \"First \\\"quoted\\\" words\"\n"
                                          "scene 500 - \"Same picture\"\nscene 2000 two.pic\n"
                                          "entry 1 \"Start\"\nentry 3 \"Later\"\n",
                                          "/media/x", script, error))
        << error;
    EXPECT_EQ(script.width, 320);
    EXPECT_EQ(script.height, 200);
    EXPECT_EQ(script.background, 0x102030u);
    EXPECT_EQ(script.fadeMs, 250u);
    ASSERT_EQ(script.scenes.size(), 3u);
    EXPECT_EQ(script.scenes[0].caption, "First \"quoted\" words");
    EXPECT_EQ(script.scenes[0].picture, "/media/x/one.pic");
    EXPECT_EQ(script.scenes[1].picture, "/media/x/one.pic");
    EXPECT_EQ(script.scenes[2].startMs, 1500u);
    EXPECT_EQ(script.TotalMs(), 3500u);
    // Each scene runs up to, not including, the next one's start; past the end the last holds.
    const std::pair<std::uint32_t, int> at[] = {{0, 0}, {999, 0}, {1000, 1}, {1499, 1}, {1500, 2}, {3499, 2}, {99999, 2}};
    for (const auto& [t, scene] : at) EXPECT_EQ(script.SceneAt(t), scene) << t;
    ASSERT_EQ(script.entries.size(), 2u);
    EXPECT_EQ(script.entries[1].scene, 2u);
    EXPECT_EQ(script.EntryAt(1), 0);
    EXPECT_EQ(script.EntryAt(2), 1);
}

TEST(CMTabData, RowsAndCellsAsWritten) {
    const fs::path file = Folder() / "table.txt";
    WriteText(file, "Title\tmedia:bg.pic\r\n# a comment\n\n640\t480\n-12\tx1\t 7 \n");
    CMTabData table;
    ASSERT_TRUE(table.Load(file.c_str()));
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_STREQ(table.GetText(0, 1), "media:bg.pic");
    EXPECT_EQ(table.GetInt(1, 1), 480);
    EXPECT_EQ(table.GetInt(2, 0), -12);
    EXPECT_EQ(table.GetInt(2, 1, 99), 99);  // not a number
    EXPECT_EQ(table.GetInt(2, 2), 7);
    EXPECT_STREQ(table.GetText(5, 0), "");
    EXPECT_EQ(table.GetInt(0, 9, -1), -1);
    EXPECT_FALSE(table.Load((Folder() / "missing.txt").c_str()));
    EXPECT_EQ(table.GetRowCount(), 0);
}

// The players on windows: a lecture of three scenes (red, red again, blue, green) in two chapters.
class Players : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path f = Folder();
        WriteText(f / "res" / "players.qrc",
                  "DIALOG 149 \"Lecture\" 0 0 200 120 STYLE WS_POPUP|WS_CAPTION|WS_SYSMENU\nEND\n"
                  "DIALOG 209 \"\" 0 0 1 1 STYLE WS_POPUP|WS_BORDER\nEND\n");
        qvwin::SetResourceFolder((f / "res").string());
        QuorvanePath::SetInstallDir(f.c_str());
        WriteSolid(f / "media" / "Lectures" / "Lect1" / "red.pic", 0xFF0000);
        WriteSolid(f / "media" / "Lectures" / "Lect1" / "blue.pic", 0x0000FF);
        WriteSolid(f / "media" / "Lectures" / "Lect1" / "green.pic", 0x00FF00);
        WriteSolid(f / "media" / "Lectures" / "bar.pic", 0xFFFF00);
        WriteText(f / "media" / "Lectures" / "Lect_1.txt",
                  "fade 200\nscene 1000 Lect1/red.pic\nscene 1000 - \"again\"\nscene 1000 Lect1/blue.pic\n"
                  "scene 1000 Lect1/green.pic\n");
        WriteText(f / "media" / "Lectures" / "Lect1" / "Script.txt", "entry 1 \"Red\"\nentry 3 \"Blue\"\n");
        WriteText(f / "media" / "Start" / "Logo.txt", "size 120 60\nscene 300 a.pic\nscene 300 b.pic\n");
        WriteSolid(f / "media" / "Start" / "a.pic", 0x202020);
        WriteSolid(f / "media" / "Start" / "b.pic", 0xE0E0E0);
        now_ = 1000;
        CWndSoundView::SetClock([this] { return now_; });
    }
    void TearDown() override { CWndSoundView::SetClock(nullptr); }

    static std::uint32_t Centre(const CWndSoundView& v) {
        const CRect r = v.GetPlayView();
        if (v.GetFrame().size() != std::size_t(r.Width()) * std::size_t(r.Height()) || r.Width() <= 0) {
            ADD_FAILURE() << "no frame drawn";
            return 0xFFFFFFFF;
        }
        return v.GetFrame()[std::size_t(r.Height() / 2) * std::size_t(r.Width()) + std::size_t(r.Width() / 2)];
    }
    void Advance(CWndSoundView& v, std::uint64_t ms) {
        now_ += ms;
        v.Tick();
        ::UpdateWindow(v.m_hWnd);  // paints, which composes the frame
    }

    std::uint64_t now_ = 0;
};

TEST_F(Players, LectureFadesBetweenPicturesAndFollowsItsChapters) {
    CLectures lecture(149, nullptr, "Media\\Lectures\\Lect_1.txt");
    ASSERT_TRUE(lecture.CheckScriptPath()) << lecture.GetError();
    lecture.MoveWnd(10, 10, 140, 116);
    lecture.MovePlayView(40, 0, 100, 100);
    ASSERT_TRUE(lecture.SetEntryButtons("Media\\Lectures\\Lect1\\Script.txt", 1));
    lecture.SetProgress("Media\\Lectures\\bar.pic", 40, 100, 100, 16);
    lecture.SetAutoStart();
    ASSERT_TRUE(lecture.Create(149, nullptr));
    lecture.ShowWindow(SW_SHOW);
    RECT client;
    ::GetClientRect(lecture.m_hWnd, &client);
    EXPECT_EQ(client.right, 140);  // the size given is the client area's
    EXPECT_EQ(client.bottom, 116);
    ASSERT_TRUE(lecture.IsPlaying());
    ASSERT_EQ(lecture.GetEntryCount(), 2);
    EXPECT_EQ(lecture.GetEntryTitle(1), "Blue");

    Advance(lecture, 0);
    EXPECT_EQ(Centre(lecture), 0xFF0000u);
    Advance(lecture, 1100);  // the second scene shows the same picture: no fade
    EXPECT_EQ(Centre(lecture), 0xFF0000u);
    EXPECT_EQ(lecture.GetCurrentEntry(), 0);
    Advance(lecture, 1000);  // 100 ms into the blue scene: half way through the 200 ms fade
    const std::uint32_t mid = Centre(lecture);
    EXPECT_NEAR(int(mid >> 16), 128, 3);
    EXPECT_NEAR(int(mid & 0xFF), 128, 3);
    EXPECT_EQ(lecture.GetCurrentEntry(), 1);
    Advance(lecture, 200);
    EXPECT_EQ(Centre(lecture), 0x0000FFu);
    // The progress bar's played part is tiled with its picture.
    EXPECT_EQ(qvwin::WindowPixel(lecture.m_hWnd, 42, 108), RGB(255, 255, 0));
    EXPECT_NE(qvwin::WindowPixel(lecture.m_hWnd, 138, 108), RGB(255, 255, 0));

    // The first chapter's button goes back to its start; a click in the play view pauses.
    const CRect first = lecture.GetEntryRect(0);
    ::SendMessage(lecture.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
    EXPECT_EQ(lecture.GetPosition(), 0u);
    ::SendMessage(lecture.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(90, 50));
    EXPECT_FALSE(lecture.IsPlaying());
    Advance(lecture, 5000);
    EXPECT_EQ(lecture.GetPosition(), 0u);
    ::SendMessage(lecture.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(lecture.IsPlaying());
    // A click three quarters along the progress bar goes to 3000 ms (the green scene).
    ::SendMessage(lecture.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(40 + 75, 108));
    EXPECT_EQ(lecture.GetPosition(), 3000u);
    Advance(lecture, 500);
    EXPECT_EQ(Centre(lecture), 0x00FF00u);
    // At the end a lecture stops and stays open.
    Advance(lecture, 5000);
    EXPECT_FALSE(lecture.IsPlaying());
    EXPECT_EQ(lecture.GetPosition(), 4000u);
    EXPECT_TRUE(::IsWindow(lecture.m_hWnd));
    lecture.DestroyWindow();
}

TEST_F(Players, LogoCentresOnItsScriptAndEndsByItself) {
    // Each reading of the clock moves it on, so the modal logo runs through in a few ticks.
    CWndSoundView::SetClock([this] { return now_ += 60; });
    CWndSoundView logo(209, nullptr, "Media:Start:Logo.txt");
    ASSERT_TRUE(logo.CheckScriptPath());
    logo.MoveWnd(100, 100, 1, 1);
    logo.MovePlayView(0, 0, 1, 1);
    logo.SetAutoStart();
    logo.SetAutoCenter();
    logo.SetCloseFlags(7);
    EXPECT_EQ(logo.DoModal(), IDOK);
    EXPECT_EQ(logo.GetPlayView().Width(), 120);
    EXPECT_EQ(logo.GetPlayView().Height(), 60);
    EXPECT_EQ(logo.GetPosition(), 600u);
}

TEST_F(Players, MissingOrDamagedScriptsAreRefused) {
    CWndSoundView missing(209, nullptr, "Media:Start:None.txt");
    EXPECT_FALSE(missing.CheckScriptPath());
    EXPECT_EQ(missing.GetError(), "script not found: Media:Start:None.txt");
    WriteText(Folder() / "media" / "Start" / "Bad.txt", "scene 100 a.pic\nscene x b.pic\n");
    CWndSoundView bad(209, nullptr, "Media:Start:Bad.txt");
    EXPECT_FALSE(bad.CheckScriptPath());
    EXPECT_EQ(bad.GetError(), "line 2: scene takes a time of 1 to 600000 ms, a picture and a caption");
    // A chapter file naming no scene of the lecture gives no buttons.
    WriteText(Folder() / "media" / "Lectures" / "Lect1" / "Far.txt", "entry 9 \"Beyond\"\n");
    CLectures lecture(149, nullptr, "Media\\Lectures\\Lect_1.txt");
    EXPECT_FALSE(lecture.SetEntryButtons("Media\\Lectures\\Lect1\\Far.txt", 1));
    EXPECT_EQ(lecture.GetEntryCount(), 0);
}

}  // namespace
