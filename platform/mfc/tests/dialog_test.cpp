// Modal dialogs: DoModal runs its own loop, which Escape (OnCancel) and Enter (OnOK)
// end; the owner is disabled meanwhile; a dialog whose OnOK does not end it stays open;
// dialogs ended inside a pump nested in their loop return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/afxwin.h"

namespace {

struct Probe : CDialog {
  explicit Probe(CWnd* parent) : CDialog(145, parent) {}
  bool keepOpenOnOK = false;
  std::vector<const char*> calls;
  BOOL OnInitDialog() override {
    calls.push_back("OnInitDialog");
    return CDialog::OnInitDialog();
  }
  void OnOK() override {
    calls.push_back("OnOK");
    if (!keepOpenOnOK) CDialog::OnOK();
  }
  void OnCancel() override {
    calls.push_back("OnCancel");
    CDialog::OnCancel();
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::SelectDisplay(qvwin::Display::headless);
    qvwin::SetResourceFolder(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/res");
    owner_.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr);
  }
  void TearDown() override {
    qvwin::SetIdleHook(nullptr);
    owner_.DestroyWindow();
  }
  // Injects the keys one per idle time, checking the owner is disabled meanwhile.
  void Keys(std::vector<UINT> keys) {
    keys_ = std::move(keys);
    next_ = 0;
    qvwin::SetIdleHook([this] {
      if (next_ >= keys_.size()) return false;
      EXPECT_FALSE(owner_.IsWindowEnabled()) << "the owner takes no input while the dialog runs";
      qvwin::InjectKey(keys_[next_++]);
      return true;
    });
  }
  CWnd owner_;
  std::vector<UINT> keys_;
  size_t next_ = 0;
};

TEST_F(DialogTest, EscapeCancelsEnterConfirms) {
  struct Row {
    UINT key;
    INT_PTR result;
    const char* handler;
  };
  for (const Row& r : {Row{VK_ESCAPE, IDCANCEL, "OnCancel"}, Row{VK_RETURN, IDOK, "OnOK"}}) {
    Probe dlg(&owner_);
    Keys({r.key});
    EXPECT_EQ(dlg.DoModal(), r.result);
    ASSERT_EQ(dlg.calls.size(), 2u);
    EXPECT_STREQ(dlg.calls[0], "OnInitDialog");
    EXPECT_STREQ(dlg.calls[1], r.handler);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is gone after DoModal";
    EXPECT_TRUE(owner_.IsWindowEnabled()) << "the owner is enabled again";
  }
}

TEST_F(DialogTest, EnterLeavesADialogOpenWhoseOnOKDoesNotEndIt) {
  Probe dlg(&owner_);
  dlg.keepOpenOnOK = true;
  Keys({VK_RETURN, VK_RETURN, VK_ESCAPE});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const std::vector<std::string> want = {"OnInitDialog", "OnOK", "OnOK", "OnCancel"};
  ASSERT_EQ(dlg.calls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(dlg.calls[i], want[i]);
}

TEST_F(DialogTest, CloseBoxCancels) {
  Probe dlg(&owner_);
  qvwin::SetIdleHook([&] {
    if (!dlg.m_hWnd || (!dlg.calls.empty() && dlg.calls.back() == std::string("OnCancel"))) return false;
    dlg.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_STREQ(dlg.calls.back(), "OnCancel");
}

// A pump running inside a modal loop (a test's idle hook that waits for the screen, a
// handler that pumps) hands the loop's messages over as the loop would: Escape still
// reaches the dialog manager, and a dialog ended inside the pump ends its loop at once
// rather than waiting for input that the pump already took. Here a second dialog opens
// from a message of the first, inside the pump of the first one's idle hook.
TEST_F(DialogTest, DialogsEndedInsideAPumpOfTheirLoopReturn) {
  struct Opener : Probe {
    using Probe::Probe;
    Probe* inner = nullptr;
    INT_PTR innerResult = 0;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
      if (msg == WM_APP) {
        innerResult = inner->DoModal();
        return 0;
      }
      return Probe::WindowProc(msg, wp, lp);
    }
  };
  Opener outer(&owner_);
  Probe inner(&outer);
  outer.inner = &inner;
  std::vector<std::string> steps;
  qvwin::SetIdleHook([&] {
    if (inner.m_hWnd && inner.calls.size() == 1) {
      steps.push_back("escape to the inner dialog");
      qvwin::InjectKey(VK_ESCAPE);
      qvwin::PumpMessages();
      return false;  // nothing more to give: the loop must notice the end by itself
    }
    if (!outer.m_hWnd) return false;
    if (outer.calls.size() == 1 && inner.calls.empty()) {
      steps.push_back("open the inner dialog");
      outer.PostMessage(WM_APP, 0, 0);
      qvwin::PumpMessages();  // the inner dialog runs inside this pump
      return true;
    }
    if (outer.calls.size() == 1) {
      steps.push_back("escape to the outer dialog");
      qvwin::InjectKey(VK_ESCAPE);
      qvwin::PumpMessages();
      return false;
    }
    return false;
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(outer.innerResult, IDCANCEL);
  ASSERT_EQ(inner.calls.size(), 2u);
  EXPECT_STREQ(inner.calls[1], "OnCancel");
  ASSERT_EQ(outer.calls.size(), 2u);
  EXPECT_STREQ(outer.calls[1], "OnCancel");
  const std::vector<std::string> want = {"open the inner dialog", "escape to the inner dialog",
                                         "escape to the outer dialog"};
  EXPECT_EQ(steps, want);
  MSG quit;
  EXPECT_FALSE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no loop gave up";
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

// The same for the system's own dialog loop (DialogBox): Escape pumped from its idle time
// ends it.
TEST_F(DialogTest, ASystemDialogEndedInsideAPumpReturns) {
  bool pumped = false;
  qvwin::SetIdleHook([&] {
    if (pumped) return false;
    pumped = true;
    qvwin::InjectKey(VK_ESCAPE);
    qvwin::PumpMessages();
    return false;
  });
  const DLGPROC proc = [](HWND h, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
      ::EndDialog(h, IDCANCEL);
      return TRUE;
    }
    return msg == WM_INITDIALOG;
  };
  EXPECT_EQ(::DialogBoxParam(nullptr, MAKEINTRESOURCE(145), owner_.m_hWnd, proc, 0), IDCANCEL);
  EXPECT_TRUE(pumped);
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
  CDialog dlg(31999u, &owner_);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

}  // namespace
