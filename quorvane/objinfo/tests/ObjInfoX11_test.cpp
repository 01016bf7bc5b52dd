// The object information dialog on a real X server with an engine that answers at once:
// Mars opens on the brief layout, "More..." pressed through XTest gives the detailed
// layout, a tab clicked through XTest fills its page (Mars's disc in its own colour);
// Betelgeuse's star page shows the red magnitude marker and the diagram point where the
// star's V and absolute magnitude put them. Screenshots are left in the build folder as
// objinfo_mars.png and objinfo_betelgeuse.png. The Moon's visibility charts of one and thirty
// days at Moscow are checked on their pixels at the x of python3-ephem's times and dragged
// over through XTest (objinfo_moon_day.png, objinfo_moon_30days.png, objinfo_moon_cursor.png);
// the Sun's path on the curve page wraps at 0h of right ascension (objinfo_sun_path.png).
// The Moon's list and one-day chart at home in Paris a quarter past local midnight are those
// of the local date they name (objinfo_moon_paris_list.png, objinfo_moon_paris_day.png).
// The mouse wheel turned through XTest over Mars's rise and set values scrolls their labels
// with them.
// Without DISPLAY the tests are skipped.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "EarthObserver.h"
#include "HomeLocation.h"
#include "ObjInfoReference.h"
#include "ObjInfoTestHelpers.h"
#include "ObjInfoText.h"
#include "mfc/CButton.h"
#include "mfc/CWinApp.h"
#include "win/frame.h"
#include "X11Fixture.h"  // Xlib after the test framework
#include "CmdIds.h"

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
            CmdDisp::TCmdData<Facetra::FULL_OBSERVER> a(observer);
            dispatcher.Run(CmdDisp::CmdSetObserver, 4, &a, 0);
            CmdDisp::TCmdData<Facetra::Date> b(date);
            dispatcher.Run(CmdDisp::CmdObserverDate, 4, &b, 0);
            return 0;
        }
        if (id == 603 && dynamic_cast<CmdDisp::TCmdData<char>*>(data) != nullptr) {
            CmdDisp::TCmdData<Facetra::TimeZone> z(zone);
            dispatcher.Run(CmdDisp::CmdObserverTimeZone, 4, &z, 0);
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
    // What the sky window answers: by default Greenwich on 2003-08-28, 0h UT, in UT.
    Facetra::FULL_OBSERVER observer = [] {
        Facetra::FULL_OBSERVER o;
        o.observer.latitude = 51.48 * 3.14159265358979 / 180;
        return o;
    }();
    Facetra::Date date{2452879, 0.5, 1, 0};
    Facetra::TimeZone zone{};
};

