// Test helper for the toolkit: the compiled test layouts as the installation folder, a
// registry with the test classes, a host window, and a panel that records its commands.
#ifndef QVTOOLKIT_TESTS_TOOLKITTEST_H
#define QVTOOLKIT_TESTS_TOOLKITTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasePanel.h"
#include "ClassCreatorTable.h"
#include "FolderLinks.h"
#include "Push.h"
#include "QuorvanePath.h"
#include "Reader.h"
#include "Static.h"
#include "mfc/CWnd.h"
#include "win/win32.h"

namespace toolkit_test {

// A control that stands for a 3-D frame ("br3d") in these tests.
class Frame : public CWnd, public Reanimation::Reader {
public:
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) {
        auto* frame = new Frame;
        QVGUI::BasePanel::TakeOrRead(*frame, stream);
        frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, static_cast<int>(frame->m_left),
                        static_cast<int>(frame->m_top), static_cast<int>(frame->m_width),
                        static_cast<int>(frame->m_height), parent->GetSafeHwnd(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(frame->m_controlId)));
        ::SetWindowLongPtr(frame->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(frame)));
        return frame;
    }
};

// A folder control as the panel links it ("tfld").
class Folder : public Frame, public QVGUI::FolderLinks {
public:
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) {
        auto* folder = new Folder;
        QVGUI::BasePanel::TakeOrRead(*folder, stream);
        folder->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, static_cast<int>(folder->m_left),
                         static_cast<int>(folder->m_top), static_cast<int>(folder->m_width),
                         static_cast<int>(folder->m_height), parent->GetSafeHwnd(),
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(folder->m_controlId)));
        return folder;
    }
    void SetOpenIds(const long* ids, int count) override { openIds.insert(openIds.end(), ids, ids + count); }
    void SetClosedIds(const long* ids, int count) override { closedIds.insert(closedIds.end(), ids, ids + count); }
    void BindOpenCtrls(CWnd* parent) override { boundOpen = parent; }
    void BindClosedCtrls(CWnd* parent) override { boundClosed = parent; }
    void AddEnclosingFolder(FolderLinks* folder) override { enclosing.push_back(folder); }
    void AddFullHeight(long delta) override { fullHeight += delta; }

    std::vector<long> openIds, closedIds;
    std::vector<FolderLinks*> enclosing;
    CWnd* boundOpen = nullptr;
    CWnd* boundClosed = nullptr;
    long fullHeight = 0;
};

// A panel that records the WM_COMMAND messages it gets ("tpnl" in the test registry).
class RecordingPanel : public QVGUI::BasePanel {
public:
    RecordingPanel(CWnd* parent, const char* path) : BasePanel(parent, path) {}
    RecordingPanel(CWnd* parent, std::FILE* stream) : BasePanel(parent, stream) {}
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent) { return new RecordingPanel(parent, stream); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<int>(wParam));
        return BasePanel::OnCommand(wParam, lParam);
    }
    std::vector<int> commands;
};

// A fixture: the test layouts as installation folder, the test registry, a host window.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorvanePath::SetInstallDir(QUORVANE_TEST_BINARY_DIR "/testinstall");
        ClassCreatorTable::Clear();
        RegisterTestClasses();
        qvwin::ClearMessageBoxLog();
        host = new CWnd;
        host->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
    }
    void TearDown() override {
        delete host;
        ClassCreatorTable::Clear();
    }
    // The test classes, then the program's registry (whose entries come after, so the
    // test classes win for "br3d").
    static void RegisterTestClasses() {
        ClassCreatorTable::PushBack(Reanimation::FourCC("br3d"), &Frame::FromLayout);
        ClassCreatorTable::PushBack(Reanimation::FourCC("tfld"), &Folder::FromLayout);
        ClassCreatorTable::PushBack(Reanimation::FourCC("tpnl"), &RecordingPanel::FromLayout);
        ClassCreatorTable::RegisterAll();
    }
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& m : qvwin::MessageBoxLog())
            out.push_back(m.text);
        return out;
    }
    static long IdOf(CWnd* wnd) { return dynamic_cast<Reanimation::Reader*>(wnd)->GetControlId(); }
    static std::vector<long> Ids(const std::vector<CWnd*>& controls) {
        std::vector<long> ids;
        for (CWnd* c : controls)
            ids.push_back(IdOf(c));
        return ids;
    }

    CWnd* host = nullptr;
};

}  // namespace toolkit_test

#endif  // QVTOOLKIT_TESTS_TOOLKITTEST_H
