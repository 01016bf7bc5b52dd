// Test helpers of the shell: a recording stand-in for the engine on the application
// dispatcher, a plain parent frame, and a fixture that sets up the headless display, the
// installation tree (for "Filters.data") and a controllable clock.
#ifndef QUORVANE_SHELL_TESTS_SHELLTEST_H
#define QUORVANE_SHELL_TESTS_SHELLTEST_H

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "ClassCreatorTable.h"
#include "ProgramWiring.h"
#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "QuorvanePath.h"
#include "SettingsData.h"
#include "SphCoor.h"
#include "SyncEvent.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "mfc/CWnd.h"
#include "orbitane.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace shell_test {

// One command the engine received: its id, the run's type and address, and for an
// envelope (4) the inner id, inner type and window id; the payload in words.
struct Received {
    unsigned long id = 0;
    long type = 0;
    long address = 0;
    unsigned long inner = 0;
    unsigned long innerType = 0;
    unsigned long window = 0;
    std::string payload;
};

inline std::string Describe(CmdDisp::CmdData* data) {
    char text[160] = "-";
    if (!data)
        return "null";
    if (auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data))
        std::snprintf(text, sizeof text, "point %ld %ld", p->m_value.x, p->m_value.y);
    else if (auto* r = dynamic_cast<CmdDisp::TCmdData<tRect<long>>*>(data))
        std::snprintf(text, sizeof text, "rect %ld %ld %ld %ld", r->m_value.left, r->m_value.top, r->m_value.right,
                      r->m_value.bottom);
    else if (auto* c = dynamic_cast<CmdDisp::TCmdData<char>*>(data))
        std::snprintf(text, sizeof text, "char %d", c->m_value);
    else if (auto* l = dynamic_cast<CmdDisp::TCmdData<long>*>(data))
        std::snprintf(text, sizeof text, "long %ld", l->m_value);
    else if (auto* i = dynamic_cast<CmdDisp::TCmdData<int>*>(data))
        std::snprintf(text, sizeof text, "int %d", i->m_value);
    else if (auto* s = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(data))
        std::snprintf(text, sizeof text, "sso %08x %d", s->m_value.kind, s->m_value.number);
    else if (auto* v = dynamic_cast<CmdDisp::TCmdData<SphViewCoor>*>(data))
        std::snprintf(text, sizeof text, "view %.14g %g %g %d", v->m_value.lon, v->m_value.lat, v->m_value.third,
                      v->m_value.frame);
    return text;
}

// Stands in for the engine: answers 0 with 20 (the ids given in order, else 1, 2, ...),
// signals the events of 61, 68 and 98, and records every command it takes.
class FakeEngine {
public:
    explicit FakeEngine(CmdDisp::CmdDispatcher* app) : m_app(app) {
        for (unsigned long id : {0ul, 2ul, 3ul, 4ul, 5ul, 7ul, 59ul, 61ul, 67ul, 68ul, 98ul})
            app->Insert(id, new CmdDisp::THandlesrItem<FakeEngine>(static_cast<std::uint32_t>(id), this, &FakeEngine::On));
    }
    ~FakeEngine() {
        for (unsigned long id : {0ul, 2ul, 3ul, 4ul, 5ul, 7ul, 59ul, 61ul, 67ul, 68ul, 98ul})
            m_app->Remove(id);
    }

    long On(unsigned long id, CmdDisp::CmdData* data) {
        Received r;
        r.id = id;
        if (const auto* run = m_app->CurrentRun()) {
            r.type = run->type;
            r.address = run->address;
        }
        if (auto* envelope = dynamic_cast<CmdDisp::Command*>(data)) {
            r.inner = envelope->m_innerId;
            r.innerType = envelope->m_innerType;
            r.window = envelope->m_windowId;
            r.payload = Describe(envelope->m_payload);
        } else {
            r.payload = Describe(data);
        }
        if (id == 61 || id == 68 || id == 98)
            if (data && data->m_word)
                static_cast<thread::SyncEvent*>(data->m_word)->set();
        if (id == 0) {
            auto* io = dynamic_cast<CmdDisp::TCmdData<CmdDisp::IOData>*>(data);
            if (!io)
                return 1;
            created.push_back(io->m_value);
            createdPaths.push_back(io->m_value.path ? io->m_value.path : "");
            unsigned long windowId = m_next++;
            if (!ids.empty()) {
                windowId = ids.front();
                ids.pop_front();
            }
            CmdDisp::CmdDispData made(static_cast<std::uint32_t>(windowId), m_app,
                                      reinterpret_cast<std::uintptr_t>(io->m_value.mainFrame));
            m_app->Run(CmdDisp::CmdCreateSkyWindow, 4, &made, 0);
        }
        if (id == 5) {
            auto* io = dynamic_cast<CmdDisp::TCmdData<CmdDisp::IOData>*>(data);
            if (io) {
                savedNumbers.push_back(io->m_value.windowNumber);
                savedPaths.push_back(io->m_value.path ? io->m_value.path : "");
                if (onSave)
                    onSave(io->m_value.path);
            }
        }
        log.push_back(r);
        return 0;
    }