// Runs our loop and the server until cond holds; false when it has not after 10 s (a bound
// for a broken run, not a wait: under load the test waits as long as it takes).
bool WaitUntil(::Display* dpy, const std::function<bool()>& cond) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        qvwin::PumpMessages();
        XSync(dpy, 0);
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class ObjInfoX11Test : public OnX11<ObjInfoTest> {
protected:
    void SetUp() override {
        OnX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ::ShowWindow(host->GetSafeHwnd(), SW_SHOW);
        app.m_pMainWnd = host;
    }
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        qvwin::SetIdleHook(nullptr);
        OnX11::TearDown();
    }
    // Runs the dialog for object; steps run one after another from the dialog's idle
    // moments, once it shows on the server; then the dialog ends. A step that does not come
    // round in time ends the dialog and fails the test (ModalScript).
    void Run(const SSO_ID& object, std::vector<std::function<void(QVGUI::CObjInfoPanel*)>> steps,
             const std::function<void(AnsweringEngine&)>& sky = nullptr) {
        AnsweringEngine engine(dispatcher);
        if (sky)
            sky(engine);
        QVGUI::CObjModalPanel dialog(host, "media:layouts:OBI_Brief.ldf", &dispatcher, 1, object);
        auto panel = [&] { return dynamic_cast<QVGUI::CObjInfoPanel*>(dialog.GetContent()); };
        ModalScript script(dpy);
        script.OnWindow("the object information dialog", [&] { return dialog.GetSafeHwnd(); },
                        [&](HWND h) { XRaiseWindow(dpy, qvwin::NativeWindow(h)); });
        for (std::size_t i = 0; i < steps.size(); ++i)
            script.Then("step " + std::to_string(i + 1) + " of " + std::to_string(steps.size()) + " in the dialog",
                        [] { return true; }, [&, i] { steps[i](panel()); });
        script.Then("the dialog's end", [] { return true; }, [&] { dialog.EndDialog(IDOK); });
        script.Start();
        dialog.DoModal();
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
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
             detailed = WaitUntil(dpy, [&] { return p->FindControl(33302) != nullptr && p->FindControl(33302)->IsWindowVisible(); });
             if (detailed)
                 ClickTab(p, 33302, 3);  // page 400
         },
         [&](QVGUI::CObjInfoPanel* p) {
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(p->FindControl(33302));
             ASSERT_NE(tabs, nullptr);
             auto current = [&] { return dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage()); };
             ASSERT_TRUE(WaitUntil(dpy, [&] { return current() != nullptr && current()->GetControlId() == 400 && current()->IsWindowVisible(); }));
             auto* sheet = current();
             EXPECT_EQ(ItemText(sheet, 4031), " 3396.190 km");
             QVGUI::MPaintBox* box = sheet->PaintBox(4000);
             ASSERT_NE(box, nullptr);
             const CRect r = ScreenRect(box);
             // Mars's disc: the middle of the box is rust red (once the picture is drawn).
             auto rust = [&](const Screenshot& shot) {
                 const COLORREF c = shot.At(r.left + 50, r.top + 60);
                 return GetRValue(c) > GetGValue(c) + 40 && GetGValue(c) > GetBValue(c);
             };
             WaitUntil(dpy, [&] {
                 Screenshot shot;
                 return shot.Take(dpy, r) && rust(shot);
             });
             Screenshot s = Shot(p, "objinfo_mars.png");
             // The dialog lies wholly on the screen.
             CRect d;
             p->GetParent()->GetWindowRect(&d);
             EXPECT_GE(d.left, 0);
             EXPECT_GE(d.top, 0);
             disc = rust(s);
             EXPECT_TRUE(disc) << std::hex << s.At(r.left + 50, r.top + 60);
         }});
    EXPECT_EQ(caption, " Planet : Mars");
    EXPECT_TRUE(detailed);
}

