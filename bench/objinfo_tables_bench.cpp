// The object information's rise, transit and set tables at every latitude.
//
//   Year   the one-year table (366 local days) of the Sun, the Moon and Mars: each day's
//          rising, transit and setting of the object, sunrise, sunset, twilight and the Moon's
//          rising and setting, as the sheet computes it (two searches a body, their days
//          beginning at 0h and 12h UT, merged).
//   Week   the five-day table of the same.
// At latitudes 0°, 40°, 60°, 62° (just past 60°, where the Moon's and the planets' days are
// scanned and still rise and set daily: the costliest), 69.6° (Tromsø: polar day and night),
// 78° and -70°, 19° E, from
// 2025-01-01. CPU per table; beside each year table its cost over the same table at 40° (goal:
// at most 1.5), beside each five-day table the goal of 10 ms.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ClassCreatorTable.h"
#include "ObjInfoPanel.h"
#include "ObjInfoReference.h"
#include "ObjInfoSheet.h"
#include "QuorvanePath.h"
#include "almavent.h"
#include "bench_common.h"
#include "ephemix.h"
#include "mfc/CWnd.h"
#include "orbitane.h"

namespace {

struct Latitude {
    const char* name;
    double lat;
};
const Latitude kLatitudes[] = {{"0", 0}, {"40", 40}, {"60", 60}, {"62", 62}, {"69.6", 69.6}, {"78", 78}, {"-70", -70}};
const char* const kBodies[] = {"sun", "moon", "mars"};

// One sheet with its engine and visibility search, as the dialog gives them.
struct Sheet {
    CWnd host;
    COrbitane orbitane;
    CQVVisibility* visibility = nullptr;
    QVGUI::CObjInfoSheet* sheet = nullptr;
    Facetra::TimeZone zone;
    Sheet() {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::RegisterObjectInfo();
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500, nullptr, nullptr);
        char empty[1] = "";
        orbitane.InitSys(empty);
        ET_UT::Init(empty);
        visibility = new CQVVisibility(&orbitane);
        sheet = new QVGUI::CObjInfoSheet(&host, nullptr, SSO_ID());
        sheet->m_orbitane = &orbitane;
        sheet->m_visibility = visibility;
        sheet->m_timeZone = &zone;
    }
    ~Sheet() {
        delete sheet;
        delete visibility;
    }
    // At sea level on the ellipsoid, 19° E, one hour east of Greenwich.
    void At(const Latitude& l, const std::string& body) {
        const objinfo_test::RefPlace place{l.name, l.lat, 18.96, 1, false};
        sheet->m_observer = objinfo_test::RefObserver(place);
        zone = objinfo_test::RefZone(place);
        sheet->m_object = objinfo_test::RefBody(body);
        sheet->m_dateA = Facetra::Date{objinfo_test::kRefDay, 0.5, 1, 0};
    }
};

Sheet& TheSheet() {
    static Sheet s;
    return s;
}

void BM_Table(benchmark::State& state, Latitude lat, std::string body, int mode) {
    Sheet& s = TheSheet();
    s.At(lat, body);
    for (auto _ : state)
        s.sheet->ComputeVisibilityTable(mode);
}

std::string Name(const char* table, const Latitude& l, const char* body) {
    return std::string(table) + "/lat" + l.name + "/" + body;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const char* table : {"Year", "Week"})
        for (const Latitude& l : kLatitudes)
            for (const char* body : kBodies)
                benchmark::RegisterBenchmark(Name(table, l, body).c_str(), BM_Table, l, std::string(body),
                                             std::string(table) == "Year" ? 366 : 555)
                    ->Unit(benchmark::kMillisecond);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ms = [](double ns) { return bench::Milliseconds(ns, "%8.1f ms"); };
    std::printf("\none-year table, CPU (over the same at 40°; goal at most 1.5):\n  latitude");
    for (const char* body : kBodies)
        std::printf("  %-19s", body);
    std::printf("\n");
    for (const Latitude& l : kLatitudes) {
        std::printf("  %6s° ", l.name);
        for (const char* body : kBodies) {
            const double ns = reporter.CpuTime(Name("Year", l, body)), mid = reporter.CpuTime(Name("Year", kLatitudes[1], body));
            std::printf("  %s (%4.2f)", ms(ns).c_str(), ns > 0 && mid > 0 ? ns / mid : 0.0);
        }
        std::printf("\n");
    }
    std::printf("five-day table, CPU (goal at most 10 ms):\n  latitude");
    for (const char* body : kBodies)
        std::printf("  %-11s", body);
    std::printf("\n");
    for (const Latitude& l : kLatitudes) {
        std::printf("  %6s° ", l.name);
        for (const char* body : kBodies)
            std::printf("  %s", ms(reporter.CpuTime(Name("Week", l, body))).c_str());
        std::printf("\n");
    }
    return 0;
}
