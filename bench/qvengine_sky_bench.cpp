// The sky engine's speed.
//
//   Places      the apparent azimuth and altitude of every star of the catalogue (41,411) for
//               one instant and place: ours (proper motion by CalcProperMotionD, aberration,
//               precession-nutation, horizon) beside ERFA with its star-independent context
//               computed once (eraApco13), then eraAtciqz (ICRS → CIRS, no proper motion) and
//               eraAtioq (CIRS → observed) for each star.
//   Frame       a whole 1920 × 1080 frame (the Scene and the window's painter: sky, Milky Way,
//               deep-sky objects, figures, stars, bodies, labels) at zooms 0.26, 1 and 10 and
//               at zoom 1 in twilight (the sky's colour under everything), the ephemerides
//               cached as while panning; time per frame against 16.7 ms (60 frames/s) on one
//               core; and at fields of 100° and 5° across the width, against their goals of
//               2.5 and 0.8 ms.
//   Window      the whole path of a sky window of 1920 × 1080 with every layer on (stars,
//               deep sky, Milky Way, figures, boundaries, grids, bodies): a command to the
//               document, then the window's WM_PAINT through its window procedure (the
//               engine's scene and painter, the picture copied by BitBlt into the window's
//               surface, the surface shown), for a pan (the direction moved by a tenth of
//               the field), a zoom (in and out by 10 %), a repaint of an unchanged view and
//               the same pan in twilight; CPU per frame beside the engine-only frame and the goals,
//               with the build's type (the pan's goals are 8 ms in Release, 10 ms at -O2). The display is
//               the one QUORVANE_DISPLAY names (headless: the off-screen surface the X window
//               copies from; x11: that copy to the X server too).
//   Sweep       the whole frame with every layer and the altitude-azimuth grid at fields of
//               0.5° to 180° across the width, at night and in twilight: the cost should grow
//               with the field at every step.
//   Idle        a painted sky window left alone in the message loop for 10 s (--idle_seconds),
//               a descriptor watched: the process's CPU per second, against 0.3 ms.
// Every frame benchmark paints once before it times.
#include <erfa.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CmdDispData.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "DocManager.h"
#include "FacetraTypes.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "RasterPainter.h"
#include "Scene.h"
#include "SkyDocument.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "bench_common.h"
#include "ephemix.h"
#include "win/display.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

QvDoc::SkyResources& Resources() {
    static QvDoc::SkyResources r;
    static const bool ok = r.Load(QUORVANE_TREE_DIR);
    if (!ok)
        std::fprintf(stderr, "sky data: %s\n", r.error.c_str());
    return r;
}

QvDoc::SceneInput Input(double zoom, int hour = 21) {
    QvDoc::SceneInput in;
    DJ(&in.utDay, &in.utFraction, 2024, 1, 15, hour, 0, 0);
    in.longitude = 0;
    in.latitude = 52 * kDeg;
    in.frame = QvDoc::kFrameHorizon;
    in.viewLon = 160 * kDeg;
    in.viewLat = 40 * kDeg;
    in.zoom = zoom;
    in.width = 1920;
    in.height = 1080;
    return in;
}

void BM_OursPlaces(benchmark::State& state) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    scene.Build(Input(1), Resources(), eph);
    double sum = 0;
    for (auto _ : state) {
        for (const QvDoc::StarRecord& s : Resources().stars.Stars()) {
            double az, alt;
            scene.ApparentHorizon(s, az, alt);
            sum += alt;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(Resources().stars.Stars().size()));
}

void BM_ErfaPlaces(benchmark::State& state) {
    std::vector<std::pair<double, double>> radec;
    for (const QvDoc::StarRecord& s : Resources().stars.Stars())
        radec.push_back({std::atan2(s.y, s.x), std::asin(s.z)});
    double utc1, utc2;
    eraDtf2d("UTC", 2024, 1, 15, 21, 0, 0.0, &utc1, &utc2);
    eraASTROM astrom;
    double eo;
    eraApco13(utc1, utc2, 0.0, 0.0, 52 * kDeg, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55, &astrom, &eo);
    double sum = 0;
    for (auto _ : state) {
        for (const auto& [ra, dec] : radec) {
            double ri, di, aob, zob, hob, dob, rob;
            eraAtciqz(ra, dec, &astrom, &ri, &di);
            eraAtioq(ri, di, &astrom, &aob, &zob, &hob, &dob, &rob);
            sum += zob;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(radec.size()));
}

void BM_Frame(benchmark::State& state, double zoom, int hour, bool everyLayer) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    QvDoc::RasterPainter painter;
    QvDoc::SceneInput in = Input(zoom, hour);
    // Every layer, the altitude-azimuth grid among them.
    if (everyLayer)
        in.options.altAzGrid = in.options.boundaries = true;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(in.width) * in.height);
    scene.Build(in, Resources(), eph);  // ephemerides computed once, as before a pan
    // One frame painted before the timing: the first pays for what the painter makes once.
    painter.Paint(scene, bits.data(), in.width, in.height, in.width * 4);
    for (auto _ : state) {
        scene.Build(in, Resources(), eph);
        painter.Paint(scene, bits.data(), in.width, in.height, in.width * 4);
    }
    state.counters["stars"] = static_cast<double>(scene.Stars().size());
}