TEST_F(ObjInfoX11Test, BetelgeuseStarPage) {
    Run(SSO_ID(SSO_Kind("star"), 27989, "Betelgeuse"),
        {[&](QVGUI::CObjInfoPanel* p) { ClickControl(p, 901); },
         [&](QVGUI::CObjInfoPanel* p) {
             ASSERT_TRUE(WaitUntil(dpy, [&] {
                 return p->FindControl(p->m_morePageId) != nullptr && p->FindControl(p->m_morePageId)->IsWindowVisible();
             }));
             ClickTab(p, p->m_morePageId, 2);  // page 721
         },
         [&](QVGUI::CObjInfoPanel* p) {
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(p->FindControl(p->m_morePageId));
             ASSERT_NE(tabs, nullptr);
             auto current = [&] { return dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage()); };
             ASSERT_TRUE(WaitUntil(dpy, [&] { return current() != nullptr && current()->GetControlId() == 721 && current()->IsWindowVisible(); }));
             auto* sheet = current();
             ASSERT_NE(sheet->PaintBox(7101), nullptr);
             // The marker of V = 0.45 at row trunc(30 x 3.5) = 105 of the apparent scale.
             const CRect scale = ScreenRect(sheet->PaintBox(7101));
             WaitUntil(dpy, [&] {
                 Screenshot shot;
                 return shot.Take(dpy, scale) && shot.At(scale.left + 30, scale.top + 105) == RGB(255, 0, 0);
             });
             Screenshot s = Shot(p, "objinfo_betelgeuse.png");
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


// The one-day and thirty-day charts of the Moon at Moscow from 2025 January 9 (local time,
// zone +3). The Moon sets at 4:11, rises at 12:00 and culminates at 20:40; the Sun rises at
// 8:50 and sets at 16:30, astronomical twilight runs from 6:30 to 18:50 (ephem's times of
// riseset_reference.txt, day 8).
TEST_F(ObjInfoX11Test, MoonVisibilityCharts) {
    const RefPlace& moscow = kRefPlaces[0];
    const RefDay moon = RefRows("moscow", "moon")[8];
    const RefDay sun = RefRows("moscow", "sun")[8];
    const RefDay twilight = RefRows("moscow", "twilight")[8];
    ASSERT_GT(moon.clock[0], moon.clock[2]);  // sets before it rises that day
    QVGUI::CObjInfoSheet* chart = nullptr;
    QVGUI::MPaintBox* box = nullptr;
    CRect r;
    auto column = [&](double seconds, int width) { return static_cast<int>(std::trunc(seconds / 86400.0 * width)); };
    Screenshot before;
    std::string readA, readB, readC;
    bool cursorDrawn = false, cursorGone = false;
    Run(SSO_ID(SSO_Kind("moon"), 301, "Moon"),
        {[&](QVGUI::CObjInfoPanel* p) { ClickControl(p, 901); },
         [&](QVGUI::CObjInfoPanel* p) {
             // The detailed layout on the screen with its page 110.
             auto current = [&]() -> QVGUI::CObjInfoSheet* {
                 auto* pages = dynamic_cast<QVGUI::TabControl*>(p->FindControl(33301));
                 return pages != nullptr ? dynamic_cast<QVGUI::CObjInfoSheet*>(pages->GetCurrentPage()) : nullptr;
             };
             ASSERT_TRUE(WaitUntil(dpy, [&] { return current() != nullptr && current()->IsWindowVisible(); }));
             auto* sheet = current();
             ASSERT_EQ(sheet->GetControlId(), 110);
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(sheet->FindControl(20000));
             ASSERT_NE(tabs, nullptr);
             const RECT t = tabs->TabRects()[1];
             const CRect tr = ScreenRect(tabs);
             Click(dpy, tr.left + (t.left + t.right) / 2, tr.top + (t.top + t.bottom) / 2);
             chart = sheet;
         },
         [&](QVGUI::CObjInfoPanel* p) {
             ASSERT_NE(chart, nullptr);
             ASSERT_NE(chart->m_page4000, nullptr);
             box = chart->m_page4000->PaintBox(4777);
             ASSERT_NE(box, nullptr);
             // Shown, and the one-day chart drawn.
             ASSERT_TRUE(WaitUntil(dpy, [&] {
                 return chart->m_page4000->IsWindowVisible() && box->m_layers.size() == 1 && box->m_newData == 0;
             }));
             r = ScreenRect(box);
             Screenshot s = Shot(p, "objinfo_moon_day.png");
             // The one-day chart (its x scale is the box's width + 2).
             const int W2 = r.Width() + 2;
             const int y = r.top + 20;
             EXPECT_EQ(s.At(r.left + column(2 * 3600, W2), y), RGB(25, 25, 25)) << "night";
             EXPECT_EQ(s.At(r.left + column((twilight.clock[0] + sun.clock[0]) / 2, W2), y), RGB(192, 192, 192));
             EXPECT_EQ(s.At(r.left + column((sun.clock[0] + sun.clock[2]) / 2, W2), y), RGB(255, 255, 255));
             EXPECT_EQ(s.At(r.left + column((sun.clock[2] + twilight.clock[2]) / 2, W2), y), RGB(192, 192, 192));
             // Below the horizon from the setting to the rising: green along the bottom.
             const int xs = r.left + column((moon.clock[2] + moon.clock[0]) / 2, W2);
             EXPECT_GE(s.Count(CRect(xs - 1, r.bottom - 4, xs + 2, r.bottom), RGB(0, 192, 0), 0), 1);
             // Up to the culmination and down again in red.
             const int xt = r.left + column(moon.clock[1], W2);
             EXPECT_GE(s.Count(CRect(xt - 2, r.top, xt + 3, r.bottom - 4), RGB(255, 0, 0), 0), 1);
             EXPECT_EQ(ItemText(chart->m_page4000, 4022), QVGUI::Str(7040));
             chart->m_page4000->OnCommand(4112, 2);  // thirty days, as the period list sends it
         },
         [&](QVGUI::CObjInfoPanel* p) {
             ASSERT_NE(box, nullptr);
             ASSERT_TRUE(WaitUntil(dpy, [&] { return box->m_layers.size() == 30 && box->m_newData == 0; }));
             before = Shot(p, "objinfo_moon_30days.png");
             const int W = r.Width() - 2, H = r.Height();
             // Day 0, January 9, is the bottom band.
             const int y = r.top + static_cast<int>(std::trunc(H * (1 - 0.5 / 30)));
             EXPECT_EQ(before.At(r.left + column(moon.clock[1], W), y), RGB(255, 0, 0)) << "the transit";
             const int green = r.left + column((moon.clock[2] + sun.clock[0]) / 2, W);
             EXPECT_EQ(before.At(green, y), RGB(0, 192, 0)) << "below the horizon";
             EXPECT_EQ(before.At(r.left + column((moon.clock[0] + sun.clock[2]) / 2, W), y), RGB(255, 255, 255));
             EXPECT_EQ(before.At(r.left + column((sun.clock[2] + twilight.clock[2]) / 2, W), y), RGB(192, 192, 192));
             EXPECT_EQ(before.At(r.left + column(twilight.clock[2] + 1800, W), y), RGB(25, 25, 25));
             // Pressed on the green span and dragged a little: the read-outs of that point.
             Press(dpy, green, y, true);
             ASSERT_TRUE(WaitUntil(dpy, [&] { return box->m_cursorShown && ItemText(chart->m_page4000, 4015) != ""; }));
             const std::string atPress = ItemText(chart->m_page4000, 4015);
             XTestFakeMotionEvent(dpy, -1, green + 10, y, 0);
             XFlush(dpy);
             // Ten pixels are some fifty minutes on the clock of read-out C.
             WaitUntil(dpy, [&] { return ItemText(chart->m_page4000, 4015) != atPress; });
             readA = ItemText(chart->m_page4000, 4019);
             readB = ItemText(chart->m_page4000, 4017);
             readC = ItemText(chart->m_page4000, 4015);
             // The cursor's dotted line runs along the row from the left edge to the point.
             auto changed = [&](const Screenshot& s) {
                 int n = 0;
                 for (int x = r.left + 3; x < green + 7; ++x)
                     n += s.At(x, y) != before.At(x, y);
                 return n;
             };
             cursorDrawn = changed(Shot(p, "objinfo_moon_cursor.png")) >= 10;
             // Out of the box with the button held: the cursor goes.
             XTestFakeMotionEvent(dpy, -1, r.right + 30, y, 0);
             XFlush(dpy);
             WaitUntil(dpy, [&] { return !box->m_cursorShown && !box->m_tracking; });
             cursorGone = changed(Shot(p, "objinfo_moon_cursor_gone.png")) == 0;
             Press(dpy, r.right + 30, y, false);
         }},
        [&](AnsweringEngine& e) {
            e.observer.SetObserver(RefObserver(moscow));
            e.date = Facetra::Date{kRefDay + 8, 0.5, 1, 0};
            e.zone = RefZone(moscow);
        });
    EXPECT_EQ(readA, QVGUI::Str(7052));
    EXPECT_EQ(readB, " 2025-01-09");
    EXPECT_FALSE(readC.empty());
    EXPECT_TRUE(cursorDrawn);
    EXPECT_TRUE(cursorGone);
}


// The curve page of the Sun at Moscow from 2025 March 15: its path on the sky crosses 0h of
// right ascension on March 20 and stays one line from the right edge to the left (right
// ascension grows to the left). A press on the curve reads out its date, right ascension and
// declination; a press away from it reads "no data" (objinfo_sun_path.png).
TEST_F(ObjInfoX11Test, SunPathAcrossTheEquinox) {
    const RefPlace& moscow = kRefPlaces[0];
    QVGUI::CObjInfoSheet* page = nullptr;
    Screenshot shot;
    CRect r;
    std::string onCurve[3], away[3];
    int middleYellow = -1, leftYellow = 0, rightYellow = 0;
    const COLORREF yellow = RGB(255, 255, 25);
    Run(SSO_ID(SSO_Kind("plnt"), 10, "Sun"),
        {[&](QVGUI::CObjInfoPanel* p) { ClickControl(p, 901); },
         [&](QVGUI::CObjInfoPanel* p) {
             ASSERT_TRUE(WaitUntil(dpy, [&] { return p->FindControl(33318) != nullptr && p->FindControl(33318)->IsWindowVisible(); }));
             ClickTab(p, 33318, 1);  // page 210
         },
         [&](QVGUI::CObjInfoPanel* p) {
             auto* pages = dynamic_cast<QVGUI::TabControl*>(p->FindControl(33318));
             ASSERT_NE(pages, nullptr);
             auto current = [&] { return dynamic_cast<QVGUI::CObjInfoSheet*>(pages->GetCurrentPage()); };
             ASSERT_TRUE(WaitUntil(dpy, [&] { return current() != nullptr && current()->GetControlId() == 210; }));
             auto* sheet = current();
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(sheet->FindControl(10000));
             ASSERT_NE(tabs, nullptr);
             const RECT t = tabs->TabRects()[1];
             const CRect tr = ScreenRect(tabs);
             Click(dpy, tr.left + (t.left + t.right) / 2, tr.top + (t.top + t.bottom) / 2);
             page = sheet->m_page3000;
         },
         [&](QVGUI::CObjInfoPanel* p) {
             ASSERT_NE(page, nullptr);
             QVGUI::MPaintBox* box = page->PaintBox(3777);
             ASSERT_NE(box, nullptr);
             ASSERT_TRUE(WaitUntil(dpy, [&] { return page->IsWindowVisible() && box->m_newData == 0; }));
             r = ScreenRect(box);
             shot = Shot(p, "objinfo_sun_path.png");
             const int w = r.Width();
             middleYellow = shot.Count(CRect(r.left + w * 3 / 10, r.top, r.left + w * 7 / 10, r.bottom), yellow, 0);
             leftYellow = shot.Count(CRect(r.left, r.top, r.left + w / 5, r.bottom), yellow, 0);
             rightYellow = shot.Count(CRect(r.right - w / 5, r.top, r.right, r.bottom), yellow, 0);
             // On the curve: its first yellow pixel from the right, a little inside the box.
             CPoint at(-1, -1);
             for (int x = r.right - 8; x > r.right - w / 5 && at.x < 0; --x)
                 for (int y = r.top + 2; y < r.bottom - 2 && at.x < 0; ++y)
                     if (shot.At(x, y) == yellow)
                         at = CPoint(x, y);
             ASSERT_GE(at.x, 0);
             Click(dpy, at.x, at.y);
             WaitUntil(dpy, [&] { return !box->m_tracking && ItemText(page, 1118) != ""; });
             onCurve[0] = ItemText(page, 1118);
             onCurve[1] = ItemText(page, 1120);
             onCurve[2] = ItemText(page, 1122);
             Click(dpy, r.left + w / 2, r.top + 5);
             WaitUntil(dpy, [&] { return !box->m_tracking && ItemText(page, 1118) != onCurve[0]; });
             away[0] = ItemText(page, 1118);
             away[1] = ItemText(page, 1120);
             away[2] = ItemText(page, 1122);
         }},
        [&](AnsweringEngine& e) {
            e.observer.SetObserver(RefObserver(moscow));
            e.date = Facetra::Date{kRefDay + 73, 0.5, 1, 0};  // 2025 March 15, 0h UT
            e.zone = RefZone(moscow);
        });
    EXPECT_GT(middleYellow, 20) << "one line through the middle";
    EXPECT_GT(leftYellow, 5);
    EXPECT_GT(rightYellow, 5);
    // The first days at the right, March 15-19: right ascension 23h 30m and more, declination
    // near -2 deg.
    EXPECT_EQ(onCurve[0].substr(0, 9), " 2025-03-") << onCurve[0];
    EXPECT_EQ(onCurve[1].substr(0, 3), " 23") << onCurve[1];
    EXPECT_EQ(onCurve[2].substr(0, 2), " -") << onCurve[2];
    for (const std::string& text : away)
        EXPECT_EQ(text, QVGUI::Str(7030));
}

}  // namespace

namespace {

// The wheel turned through the X server (button 5 a notch down, 4 a notch up) over a
// control of the dialog.
void TurnWheel(::Display* dpy, CWnd* over, int button, int notches) {
    const CRect r = ScreenRect(over);
    XTestFakeMotionEvent(dpy, -1, r.CenterPoint().x, r.CenterPoint().y, CurrentTime);
    for (int i = 0; i < notches; ++i) {
        XTestFakeButtonEvent(dpy, static_cast<unsigned>(button), True, CurrentTime);
        XTestFakeButtonEvent(dpy, static_cast<unsigned>(button), False, CurrentTime);
    }
    XFlush(dpy);
}

}  // namespace

// The Moon at home in Paris at 2024-04-15 22:15:10 UT, a quarter past midnight of April 16 on
// the summer clock (UT+2): the rise and set list names April 16 and shows that date's
// rising, transit and setting (about 12:39, 20:57 and 04:34), each within a minute of
// python3-skyfield on DE405 (local_days_skyfield.csv); the one-day chart of the detailed
// layout is April 16's: night at 02:00, day between the Sun's rise and set, the Moon's curve
// red at its transit (objinfo_moon_paris_list.png, objinfo_moon_paris_day.png).
TEST_F(ObjInfoX11Test, MoonAtParisAQuarterPastLocalMidnight) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    g_HomeLoc.SetDefault();  // the European summer-time rule
    g_HomeLoc.m_ZoneOffset = 1;
    // skyfield's April 16 at Paris: its local midnight (UT) and the Moon's and the Sun's times.
    const double midnight = 2460416.41666667, moonRise = 2460416.94410962, moonTransit = 2460417.29020751,
                 moonSet = 2460416.60737554, sunrise = 2460416.70630872, sunset = 2460417.28086718;
    std::string header, chartDate;
    std::vector<std::string> shown, wanted;
    QVGUI::CObjInfoSheet* sheet = nullptr;
    auto minutes = [](const std::string& clock) {
        int h = -1, m = -1;
        std::sscanf(clock.c_str(), "%d:%d", &h, &m);
        return h * 60 + m;
    };
    auto x2 = [](double t, double origin, int width) { return static_cast<int>(std::trunc((t - origin) * width)); };
    Run(SSO_ID(SSO_Kind("moon"), 301, "Moon"),
        {[&](QVGUI::CObjInfoPanel* p) {
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(p->FindControl(33300));
             ASSERT_NE(tabs, nullptr);
             sheet = dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage());
             ASSERT_NE(sheet, nullptr);
             ASSERT_EQ(sheet->GetControlId(), 100);
             auto* values = dynamic_cast<CListBox*>(sheet->FindControl(407));
             auto* top = dynamic_cast<CListBox*>(sheet->FindControl(405));
             ASSERT_TRUE(values != nullptr && top != nullptr);
             ASSERT_TRUE(WaitUntil(dpy, [&] { return values->GetCount() > 10 && top->GetCount() > 0; }));
             Screenshot s = Shot(p, "objinfo_moon_paris_list.png");
             CString text;
             top->GetText(0, text);
             header = std::string(text);
             for (int line : {3, 5, 7}) {
                 values->GetText(line, text);
                 shown.emplace_back(text);
             }
             for (double t : {moonRise, moonTransit, moonSet})
                 wanted.push_back(sheet->LocalClock(t));
             // The values are drawn: dark text in the list's box.
             EXPECT_GE(s.Count(ScreenRect(values), RGB(0, 0, 0), 96), 50);
             ClickControl(p, 901);
         },
         [&](QVGUI::CObjInfoPanel* p) {
             auto current = [&]() -> QVGUI::CObjInfoSheet* {
                 auto* pages = dynamic_cast<QVGUI::TabControl*>(p->FindControl(33301));
                 return pages != nullptr ? dynamic_cast<QVGUI::CObjInfoSheet*>(pages->GetCurrentPage()) : nullptr;
             };
             ASSERT_TRUE(WaitUntil(dpy, [&] { return current() != nullptr && current()->IsWindowVisible(); }));
             sheet = current();
             ASSERT_EQ(sheet->GetControlId(), 110);
             auto* tabs = dynamic_cast<QVGUI::TabControl*>(sheet->FindControl(20000));
             ASSERT_NE(tabs, nullptr);
             const RECT t = tabs->TabRects()[1];
             const CRect tr = ScreenRect(tabs);
             Click(dpy, tr.left + (t.left + t.right) / 2, tr.top + (t.top + t.bottom) / 2);
         },
         [&](QVGUI::CObjInfoPanel* p) {
             ASSERT_NE(sheet->m_page4000, nullptr);
             QVGUI::MPaintBox* box = sheet->m_page4000->PaintBox(4777);
             ASSERT_NE(box, nullptr);
             ASSERT_TRUE(WaitUntil(dpy, [&] {
                 return sheet->m_page4000->IsWindowVisible() && box->m_layers.size() == 1 && box->m_newData == 0;
             }));
             chartDate = ItemText(sheet->m_page4000, 4011);
             EXPECT_NEAR(box->m_dayOrigin, midnight, 1e-6);
             const CRect r = ScreenRect(box);
             Screenshot s = Shot(p, "objinfo_moon_paris_day.png");
             const int W2 = r.Width() + 2, y = r.top + 20;
             EXPECT_EQ(s.At(r.left + x2(midnight + 2.0 / 24, midnight, W2), y), RGB(25, 25, 25)) << "night at 02:00";
             EXPECT_EQ(s.At(r.left + x2((sunrise + sunset) / 2, midnight, W2), y), RGB(255, 255, 255)) << "day";
             const int xt = r.left + x2(moonTransit, midnight, W2);
             EXPECT_GE(s.Count(CRect(xt - 2, r.top, xt + 3, r.bottom - 4), RGB(255, 0, 0), 0), 1) << "the transit";
         }},
        [&](AnsweringEngine& e) {
            e.observer.SetObserver(Facetra::EarthObserverAs<OBSERVER>(2.3522 * kRefDegree, 48.8566 * kRefDegree));
            long day;
            double fraction;
            DJ(&day, &fraction, 2024, 4, 15, 22, 15, 10.0);
            e.date = Facetra::Date{day, fraction, 1, 0};
            e.zone.localTimeAvailable = 1;
            e.zone.offsetHours = 1;
            e.zone.daylightSaving = 1;
        });
    g_HomeLoc = saved;
    EXPECT_NE(header.find("2024-04-16"), std::string::npos) << header;
    EXPECT_EQ(chartDate, " 2024-04-16");
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        int apart = std::abs(minutes(shown[k]) - minutes(wanted[k]));
        EXPECT_LE(std::min(apart, 1440 - apart), 1) << k << ": " << shown[k] << ", skyfield " << wanted[k];
    }
}

