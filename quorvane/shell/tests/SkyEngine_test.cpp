// Sky windows on the sky engine: workspaces saved and reopened with the engine's own
// records, the object choice after a click, and the engine's drawing in a window.
#include <filesystem>

#include "DocManager.h"
#include "ObjectList.h"
#include "QvWindow.h"
#include "SkyDocument.h"
#include "ShellTest.h"
#include "WndManager.h"

namespace {

// Records what the engine reports to one window.
struct Reports {
    std::vector<unsigned long> ids;
    double zoom = 0;
    long Record(unsigned long id, CmdDisp::CmdData* data) {
        ids.push_back(id);
        if (auto* z = dynamic_cast<CmdDisp::TCmdData<double>*>(data); z && id == 65)
            zoom = z->m_value;
        return 1;  // others still handle it
    }
    bool Got(unsigned long id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
};

class SkyEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::PrepareHeadless();
        app = new CmdDisp::CmdDispatcher;
        frame = shell_test::MakeFrame();
        manager = new QVGUI::WndManager(app);
        engine = new QvDoc::DocManager(app);
        engine->InitGraphEngine(2, 40, 63456);
        CmdDisp::TCmdData<void*> setFrame(frame);
        app->Run(27, 4, &setFrame, 0);
        now = 50000;
        qvwin::SetTickSource([this] { return now; });
    }
    void TearDown() override {
        delete manager;
        delete engine;
        delete app;
        delete frame;
        qvwin::SetTickSource(nullptr);
        qvwin::SetMenuHook(nullptr);
        SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
        qvwin::PumpMessages();
    }
    QVGUI::QvWindow* NewWindow() {
        CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, frame});
        app->Run(0, 4, &create, 0);
        qvwin::PumpMessages();
        return manager->GetActiveWindow();
    }
    // Lets timer 1 tick once (its first tick asks the engine for the window's state).
    void Tick() {
        now += 600;
        qvwin::PumpMessages();
    }
    void Zoom(QVGUI::QvWindow* w, double value) {
        CmdDisp::Command envelope(65, 4, 0, new CmdDisp::TCmdData<double>(value));
        w->Run(4, 4, &envelope, 0);
    }

    DWORD now = 0;
    CmdDisp::CmdDispatcher* app = nullptr;
    CWnd* frame = nullptr;
    QVGUI::WndManager* manager = nullptr;
    QvDoc::DocManager* engine = nullptr;
};

TEST_F(SkyEngineTest, ReopenedWindowsGetTheirPlaceAndTheEnginesState) {
    QVGUI::QvWindow* a = NewWindow();
    QVGUI::QvWindow* b = NewWindow();
    ASSERT_TRUE(a && b);
    a->MoveWindow(10, 70, 500, 400);
    b->MoveWindow(520, 90, 480, 420);
    b->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Zoom(a, 3.5);
    Zoom(b, 12.0);
    Tick();
    const std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/engine.ws";
    std::filesystem::remove(path);
    std::string copy = path;
    CmdDisp::TCmdData<char*> save(copy.data());
    EXPECT_EQ(app->Run(25, 4, &save, 0), 0);

    // Closed and opened again: each window's record and the engine's.
    CmdDisp::TCmdData<long> zero(0);
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
    app->Run(28, 4, &zero, 0);
    qvwin::SetMessageBoxHook(nullptr);
    ASSERT_EQ(manager->GetCount(), 0);
    EXPECT_EQ(app->Run(26, 4, &save, 0), 0);
    qvwin::PumpMessages();
    ASSERT_EQ(manager->GetCount(), 2);
    const std::vector<long> ids = engine->DocumentIds();
    ASSERT_EQ(ids.size(), 2u);
    QVGUI::QvWindow* ra = manager->FindWindow(ids[0]);
    QVGUI::QvWindow* rb = manager->FindWindow(ids[1]);
    ASSERT_TRUE(ra && rb);
    Reports reportsA, reportsB;
    ra->Insert(65, new CmdDisp::THandlesrItem<Reports>(65, &reportsA, &Reports::Record));
    rb->Insert(65, new CmdDisp::THandlesrItem<Reports>(65, &reportsB, &Reports::Record));
    ra->Insert(80, new CmdDisp::THandlesrItem<Reports>(80, &reportsA, &Reports::Record));
    Tick();
    EXPECT_TRUE(reportsA.Got(80)) << "the engine's state burst reaches the window";
    EXPECT_DOUBLE_EQ(reportsA.zoom, 3.5);
    EXPECT_DOUBLE_EQ(reportsB.zoom, 12.0);
    EXPECT_EQ(ra->GetWndRect().left, 10);
    EXPECT_EQ(ra->GetWndRect().bottom, 470);
    EXPECT_EQ(rb->GetWndState(), 2);
    EXPECT_TRUE(rb->IsZoomed());
    EXPECT_EQ(rb->GetWndRect().left, 520) << "the normal rectangle of the maximised window";
    EXPECT_NE(ra->GetViewSettings(), nullptr) << "the engine gave its view settings";
}