// ---- the whole path: a sky window painted through its window procedure

constexpr int kWindowWidth = 1920, kWindowHeight = 1080;

// One document of the engine, attached to its window's dispatcher, shown in a top-level
// window whose WM_PAINT asks the engine to paint (command 68) into the paint DC.
struct SkyWindow {
    // The installation folder is set before the manager is made: the manager reads the
    // settings schema ("Filters.data") from it, and without it the document draws unfiltered.
    static bool InstallDir() {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        return true;
    }
    bool installed = InstallDir();
    CmdDisp::CmdDispatcher app, window;
    QvDoc::DocManager manager{&app};
    long id = 0;
    HWND hwnd = nullptr;
    double zoom = 1, dirLon = 160 * kDeg;

    static SkyWindow*& Current() {
        static SkyWindow* w = nullptr;
        return w;
    }
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_ERASEBKGND)
            return 1;
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            if (SkyWindow* w = Current())
                w->app.DeferredRun(CmdDisp::CmdPaint, 12, new CmdDisp::TCmdData<HDC__*>(dc), w->id << 16, 0);
            EndPaint(h, &ps);
            return 0;
        }
        return DefWindowProc(h, m, wp, lp);
    }
    void Send(unsigned long inner, CmdDisp::CmdData* payload) {
        auto* env = new CmdDisp::Command(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(id), payload);
        app.Run(CmdDisp::CmdEngineRequest, 4, env, 0);
        delete env;
    }
    void Direction() {
        SphViewCoor dir;
        dir.lon = dirLon;
        dir.lat = 40 * kDeg;
        dir.third = 0;
        dir.frame = 1;
        Send(CmdDisp::CmdSetViewDirection, new CmdDisp::TCmdData<SphViewCoor>(dir));
    }
    explicit SkyWindow(int hour) {
        CmdDisp::TCmdData<CmdDisp::IOData> io(CmdDisp::IOData{nullptr, 1, nullptr});
        app.Run(CmdDisp::CmdCreateDocument, 4, &io, 0);
        id = manager.DocumentIds().front();
        CmdDisp::CmdDispData attach(static_cast<std::uint32_t>(id), &window);
        app.Run(CmdDisp::CmdAttachDispatcher, 4, &attach, 0);
        app.DeferredRun(CmdDisp::CmdSetViewRect, 24,
                        new CmdDisp::TCmdData<tRect<long>>({kWindowWidth, kWindowHeight, 1920, 1080}), id << 16, 0);
        long day;
        double fraction;
        DJ(&day, &fraction, 2024, 1, 15, hour, 0, 0.0);
        Send(CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, 1, 0}));
        SphCoor place;
        place.r = 0;
        place.lon = 0;
        place.lat = 52 * kDeg;
        place.frame = 2;
        Send(CmdDisp::CmdSetPosition, new CmdDisp::TCmdData<SphCoor>(place));
        for (std::uint32_t layer :
             {Facetra::FourCC("star"), Facetra::FourCC("mkwy"), Facetra::FourCC("clst"), Facetra::FourCC("nebu"),
              Facetra::FourCC("gala"), Facetra::FourCC("dsnv"), Facetra::FourCC("cnst"), Facetra::FourCC("gucl"),
              Facetra::FourCC("gulc"), Facetra::FourCC("sun_"), Facetra::FourCC("plnt"), Facetra::FourCC("moon")})
            Send(CmdDisp::CmdSectionStatus, new CmdDisp::TCmdData<tPoint<long>>({static_cast<long>(layer), 1}));
        Send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(zoom));
        Direction();
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "QvBenchSkyWindow";
        RegisterClass(&wc);
        hwnd = CreateWindowEx(0, "QvBenchSkyWindow", "sky", WS_POPUP | WS_VISIBLE, 0, 0, kWindowWidth, kWindowHeight,
                              nullptr, nullptr, nullptr, nullptr);
        Current() = this;
        Frame();
    }
    ~SkyWindow() {
        Current() = nullptr;
        DestroyWindow(hwnd);
    }
    // One frame: the whole client area invalid, painted now.
    void Frame() {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
};

