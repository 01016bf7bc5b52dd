// The window manager: windows made for the engine's documents, the active window,
// destroying and closing, and workspace files written, opened, imported and written-to.
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "QvWindow.h"
#include "SettingsData.h"
#include "ShellTest.h"
#include "WndManager.h"
#include "CmdIds.h"

namespace {

using shell_test::ShellTest;
// A workspace file holds one record of kind "WRKS" with id 0 and window records of kind "WNDS"
// numbered from 1. The keys of both kinds stand in the section "wrks", which differs from the
// workspace kind in its case.
constexpr std::uint32_t kWorkspace = Facetra::FourCC("WRKS");
constexpr std::uint32_t kWindow = Facetra::FourCC("WNDS");
constexpr std::uint32_t kSection = Facetra::FourCC("wrks");

// Read in binary so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string, so a caller should check that the first reading is not empty before
// comparing it with a second.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WndManagerTest : public ShellTest {
protected:
    // The base comes first because app and frame are its own. The manager is then told the main
    // frame by command, before a test makes windows; a test that replaces the manager has to
    // repeat this step.
    void SetUp() override {
        ShellTest::SetUp();
        manager = new QVGUI::WndManager(app);
        CmdDisp::TCmdData<void*> setFrame(frame);
        app->Run(CmdDisp::CmdSetMainFrame, 4, &setFrame, 0);
    }
    // The manager was built over app, so it is deleted while the base fixture's objects still
    // stand.
    void TearDown() override {
        delete manager;
        ShellTest::TearDown();
    }
    // "New Sky Window": command 0 {null, 1, frame}; the engine answers with 20.
    QVGUI::QvWindow* NewWindow(unsigned long id) {
        // The id is queued before the command runs, since the engine answers the creation from
        // this list. Messages are pumped before the lookup, and the result is null when the
        // manager has no window of that id.
        engine->ids.push_back(id);
        CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, frame});
        app->Run(CmdDisp::CmdCreateDocument, 4, &create, 0);
        qvwin::PumpMessages();
        return manager->FindWindow(static_cast<long>(id));
    }
    long Send(unsigned long id, const std::string& path) {
        // The payload is a char*, not a const one, so the path is sent as a writable copy. The
        // copy lives only until this call returns.
        std::string copy = path;
        CmdDisp::TCmdData<char*> payload(copy.data());
        return app->Run(id, 4, &payload, 0);
    }
    // Gives the command's answer: 0 when another window became active, 1 when nothing changed (the
    // id is unknown or already active).
    long Activate(unsigned long id) {
        CmdDisp::TCmdData<unsigned long> payload(id);
        return app->Run(CmdDisp::CmdActivateSkyWindow, 4, &payload, 0);
    }
    // Takes a position and a size, while "WndRect" holds left, top, right and bottom: Place(w, 20,
    // 120, 600, 450) is saved as {20, 120, 620, 570}.
    static void Place(QVGUI::QvWindow* w, int x, int y, int cx, int cy) {
        w->MoveWindow(x, y, cx, cy);
    }
    // A workspace file of `records` window records whose "NumberOfWindows" is count.
    void WriteWorkspace(const std::string& path, std::int32_t count, int records) {
        // Write adds its record to what the file already holds, which is how the loop below builds
        // up one file. A file left by an earlier call would therefore lend its window records to
        // this one.
        std::filesystem::remove(path);
        Facetra::SettingsData workspace(0, kWorkspace, "Filters.data");
        workspace.SetCurSection(kSection);
        // The count is written as given, even when it disagrees with the number of records that
        // follow; the bounds test depends on that.
        workspace.SetField("NumberOfWindows", &count);
        ASSERT_TRUE(workspace.Write(path.c_str()));
        for (int k = 1; k <= records; ++k) {
            Facetra::SettingsData window(static_cast<unsigned long>(k), kWindow, "Filters.data");
            window.SetCurSection(kSection);
            // Windows of 400 x 300, each moved from the last: record 1 is {100, 110, 500, 410},
            // record 2 is {200, 120, 600, 420}.
            const std::int32_t rect[4] = {100 * k, 100 + 10 * k, 100 * k + 400, 400 + 10 * k};
            window.SetField("WndRect", rect);
            ASSERT_TRUE(window.Write(path.c_str()));
        }
    }

    QVGUI::WndManager* manager = nullptr;
};

