// The object information dialog on a real X server with an engine that answers at once:
// Mars opens on the brief layout, "More..." pressed through XTest gives the detailed
// layout, a tab clicked through XTest fills its page (Mars's disc in its own colour);
// Betelgeuse's star page shows the red magnitude marker and the diagram point where the
// star's V and absolute magnitude put them. Screenshots are left in the build folder as
// objinfo_mars.png and objinfo_betelgeuse.png. Without DISPLAY the tests are skipped.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ObjInfoTestHelpers.h"
#include "mfc/CWinApp.h"
#include "win/frame.h"
#include "X11Test.h"  // Xlib after the test framework

using namespace objinfo_test;
using namespace x11_test;

namespace {

// The engine of one sky window: observer at Greenwich, 2003-08-28 0h UT, catalogues.
class AnsweringEngine {
public:
    explicit AnsweringEngine(CmdDisp::CmdDispatcher& d) : dispatcher(d) {
        for (unsigned long id : {602ul, 603ul, 411ul, 412ul})
            d.Insert(id, new CmdDisp::THandlesrItem<AnsweringEngine>(static_cast<std::uint32_t>(id), this, &AnsweringEngine::On));
        stars = std::make_shared<Dabrisk::CatalogDB>();
        stars->Load(QuorvanePath::GetPath("catalogs:objinfo:stars.qdb"));
    }
    long On(unsigned long id, CmdDisp::CmdData* data) {
        if (id == 602 && dynamic_cast<CmdDisp::TCmdData<char>*>(data) != nullptr) {
            Facetra::FULL_OBSERVER o;
            o.observer.latitude = 51.48 * 3.14159265358979 / 180;
            CmdDisp::TCmdData<Facetra::FULL_OBSERVER> a(o);
            dispatcher.Run(600, 4, &a, 0);
            CmdDisp::TCmdData<Facetra::Date> b(Facetra::Date{2452879, 0.5, 1, 0});
            dispatcher.Run(601, 4, &b, 0);
            return 0;
        }
        if (id == 603 && dynamic_cast<CmdDisp::TCmdData<char>*>(data) != nullptr) {
            CmdDisp::TCmdData<Facetra::TimeZone> z(Facetra::TimeZone{});
            dispatcher.Run(603, 4, &z, 0);
            return 0;
        }
        if (auto* p = dynamic_cast<CmdDisp::TCmdData<tPoint<long>>*>(data)) {
            CmdDisp::TCmdData<Facetra::BaseDB*> a(static_cast<std::uint32_t>(p->m_value.x) == SSO_Kind("star") ? stars.get()
                                                                                                                : nullptr);
            dispatcher.Run(id, 4, &a, 0);
            return 0;
        }
        return 1;
    }
    CmdDisp::CmdDispatcher& dispatcher;
    std::shared_ptr<Dabrisk::CatalogDB> stars;
};

QVGUI::CModalPanel* g_dialog = nullptr;
void EndStuckDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (g_dialog != nullptr)
        g_dialog->EndDialog(IDABORT);
}

class ObjInfoX11Test : public ObjInfoTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
        ObjInfoTest::SetUp();
        ::ShowWindow(host->GetSafeHwnd(), SW_SHOW);
        dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        app.m_pMainWnd = host;
    }
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        if (dpy != nullptr)
            XCloseDisplay(dpy);
        qvwin::SetIdleHook(nullptr);
        if (host != nullptr)
            ObjInfoTest::TearDown();
    }
    // Runs the dialog for object; steps run one after another from the idle loop, each
    // after the screen has settled; the last ends the dialog.
    void Run(const SSO_ID& object, std::vector<std::function<void(QVGUI::CObjInfoPanel*)>> steps) {
        AnsweringEngine engine(dispatcher);
        QVGUI::CObjModalPanel dialog(host, "media:layouts:OBI_Brief.ldf", &dispatcher, 1, object);
        std::size_t next = 0;
        auto last = std::chrono::steady_clock::now();
        qvwin::SetIdleHook([&]() {
            const HWND h = dialog.GetSafeHwnd();
            if (!::IsWindow(h) || !::IsWindowVisible(h) || qvwin::NativeWindow(h) == 0)
                return false;
            if (next == 0 && g_dialog == nullptr) {
                g_dialog = &dialog;
                ::SetTimer(h, 77, 20000, &EndStuckDialog);
                XRaiseWindow(dpy, qvwin::NativeWindow(h));
            }
            XSync(dpy, 0);
            // Idle keeps being asked for (true) until the last step; the steps wait for the
            // screen between them.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(400))
                return true;
            last = std::chrono::steady_clock::now();
            auto* panel = dynamic_cast<QVGUI::CObjInfoPanel*>(dialog.GetContent());
            if (next < steps.size()) {
                steps[next++](panel);
                return true;
            }
            dialog.EndDialog(IDOK);
            return false;
        });
        dialog.DoModal();
        qvwin::SetIdleHook(nullptr);
        g_dialog = nullptr;
        EXPECT_EQ(next, steps.size());
        dispatcher.RemoveAll();
    }
    void ClickControl(QVGUI::CObjInfoPanel* panel, int id) {
        CWnd* w = panel->FindControl(id);
        ASSERT_NE(w, nullptr) << id;
        const CRect r = ScreenRect(w);
        Click(dpy, r.left + r.Width() / 2, r.top + r.Height() / 2);
    }
    void ClickTab(QVGUI::CObjInfoPanel* panel, int tabId, int index) {
        auto* tabs = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(tabId));
        ASSERT_NE(tabs, nullptr);
        ASSERT_LT(index, static_cast<int>(tabs->TabRects().size()));
        const RECT t = tabs->TabRects()[static_cast<std::size_t>(index)];
        const CRect r = ScreenRect(tabs);
        Click(dpy, r.left + (t.left + t.right) / 2, r.top + (t.top + t.bottom) / 2);
    }
    Screenshot Shot(CWnd* wnd, const char* name) {
        Screenshot s;
        CRect r = ScreenRect(wnd);
        // The part on the screen.
        r.left = std::max(0L, static_cast<long>(r.left));
        r.top = std::max(0L, static_cast<long>(r.top));
        r.right = std::min(static_cast<long>(DisplayWidth(dpy, DefaultScreen(dpy))), static_cast<long>(r.right));
        r.bottom = std::min(static_cast<long>(DisplayHeight(dpy, DefaultScreen(dpy))), static_cast<long>(r.bottom));
        EXPECT_TRUE(s.Take(dpy, r));
        s.SavePng((std::string(QUORVANE_BINARY_DIR) + "/" + name).c_str());
        return s;
    }
    ::Display* dpy = nullptr;
    CWinApp app{"object information test"};
};

