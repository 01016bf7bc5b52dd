// The sky engine's speed.
//
//   Places      the apparent azimuth and altitude of every star of the catalogue (41,411) for
//               one instant and place: ours (proper motion by CalcProperMotionD, aberration,
//               precession-nutation, horizon) beside ERFA with its star-independent context
//               computed once (eraApco13), then eraAtciqz (ICRS → CIRS, no proper motion) and
//               eraAtioq (CIRS → observed) for each star.
//   Frame       a whole 1920 × 1080 frame (the Scene and the window's painter: sky, Milky Way,
//               deep-sky objects, figures, stars, bodies, labels) at zooms 0.26, 1 and 10,
//               the ephemerides cached as while panning; time per frame against 16.7 ms
//               (60 frames/s) on one core.
#include <erfa.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "RasterPainter.h"
#include "Scene.h"
#include "bench_common.h"
#include "ephemix.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

QvDoc::SkyResources& Resources() {
    static QvDoc::SkyResources r;
    static const bool ok = r.Load(QUORVANE_TREE_DIR);
    if (!ok)
        std::fprintf(stderr, "sky data: %s\n", r.error.c_str());
    return r;
}

QvDoc::SceneInput Input(double zoom) {
    QvDoc::SceneInput in;
    DJ(&in.utDay, &in.utFraction, 2024, 1, 15, 21, 0, 0);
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

void BM_Frame(benchmark::State& state, double zoom) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    QvDoc::RasterPainter painter;
    const QvDoc::SceneInput in = Input(zoom);
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(in.width) * in.height);
    scene.Build(in, Resources(), eph);  // ephemerides computed once, as before a pan
    for (auto _ : state) {
        scene.Build(in, Resources(), eph);
        painter.Paint(scene, bits.data(), in.width, in.height, in.width * 4);
    }
    state.counters["stars"] = static_cast<double>(scene.Stars().size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Resources();
    benchmark::RegisterBenchmark("Places/ours", BM_OursPlaces)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Places/erfa", BM_ErfaPlaces)->Unit(benchmark::kMillisecond);
    for (double z : {0.26, 1.0, 10.0}) {
        char name[32];
        std::snprintf(name, sizeof name, "Frame1920x1080/zoom%g", z);
        benchmark::RegisterBenchmark(name, BM_Frame, z)->Unit(benchmark::kMillisecond);
    }
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nwhole catalogue's places: ERFA's time / ours = %s (above 1: ours takes less)\n",
                reporter.Ratio("Places/ours", "Places/erfa", "-").c_str());
    std::printf("full frame at 1920 x 1080, one core, against 16.7 ms (60 frames/s):\n");
    for (const char* z : {"0.26", "1", "10"}) {
        const double ns = reporter.Time(std::string("Frame1920x1080/zoom") + z);
        std::printf("  zoom %-5s %8.2f ms per frame  (%5.2f of the 16.7 ms budget)\n", z, ns * 1e-6,
                    ns * 1e-6 / 16.7);
    }
    return 0;
}