// The ids are made in the order 7, 2, 5, so neither the order of creation nor its reverse matches
// the order of ids. Records 1, 2 and 3 must hold windows 2, 5 and 7.
TEST_F(WndManagerTest, SavedWindowsAreNumberedInIdOrderAndTheEngineIsToldTheCountPlusOne) {
    QVGUI::QvWindow* w7 = NewWindow(7);
    QVGUI::QvWindow* w2 = NewWindow(2);
    QVGUI::QvWindow* w5 = NewWindow(5);
    ASSERT_TRUE(w7 && w2 && w5);
    Place(w7, 70, 170, 500, 400);
    Place(w2, 20, 120, 600, 450);
    Place(w5, 50, 150, 550, 420);
    const std::string path = TempPath("three.ws");
    std::filesystem::remove(path);
    EXPECT_EQ(Send(CmdDisp::CmdSaveWorkspace, path), 0);

    std::vector<Facetra::SettingsRecord> records;
    bool exists = false;
    // The file has to parse as a whole before single records are looked up in it.
    ASSERT_TRUE(Facetra::ReadSettingsFile(path.c_str(), records, exists));
    Facetra::SettingsData workspace(0, kWorkspace, "Filters.data");
    ASSERT_TRUE(workspace.Read(path.c_str()));
    workspace.SetCurSection(kSection);
    std::int32_t count = 0;
    workspace.GetField("NumberOfWindows", &count);
    EXPECT_EQ(count, 3);
    // Right and bottom are position plus size: 20 + 600 = 620 and 120 + 450 = 570. All three
    // bottoms come to 570, so it is the other edges that tell the windows apart.
    const std::int32_t want[3][4] = {{20, 120, 620, 570}, {50, 150, 600, 570}, {70, 170, 570, 570}};
    for (unsigned long k = 1; k <= 3; ++k) {
        Facetra::SettingsData window(k, kWindow, "Filters.data");
        ASSERT_TRUE(window.Read(path.c_str())) << "record " << k;
        window.SetCurSection(kSection);
        std::int32_t rect[4];
        window.GetField("WndRect", rect);
        EXPECT_EQ(std::vector<std::int32_t>(rect, rect + 4), std::vector<std::int32_t>(want[k - 1], want[k - 1] + 4))
            << "record " << k << " holds the window of the " << k << "th lowest id";
    }
    ASSERT_EQ(engine->savedNumbers.size(), 1u);
    EXPECT_EQ(engine->savedNumbers[0], 4) << "command 5 carries the window count + 1";
    // Lying in the target's folder keeps the temporary file on the same file system, where a
    // rename can put it in the target's place in one step.
    EXPECT_EQ(std::filesystem::path(engine->savedPaths[0]).parent_path(), std::filesystem::path(path).parent_path())
        << "the engine writes into the same (temporary) file beside the target";
    EXPECT_FALSE(std::filesystem::exists(engine->savedPaths[0])) << "the temporary file was renamed";
}

