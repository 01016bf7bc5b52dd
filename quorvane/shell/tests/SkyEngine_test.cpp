// Sky windows on the sky engine: workspaces saved and reopened with the engine's own
// records, the object choice after a click, the engine's drawing in a window, the variable
// stars of the view panel's object menu centred by the engine, bodies seen from Mars and
// the Moon through the location and view panels, and a place found in the finder bringing
// its zone's daylight-saving rule to the time panel and the workspace.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "DocManager.h"
#include "FilterPanel.h"
#include "FilterRadio.h"
#include "HomeLocation.h"
#include "LocationPanel.h"
#include "NPMenu.h"
#include "NPMenu_b.h"
#include "ObjectList.h"
#include "PlainPicture.h"
#include "ProgramFixture.h"
#include "StarCatalog.h"
#include "TimePanel.h"
#include "ViewPanel.h"
#include "ephemix.h"
#include "QvWindow.h"
#include "SkyDocument.h"
#include "ShellTest.h"
#include "TabControl.h"
#include "../../../platform/corvella/engine/tests/Centroid.h"
#include "../../../platform/corvella/engine/tests/OtherBodiesTable.h"
#include "SkyEngineFixture.h"
#include "WndManager.h"
#include "CmdIds.h"

namespace {

using shell_test::SkyEngineTest;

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
    EXPECT_EQ(app->Run(CmdDisp::CmdSaveWorkspace, 4, &save, 0), 0);

    // Closed and opened again: each window's record and the engine's.
    CmdDisp::TCmdData<long> zero(0);
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
    app->Run(CmdDisp::CmdCloseWorkspace, 4, &zero, 0);
    qvwin::SetMessageBoxHook(nullptr);
    ASSERT_EQ(manager->GetCount(), 0);
    EXPECT_EQ(app->Run(CmdDisp::CmdOpenWorkspace, 4, &save, 0), 0);
    qvwin::PumpMessages();
    ASSERT_EQ(manager->GetCount(), 2);
    const std::vector<long> ids = engine->DocumentIds();
    ASSERT_EQ(ids.size(), 2u);
    QVGUI::QvWindow* ra = manager->FindWindow(ids[0]);
    QVGUI::QvWindow* rb = manager->FindWindow(ids[1]);
    ASSERT_TRUE(ra && rb);
    Reports reportsA, reportsB;
    ra->Insert(CmdDisp::CmdViewValueA,
               new CmdDisp::THandlesrItem<Reports>(CmdDisp::CmdViewValueA, &reportsA, &Reports::Record));
    rb->Insert(CmdDisp::CmdViewValueA,
               new CmdDisp::THandlesrItem<Reports>(CmdDisp::CmdViewValueA, &reportsB, &Reports::Record));
    ra->Insert(CmdDisp::CmdSetDate,
               new CmdDisp::THandlesrItem<Reports>(CmdDisp::CmdSetDate, &reportsA, &Reports::Record));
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
    app->Insert(CmdDisp::CmdShowBriefInfo,
                new CmdDisp::THandlesrItem<Frame>(CmdDisp::CmdShowBriefInfo, &mainFrame, &Frame::On));
    CmdDisp::TCmdData<QvDoc::BaseList*> payload(&list);
    EXPECT_EQ(w->Run(CmdDisp::CmdSetObjectList, 4, &payload, 0), 0);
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

// The view panel's "Stars: Variables" submenus list stars of the catalogue the engine draws,
// brightest first; picking Algol (eclipsing) and Mira (a Mira star) centres them. Reference:
// their geocentric apparent places of date from ERFA (tools/scenerefs/variable_places.py ->
// variable_places_erfa.csv). Tolerance 1": the engine adds the diurnal aberration of
// Greenwich (under 0.2") that the geocentric reference leaves out. The window at zoom 9999
// (about 20" across, stars to magnitude 8) draws each star within 1" of its centre.
TEST_F(SkyEngineTest, VariableStarsOfTheObjectMenuAreDrawnStarsAndPickingOneCentresIt) {
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    w->MoveWindow(0, 60, 640, 480);
    QVGUI::ViewPanel* panel = w->GetViewPanel();
    ASSERT_NE(panel, nullptr);
    QVGUI::NPMenu<QVGUI::LO>* menu = panel->GetObjectMenu();
    QvDoc::StarCatalog catalogue;
    ASSERT_TRUE(catalogue.Load((std::string(QUORVANE_TREE_DIR) + "/catalogs/stars/tycho-2.sph").c_str()))
        << catalogue.Error();
    std::map<std::uint32_t, double> magnitudes;
    for (const QvDoc::StarRecord& s : catalogue.Stars())
        magnitudes[s.hip] = s.Magnitude();
    std::map<std::string, UINT> items;  // text -> item id, over the seven classes
    for (const char* group : {"Eclipsing", "Cepheids", "RR Lyrae type", "Mira stars", "Other pulsating", "Eruptive",
                              "Cataclysmic"}) {
        SCOPED_TRACE(group);
        CMenu* sub = QVGUI::NPMenu_b::FindSubMenu(menu, (std::string("Stars:Variables:") + group).c_str(), false);
        ASSERT_NE(sub, nullptr);
        ASSERT_GT(sub->GetMenuItemCount(), 0u);
        for (UINT k = 0; k < sub->GetMenuItemCount(); ++k) {
            const UINT id = sub->GetMenuItemID(static_cast<int>(k));
            const QVGUI::LO* object = menu->GetItemValue(id);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->type, QVGUI::KindCode("star"));
            EXPECT_TRUE(magnitudes.count(static_cast<std::uint32_t>(object->number)))
                << "HIP " << object->number << " is not a star the engine draws";
            char text[128] = {};
            sub->GetMenuString(k, text, sizeof text, MF_BYPOSITION);
            items[text] = id;
        }
    }
    ASSERT_TRUE(items.count("Algol (Beta Per)"));
    ASSERT_TRUE(items.count("Mira (Omicron Cet)"));

