// The application's framework: the single-document template making document, frame and
// view; the command line; command states asked when a pop-up opens and before a menu or
// accelerator command is sent; registry settings and recent files; the desktop entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mfc/afxwin.h"

namespace {

namespace fs = std::filesystem;

// Drives the application classes on a headless display, with resources, settings and shell files
// in scratch folders named after the process and emptied before use. The fixture writes a small
// resource script and redirects the XDG folders before a test makes its App. A document template
// then builds Doc, Frame and View from their run-time classes, and these count the opened
// documents and record the commands that arrive. Tests reach the result through the application's
// main window, the registry calls or the files written.
fs::path Scratch(const char* name) {
  fs::path p = fs::temp_directory_path() / ("qvapp-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// A file that cannot be opened gives an empty string, so the text searches on it fail as ordinary
// expectations.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts every attempt to open, refused ones included. A path containing "bad" is turned down
// before CDocument sees it, which gives the tests a failing open without a damaged file.
class Doc : public CDocument {
  DECLARE_DYNCREATE(Doc)
 public:
  static int opened;
  BOOL OnOpenDocument(LPCSTR path) override {
    ++opened;
    return std::string(path).find("bad") == std::string::npos && CDocument::OnOpenDocument(path);
  }
};
int Doc::opened = 0;
IMPLEMENT_DYNCREATE(Doc, CDocument)

class View : public CView {
  DECLARE_DYNCREATE(View)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(View, CView)

// A frame with rules: 100 always enabled and checked, 101 disabled, 102 a radio mark while
// radio is set; 103 has no rule.
class Frame : public CFrameWnd {
  DECLARE_DYNCREATE(Frame)
 public:
  // Set by the constructor, because the template creates the frame itself and a test has no other
  // pointer to compare with the main window.
  static Frame* last;
  std::vector<UINT> ran;
  bool radio = true;
  Frame() { last = this; }
  // The result says whether a rule exists for the command. Returning FALSE for 103 leaves its menu
  // item as the resource made it.
  BOOL OnUpdateCmdUI(CCmdUI* ui) override {
    switch (ui->m_nID) {
      case 100: ui->Enable(TRUE); ui->SetCheck(1); return TRUE;
      case 101: ui->Enable(FALSE); return TRUE;
      case 102: ui->SetRadio(radio); return TRUE;
      default: return FALSE;
    }
  }
  // Records 100 to 103 and reports them handled, so ran shows exactly which of them got past the
  // framework's enabled check, in order. Other ids keep the normal routing.
  BOOL OnCmdMsg(UINT id, int code) override {
    if (id >= 100 && id <= 103) {
      ran.push_back(id);
      return TRUE;
    }
    return CFrameWnd::OnCmdMsg(id, code);
  }
};
Frame* Frame::last = nullptr;
IMPLEMENT_DYNCREATE(Frame, CFrameWnd)

class App : public CWinApp {
 public:
  // This name turns up as a part of the registry path that the settings test opens.
  App() : CWinApp("Quorvane") {}
};

class AppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qvwin::SelectDisplay(qvwin::Display::headless); }
  void SetUp() override {
    res_ = Scratch("res");
    // String, menu and accelerators share id 128, the one given to the template. The string is
    // split at its newlines: the fourth part is the filter name, the sixth the file type id. The
    // stream is a temporary that closes at the end of the statement, so the script is complete
    // before the folder is put to use.
    std::ofstream(res_ / "app.qrc")
        << "STRING 128 \"Quorvane 4\\nWindow\\nSetting\\nQV4 Settings (*.ws)\\n.WS\\nQV_4\\nQV4 Setting\"\n"
           "MENU 128\n  POPUP \"&File\"\n    ITEM 100 \"Checked\"\n    SEPARATOR\n    ITEM 101 \"Off\"\n"
           "    ITEM 102 \"Radio\"\n    ITEM 103 \"Free\" GRAYED\n  END\nEND\n"
           "ACCELERATORS 128\n  VKEY A 100 CONTROL\n  VKEY B 101 CONTROL\n  KEY \"c\" 103\nEND\n";
    qvwin::SetResourceFolder(res_.string());
    config_ = Scratch("config");
    // Both variables name one scratch folder, so settings and shell files stay out of the user's
    // own folders.
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    setenv("XDG_DATA_HOME", config_.c_str(), 1);
  }
  void TearDown() override {
    // The resource folder is reset before the directory behind it is removed.
    qvwin::SetResourceFolder(std::string());
    fs::remove_all(res_);
    fs::remove_all(config_);
  }
  fs::path res_, config_;
};

TEST_F(AppTest, TemplateMakesDocumentFrameAndViewFromTheCommandLine) {
  App app;
  auto* t = new CSingleDocTemplate(128, RUNTIME_CLASS(Doc), RUNTIME_CLASS(Frame), RUNTIME_CLASS(View));
  app.AddDocTemplate(t);
  CString s;
  EXPECT_TRUE(t->GetDocString(s, CDocTemplate::filterName));
  EXPECT_STREQ("QV4 Settings (*.ws)", s);
  EXPECT_TRUE(t->GetDocString(s, CDocTemplate::regFileTypeId));
  EXPECT_STREQ("QV_4", s);

  // The arguments AfxWinMain keeps: a path beginning with '/' is a file, not a flag; "-x"
  // and the whole Windows-style words are flags.
  char a0[] = "quorvane", a1[] = "-nologo", a2[] = "/home/u/My Sky.ws", a3[] = "/Embedding";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  AfxSetCommandLine(4, argv);
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_TRUE(info.m_bRunEmbedded);
  EXPECT_EQ(CCommandLineInfo::FileOpen, info.m_nShellCommand);
  EXPECT_STREQ("/home/u/My Sky.ws", info.m_strFileName);

  // The counter is static and outlives a test, so it is cleared before the open that is to be
  // counted.
  Doc::opened = 0;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  EXPECT_EQ(1, Doc::opened);
  ASSERT_NE(nullptr, app.m_pMainWnd);
  EXPECT_EQ(Frame::last, app.m_pMainWnd);
  auto* frame = static_cast<Frame*>(app.m_pMainWnd);
  ASSERT_NE(nullptr, frame->GetActiveView());
  EXPECT_EQ(t->GetDocument(), frame->GetActiveView()->GetDocument());
  EXPECT_STREQ("/home/u/My Sky.ws", t->GetDocument()->GetPathName());
  EXPECT_NE(nullptr, ::GetMenu(frame->m_hWnd));

  // A file that cannot be opened leaves the program with its document and frame.
  CCommandLineInfo bad;
  // FALSE marks the argument as no flag and TRUE as the last one on the line.
  bad.ParseParam("/tmp/bad.ws", FALSE, TRUE);
  EXPECT_TRUE(app.ProcessShellCommand(bad));
  EXPECT_EQ(frame, app.m_pMainWnd);
  frame->DestroyWindow();
  // Destroying the frame must also clear the application's pointer, which would otherwise name a
  // window that is gone.
  EXPECT_EQ(nullptr, app.m_pMainWnd);
}

TEST_F(AppTest, MenuStatesAreAskedWhenAPopupOpensAndDisabledCommandsAreNotSent) {
  App app;
  app.AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(Doc), RUNTIME_CLASS(Frame), RUNTIME_CLASS(View)));
  app.OnFileNew();
  auto* frame = static_cast<Frame*>(app.m_pMainWnd);
  ASSERT_NE(nullptr, frame);
  HMENU file = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
  ::SendMessage(frame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
  struct Row {
    UINT id;
    UINT state;  // MF_GRAYED, MF_CHECKED, radio bullet
  };
  // Item 101 is plain in the resource and greyed by its rule; 103 is greyed in the resource and
  // stays so for want of a rule. A radio item also reports MF_CHECKED, so its bullet has to be
  // looked up in the item type below.
  const Row rows[] = {{100, MF_CHECKED}, {101, MF_GRAYED}, {102, MF_CHECKED}, {103, MF_GRAYED}};
  for (const Row& r : rows)
    EXPECT_EQ(r.state, ::GetMenuState(file, r.id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED)) << r.id;
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  ::GetMenuItemInfo(file, 102, FALSE, &info);
  EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
  ::GetMenuItemInfo(file, 100, FALSE, &info);
  EXPECT_FALSE(info.fType & MFT_RADIOCHECK);
  // The rule's answer changes between two openings of the same menu, which shows that states are
  // asked afresh each time.
  frame->radio = false;
  ::SendMessage(frame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
  EXPECT_EQ(0u, ::GetMenuState(file, 102, MF_BYCOMMAND) & MF_CHECKED);

  // Menu commands and accelerators: 101 is disabled by its rule and not carried out;
  // 103 has no rule and goes through (its grey item says nothing of its state).
  frame->ran.clear();
  for (UINT id : {100u, 101u, 103u}) ::SendMessage(frame->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  ::SetFocus(frame->m_hWnd);
  // Control+A and Control+B are the accelerators for 100 and 101. Control is let go before C,
  // because the entry for 103 is the plain character "c".
  qvwin::InjectKeyEvent(VK_CONTROL, true);
  qvwin::InjectKey('A');
  qvwin::InjectKey('B');
  qvwin::InjectKeyEvent(VK_CONTROL, false);
  qvwin::InjectKey('C', 'c');
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Accelerators are turned into commands here; a message taken this way must not be dispatched
    // as well.
    if (!app.PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  // The first 100 and 103 come from the direct WM_COMMAND messages, the second pair from the keys.
  // 101 is missing from both rounds.
  EXPECT_EQ((std::vector<UINT>{100, 103, 100, 103}), frame->ran);
  frame->DestroyWindow();
}

TEST_F(AppTest, ProfileSettingsAndRecentFilesLiveInTheRegistry) {
  App app;
  EXPECT_FALSE(app.WriteProfileString("Settings", "A", "x"));  // no key named yet
  app.SetRegistryKey("Local AppWizard-Generated Applications");
  EXPECT_STREQ("dflt", app.GetProfileString("Settings", "A", "dflt"));
  EXPECT_TRUE(app.WriteProfileString("Settings", "A", "x"));
  EXPECT_TRUE(app.WriteProfileInt("Settings", "N", 42));
  EXPECT_STREQ("x", app.GetProfileString("Settings", "A"));
  EXPECT_EQ(42u, app.GetProfileInt("Settings", "N", 0));
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER,
                                        "Software\\Local AppWizard-Generated Applications\\Quorvane\\Settings", 0,
                                        KEY_READ, &key));
  RegCloseKey(key);

  app.LoadStdProfileSettings(4);
  // Adding /a.ws again moves it to the front instead of listing it twice, giving a, c, b. Then d
  // and e go in front and the limit of four drops b, leaving e, d, a, c.
  for (const char* p : {"/a.ws", "/b.ws", "/c.ws", "/a.ws", "/d.ws", "/e.ws"}) app.AddToRecentFileList(p);
  ASSERT_EQ(4u, app.GetRecentFileList().size());
  EXPECT_STREQ("/e.ws", app.GetRecentFileList()[0]);
  EXPECT_STREQ("/c.ws", app.GetRecentFileList()[3]);
  // The first application is still alive here, so its list must have been stored by the adding
  // itself and not at its end.
  App again;
  again.SetRegistryKey("Local AppWizard-Generated Applications");
  again.LoadStdProfileSettings(4);
  ASSERT_EQ(4u, again.GetRecentFileList().size());
  EXPECT_STREQ("/d.ws", again.GetRecentFileList()[1]);
}

TEST_F(AppTest, DesktopEntryAndFileTypeAreWrittenOnlyWhenMissingOrDifferent) {
  App app;
  app.AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(Doc), RUNTIME_CLASS(Frame), RUNTIME_CLASS(View)));
  app.EnableShellOpen();
  app.RegisterShellFileTypes(TRUE);
  fs::path entry = config_ / "applications" / "quorvane.desktop";
  // The type id QV_4 appears as qv-4 in the file name and in the MIME type.
  fs::path mime = config_ / "mime" / "packages" / "quorvane-qv-4.xml";
  std::string text = Read(entry);
  EXPECT_NE(std::string::npos, text.find("Name=Quorvane 4\n"));
  EXPECT_NE(std::string::npos, text.find(" %f\n"));
  EXPECT_NE(std::string::npos, text.find("MimeType=application/x-quorvane-qv-4;\n"));
  std::string xml = Read(mime);
  EXPECT_NE(std::string::npos, xml.find("<glob pattern=\"*.ws\"/>"));
  EXPECT_NE(std::string::npos, xml.find("<comment>QV4 Setting</comment>"));
  // Unchanged files are not written again; changed ones are put right.
  auto stamp = fs::last_write_time(entry);
  // Moved back an hour, so that a rewrite shows even where file times are coarse. The stamp is
  // then read back, as the file system may have rounded it.
  fs::last_write_time(entry, stamp - std::chrono::hours(1));
  stamp = fs::last_write_time(entry);
  app.RegisterShellFileTypes(TRUE);
  EXPECT_EQ(stamp, fs::last_write_time(entry));
  // Replaces the whole content and closes the file at once, before the registration compares it.
  std::ofstream(mime) << "edited";
  app.RegisterShellFileTypes(TRUE);
  EXPECT_EQ(xml, Read(mime));
}

}  // namespace