TEST_F(ObjInfoX11Test, MarsThroughTheBriefAndDetailedLayouts) {
    std::string caption;
    bool detailed = false, disc = false;
    Run(SSO_ID(SSO_Kind("plnt"), 4, "Mars"),
        {[&](QVGUI::CObjInfoPanel* p) {
             caption = ItemText(p, 13);
             ClickControl(p, 901);
         },
         [&](QVGUI::CObjInfoPanel* p) {
             detailed = p->FindControl(33302) != nullptr;
             if (detailed)
                 ClickTab(p, 33302, 3);  // page 400
         },
         [&](QVGUI::CObjInfoPanel* p) {
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(p->FindControl(33302));
             ASSERT_NE(tabs, nullptr);
             auto* sheet = dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage());
             ASSERT_NE(sheet, nullptr);
             EXPECT_EQ(sheet->GetControlId(), 400);
             EXPECT_EQ(ItemText(sheet, 4031), " 3396.190 km");
             QVGUI::MPaintBox* box = sheet->PaintBox(4000);
             ASSERT_NE(box, nullptr);
             Screenshot s = Shot(p, "objinfo_mars.png");
             // The dialog lies wholly on the screen.
             CRect d;
             p->GetParent()->GetWindowRect(&d);
             EXPECT_GE(d.left, 0);
             EXPECT_GE(d.top, 0);
             const CRect r = ScreenRect(box);
             // Mars's disc: the middle of the box is rust red.
             const COLORREF c = s.At(r.left + 50, r.top + 60);
             disc = GetRValue(c) > GetGValue(c) + 40 && GetGValue(c) > GetBValue(c);
             EXPECT_TRUE(disc) << std::hex << c;
         }});
    EXPECT_EQ(caption, " Planet : Mars");
    EXPECT_TRUE(detailed);
}

TEST_F(ObjInfoX11Test, BetelgeuseStarPage) {
    Run(SSO_ID(SSO_Kind("star"), 27989, "Betelgeuse"),
        {[&](QVGUI::CObjInfoPanel* p) { ClickControl(p, 901); },
         [&](QVGUI::CObjInfoPanel* p) { ClickTab(p, p->m_morePageId, 2); },  // page 721
         [&](QVGUI::CObjInfoPanel* p) {
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(p->FindControl(p->m_morePageId));
             ASSERT_NE(tabs, nullptr);
             auto* sheet = dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage());
             ASSERT_NE(sheet, nullptr);
             EXPECT_EQ(sheet->GetControlId(), 721);
             Screenshot s = Shot(p, "objinfo_betelgeuse.png");
             // The marker of V = 0.45 at row trunc(30 x 3.5) = 105 of the apparent scale.
             const CRect scale = ScreenRect(sheet->PaintBox(7101));
             EXPECT_EQ(s.At(scale.left + 30, scale.top + 105), RGB(255, 0, 0));
             EXPECT_NE(s.At(scale.left + 30, scale.top + 110), RGB(255, 0, 0));
             // The diagram point: class M2 (62) and M = -5.14: x 51 + 161, y 42 + 25.
             const CRect diagram = ScreenRect(sheet->PaintBox(7103));
             const int x = diagram.left + 51 + static_cast<int>(std::trunc(182.0 * 62 / 70));
             const int y = diagram.top + static_cast<int>(std::trunc((-5.137 + 8) * 8.75 + 42));
             EXPECT_GE(s.Count(CRect(x - 3, y - 3, x + 4, y + 4), RGB(255, 25, 25), 12), 12);
             EXPECT_EQ(s.Count(CRect(x - 3, y + 20, x + 4, y + 27), RGB(255, 25, 25), 12), 0);
         }});
}

}  // namespace