    // Greenwich at the reference instant, right ascension and declination of date, no
    // refraction, the highest zoom.
    struct Direction {
        SphViewCoor last{};
        double field = 0;
        long On(unsigned long id, CmdDisp::CmdData* data) {
            if (auto* d = dynamic_cast<CmdDisp::TCmdData<SphViewCoor>*>(data); d && id == 154)
                last = d->m_value;
            if (auto* f = dynamic_cast<CmdDisp::TCmdData<double>*>(data); f && id == 169)
                field = f->m_value;
            return 1;
        }
    } direction;
    w->Insert(CmdDisp::CmdSetViewDirection,
              new CmdDisp::THandlesrItem<Direction>(CmdDisp::CmdSetViewDirection, &direction, &Direction::On));
    w->Insert(CmdDisp::CmdShowValueB,
              new CmdDisp::THandlesrItem<Direction>(CmdDisp::CmdShowValueB, &direction, &Direction::On));
    auto send = [w](unsigned long inner, CmdDisp::CmdData* payload) { Send(w, inner, payload); };
    // Stars to magnitude 8 (Mira's catalogue magnitude is its mean, 6.47).
    {
        QvDoc::ViewSettings& settings = engine->Document(static_cast<long>(w->GetWindowId()))->Settings();
        settings.SetCurSection(Facetra::FourCC("star"));
        const unsigned char faint = 100;
        ASSERT_TRUE(settings.SetFieldItem("Magnitude", &faint, 1));
    }
    std::ifstream refs(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/shell/tests/variable_places_erfa.csv");
    ASSERT_TRUE(refs.good());
    std::string line;
    std::getline(refs, line);
    int checked = 0;
    while (std::getline(refs, line)) {
        char name[32] = {};
        long hip = 0;
        int y, mo, d, h, mi;
        double ra, dec;
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld,%31[^,],%d,%d,%d,%d,%d,%lf,%lf", &hip, name, &y, &mo, &d, &h, &mi, &ra,
                              &dec),
                  9);
        SCOPED_TRACE(name);
        AtGreenwich(w, y, mo, d, h, mi);
        send(CmdDisp::CmdSectionStatus,
             new CmdDisp::TCmdData<tPoint<long>>({static_cast<long>(Facetra::FourCC("atef")), 0}));
        send(CmdDisp::CmdViewByteB, new CmdDisp::TCmdData<char>(0));
        send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(9999.0));
        // The menu pick: the panel sends the star as the centre object.
        const std::string text = std::string(name) == "Algol" ? "Algol (Beta Per)" : "Mira (Omicron Cet)";
        panel->SendMessage(WM_COMMAND, 552, static_cast<LPARAM>(items[text]));
        qvwin::PumpMessages();
        EXPECT_EQ(direction.last.frame, 0);
        const double dra = std::remainder(direction.last.lon - ra * M_PI / 180, 2 * M_PI) * std::cos(dec * M_PI / 180);
        const double ddec = direction.last.lat - dec * M_PI / 180;
        const double arcsec = std::hypot(dra, ddec) * 180 / M_PI * 3600;
        EXPECT_LT(arcsec, 1.0) << "the view's centre against ERFA's apparent place";
        // Drawn in the middle of the window's picture (the engine paints it on 68).
        const long id = static_cast<long>(w->GetWindowId());
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 640, 480);
        HGDIOBJ old = SelectObject(dc, bitmap);
        app->DeferredRun(CmdDisp::CmdPaint, 12, new CmdDisp::TCmdData<HDC__*>(dc), id << 16, 0);
        qvwin::PumpMessages();
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        const QvDoc::SkyDocument* document = engine->Document(id);
        ASSERT_NE(document, nullptr);
        const QvDoc::PlainPicture* picture = document->Picture();
        const double cx = picture->Width() / 2.0, cy = picture->Height() / 2.0;
        const QvDoc::PlainPicture::PickEntry* drawn = nullptr;
        for (const auto& e : const_cast<QvDoc::PlainPicture*>(picture)->Picks())
            if (e.id.kind == QVGUI::KindCode("star") && e.id.number == hip && !drawn)
                drawn = &e;
        ASSERT_NE(drawn, nullptr) << "the star is drawn";
        ASSERT_GT(direction.field, 0.0);
        const double pixelsPerArcsec = std::hypot(cx, cy) / (direction.field * 180 / M_PI * 3600);
        EXPECT_LT(std::hypot(drawn->x - cx, drawn->y - cy), pixelsPerArcsec)
            << "drawn at " << drawn->x << "," << drawn->y << " (" << pixelsPerArcsec << " pixels a second)";
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

}  // namespace