TEST_F(WndManagerTest, ReopenedWindowsGetBackTheirRectangleAndState) {
    QVGUI::QvWindow* a = NewWindow(3);
    QVGUI::QvWindow* b = NewWindow(4);
    Place(a, 30, 130, 500, 400);
    Place(b, 300, 200, 420, 380);
    // Minimised only after its rectangle was set, so the file has to carry both the state (1) and
    // the normal rectangle, not the place of the icon.
    b->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    qvwin::PumpMessages();
    EXPECT_EQ(b->GetWndState(), 1);
    const std::string path = TempPath("reopen.ws");
    std::filesystem::remove(path);
    Send(CmdDisp::CmdSaveWorkspace, path);

    // A new manager knows nothing of windows 3 and 4, so whatever comes back below was read from
    // the file. It needs the frame before it opens anything.
    delete manager;
    manager = new QVGUI::WndManager(app);
    CmdDisp::TCmdData<void*> setFrame(frame);
    app->Run(CmdDisp::CmdSetMainFrame, 4, &setFrame, 0);
    engine->log.clear();
    // The new ids differ from the saved ones on purpose: record 1, once window 3, becomes 11, and
    // record 2, once window 4, becomes 12. The log is cleared just before so that the count of
    // command 7 belongs to this opening alone.
    engine->ids = {11, 12};
    EXPECT_EQ(Send(CmdDisp::CmdOpenWorkspace, path), 0);
    qvwin::PumpMessages();
    ASSERT_EQ(manager->GetCount(), 2);
    ASSERT_GE(engine->created.size(), 2u);
    // The list of created documents was not cleared, so only its last two entries are taken as
    // those of this opening.
    const std::size_t n = engine->created.size();
    EXPECT_EQ(engine->created[n - 2].windowNumber, 1);
    EXPECT_EQ(engine->created[n - 1].windowNumber, 2);
    EXPECT_EQ(engine->createdPaths[n - 1], path);
    EXPECT_EQ(engine->created[n - 1].mainFrame, frame);
    EXPECT_EQ(engine->Count(7), 1) << "opening closes the engine's documents first";
    QVGUI::QvWindow* ra = manager->FindWindow(11);
    QVGUI::QvWindow* rb = manager->FindWindow(12);
    ASSERT_TRUE(ra && rb);
    RECT r;
    ra->GetWindowRect(&r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(r.right, 530);
    EXPECT_EQ(r.bottom, 530);
    EXPECT_EQ(rb->GetWndState(), 1);
    EXPECT_TRUE(rb->IsIconic()) << "a minimised window comes back minimised";
    // GetWndRect is asked here because the window is iconic and its place on the screen is not its
    // normal rectangle. The bottom is 200 + 380 = 580.
    EXPECT_EQ(rb->GetWndRect().left, 300) << "with its normal rectangle";
    EXPECT_EQ(rb->GetWndRect().bottom, 580);
}

// One window is open and the file brings two, so three stand after the import. Write-to then has
// to pick the active one out of three, which a test with a single window could not show.
TEST_F(WndManagerTest, ImportAddsWindowsAndWriteToWritesTheActiveOneAlone) {
    const std::string two = TempPath("two.ws");
    WriteWorkspace(two, 2, 2);
    NewWindow(1);
    engine->log.clear();
    EXPECT_EQ(Send(CmdDisp::CmdImportWorkspace, two), 0);
    EXPECT_EQ(manager->GetCount(), 3) << "import keeps the open window";
    EXPECT_EQ(engine->Count(7), 0) << "import closes nothing";

    QVGUI::QvWindow* active = manager->GetActiveWindow();
    ASSERT_NE(active, nullptr);
    // Saved as {11, 111, 455, 444}. The 444 checked below is the bottom edge, 111 + 333, and only
    // by chance the same number as the width.
    Place(active, 11, 111, 444, 333);
    const std::string one = TempPath("one.ws");
    std::filesystem::remove(one);
    EXPECT_EQ(Send(CmdDisp::CmdWriteWorkspaceTo, one), 0);
    std::vector<Facetra::SettingsRecord> records;
    bool exists = false;
    ASSERT_TRUE(Facetra::ReadSettingsFile(one.c_str(), records, exists));
    long windows = 0;
    for (const auto& r : records)
        windows += r.kind == kWindow;
    EXPECT_EQ(windows, 1);
    // The window is record 1 of the new file whatever its place among the open windows, since it
    // is the only one written.
    Facetra::SettingsData window(1, kWindow, "Filters.data");
    ASSERT_TRUE(window.Read(one.c_str()));
    window.SetCurSection(kSection);
    std::int32_t rect[4];
    window.GetField("WndRect", rect);
    EXPECT_EQ(rect[0], 11);
    EXPECT_EQ(rect[3], 444);
    // A full save of a single window would carry 2, the count plus one; write-to carries 1.
    EXPECT_EQ(engine->savedNumbers.back(), 1) << "command 5 of write-to carries 1";
}

// The number opened is the smaller of the count, taken as a signed 16-bit value, and the records
// present. 65537 is 0x10001, whose low 16 bits are 1, so one window opens though there are two
// records; 30000 fits and is cut to the two records; -3 stays negative and opens none.
TEST_F(WndManagerTest, TheWindowCountOfAFileIsBoundedByItsRecords) {
    struct Row {
        std::int32_t count;
        int records;
        long opened;
        const char* why;
    } rows[] = {
        {0, 2, 0, "zero opens none"},
        {30000, 2, 2, "a huge count opens only the records there are"},
        {-3, 2, 0, "a negative count opens none"},
        {65537, 2, 1, "the count is a 16-bit value"},
        {2, 0, 0, "a count without records opens none"},
    };
    for (const Row& row : rows) {
        const std::string path = TempPath("count.ws");
        WriteWorkspace(path, row.count, row.records);
        // Closing asks about saving whenever windows are open, as they are after the rows that
        // opened some. No closes them without a save dialog.
        qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
        CmdDisp::TCmdData<long> zero(0);
        app->Run(CmdDisp::CmdCloseWorkspace, 4, &zero, 0);
        // Cleared after the closing and before the opening, so that its size is the number of
        // documents this row asked for.
        engine->created.clear();
        // A readable file answers 0 even when it opens no window; the answer 1 is for a file that
        // cannot be read.
        EXPECT_EQ(Send(CmdDisp::CmdOpenWorkspace, path), 0) << row.why;
        EXPECT_EQ(manager->GetCount(), row.opened) << row.why;
        EXPECT_EQ(static_cast<long>(engine->created.size()), row.opened) << row.why;
    }
}

// Whatever stands where the workspace should be (random text, a cut-short copy, a named pipe
// with no writer, a folder, a 200 MB file), opening it returns at once with the error naming
// the file, keeps the windows, and leaves the thing as it was.
TEST_F(WndManagerTest, AnUnreadableFileShowsTheErrorAndKeepsTheWindows) {
    NewWindow(1);
    NewWindow(2);
    const std::string saved = TempPath("saved.ws");
    ASSERT_EQ(Send(CmdDisp::CmdSaveWorkspace, saved), 0);
    std::string whole;
    {
        // The block closes the stream before the cases use the file's bytes.
        std::ifstream in(saved, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(whole.size(), 16u);
    struct Case {
        const char* name;
        // A std::function rather than a plain function pointer, because the "cut short" case
        // captures whole.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "not a workspace at all"; }},
        {"cut short", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << whole.substr(0, whole.size() / 2); }},
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"200 MB", [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << "x";
             // The file is lengthened to 200 x 2^20 bytes without writing them out; the added part
             // reads as zeros.
             std::filesystem::resize_file(p, 200u << 20);
         }},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name of its own for each case, so that nothing left by one can stand in the way of the
        // next.
        const std::string path = TempPath(("odd" + std::to_string(k++) + ".ws").c_str());
        c.make(path);
        struct stat before {};
        // lstat looks at the entry without opening it. That matters for the pipe, where a plain
        // open for reading would wait for a writer.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        engine->log.clear();
        qvwin::ClearMessageBoxLog();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Send(CmdDisp::CmdOpenWorkspace, path), 1);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 5.0);
        ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
        const qvwin::MessageBoxRecord& box = qvwin::MessageBoxLog()[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "File open error");
        EXPECT_EQ(box.text, "The workspace file cannot be read.\nIt is damaged or not a workspace file.\n\n" + path);
        EXPECT_EQ(box.type & MB_ICONHAND, static_cast<UINT>(MB_ICONHAND));
        EXPECT_EQ(manager->GetCount(), 2);
        // Neither command 7 (close the documents) nor command 0 (create one) reached the engine:
        // the file is judged before the open windows are touched.
        EXPECT_EQ(engine->Count(7), 0);
        EXPECT_EQ(engine->Count(0), 0);
        // Import of the same file adds nothing and says nothing.
        qvwin::ClearMessageBoxLog();
        // Import answers 0 for a file it cannot read, where opening answers 1.
        EXPECT_EQ(Send(CmdDisp::CmdImportWorkspace, path), 0);
        EXPECT_TRUE(qvwin::MessageBoxLog().empty());
        EXPECT_EQ(manager->GetCount(), 2);
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // The mode holds the kind of entry as well as its permissions, so a pipe or folder
        // replaced by a plain file would be noticed.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        // remove_all, because one of the entries is a folder.
        std::filesystem::remove_all(path);
    }
}

