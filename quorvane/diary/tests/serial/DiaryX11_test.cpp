// The sky diary on the X server: opened through the main frame's Sky Diary command on the
// planets tab, its chart checked on the screen's pixels (Mars at its mid-month place, the
// ecliptic at 6h +23.4 degrees), a rubber band dragged through XTest zooming the chart
// five times (the grid step halves), and a tab change stopping a running search.
#include <cstdio>
#include <string>

#include "FrameServices.h"
#include "DiaryPlanetsDraw.h"
#include "DiaryTest.h"
#include "X11Fixture.h"

using namespace diary_test;
using namespace x11_test;
using namespace QVGUI;

namespace {

const char* const kShot = QUORVANE_TEST_BINARY_DIR "/x11_diary_planets.png";
const char* const kZoomed = QUORVANE_TEST_BINARY_DIR "/x11_diary_zoomed.png";

bool Near(COLORREF a, COLORREF b, int tol) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

// Pixels of colour within tol in the square of half side r around a screen point.
int CountAround(const Screenshot& shot, POINT p, int r, COLORREF colour, int tol) {
    int n = 0;
    for (int y = p.y - r; y <= p.y + r; ++y)
        for (int x = p.x - r; x <= p.x + r; ++x)
            if (x >= shot.left && y >= shot.top && x < shot.left + shot.width && y < shot.top + shot.height &&
                Near(shot.At(x, y), colour, tol))
                ++n;
    return n;
}

// The X server's display is chosen before the first window is made.
using DiaryX11Test = OnX11<DiaryTest>;

}  // namespace

TEST_F(DiaryX11Test, ThePlanetChartOnTheScreenZoomsWithARubberBand) {
    // February 2025 (in January the Moon passes over Mars in the middle of the month).
    PlaceWindow(window, 55.75, 37.62, 3.0, 2025, 2, 10);
    ASSERT_TRUE(GetFrameServices().diary) << "the program's Sky Diary commands open the diary";

    CDiaryDialog* dialog = nullptr;
    CDiaryPanel* content = nullptr;
    CDiaryPlanets* planets = nullptr;
    CDiaryPlanetsDraw* chart = nullptr;
    CPoint from, to;
    double stepBefore = 0.0;
    bool shot = false, zoomed = false, stopped = false;
    auto find = [&]() {
        HWND h = ::GetActiveWindow();
        dialog = dynamic_cast<CDiaryDialog*>(CWnd::FromHandlePermanent(h));
        content = dialog ? dynamic_cast<CDiaryPanel*>(dialog->GetContent()) : nullptr;
        planets = content ? dynamic_cast<CDiaryPlanets*>(content->m_page) : nullptr;
        chart = planets ? dynamic_cast<CDiaryPlanetsDraw*>(planets->FindControl(202)) : nullptr;
        return chart != nullptr && !planets->m_searching && planets->m_rows.size() == 7 ? dialog->GetSafeHwnd() : nullptr;
    };
    auto screen = [&](double ra, double dec) {
        POINT p = chart->Project(ra, dec);
        chart->ClientToScreen(&p);
        return p;
    };
    // The planets' search runs on its timer; the chart is read once it has painted.
    ModalScript script(dpy, std::chrono::seconds(25));
    script.OnWindow("the diary's planets searched and their chart shown", find, [&](HWND) {
        Screenshot s;
        CRect r = ScreenRect(dialog);
        EXPECT_TRUE(s.Take(dpy, r));
        s.SavePng(kShot);
        const DiaryRow* mars = nullptr;
        for (const DiaryRow& row : planets->m_rows)
            if (row.id.number == 4) mars = &row;
        EXPECT_NE(mars, nullptr);
        if (mars) {
            const POINT m = screen(mars->ra, mars->dec);
            std::string around;
            for (int y = m.y - 3; y <= m.y + 3; ++y) {
                for (int x = m.x - 3; x <= m.x + 3; ++x) {
                    char b[16];
                    std::snprintf(b, sizeof b, "%06X ", static_cast<unsigned>(s.At(x, y)));
                    around += b;
                }
                around += "\n";
            }
            EXPECT_GE(CountAround(s, m, 3, RGB(255, 63, 0), 40), 4)
                << "Mars at " << m.x - s.left << "," << m.y - s.top << "\n" << around;
        }
        const double ecliptic = 23.44 * kDeg;
        EXPECT_GE(CountAround(s, screen(M_PI / 2, ecliptic), 2, RGB(212, 0, 0), 30), 1)
            << "the ecliptic at 6h +23.4";
        shot = true;
        // A band a fifth of the chart's size, dragged right and down.
        stepBefore = chart->GridStep();
        CRect client;
        chart->GetClientRect(&client);
        from = CPoint(client.Width() / 2 - client.Width() / 10, client.Height() / 2 - client.Height() / 10);
        to = CPoint(from.x + client.Width() / 5, from.y + client.Height() / 5);
        chart->ClientToScreen(&from);
        chart->ClientToScreen(&to);
        XTestFakeMotionEvent(dpy, -1, from.x, from.y, 0);
        XTestFakeButtonEvent(dpy, 1, 1, 0);
        XFlush(dpy);
    });
    // Moved in steps, each once the loop has taken the one before, then released.
    for (int i = 1; i <= 8; ++i)
        script.Then("the band's move " + std::to_string(i), [] { return true; }, [&, i] {
            XTestFakeMotionEvent(dpy, -1, from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8, 0);
            XFlush(dpy);
        });
    script.Then("the band's release", [] { return true; }, [&] {
        XTestFakeButtonEvent(dpy, 1, 0, 0);
        XFlush(dpy);
    });
    script.Then("the chart zoomed by the band", [&] { return chart->GridStep() != stepBefore; }, [&] {
        EXPECT_NEAR(chart->GridStep(), stepBefore / 2.0, 1e-12) << "the grid step halves at 5x";
        EXPECT_GE(chart->m_chartRect.bottom - chart->m_chartRect.top,
                  5 * (chart->m_viewRect.bottom - chart->m_viewRect.top));
        Screenshot s;
        if (s.Take(dpy, ScreenRect(dialog))) s.SavePng(kZoomed);
        zoomed = true;
        // The events page searches when it is shown; going back stops it.
        content->SelectTab(0);
    });
    script.Then("the events page's search", [&] { return content->m_page && content->m_page->m_searching; }, [&] {
        CDiarySheet* events = content->m_page;
        content->SelectTab(1);
        EXPECT_FALSE(events->m_searching) << "a tab change stops the search";
        stopped = !events->m_searching;
        qvwin::InjectKey(VK_ESCAPE);
    });
    script.Start();
    GetFrameServices().diary(nullptr, &window, 5, 1);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_TRUE(shot);
    EXPECT_TRUE(zoomed);
    EXPECT_TRUE(stopped);
}