namespace {

// The luminance-weighted centroid of the window's pixels within radius of (x, y) (client
// coordinates); false on black. A circle, not a square: the marks of double and variable
// stars stand a few pixels off the star.
bool DrawnCentroid(HWND hwnd, double x, double y, double radius, double& cx, double& cy) {
    return LumaCentroid(
        [hwnd](int px, int py) {
            const COLORREF c = qvwin::WindowPixel(hwnd, px, py);
            return c == CLR_INVALID ? 0.0 : 0.2126 * GetRValue(c) + 0.7152 * GetGValue(c) + 0.0722 * GetBValue(c);
        },
        x, y, radius, cx, cy);
}

}  // namespace

// The view's centre is the middle of the sky the user sees, above the status bar. The
// Pleiades from Greenwich on 2026-12-13 21:00 UT, right ascension and declination of date,
// the atmosphere off, zoom 20 (a field about 3.9° across the diagonal), stars only and
// unnamed: Alcyone centred by the find dialog's "Center on" command (64 with the star) is
// drawn within 0.5 px of the visible sky's middle in a 1024 x 768 and a 1600 x 1000 window,
// and in the screenshot the cluster's stars lie where their ERFA apparent places
// (star_field_erfa.py -> star_field_erfa.csv) project about that middle, within a pixel
// (about 20"). The screenshots are kept as sky_centre_<w>x<h>.png.
TEST_F(SkyEngineTest, AStarCentredByFindIsDrawnInTheMiddleOfTheVisibleSkyAndTheStarFieldAgreesWithErfa) {
    struct Star {
        long hip;
        std::string name;
        double ra, dec;  // radians
    };
    std::vector<Star> stars;
    {
        std::ifstream refs(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/shell/tests/star_field_erfa.csv");
        ASSERT_TRUE(refs.good());
        std::string line;
        std::getline(refs, line);
        while (std::getline(refs, line)) {
            char name[32] = {};
            long hip = 0;
            int y, mo, d, h, mi;
            double ra, dec;
            ASSERT_EQ(std::sscanf(line.c_str(), "%ld,%31[^,],%d,%d,%d,%d,%d,%lf,%lf", &hip, name, &y, &mo, &d, &h,
                                  &mi, &ra, &dec),
                      9);
            stars.push_back({hip, name, ra * M_PI / 180, dec * M_PI / 180});
        }
    }
    ASSERT_EQ(stars.size(), 9u);
    const double zoom = 20.0;
    for (const SIZE size : {SIZE{1024, 768}, SIZE{1600, 1000}}) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        QVGUI::QvWindow* w = NewWindow();
        ASSERT_NE(w, nullptr);
        w->MoveWindow(0, 0, size.cx, size.cy);
        auto send = [w](unsigned long inner, CmdDisp::CmdData* payload) { Send(w, inner, payload); };
        AtGreenwich(w, 2026, 12, 13, 21, 0);
        for (const char* off : {"atef", "cnst", "clst", "nebu", "gala", "dsnv", "mkwy", "stif", "fovi", "plnt", "sun_",
                                "moon", "gucl", "gulc", "guec", "gugl"}) {
            const long code = (off[0] << 24) | (off[1] << 16) | (off[2] << 8) | off[3];
            send(CmdDisp::CmdSectionStatus, new CmdDisp::TCmdData<tPoint<long>>({code, 0}));
        }
        {
            // Stars to magnitude 6.5, none named.
            QvDoc::ViewSettings& settings = engine->Document(static_cast<long>(w->GetWindowId()))->Settings();
            settings.SetCurSection(Facetra::FourCC("star"));
            const unsigned char faint = 85, named = 0;
            ASSERT_TRUE(settings.SetFieldItem("Magnitude", &faint, 1));
            ASSERT_TRUE(settings.SetFieldItem("NameLimit", &named, 0));
            send(CmdDisp::CmdRefreshView, new CmdDisp::TCmdData<int>(0));
        }
        // The view held in right ascension and declination.
        send(CmdDisp::CmdViewByteA, new CmdDisp::TCmdData<char>(0));
        send(CmdDisp::CmdViewByteB, new CmdDisp::TCmdData<char>(0));
        send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(zoom));
        send(CmdDisp::CmdSetTarget, new CmdDisp::TCmdData<SSO_ID>(SSO_ID(QVGUI::KindCode("star"), 17702, "Alcyone")));
        w->Invalidate();
        qvwin::PumpMessages();
        EXPECT_TRUE(qvwin::SaveWindowPng(w->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/sky_centre_" +
                                                                std::to_string(size.cx) + "x" +
                                                                std::to_string(size.cy) + ".png"));
        RECT client;
        w->GetClientRect(&client);
        const int sky = shell_test::StatusBarTop(w);
        ASSERT_LT(sky, client.bottom) << "the status bar is shown";
        const double mx = client.right / 2.0, my = sky / 2.0;
        double cx, cy;
        ASSERT_TRUE(DrawnCentroid(w->GetSafeHwnd(), mx, my, 4, cx, cy)) << "nothing drawn in the middle";
        const double centreOff = std::hypot(cx - mx, cy - my);
        EXPECT_LT(centreOff, 0.5) << "Alcyone drawn at " << cx << "," << cy << ", the visible sky's middle is " << mx << "," << my;

        // The star field about the visible middle: stereographic, north up, east to the left,
        // k = d / (2 tan(v/2)) pixels with d half the visible sky's diagonal and
        // tan(v/2) = tan(30°) / zoom.
        const double k = std::hypot(mx, my) / (2 * std::tan(M_PI / 6) / zoom);
        const Star& centre = stars.front();
        double worst = 0;
        for (const Star& s : stars) {
            SCOPED_TRACE(s.name);
            const double da = s.ra - centre.ra;
            const double cosc = std::sin(centre.dec) * std::sin(s.dec) + std::cos(centre.dec) * std::cos(s.dec) * std::cos(da);
            const double xi = 2 * std::cos(s.dec) * std::sin(da) / (1 + cosc);
            const double eta =
                2 * (std::cos(centre.dec) * std::sin(s.dec) - std::sin(centre.dec) * std::cos(s.dec) * std::cos(da)) /
                (1 + cosc);
            const double x = mx - k * xi, y = my - k * eta;
            ASSERT_TRUE(DrawnCentroid(w->GetSafeHwnd(), x, y, 3, cx, cy)) << "no star drawn at " << x << "," << y;
            const double off = std::hypot(cx - x, cy - y);
            EXPECT_LT(off, 1.0) << "drawn at " << cx << "," << cy << " for " << x << "," << y;
            worst = std::max(worst, off);
        }
        std::printf("%ld x %ld: Alcyone %.2f px from the visible middle; Pleiades worst %.2f px (%.1f\") from ERFA\n",
                    size.cx, size.cy, centreOff, worst, worst / k * 180 / M_PI * 3600);
        w->DestroyWindow();
        qvwin::PumpMessages();
    }
}