TEST_F(WndManagerTest, ClosingAlwaysAsksAndYesShowsTheSaveDialog) {
    NewWindow(1);
    NewWindow(2);
    const std::string chosen = TempPath("closing.ws");
    std::filesystem::remove(chosen);
    struct Dialog {
        int shown = 0;
        bool save = false;
        std::string title;
    } dialog;
    // Plays the user in the file dialog: writes the chosen path into the caller's buffer, within
    // its stated size, and returns true for OK. What the dialog was asked is kept for the checks;
    // a null title is kept as empty.
    qvwin::SetFileDialogHook([&](bool save, OPENFILENAME& ofn) {
        ++dialog.shown;
        dialog.save = save;
        dialog.title = ofn.lpstrTitle ? ofn.lpstrTitle : "";
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", chosen.c_str());
        return true;
    });
    // Cancel: nothing closes, the answer is 1.
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDCANCEL; });
    CmdDisp::TCmdData<long> zero(0);
    EXPECT_EQ(app->Run(CmdDisp::CmdCloseWorkspace, 4, &zero, 0), 1);
    EXPECT_EQ(manager->GetCount(), 2);
    ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
    // 0x2003 is MB_YESNOCANCEL (3) with MB_TASKMODAL (0x2000).
    EXPECT_EQ(qvwin::MessageBoxLog()[0].type, 0x2003u);
    EXPECT_EQ(qvwin::MessageBoxLog()[0].text, "One of the documents was changed.\nDo you want to save this WorkSpace");
    EXPECT_EQ(qvwin::MessageBoxLog()[0].caption, "Save WorkSpace");
    EXPECT_EQ(dialog.shown, 0);
    // Yes: the save dialog, the workspace saved there, every window closed.
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDYES; });
    // Cleared so that the counts of commands 2 and 7 below come from the closing answered with
    // Yes, not from the cancelled one.
    engine->log.clear();
    EXPECT_EQ(app->Run(CmdDisp::CmdCloseWorkspace, 4, &zero, 0), 0);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Save WorkSpace");
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_EQ(manager->GetCount(), 0);
    EXPECT_EQ(manager->GetActiveWindowId(), -1);
    EXPECT_EQ(engine->Count(2), 2) << "each window's document is let go";
    EXPECT_EQ(engine->Count(7), 1);
    // With no window nothing is asked.
    qvwin::ClearMessageBoxLog();
    EXPECT_EQ(app->Run(CmdDisp::CmdCloseWorkspace, 4, &zero, 0), 0);
    EXPECT_TRUE(qvwin::MessageBoxLog().empty());
}