void BM_Window(benchmark::State& state, int kind) {
    SkyWindow w(kind == 3 ? 17 : 21);
    const double step = QvDoc::Projection::Make(kWindowWidth, kWindowHeight, w.zoom).cornerAngle * 2 / 10;
    int n = 0;
    const long drawn = w.manager.Document(w.id)->DrawCount();
    for (auto _ : state) {
        if (kind == 0 || kind == 3) {
            w.dirLon += step;
            w.Direction();
        } else if (kind == 1) {
            w.Send(CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>((n++ % 2) ? w.zoom : w.zoom * 1.1));
        }
        w.Frame();
    }
    // The last frame, to look at.
    qvwin::SaveWindowPng(w.hwnd, std::string(QUORVANE_BINARY_DIR) + "/sky_window_bench_" + std::to_string(kind) + ".png");
    state.counters["drawn"] = static_cast<double>(w.manager.Document(w.id)->DrawCount() - drawn) / state.iterations();
}

// CPU of this process (user and system), in milliseconds.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

// A sky window, painted, left alone for `seconds` in the message loop with a descriptor
// watched (as the program watches its single-instance socket) and no timer but the one that
// ends the wait: CPU per second, in milliseconds.
double IdleCpuPerSecond(int seconds) {
    SkyWindow w(21);
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0)
        return -1;
    qvwin::WatchDescriptor(fds[0], [] {});
    qvwin::PumpMessages();
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), nullptr);
    const double before = ProcessCpuMs();
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) && !(msg.message == WM_TIMER && msg.wParam == timer)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    const double used = ProcessCpuMs() - before;
    KillTimer(nullptr, timer);
    qvwin::UnwatchDescriptor(fds[0]);
    close(fds[0]);
    close(fds[1]);
    return used / seconds;
}

// Zoom of a field across the width: the angle across 2e is 4·atan(e/d · tan(v/2)), with
// tan(v/2) = tan(30°) / zoom.
double ZoomForField(double fieldDeg) {
    const double e = 1920 / 2.0, d = 0.5 * std::hypot(1920.0, 1080.0);
    return std::tan(30 * kDeg) / (std::tan(fieldDeg * kDeg / 4) * d / e);
}

const double kSweep[] = {0.5, 1, 2, 5, 10, 20, 30, 45, 60, 80, 100, 120, 150, 180};

