// EvenOddCoverage: how much of each pixel closed polygons cover when filled by the even-odd
// rule, row by row from the top, for soft fills written straight into a picture's bits.
// Each row is sampled on four lines (a quarter of a pixel apart, on the quarters' centres),
// and along each line the covered spans are taken exactly, so a pixel's coverage is the
// fraction of its four sample segments inside.
#ifndef QVENGINE_EVEN_ODD_COVERAGE_H
#define QVENGINE_EVEN_ODD_COVERAGE_H

#include <vector>

#include "Scene.h"

namespace QvDoc {

class EvenOddCoverage {
public:
    EvenOddCoverage(int width, int height);

    // A closed ring (its last point joins its first), added before the first row is asked for. Rings of any orientation, nested or
    // crossing, and points far outside the picture are all taken; non-finite points are not.
    void AddRing(const std::vector<ScenePoint>& ring);

    // The next row's coverage, rows 0 to height − 1 in turn: runs of pixels [first, last)
    // of one coverage (0…1), left to right, apart from each other; pixels outside them are
    // not covered. No run for a row the polygons miss. Runs of more than one pixel lie
    // between the polygons' edges; a pixel an edge passes through is a run of its own.
    struct Span {
        int first, last;
        float cover;
    };
    const std::vector<Span>& NextRow();

    static constexpr int kSamples = 4;  // sample lines a row

private:
    struct Edge {
        double y0, y1, x0, slope;  // y0 < y1; x at y is x0 + (y − y0) · slope
    };
    void Start();

    int m_width, m_height;
    int m_row = 0;
    bool m_started = false;
    std::vector<Edge> m_edges;       // sorted by y0 once rows are asked for
    std::size_t m_nextEdge = 0;      // the first edge not yet active
    struct Active {
        double x;  // where the edge crosses the sample line
        const Edge* edge;
    };
    std::vector<Active> m_active;  // the edges crossing the sample line, left to right
    std::vector<std::pair<double, double>> m_spans;  // the row's covered spans, all its lines
    struct End {
        double x;
        float weight;  // a line's share at a span's start, less it at its end
    };
    std::vector<End> m_ends;
    std::vector<Span> m_rowSpans;
};

}  // namespace QvDoc

#endif  // QVENGINE_EVEN_ODD_COVERAGE_H