// The ids are made in the order 4, 9, 6, so the newest window (6), the highest id (9) and the
// lowest (4) are three different windows and each rule for choosing the active one can be told
// from the others.
TEST_F(WndManagerTest, ActivationAndDestructionChooseTheActiveWindow) {
    QVGUI::QvWindow* w4 = NewWindow(4);
    QVGUI::QvWindow* w9 = NewWindow(9);
    QVGUI::QvWindow* w6 = NewWindow(6);
    ASSERT_TRUE(w4 && w9 && w6);
    EXPECT_EQ(manager->GetActiveWindowId(), 6) << "a new window becomes active";
    EXPECT_EQ(Activate(6), 1) << "activating the active window answers 1";
    EXPECT_EQ(Activate(77), 1) << "an unknown id answers 1";
    EXPECT_EQ(Activate(9), 0);
    EXPECT_EQ(manager->GetActiveWindow(), w9);
    EXPECT_TRUE(w9->GetStayActive());
    EXPECT_FALSE(w6->GetStayActive());
    // Closing the active window makes the lowest id active.
    w9->SendMessage(WM_CLOSE);
    qvwin::PumpMessages();
    EXPECT_EQ(manager->FindWindow(9), nullptr);
    EXPECT_EQ(manager->GetActiveWindowId(), 4);
    EXPECT_EQ(manager->GetActiveWindow(), w4);
    w4->SendMessage(WM_CLOSE);
    w6->SendMessage(WM_CLOSE);
    qvwin::PumpMessages();
    EXPECT_EQ(manager->GetCount(), 0);
    EXPECT_EQ(manager->GetActiveWindowId(), -1);
    EXPECT_EQ(manager->GetActiveWindow(), nullptr);
}

void CorruptTheTemporaryFile(const char* path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "cut short";
}

