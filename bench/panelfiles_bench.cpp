// The panels' index files on the installed data: KWDIndexQuery::Find and GetText on the
// largest keyword index beside std::lower_bound and a vector on the same folded keys held
// in memory, and Features::FindAt on the towns beside a linear scan of the loaded records
// for the nearest place within a tenth of a degree. The ratio table follows the output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Features.h"
#include "GenCommon.h"
#include "KWDIndex.h"
#include "Keyword.h"
#include "QuorvanePath.h"
#include "bench_common.h"
#include "mathvoro.h"

namespace {

// Loaded once and shared by the four keyword benchmarks. keywords and folded run parallel to the
// entries of the index, so position i means the same entry in all three. An early return from the
// constructor leaves ready false, and each benchmark then skips with an error.
struct Data {
    KWDIndexQuery index;
    std::vector<std::string> keywords;  // as stored, in file order
    // std::lower_bound searches this without sorting it first, so it relies on the file order
    // being ascending by these folded, upper-cased keys.
    std::vector<std::string> folded;    // folded and upper-cased, the reference's keys
    std::vector<std::string> keys;      // the keys looked up: every 7th keyword
    bool ready = false;

    Data() {
        // Comes before the loop below because FoldedText is called there for every keyword.
        if (!gencommon::UseResourceFoldingTable(QUORVANE_SOURCE_DIR "/quorvane/res", nullptr)) return;
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        const char* path = QuorvanePath::GetPath("media:Find:find_all.kwd");
        if (path == nullptr || !index.Open(path, 0)) return;
        char text[300];
        for (long i = 0; i < index.GetCount(); ++i) {
            index.GetText(text, sizeof text, i);
            keywords.push_back(text);
            std::string f = FoldedText(text);
            // The cast to unsigned char matters for bytes above 127: where char is signed they
            // would reach toupper as negative values, which is undefined.
            for (char& c : f) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            folded.push_back(f);
        }
        // Spreads the lookups over the whole index: 20 keywords would give entries 0, 7 and 14.
        for (std::size_t k = 0; k < keywords.size(); k += 7) keys.push_back(keywords[k]);
        // Also guards the benchmarks' modulo: once ready is true, keys.size() and the number of
        // keywords are not zero.
        ready = !keys.empty();
    }
};

// Built on the first call, which each benchmark makes before its timed loop, so loading the index
// is not measured.
Data& D() {
    static Data data;
    return data;
}

void BM_KwdFind(benchmark::State& state) {
    Data& d = D();
    if (!d.ready) return state.SkipWithError("media:Find:find_all.kwd not installed");
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.index.Find(d.keys[k].c_str()));
        k = (k + 1) % d.keys.size();
    }
}
BENCHMARK(BM_KwdFind)->Name("find/KWDIndexQuery::Find");

void BM_LowerBound(benchmark::State& state) {
    Data& d = D();
    if (!d.ready) return state.SkipWithError("media:Find:find_all.kwd not installed");
    std::size_t k = 0;
    for (auto _ : state) {
        // The key is folded as Find folds it; the keys in memory were folded beforehand.
        std::string key = FoldedText(d.keys[k]);
        // Must stay the same transformation as in Data's constructor, or the key would not compare
        // properly with the folded entries.
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        benchmark::DoNotOptimize(std::lower_bound(d.folded.begin(), d.folded.end(), key) - d.folded.begin());
        k = (k + 1) % d.keys.size();
    }
}
BENCHMARK(BM_LowerBound)->Name("find/std::lower_bound");

void BM_KwdGetText(benchmark::State& state) {
    Data& d = D();
    if (!d.ready) return state.SkipWithError("media:Find:find_all.kwd not installed");
    char text[300];
    long i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.index.GetText(text, sizeof text, i));
        // Jumps through the index rather than reading neighbours: with 1000 entries i goes 0, 97,
        // ... 970, then 67. As 97 is prime, every entry is reached unless the count is a multiple
        // of 97. BM_VectorText takes the same steps.
        i = (i + 97) % d.index.GetCount();
    }
}
BENCHMARK(BM_KwdGetText)->Name("text/KWDIndexQuery::GetText");

void BM_VectorText(benchmark::State& state) {
    Data& d = D();
    if (!d.ready) return state.SkipWithError("media:Find:find_all.kwd not installed");
    char text[300];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& s = d.keywords[i];
        // Leaves one byte for the terminator: at most 299 characters go into the 300-byte buffer.
        const std::size_t n = std::min(s.size(), sizeof text - 1);
        std::memcpy(text, s.data(), n);
        text[n] = 0;
        benchmark::DoNotOptimize(text);
        i = (i + 97) % d.keywords.size();
    }
}
BENCHMARK(BM_VectorText)->Name("text/std::vector");