namespace {

// The command id of the item of menu (or of one of its submenus) whose value is the object.
UINT ItemOf(const QVGUI::NPMenu<QVGUI::LO>& values, CMenu* menu, std::uint32_t kind, std::int32_t number) {
    for (UINT k = 0; menu != nullptr && k < menu->GetMenuItemCount(); ++k) {
        if (CMenu* sub = menu->GetSubMenu(static_cast<int>(k))) {
            if (const UINT found = ItemOf(values, sub, kind, number))
                return found;
            continue;
        }
        const UINT id = menu->GetMenuItemID(static_cast<int>(k));
        if (const QVGUI::LO* o = values.GetItemValue(id); o && o->type == kind && o->number == number)
            return id;
    }
    return 0;
}

}  // namespace

// The user's road to another body's surface: the location panel's object menu picks Mars (or
// the Moon) with longitude and latitude 0, and the view panel's object menu centres the Earth,
// the Sun and Jupiter in right ascension and declination of date. The view's centre, as the
// engine reports it and the view panel holds it, is the body's apparent place within 2" of
// python3-skyfield on DE405 (light time, aberration, true equator of date) at three instants:
// the engine's reference table, other_bodies_skyfield.py -> other_bodies_skyfield.csv beside
// the engine's tests, read here rather than copied.
TEST_F(SkyEngineTest, BodiesSeenFromMarsAndTheMoonThroughTheLocationPanelAgreeWithSkyfield) {
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    w->MoveWindow(0, 60, 640, 480);
    QVGUI::LocationPanel* location = w->GetLocationPanel();
    QVGUI::ViewPanel* view = w->GetViewPanel();
    ASSERT_NE(location, nullptr);
    ASSERT_NE(view, nullptr);
    struct Direction {
        SphViewCoor last{};
        long On(unsigned long id, CmdDisp::CmdData* data) {
            if (auto* d = dynamic_cast<CmdDisp::TCmdData<SphViewCoor>*>(data); d && id == CmdDisp::CmdSetViewDirection)
                last = d->m_value;
            return 1;
        }
    } direction;
    w->Insert(CmdDisp::CmdSetViewDirection, new CmdDisp::THandlesrItem<Direction>(CmdDisp::CmdSetViewDirection, &direction, &Direction::On));
    const std::vector<other_bodies::Row> table =
        other_bodies::Read(std::string(QUORVANE_SOURCE_DIR) + "/platform/corvella/engine/tests/other_bodies_skyfield.csv");
    ASSERT_FALSE(table.empty());
    auto kind = [](const char* code) { return QVGUI::KindCode(std::strcmp(code, "moon") == 0 ? "moon" : "plnt"); };
    int checked = 0;
    double worst = 0;
    for (const other_bodies::Row& row : table) {
        const int observer = row.observer, target = row.target;
        const double ra = row.ra, dec = row.dec;
        const char* observerKind = row.observerKind;
        const char* targetKind = row.targetKind;
        if (!(target == 3 || target == 10 || target == 5) || std::strcmp(targetKind, "plnt") != 0)
            continue;
        SCOPED_TRACE(row.line);
        long day;
        double fraction;
        DJ(&day, &fraction, static_cast<short>(row.year), static_cast<short>(row.month), static_cast<short>(row.day),
           static_cast<short>(row.hour), static_cast<short>(row.minute), 0.0);
        Send(w, 80, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, 1, 0}));
        Send(w, 153, new CmdDisp::TCmdData<char>(0));
        // Home first (the Earth), then the body from the location panel's object menu.
        location->SendMessage(WM_COMMAND, 531, static_cast<LPARAM>(1001));
        qvwin::PumpMessages();
        const UINT body = ItemOf(*location->GetObjectMenu(), location->GetObjectMenu(), kind(observerKind), observer);
        ASSERT_NE(body, 0u);
        location->SendMessage(WM_COMMAND, 531, static_cast<LPARAM>(body));
        qvwin::PumpMessages();
        ASSERT_EQ(location->Loc().m_CentreNumber, observer);
        // The date typed again after the pick, from another year, as a user may go on.
        Send(w, 80, new CmdDisp::TCmdData<Facetra::Date>({day + 700, fraction, 1, 0}));
        qvwin::PumpMessages();
        Send(w, 80, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, 1, 0}));
        qvwin::PumpMessages();
        EXPECT_EQ(location->Loc().m_Pos.lon, 0.0);
        EXPECT_EQ(location->Loc().m_Pos.lat, 0.0);
        // Another object first: the same one again keeps the view panel's choice.
        QVGUI::NPMenu<QVGUI::LO>* objects = view->GetObjectMenu();
        const UINT other = ItemOf(*objects, objects, QVGUI::KindCode("plnt"), target == 10 ? 5 : 10);
        const UINT item = ItemOf(*objects, objects, kind(targetKind), target);
        ASSERT_NE(other, 0u);
        ASSERT_NE(item, 0u);
        view->SendMessage(WM_COMMAND, 552, static_cast<LPARAM>(other));
        view->SendMessage(WM_COMMAND, 552, static_cast<LPARAM>(item));
        qvwin::PumpMessages();
        EXPECT_EQ(direction.last.frame, 0);
        const double dra = std::remainder(direction.last.lon - ra, 2 * M_PI) * std::cos(dec);
        const double arcsec = std::hypot(dra, direction.last.lat - dec) * 180 / M_PI * 3600;
        EXPECT_LT(arcsec, 2.0);
        worst = std::max(worst, arcsec);
        // The view panel shows the same direction.
        EXPECT_NEAR(std::remainder(view->Values().longitude.working - direction.last.lon, 2 * M_PI), 0.0, 1e-9);
        EXPECT_NEAR(view->Values().latitude.working, direction.last.lat, 1e-9);
        ++checked;
    }
    EXPECT_EQ(checked, 18);
    std::printf("bodies seen from Mars and the Moon through the panels: worst %.3f\"\n", worst);
}