TEST_F(WndManagerTest, ASaveThatFailsMidwayLeavesTheOldFileByteForByte) {
    NewWindow(1);
    const std::string path = TempPath("keep.ws");
    std::filesystem::remove(path);
    Send(CmdDisp::CmdSaveWorkspace, path);
    // The first save must have left something, or the comparison below could pass on two empty
    // strings.
    const std::string before = Bytes(path);
    ASSERT_FALSE(before.empty());
    // With a second window a successful save would write different bytes, so unchanged bytes show
    // that the target was not replaced.
    NewWindow(2);
    engine->onSave = &CorruptTheTemporaryFile;
    qvwin::ClearMessageBoxLog();
    // The answer is 0 although the save failed; the failure is told by the message box, which
    // names the target.
    EXPECT_EQ(Send(CmdDisp::CmdSaveWorkspace, path), 0);
    EXPECT_EQ(Bytes(path), before);
    ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u) << "the failure is shown";
    EXPECT_NE(qvwin::MessageBoxLog()[0].text.find(path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(engine->savedPaths.back())) << "no temporary file is left";
    // A folder that cannot be written: the same.
    engine->onSave = nullptr;
    // The hook is off by now, so the missing folder is the only cause of this failure.
    const std::string missing = TempPath("no-such-folder/x.ws");
    qvwin::ClearMessageBoxLog();
    Send(CmdDisp::CmdSaveWorkspace, missing);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(qvwin::MessageBoxLog().size(), 1u);
}

// With windows 3 and 8 open the newer one is active, so both requests must name 8. Commands 183
// and 184 travel as the inner command of a request and carry no payload.
TEST_F(WndManagerTest, UndoAndRedoGoToTheEngineForTheActiveWindow) {
    NewWindow(3);
    NewWindow(8);
    engine->log.clear();
    manager->SendCommand183();
    manager->SendCommand184();
    const auto requests = engine->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].inner, 183u);
    EXPECT_EQ(requests[1].inner, 184u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.innerType, 0u);
        EXPECT_EQ(r.window, 8u);
        EXPECT_EQ(r.payload, "null");
        EXPECT_EQ(r.type, 4);
    }
    // The availability the engine reports on the window's dispatcher.
    EXPECT_FALSE(manager->GetActiveFlag117());
    CmdDisp::TCmdData<long> available(2);
    // Run on the window's own dispatcher, not on app. The value 2 counts as available, and flag
    // 118 stays false because the two flags are kept apart.
    manager->GetActiveWindow()->Run(CmdDisp::CmdUndo, 4, &available, 0);
    EXPECT_TRUE(manager->GetActiveFlag117());
    EXPECT_FALSE(manager->GetActiveFlag118());
}

// The manager must bear these calls before the first window is made and after the last is closed.
// The empty answer is 0 or false for the checks and states, but -1 for the current tool.
TEST_F(WndManagerTest, WithoutAnActiveWindowTheServicesGiveTheirEmptyAnswers) {
    EXPECT_EQ(manager->GetFilterPanelCheck(), 0);
    EXPECT_EQ(manager->GetViewOptionState(Facetra::FourCC("mkwy")), 0);
    EXPECT_EQ(manager->GetTimePanelCheck(), 0);
    EXPECT_EQ(manager->GetToolPanelCheck(), 0);
    EXPECT_EQ(manager->GetCurrentTool(), -1);
    EXPECT_EQ(manager->GetFollowSystemTimeCheck(), 0);
    EXPECT_FALSE(manager->GetActiveFlag117());
    manager->SendCommand183();
    manager->TileAll(1);
    // With no window to name in it, the undo request is not sent at all.
    EXPECT_EQ(engine->Count(4), 0);
    CmdDisp::TCmdData<long> zero(0);
    EXPECT_EQ(app->Run(CmdDisp::CmdCountSkyWindows, 4, &zero, 0), 0);
    // This command answers 1 without a window, whereas the 0 of the line before is the number of
    // windows.
    EXPECT_EQ(app->Run(CmdDisp::CmdWndManager40, 4, &zero, 0), 1);
}

// Two windows share the area from 0 to 1024 across and 60 to 740 down, each 512 wide, with the
// lower id on the left.
TEST_F(WndManagerTest, TileAllArrangesTheWindowsBelowTheFrame) {
    NewWindow(1);
    NewWindow(2);
    manager->TileAll(0);
    RECT a, b;
    manager->FindWindow(1)->GetWindowRect(&a);
    manager->FindWindow(2)->GetWindowRect(&b);
    EXPECT_EQ(a.top, 60);
    EXPECT_EQ(b.top, 60);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(b.left, 512);
    EXPECT_EQ(b.bottom, 740);
}