    // The envelopes (command 4) received, as "inner window payload" lines.
    std::vector<Received> Requests() const {
        std::vector<Received> out;
        for (const Received& r : log)
            if (r.id == 4)
                out.push_back(r);
        return out;
    }
    long Count(unsigned long id) const {
        long n = 0;
        for (const Received& r : log)
            n += r.id == id;
        return n;
    }

    std::deque<unsigned long> ids;  // window ids to give, in order
    std::vector<Received> log;
    std::vector<CmdDisp::IOData> created;
    std::vector<std::string> createdPaths;
    std::vector<long> savedNumbers;
    std::vector<std::string> savedPaths;
    void (*onSave)(const char* path) = nullptr;

private:
    CmdDisp::CmdDispatcher* m_app;
    unsigned long m_next = 1;
};

// A plain top-level frame standing for the main frame: a strip across the top.
inline CWnd* MakeFrame() {
    auto* frame = new CWnd;
    frame->CreateEx(0, nullptr, "Quorvane 4", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 1024, 60, nullptr, nullptr);
    return frame;
}

// The top of the window's status bar in client coordinates: the visible sky lies above it.
inline int StatusBarTop(CWnd* w) {
    for (HWND child = GetWindow(w->GetSafeHwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassName(child, name, sizeof name);
        if (std::string(name) != "msctls_statusbar32" || !IsWindowVisible(child))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        POINT top{r.left, r.top};
        ScreenToClient(w->GetSafeHwnd(), &top);
        return top.y;
    }
    RECT client;
    w->GetClientRect(&client);
    return client.bottom;
}

// The headless display with a work area of 1024 x 740, and the installation tree of the
// build (for "Filters.data", "QV4Strings.txt" and the star catalogue).
inline void PrepareHeadless() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    const RECT work{0, 0, 1024, 740};
    SystemParametersInfo(SPI_SETWORKAREA, 0, const_cast<RECT*>(&work), 0);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareHeadless();
        ClassCreatorTable::Clear();
        WireProgram();
        qvwin::ClearMessageBoxLog();
        app = new CmdDisp::CmdDispatcher;
        engine = new FakeEngine(app);
        frame = MakeFrame();
    }
    void TearDown() override {
        qvwin::SetMessageBoxHook(nullptr);
        qvwin::SetFileDialogHook(nullptr);
        qvwin::SetMenuHook(nullptr);
        qvwin::SetTickSource(nullptr);
        delete engine;
        delete app;
        delete frame;
        SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
        qvwin::PumpMessages();
        ClassCreatorTable::Clear();
    }
    // A workspace file of one window record holding the given keys.
    void WriteOneWindow(const std::string& path,
                        const std::vector<std::pair<const char*, std::vector<std::int32_t>>>& keys) {
        const std::uint32_t section = Facetra::FourCC("wrks");
        std::filesystem::remove(path);
        Facetra::SettingsData workspace(0, Facetra::FourCC("WRKS"), "Filters.data");
        workspace.SetCurSection(section);
        const std::int32_t one = 1;
        workspace.SetField("NumberOfWindows", &one);
        ASSERT_TRUE(workspace.Write(path.c_str()));
        Facetra::SettingsData window(1, Facetra::FourCC("WNDS"), "Filters.data");
        window.SetCurSection(section);
        for (const auto& [key, value] : keys)
            window.SetField(key, value.data());
        ASSERT_TRUE(window.Write(path.c_str()));
    }
    std::string TempPath(const char* name) const {
        return std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name;
    }

    CmdDisp::CmdDispatcher* app = nullptr;
    FakeEngine* engine = nullptr;
    CWnd* frame = nullptr;
};

}  // namespace shell_test

#endif  // QUORVANE_SHELL_TESTS_SHELLTEST_H
