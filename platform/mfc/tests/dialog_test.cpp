// Modal dialogs: DoModal runs its own loop, which Escape (OnCancel) and Enter (OnOK)
// end; the owner is disabled meanwhile; a dialog whose OnOK does not end it stays open.
#include <gtest/gtest.h>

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

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
  CDialog dlg(31999u, &owner_);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

}  // namespace