// The caption colour at x (from the caption's left end) on its top row.
COLORREF CaptionPixel(QVGUI::QvWindow* w, int x) {
    const qvwin::FrameLayout f = qvwin::GetFrameLayout(w->GetSafeHwnd());
    // The window DC takes in the frame and has its origin at the window's upper left corner; a
    // client DC would not reach the caption.
    HDC dc = GetWindowDC(w->GetSafeHwnd());
    const COLORREF c = GetPixel(dc, f.caption.left + x, f.caption.top + 1);
    ReleaseDC(w->GetSafeHwnd(), dc);
    return c;
}

TEST_F(WndManagerTest, TheCaptionIsActiveExactlyOnTheActiveSkyWindow) {
    QVGUI::QvWindow* one = NewWindow(1);
    QVGUI::QvWindow* two = NewWindow(2);
    ASSERT_TRUE(one && two);
    BOOL gradient = FALSE;
    // Whether captions are drawn as gradients is a system setting, so the second colour is checked
    // only when it is on.
    SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    auto check = [&](QVGUI::QvWindow* w, bool active, const char* why) {
        // Pending paint messages are handled first, or the pixels could still show the earlier
        // state.
        qvwin::PumpMessages();
        EXPECT_EQ(CaptionPixel(w, 2), GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)) << why;
        const int width = qvwin::GetFrameLayout(w->GetSafeHwnd()).caption.right -
                          qvwin::GetFrameLayout(w->GetSafeHwnd()).caption.left;
        if (gradient) {
            // Near the right end the gradient must have reached its second colour: a caption 600
            // wide is probed at 600 * 5 / 6 + 3 = 503.
            EXPECT_EQ(CaptionPixel(w, width * 5 / 6 + 3),
                      GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION))
                << why;
        }
    };
    check(two, true, "the new window is active");
    two->MoveWindow(0, 60, 700, 300);
    qvwin::PumpMessages();
    qvwin::SaveWindowPng(two->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/sky_window_caption.png");
    check(one, false, "the other is not");
    // The keyboard focus going to the frame changes nothing.
    frame->SetActiveWindow();
    frame->SetFocus();
    check(two, true, "the focus elsewhere");
    check(one, false, "the focus elsewhere");
    EXPECT_EQ(Activate(1), 0);
    check(one, true, "after activation");
    check(two, false, "after activation");
}

// A rectangle wholly off the screen is dropped for that of a new window, {0, 60, 1024, 740}. One
// that is on the screen but too small keeps its upper left corner and grows to the system's
// minimum size.
TEST_F(WndManagerTest, StoredRectanglesOffTheScreenOrTooSmallArePlacedSoundly) {
    struct Row {
        std::int32_t rect[4];
        RECT want;
        const char* why;
    } rows[] = {
        {{5000, 5000, 5400, 5300}, {0, 60, 1024, 740}, "off every screen: placed as a new window"},
        {{-900, -700, -500, -400}, {0, 60, 1024, 740}, "off to the upper left"},
        {{100, 100, 101, 101}, {100, 100, 100 + GetSystemMetrics(SM_CXMIN), 100 + GetSystemMetrics(SM_CYMIN)},
         "a one-pixel window gets the minimum size"},
    };
    const std::string path = TempPath("placed.ws");
    for (const Row& row : rows) {
        WriteOneWindow(path, {{"WndRect", std::vector<std::int32_t>(row.rect, row.rect + 4)}});
        // From the second row on, the window of the row before is still open and closing asks
        // about it; No lets the closing go on without a save.
        qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
        CmdDisp::TCmdData<long> zero(0);
        app->Run(CmdDisp::CmdCloseWorkspace, 4, &zero, 0);
        EXPECT_EQ(Send(CmdDisp::CmdOpenWorkspace, path), 0);
        ASSERT_EQ(manager->GetCount(), 1) << row.why;
        RECT r;
        manager->GetActiveWindow()->GetWindowRect(&r);
        EXPECT_EQ(r.left, row.want.left) << row.why;
        EXPECT_EQ(r.top, row.want.top) << row.why;
        EXPECT_EQ(r.right, row.want.right) << row.why;
        EXPECT_EQ(r.bottom, row.want.bottom) << row.why;
    }
}

