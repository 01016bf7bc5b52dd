// EvenOddCoverage: the covered spans of each sample line, from the edges that cross it, and
// the row's runs of one coverage between the spans' ends.
#include "EvenOddCoverage.h"

#include <algorithm>
#include <cmath>

namespace QvDoc {

EvenOddCoverage::EvenOddCoverage(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)) {}

void EvenOddCoverage::AddRing(const std::vector<ScenePoint>& ring) {
    if (m_started)
        return;  // the active edges point into the list
    const std::size_t n = ring.size();
    for (std::size_t k = 0; k < n && n >= 2; ++k) {
        const ScenePoint& a = ring[k];
        const ScenePoint& b = ring[(k + 1) % n];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) || a.y == b.y)
            continue;
        Edge e;
        const bool down = a.y < b.y;
        e.y0 = down ? a.y : b.y;
        e.y1 = down ? b.y : a.y;
        e.x0 = down ? a.x : b.x;
        e.slope = (static_cast<double>(down ? b.x : a.x) - e.x0) / (e.y1 - e.y0);
        if (e.y1 > 0 && e.y0 < m_height)
            m_edges.push_back(e);
    }
}

void EvenOddCoverage::Start() {
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    m_started = true;
}

const std::vector<EvenOddCoverage::Span>& EvenOddCoverage::NextRow() {
    if (!m_started)
        Start();
    m_rowSpans.clear();
    m_spans.clear();
    if (m_row >= m_height)
        return m_rowSpans;
    const int y = m_row++;
    const double w = m_width;
    // A row no edge reaches is empty.
    if (m_active.empty() && (m_nextEdge == m_edges.size() || m_edges[m_nextEdge].y0 > y + 1.0))
        return m_rowSpans;
    // Each sample line: the edges crossing it (an edge holds its upper end, not its lower,
    // so a vertex between two edges counts once), their crossings in order, covered between
    // the first and second, the third and fourth, and so on.
    for (int k = 0; k < kSamples; ++k) {
        const double ys = y + (k + 0.5) / kSamples;
        std::size_t kept = 0;
        for (const Active& a : m_active)
            if (a.edge->y1 > ys)
                m_active[kept++] = {a.edge->x0 + (ys - a.edge->y0) * a.edge->slope, a.edge};
        m_active.resize(kept);
        for (; m_nextEdge < m_edges.size() && m_edges[m_nextEdge].y0 <= ys; ++m_nextEdge) {
            const Edge& e = m_edges[m_nextEdge];
            if (e.y1 > ys)
                m_active.push_back({e.x0 + (ys - e.y0) * e.slope, &e});
        }
        // The crossings keep their order from line to line but where edges cross: an
        // insertion sort of the previous order is close to one pass.
        for (std::size_t i = 1; i < m_active.size(); ++i) {
            const Active a = m_active[i];
            std::size_t j = i;
            for (; j > 0 && m_active[j - 1].x > a.x; --j)
                m_active[j] = m_active[j - 1];
            m_active[j] = a;
        }
        // When every edge crossing the row runs through the whole row, upright or wholly
        // left or right of the picture there, and none starts in it, the other lines give
        // the same spans (an edge off the picture counts at its side): they are taken once
        // more for each.
        const double last = y + (kSamples - 0.5) / kSamples;
        bool same = k == 0 && (m_nextEdge == m_edges.size() || m_edges[m_nextEdge].y0 > last);
        for (std::size_t i = 0; same && i < m_active.size(); ++i) {
            const Edge& e = *m_active[i].edge;
            const double x0 = m_active[i].x, x1 = e.x0 + (last - e.y0) * e.slope;
            same = e.y1 > last && (e.slope == 0 || std::max(x0, x1) <= 0 || std::min(x0, x1) >= w);
        }
        for (std::size_t i = 0; i + 1 < m_active.size(); i += 2) {
            const double a = std::clamp(m_active[i].x, 0.0, w), b = std::clamp(m_active[i + 1].x, 0.0, w);
            if (b > a)
                for (int copies = same ? kSamples : 1; copies > 0; --copies)
                    m_spans.push_back({a, b});
        }
        if (same)
            break;
    }
    if (m_spans.empty())
        return m_rowSpans;
    // A span [a, b) of a line adds a quarter to every pixel from a to b, and a's and b's own
    // pixels in proportion to their part of it. In x order, the ends of all spans split the
    // row into runs of one coverage, each end's pixel taken on its own.
    constexpr float kWeight = 1.0f / kSamples;
    m_ends.clear();
    for (const auto& [a, b] : m_spans) {
        m_ends.push_back({a, kWeight});
        m_ends.push_back({b, -kWeight});
    }
    std::sort(m_ends.begin(), m_ends.end(), [](const End& p, const End& q) { return p.x < q.x; });
    float level = 0;  // the coverage between ends
    int from = 0;     // the first pixel not yet given
    for (std::size_t e = 0; e < m_ends.size();) {
        const int px = std::min(static_cast<int>(m_ends[e].x), m_width - 1);
        if (px > from && level > 1e-4f)
            m_rowSpans.push_back({from, px, std::min(level, 1.0f)});
        float here = level, step = 0;
        for (; e < m_ends.size() && std::min(static_cast<int>(m_ends[e].x), m_width - 1) == px; ++e) {
            here += m_ends[e].weight * static_cast<float>(px + 1 - m_ends[e].x);
            step += m_ends[e].weight;
        }
        level += step;
        if (here > 1e-4f)
            m_rowSpans.push_back({px, px + 1, std::min(here, 1.0f)});
        from = px + 1;
    }
    return m_rowSpans;
}

}  // namespace QvDoc