// Mars's rise and set list on the brief layout, its values turned by the mouse wheel
// through the X server: the labels beside them follow row for row, three rows a notch;
// turned back over the labels, both return to the top.
TEST_F(ObjInfoX11Test, TheWheelScrollsTheValuesWithTheirLabels) {
    long last = -1;
    Run(SSO_ID(SSO_Kind("plnt"), 4, "Mars"), {[&](QVGUI::CObjInfoPanel* p) {
            auto* tabs = dynamic_cast<QVGUI::TabControl*>(p->FindControl(33300));
            ASSERT_NE(tabs, nullptr);
            auto* sheet = dynamic_cast<QVGUI::CObjInfoSheet*>(tabs->GetCurrentPage());
            ASSERT_NE(sheet, nullptr);
            ASSERT_EQ(sheet->GetControlId(), 100);
            CWnd* labels = sheet->FindControl(406);
            CWnd* values = sheet->FindControl(407);
            ASSERT_TRUE(labels != nullptr && values != nullptr);
            auto top = [](CWnd* list) { return static_cast<long>(list->SendMessage(LB_GETTOPINDEX, 0, 0)); };
            ASSERT_TRUE(WaitUntil(dpy, [&] { return values->SendMessage(LB_GETCOUNT, 0, 0) > 10; }));
            CRect r;
            values->GetClientRect(&r);
            const long rows = static_cast<long>(values->SendMessage(LB_GETCOUNT, 0, 0));
            last = rows - r.Height() / static_cast<long>(values->SendMessage(LB_GETITEMHEIGHT, 0, 0));
            ASSERT_GT(last, 0) << "more rows than the list shows";
            const long want = std::min(3L, last);
            TurnWheel(dpy, values, 5, 1);
            EXPECT_TRUE(WaitUntil(dpy, [&] { return top(values) == want && top(labels) == want; }))
                << "a notch down over the values: values " << top(values) << ", labels " << top(labels);
            TurnWheel(dpy, labels, 4, 1);
            EXPECT_TRUE(WaitUntil(dpy, [&] { return top(values) == 0 && top(labels) == 0; }))
                << "a notch up over the labels: values " << top(values) << ", labels " << top(labels);
        }});
    EXPECT_GT(last, 0);
}