// Stands in for the frame as the receiver of a replayed command text. It returns 1 whether or not
// the payload is of the expected type, so a wrong type shows only as text left empty.
struct TextRecord {
    std::string text, name;
    long On(unsigned long, CmdDisp::CmdData* data) {
        auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data);
        if (!p)
            return 1;
        // The two longs of the point carry pointers to C strings. They are copied into strings at
        // once, so the checks do not depend on the sender's buffers.
        text = reinterpret_cast<const char*>(p->m_value.x);
        name = reinterpret_cast<const char*>(p->m_value.y);
        return 1;
    }
};

TEST_F(WndManagerTest, APendingCommandTextIsReplayedOnceAWindowExists) {
    TextRecord frameHandler;
    // The item holds the address of frameHandler, a local of this test, so it must not be run once
    // the test has ended.
    app->Insert(CmdDisp::CmdRunCommandText,
                new CmdDisp::THandlesrItem<TextRecord>(CmdDisp::CmdRunCommandText, &frameHandler, &TextRecord::On));
    std::snprintf(g_szPendingCommandText, sizeof g_szPendingCommandText, "%s", "82");
    std::snprintf(g_szPendingCommandName, sizeof g_szPendingCommandName, "%s", "Mars");
    NewWindow(1);
    EXPECT_EQ(frameHandler.text, "82");
    EXPECT_EQ(frameHandler.name, "Mars");
    // The buffers are globals that outlast the test, so the test empties them itself. The recorded
    // text is cleared too, so that a second replay would be seen.
    g_szPendingCommandText[0] = g_szPendingCommandName[0] = '\0';
    frameHandler.text.clear();
    NewWindow(2);
    EXPECT_TRUE(frameHandler.text.empty()) << "nothing pending, nothing replayed";
    app->Remove(44);
}

// One window record goes through the manager and out to a second file, and its keys are compared
// word by word. Reading from the second file matters: the first holds the expected values from the
// start.
TEST_F(WndManagerTest, KeysOfPanelsSurviveOpeningAndSaving) {
    const std::string path = TempPath("panels.ws");
    const std::int32_t rect[4] = {50, 100, 650, 500};
    const std::int32_t timePos[4] = {300, 200, 0, 5};
    const std::int32_t filter[4] = {1, 12, 600, 2};
    const std::int32_t active[3] = {398, 4, 7};
    const std::int32_t tool[4] = {40, 500, 1, 7003};
    WriteOneWindow(path, {{"WndRect", {rect, rect + 4}},
                          {"TimePos", {timePos, timePos + 4}},
                          {"FilterState", {filter, filter + 4}},
                          {"ActiveObjects", {active, active + 3}},
                          {"ToolState", {tool, tool + 4}}});
    EXPECT_EQ(Send(CmdDisp::CmdOpenWorkspace, path), 0);
    ASSERT_EQ(manager->GetCount(), 1);
    const std::string again = TempPath("panels-again.ws");
    std::filesystem::remove(again);
    Send(CmdDisp::CmdSaveWorkspace, again);
    Facetra::SettingsData saved(1, kWindow, "Filters.data");
    ASSERT_TRUE(saved.Read(again.c_str()));
    saved.SetCurSection(kSection);
    // GetField is given no size, so got has room for the longest key used here, four words. Only
    // the first n are compared, as "ActiveObjects" has three.
    auto same = [&](const char* key, const std::int32_t* want, int n) {
        std::int32_t got[4] = {};
        saved.GetField(key, got);
        EXPECT_EQ(std::vector<std::int32_t>(got, got + n), std::vector<std::int32_t>(want, want + n)) << key;
    };
    same("WndRect", rect, 4);
    // The one word that changes on the way: 5 goes in and 0 comes out.
    const std::int32_t timePosSaved[4] = {300, 200, 0, 0};  // word 3: the time panel is not linked
    same("TimePos", timePosSaved, 4);
    same("FilterState", filter, 4);
    same("ActiveObjects", active, 3);
    same("ToolState", tool, 4);
}

}  // namespace