std::string SweepName(double field, int hour) {
    char name[64];
    std::snprintf(name, sizeof name, "Sweep/%s/field%g", hour == 17 ? "twilight" : "night", field);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    // --idle_seconds=N: how long the idle sky window is left alone (0: not measured).
    int idleSeconds = 10;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--idle_seconds=", 15) == 0)
            idleSeconds = std::atoi(argv[i] + 15);
    benchmark::Initialize(&argc, argv);
    Resources();
    benchmark::RegisterBenchmark("Places/ours", BM_OursPlaces)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Places/erfa", BM_ErfaPlaces)->Unit(benchmark::kMillisecond);
    for (double z : {0.26, 1.0, 10.0}) {
        char name[32];
        std::snprintf(name, sizeof name, "Frame1920x1080/zoom%g", z);
        benchmark::RegisterBenchmark(name, BM_Frame, z, 21, false)->Unit(benchmark::kMillisecond);
    }
    // The same at 17 h, in twilight: the sky's colour under everything.
    benchmark::RegisterBenchmark("Frame1920x1080/twilight", BM_Frame, 1.0, 17, false)->Unit(benchmark::kMillisecond);
    for (int field : {100, 5}) {
        const std::string name = "Frame1920x1080/field" + std::to_string(field);
        benchmark::RegisterBenchmark(name.c_str(), BM_Frame, ZoomForField(field), 21, false)->Unit(benchmark::kMillisecond);
    }
    // The whole frame with every layer and the altitude-azimuth grid from a field of 0.5° to
    // 180°, at night and in twilight.
    for (int hour : {21, 17})
        for (double field : kSweep)
            benchmark::RegisterBenchmark(SweepName(field, hour).c_str(), BM_Frame, ZoomForField(field), hour, true)
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window1920x1080/pan", BM_Window, 0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window1920x1080/zoom", BM_Window, 1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window1920x1080/repaint", BM_Window, 2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window1920x1080/pan-twilight", BM_Window, 3)->Unit(benchmark::kMillisecond);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nwhole catalogue's places: ERFA's time / ours = %s (above 1: ours takes less)\n",
                reporter.Ratio("Places/ours", "Places/erfa", "-").c_str());
    // A run left out by --benchmark_filter shows as "not run", not as 0.
    const auto ms = [](double ns) { return bench::Milliseconds(ns); };
    std::printf("full frame at 1920 x 1080, one core, against 16.7 ms (60 frames/s):\n");
    for (const char* z : {"0.26", "1", "10"}) {
        const double ns = reporter.Time(std::string("Frame1920x1080/zoom") + z);
        std::printf("  zoom %-5s %s per frame  (%5.2f of the 16.7 ms budget)\n", z, ms(ns).c_str(), ns * 1e-6 / 16.7);
    }
    const double twilight = reporter.Time("Frame1920x1080/twilight");
    std::printf("  twilight %s per frame  (%5.2f of the 16.7 ms budget; zoom 1 at 17 h)\n", ms(twilight).c_str(),
                twilight * 1e-6 / 16.7);
    for (const auto& [field, goal] : {std::pair{100, 2.5}, std::pair{5, 0.8}})
        std::printf("  field %3d° %s per frame  (goal %.1f ms)\n", field,
                    ms(reporter.CpuTime("Frame1920x1080/field" + std::to_string(field))).c_str(), goal);
    std::printf("sky window of 1920 x 1080 through its window procedure (%s display), every layer on, CPU:\n",
                qvwin::CurrentDisplay() == qvwin::Display::x11 ? "x11" : "headless");
    const std::string engine = ms(reporter.CpuTime("Frame1920x1080/zoom1"));
    // The pan's goals differ between a Release build and RelWithDebInfo (-O2 with debugging
    // information, the build users run): the build measured is printed with them.
    const std::string build = QVBENCH_BUILD_TYPE;
    std::printf("  (this build: %s)\n", build.empty() ? "no build type" : build.c_str());
    for (const std::string k : {"pan", "zoom", "repaint", "pan-twilight"})
        std::printf("  %-12s %s per frame  (engine-only frame at zoom 1: %s; goal %s)\n", k.c_str(),
                    ms(reporter.CpuTime("Window1920x1080/" + k)).c_str(), engine.c_str(),
                    k == "repaint"        ? "2 ms"
                    : k == "pan"          ? "8 ms in Release, 10 ms in RelWithDebInfo"
                    : k == "pan-twilight" ? "10 ms in RelWithDebInfo"
                                          : "8 ms");
    // The field sweep: the cost should grow with the field at every step; the smallest
    // field in twilight within 0.3 ms of the same at night.
    std::printf("frame by field across the width, every layer and the altitude-azimuth grid, CPU (night | "
                "twilight); '<' where it costs less than the field before:\n");
    double lastNight = 0, lastTwilight = 0;
    for (double field : kSweep) {
        const double night = reporter.CpuTime(SweepName(field, 21)), twilight = reporter.CpuTime(SweepName(field, 17));
        std::printf("  %5g° %s %c | %s %c\n", field, ms(night).c_str(), night < lastNight ? '<' : ' ',
                    ms(twilight).c_str(), twilight < lastTwilight ? '<' : ' ');
        lastNight = night;
        lastTwilight = twilight;
    }
    const double n05 = reporter.CpuTime(SweepName(0.5, 21)), t05 = reporter.CpuTime(SweepName(0.5, 17));
    std::printf("  0.5° twilight over night: %+.2f ms (goal at most +0.3 ms)\n", (t05 - n05) * 1e-6);
    // Idle: no benchmark filter leaves it out unless asked (--idle_seconds=0).
    if (idleSeconds > 0)
        std::printf("idle sky window over %d s (%s display): %.3f ms CPU per second (goal at most 0.3 ms)\n",
                    idleSeconds, qvwin::CurrentDisplay() == qvwin::Display::x11 ? "x11" : "headless",
                    IdleCpuPerSecond(idleSeconds));
    return 0;
}