namespace {

// The local time a window's time panel shows at a UT instant sent to the engine: "day hh:mm".
std::string LocalTimeShown(QVGUI::QvWindow* w, int y, int mo, int d, int h, int mi) {
    long day;
    double fraction;
    DJ(&day, &fraction, static_cast<short>(y), static_cast<short>(mo), static_cast<short>(d), static_cast<short>(h),
       static_cast<short>(mi), 0.0);
    CmdDisp::Command envelope(CmdDisp::CmdSetDate, 4, 0, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    w->Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
    qvwin::PumpMessages();
    const QVGUI::TimeData& t = w->GetTimePanel()->Current();
    return t.texts[QVGUI::kLocDay] + " " + t.texts[QVGUI::kLocHour] + ":" + t.texts[QVGUI::kLocMinute];
}

struct ShownCase {
    int y, mo, d, h, mi;  // UT
    const char* shown;    // local day, hour and minute
};

// New York's clock by the United States' rule (second Sunday of March and first Sunday of
// November, 2:00 local time), in 2026.
const ShownCase kNewYork[] = {
    {2026, 7, 15, 12, 0, "15 08:00"},  {2026, 1, 15, 12, 0, "15 07:00"},
    {2026, 3, 8, 6, 59, "08 01:59"},   {2026, 3, 8, 7, 0, "08 03:00"},
    {2026, 11, 1, 5, 59, "01 01:59"},  {2026, 11, 1, 6, 0, "01 01:00"},
    {2026, 3, 20, 12, 0, "20 08:00"},  // summer time in New York, not yet in Paris
};
// Paris's clock by the home location's rule (the European Union's dates, last Sundays of
// March and October).
const ShownCase kParis[] = {
    {2026, 7, 15, 12, 0, "15 14:00"},  {2026, 1, 15, 12, 0, "15 13:00"},
    {2026, 3, 20, 12, 0, "20 13:00"},  {2026, 3, 29, 0, 59, "29 01:59"},
    {2026, 3, 29, 1, 0, "29 03:00"},   {2026, 10, 24, 12, 0, "24 14:00"},
    {2026, 10, 25, 12, 0, "25 13:00"},
};
// New York's offset with the home location's rule: a workspace written before zones kept
// a rule of their own.
const ShownCase kNewYorkByTheHomeRule[] = {
    {2026, 7, 15, 12, 0, "15 08:00"}, {2026, 1, 15, 12, 0, "15 07:00"},
    {2026, 3, 20, 12, 0, "20 07:00"}, {2026, 3, 30, 12, 0, "30 08:00"},
    {2026, 11, 1, 5, 59, "01 00:59"},
};

template <std::size_t N>
void ExpectShown(QVGUI::QvWindow* w, const ShownCase (&cases)[N]) {
    for (const ShownCase& c : cases)
        EXPECT_EQ(LocalTimeShown(w, c.y, c.mo, c.d, c.h, c.mi), c.shown)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << " UT";
}

// A window whose home is Paris takes New York from the place finder: its time panel shows
// New York's local time by the United States' rule, while a window left at home keeps
// Paris's by the home's rule. Saved and reopened, the New York window keeps its rule; the
// same workspace without the rule's key (as written before zones kept one) opens as before,
// with the home's rule. The computer's zone is Tokyo's, to show that nothing comes from it.
TEST_F(SkyEngineTest, APlaceFoundInTheFinderBringsItsZonesRuleThroughTheTimePanelAndTheWorkspace) {
    const Facetra::HomeLocation savedHome = g_HomeLoc;
    qvwin::SetWallClockSource([] { return 1782864000000LL; });  // 2026-07-01 00:00 UT
    setenv("TZ", ":Asia/Tokyo", 1);
    tzset();
    g_HomeLoc.SetDefault();  // the European Union's rule
    g_HomeLoc.m_Longitude = 2.3508 * M_PI / 180;
    g_HomeLoc.m_Latitude = 48.8567 * M_PI / 180;
    g_HomeLoc.m_ZoneOffset = 1;
    g_HomeLoc.m_DaylightSaving = 1;
    QVGUI::QvWindow* newYork = NewWindow();
    QVGUI::QvWindow* paris = NewWindow();
    ASSERT_TRUE(newYork && paris);
    Tick();
    newYork->GetLocationPanel()->TakeFoundPlace(40.7142 * M_PI / 180, -74.0064 * M_PI / 180, "New York",
                                                "United States");
    qvwin::PumpMessages();
    EXPECT_EQ(newYork->GetTimePanel()->Current().zoneHours, -5.0f);
    {
        SCOPED_TRACE("New York from the finder");
        ExpectShown(newYork, kNewYork);
    }
    {
        SCOPED_TRACE("Paris at home");
        ExpectShown(paris, kParis);
    }

    const std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/zone_rule.ws";
    std::filesystem::remove(path);
    std::string copy = path;
    CmdDisp::TCmdData<char*> save(copy.data());
    ASSERT_EQ(app->Run(CmdDisp::CmdSaveWorkspace, 4, &save, 0), 0);
    CmdDisp::TCmdData<long> zero(0);
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
    auto reopen = [&](const char* trace) {
        SCOPED_TRACE(trace);
        app->Run(CmdDisp::CmdCloseWorkspace, 4, &zero, 0);
        ASSERT_EQ(manager->GetCount(), 0);
        ASSERT_EQ(app->Run(CmdDisp::CmdOpenWorkspace, 4, &save, 0), 0);
        qvwin::PumpMessages();
        Tick();
        ASSERT_EQ(manager->GetCount(), 2);
    };
    auto window = [&](std::size_t k) { return manager->FindWindow(engine->DocumentIds().at(k)); };
    reopen("reopened");
    {
        SCOPED_TRACE("New York reopened");
        ExpectShown(window(0), kNewYork);
    }
    {
        SCOPED_TRACE("Paris reopened");
        ExpectShown(window(1), kParis);
    }

    // The same record without the rule's key: the name changed in place, so the file stays
    // whole and the reader meets a key it does not know.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int renamed = 0;
    for (std::size_t at = bytes.find("ZoneRule"); at != std::string::npos; at = bytes.find("ZoneRule", at)) {
        bytes[at + 7] = 'X';
        ++renamed;
    }
    EXPECT_EQ(renamed, 2);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    reopen("a workspace without the rule");
    {
        SCOPED_TRACE("New York without the rule");
        ExpectShown(window(0), kNewYorkByTheHomeRule);
    }
    {
        SCOPED_TRACE("Paris without the rule");
        ExpectShown(window(1), kParis);
    }
    qvwin::SetMessageBoxHook(nullptr);
    qvwin::SetWallClockSource(nullptr);
    unsetenv("TZ");
    tzset();
    g_HomeLoc = savedHome;
}

}  // namespace

// Sky filters > a body > Go there: the observer goes into the body's orbit (location mode 3)
// at four equatorial radii from its centre, in kilometres, as the location panel shows it and
// as the engine's document keeps it; from the surface of the Earth, and from one body to
// another. The radii are those of the ephemeris library's body table (Jupiter's and Mars's
// of the IAU's 2000 report, 71492 and 3397 km; the Moon's 1738 km).
TEST_F(SkyEngineTest, GoingToABodyFromTheSkyFiltersPutsTheObserverInItsOrbitAtFourRadii) {
    ClassCreatorTable::Clear();
    WireProgram();  // the panels' control classes, as the program has them
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    w->MoveWindow(0, 60, 640, 480);
    AtGreenwich(w, 2026, 12, 13, 3, 0);
    qvwin::PumpMessages();
    w->CloseFilterPanel(true);  // the menu's toggle opens the panel
    qvwin::PumpMessages();
    ASSERT_NE(w->GetFilterPanel(), nullptr);
    QVGUI::LocationPanel* location = w->GetLocationPanel();
    ASSERT_NE(location, nullptr);
    const QvDoc::SkyDocument* document = engine->Document(static_cast<long>(w->GetWindowId()));
    ASSERT_NE(document, nullptr);
    const struct {
        long category;     // the category's item on the objects page
        const char* item;  // the object's item on its sheet
        std::uint32_t kind;
        int number;
        double radiusKm;
    } cases[] = {
        {QVGUI::FilterPanel::kPlanetsCategory, "Jupiter", QVGUI::KindCode("plnt"), 5, 71492.0},
        {20, "Moon", QVGUI::KindCode("moon"), 301, 1738.0},
        {QVGUI::FilterPanel::kPlanetsCategory, "Mars", QVGUI::KindCode("plnt"), 4, 3397.0},
        {QVGUI::FilterPanel::kPlanetsCategory, "Jupiter", QVGUI::KindCode("plnt"), 5, 71492.0},
    };
    // The category's item on the objects page, then the object's on its sheet (the panel is
    // built again for the window's state when the location mode changes it: asked afresh).
    auto pick = [&](long categoryId, const char* item) -> QVGUI::FilterPanel* {
        QVGUI::FilterPanel* filters = w->GetFilterPanel();
        if (filters == nullptr)
            return nullptr;
        auto* tabs = dynamic_cast<QVGUI::TabControl*>(filters->FindControl(QVGUI::FilterPanel::kTabs));
        auto* objects = tabs ? dynamic_cast<QVGUI::BasePanel*>(tabs->FindPageById(QVGUI::FilterPanel::kFirstTab)) : nullptr;
        CWnd* category = objects ? objects->FindControl(categoryId) : nullptr;
        if (category == nullptr)
            return nullptr;
        filters->SendMessage(WM_COMMAND, static_cast<WPARAM>(categoryId), reinterpret_cast<LPARAM>(category->GetSafeHwnd()));
        qvwin::PumpMessages();
        QVGUI::FilterRadio* radio = filters->Sheet() ? FilterRadioTitled(filters->Sheet(), item) : nullptr;
        if (radio == nullptr)
            return nullptr;
        filters->SendMessage(WM_COMMAND, static_cast<WPARAM>(radio->GetDlgCtrlID()),
                             reinterpret_cast<LPARAM>(radio->GetSafeHwnd()));
        qvwin::PumpMessages();
        return filters;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QVGUI::FilterPanel* filters = pick(c.category, c.item);
        ASSERT_NE(filters, nullptr);
        ASSERT_EQ(filters->CurrentObject(), c.number);
        filters->SendMessage(WM_COMMAND, QVGUI::FilterPanel::kGoThere, 0);
        qvwin::PumpMessages();
        Tick();
        const QVGUI::LocationData& loc = location->Loc();
        EXPECT_EQ(loc.m_Mode, 3);
        EXPECT_EQ(loc.m_CentreKind, c.kind);
        EXPECT_EQ(loc.m_CentreNumber, c.number);
        EXPECT_EQ(loc.m_Pos.tag, 1) << "kilometres";
        EXPECT_NEAR(loc.m_Pos.r, 4 * c.radiusKm, 1e-6 * c.radiusKm);
        const QvDoc::DocState& state = document->State();
        EXPECT_EQ(state.locMode, 3);
        EXPECT_EQ(state.centre.number, c.number);
        EXPECT_EQ(state.position.frame, 0) << "in the orbit frame, not on the surface";
        EXPECT_NEAR(state.position.r * 149597870.7, 4 * c.radiusKm, 1e-3 * c.radiusKm) << "AU";
        // "Look at" it: the view turns to it, and its disc is drawn in the middle of the window.
        filters = pick(c.category, c.item);
        ASSERT_NE(filters, nullptr);
        filters->SendMessage(WM_COMMAND, QVGUI::FilterPanel::kLookAt, 0);
        qvwin::PumpMessages();
        EXPECT_EQ(state.target.number, c.number);
        w->Invalidate();
        qvwin::PumpMessages();
        EXPECT_TRUE(qvwin::SaveWindowPng(w->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/go_there_" + c.item + ".png"));
        const QvDoc::PlainPicture::PickEntry* drawn = nullptr;
        for (const auto& e : const_cast<QvDoc::PlainPicture*>(document->Picture())->Picks())
            if (e.id.kind == c.kind && e.id.number == c.number && drawn == nullptr)
                drawn = &e;
        ASSERT_NE(drawn, nullptr) << "the body is drawn";
        EXPECT_NEAR(drawn->x, document->CurrentProjection().CentreX(), 1.0);
        EXPECT_NEAR(drawn->y, document->CurrentProjection().CentreY(), 1.0);
        const COLORREF middle = qvwin::WindowPixel(w->GetSafeHwnd(), static_cast<int>(drawn->x), static_cast<int>(drawn->y));
        EXPECT_NE(middle, RGB(0, 0, 0)) << "the disc, not the black sky";
    }
}