// Keeps just the path and the lookup points. Each place benchmark opens its own Features on that
// path before its timed loop.
struct Towns {
    std::string path;
    std::vector<std::pair<float, float>> points;  // places to look up: the towns themselves, moved a little
    bool ready = false;
    Towns() {
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        const char* p = QuorvanePath::GetPath("catalogs:features:cities.top");
        if (p == nullptr) return;
        path = p;
        Features towns(path.c_str());
        // The fixed seed makes the same picks in every run on the same file, so both place
        // benchmarks and later runs look up the same points.
        std::mt19937 random(7);
        for (int k = 0; k < 200; ++k) {
            // Records that cannot be read are passed over, so there may be fewer than 200 points,
            // and a town can be drawn twice.
            if (towns.ReadRecord(static_cast<int>(random() % static_cast<unsigned>(towns.Count()))) == nullptr) continue;
            // The shift of 0.03 degrees in both coordinates is at most about 0.042 degrees of arc,
            // so the town itself stays inside the scan's limit of a tenth of a degree.
            points.push_back({towns.GetValue(0) + 0.03f, towns.GetValue(1) - 0.03f});
        }
        ready = !points.empty();
    }
};

Towns& T() {
    static Towns towns;
    return towns;
}

void BM_FindAt(benchmark::State& state) {
    Towns& t = T();
    if (!t.ready) return state.SkipWithError("catalogs:features:cities.top not installed");
    Features towns(t.path.c_str());
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(towns.FindAt(t.points[k].first, t.points[k].second));
        k = (k + 1) % t.points.size();
    }
}
BENCHMARK(BM_FindAt)->Name("place/Features::FindAt");

// The linear scan reads the same block (LoadAll) and measures the angle to every place.
void BM_LinearScan(benchmark::State& state) {
    Towns& t = T();
    if (!t.ready) return state.SkipWithError("catalogs:features:cities.top not installed");
    Features towns(t.path.c_str());
    constexpr double kDegree = 0.01745329251994278;
    std::size_t k = 0;
    for (auto _ : state) {
        // Inside the loop, so its cost counts in every iteration. After SkipWithError the loop has
        // to be left explicitly, hence the return.
        if (!towns.LoadAll()) return state.SkipWithError("cannot load");
        // The stored pair is swapped here: value 1 goes before value 0, as in q below, so that
        // both directions are built alike.
        const double p[3] = {1.0, t.points[k].second * kDegree, t.points[k].first * kDegree};
        double a[3];
        sfp(p, a);
        int best = -1;
        // Starting at the limit makes it the search radius: best stays -1 when no place is nearer
        // than 0.1 degree. The strict comparison below keeps the earlier record on a tie.
        double bestAngle = 0.1 * kDegree;
        for (int i = 0; i < towns.Count(); ++i) {
            // Selects record i for the GetValue calls that follow, so it has to come first.
            if (towns.GetLoadedRecord(i) == nullptr) continue;
            const double q[3] = {1.0, towns.GetValue(1) * kDegree, towns.GetValue(0) * kDegree};
            double b[3];
            sfp(q, b);
            const double angle = VectorsAngle(a, b);
            if (angle < bestAngle) bestAngle = angle, best = i;
        }
        benchmark::DoNotOptimize(best);
        k = (k + 1) % t.points.size();
    }
}
BENCHMARK(BM_LinearScan)->Name("place/linear scan");

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Collects the times during the run for the ratios printed below, which look them up by the
    // names given with Name() at registration; the two spellings must agree.
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nReference time over ours (above 1: ours is faster):\n");
    std::printf("  KWDIndexQuery::Find    vs std::lower_bound in memory %s\n",
                reporter.Ratio("find/KWDIndexQuery::Find", "find/std::lower_bound", "      -").c_str());
    std::printf("  KWDIndexQuery::GetText vs std::vector in memory      %s\n",
                reporter.Ratio("text/KWDIndexQuery::GetText", "text/std::vector", "      -").c_str());
    std::printf("  Features::FindAt       vs linear scan                %s\n",
                reporter.Ratio("place/Features::FindAt", "place/linear scan", "      -").c_str());
    return 0;
}