TEST_F(SkyEngineTest, AClickOnManyObjectsOffersThirtyAndTheChoiceGoesToTheFrame) {
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    QvDoc::SsoIdList list;
    for (int i = 0; i < 40; ++i)
        list.Add(SSO_ID(i % 2 ? 0x706C6E74u : 0x73746172u, i + 1, ("Object " + std::to_string(i)).c_str()));
    int items = 0;
    std::string seventh;
    qvwin::SetMenuHook([&](HMENU menu, int, int) {
        items = GetMenuItemCount(menu);
        char text[128] = {};
        GetMenuString(menu, 7, text, sizeof text, MF_BYPOSITION);
        seventh = text;
        return 116u + 7u;
    });
    struct Frame {
        SSO_ID got;
        long type = 0;
        CmdDisp::CmdDispatcher* app = nullptr;
        long On(unsigned long, CmdDisp::CmdData* data) {
            auto* object = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(data);
            if (!object)
                return 1;
            got = object->m_value;
            type = app->CurrentRun()->type;
            return 0;
        }
    } mainFrame;
    mainFrame.app = app;
    app->Insert(39, new CmdDisp::THandlesrItem<Frame>(39, &mainFrame, &Frame::On));
    CmdDisp::TCmdData<QvDoc::BaseList*> payload(&list);
    EXPECT_EQ(w->Run(147, 4, &payload, 0), 0);
    qvwin::PumpMessages();
    EXPECT_EQ(items, 30) << "no more than 30 objects are offered";
    EXPECT_EQ(seventh, "Planet: Object 7");
    // The chosen item's command comes back to the window.
    qvwin::PumpMessages();
    EXPECT_EQ(mainFrame.got.number, 8);
    EXPECT_EQ(mainFrame.got.name, "Object 7");
    EXPECT_EQ(mainFrame.type, 36);
    app->Remove(39);
}

TEST_F(SkyEngineTest, TheEngineDrawsTheWindowsSky) {
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    w->MoveWindow(0, 60, 640, 480);
    Tick();
    w->Invalidate();
    qvwin::PumpMessages();
    RECT client;
    w->GetClientRect(&client);
    // The sky: not the face colour of an undrawn window, and more than one colour.
    const COLORREF centre = qvwin::WindowPixel(w->GetSafeHwnd(), client.right / 2, client.bottom / 4);
    EXPECT_NE(centre, GetSysColor(COLOR_BTNFACE));
    int differ = 0;
    for (int y = 10; y < client.bottom - 40; y += 17)
        for (int x = 10; x < client.right - 10; x += 13)
            differ += qvwin::WindowPixel(w->GetSafeHwnd(), x, y) != centre;
    EXPECT_GT(differ, 10);
    EXPECT_TRUE(qvwin::SaveWindowPng(w->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/sky_window_engine.png"));
    // While the engine prints, paint messages are validated without drawing.
    g_bPrinting = true;
    w->Invalidate();
    qvwin::PumpMessages();
    RECT update;
    EXPECT_FALSE(GetUpdateRect(w->GetSafeHwnd(), &update, FALSE));
    g_bPrinting = false;
}

}  // namespace
