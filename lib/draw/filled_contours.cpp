#include "draw/filled_contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace fenplot::draw {

int band_of(double value, std::span<const double> levels) {
    if (!std::isfinite(value)) return -2;
    // The last band is closed at its top, so the highest level's own value still lies in it.
    if (value == levels.back()) return int(levels.size()) - 2;
    return int(std::upper_bound(levels.begin(), levels.end(), value) - levels.begin()) - 1;
}

double edge_crossing(double a, double b, double level) {
    const double t = std::fabs(a - level) / std::fabs(b - a);
    // Values so far apart that their difference overflows still cross inside the edge.
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.5;
}

namespace {

// Edges of a cell in the order of the walk round it (anticlockwise in user coordinates).
enum Edge : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct BoundaryPoint {
    Vertex v;
    int level; // -1: a corner
    int edge;  // the crossing's edge; for a corner, the edge that starts there
};

struct Node {
    double x, y, value;
    int band;
};

// One cell's boundary with its crossings, the band of each arc and the chord partners.
class Cell {
public:
    explicit Cell(std::span<const double> levels) : m_levels(levels) {}

    // Corners bottom-left, bottom-right, top-right, top-left.
    void build(const std::array<Node, 4>& c) {
        m_points.clear();
        m_arc_band.clear();
        int band = c[0].band;
        // A corner carries the edge that starts at it, so that each arc of the walk knows
        // its edge.
        auto corner = [&](const Node& n, int edge) {
            m_points.push_back({{n.x, n.y}, -1, edge});
            band = n.band;
            m_arc_band.push_back(band);
        };
        // The crossings of the edge from a to b (a the left or bottom node, so that both
        // cells sharing the edge compute the same points), walked from a to b or back.
        auto crossings = [&](const Node& a, const Node& b, int edge, bool backwards) {
            if (a.band == b.band) return;
            const int lo = std::min(a.band, b.band) + 1, hi = std::max(a.band, b.band);
            // Walking from a to b meets the levels from a's band towards b's.
            const bool ascending = (a.band < b.band) != backwards;
            for (int s = 0; s <= hi - lo; ++s) {
                const int k = ascending ? lo + s : hi - s;
                const double t = edge_crossing(a.value, b.value, m_levels[std::size_t(k)]);
                m_points.push_back({{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, k, edge});
                band = band == k - 1 ? k : k - 1;
                m_arc_band.push_back(band);
            }
        };
        corner(c[0], Bottom);
        crossings(c[0], c[1], Bottom, false);
        corner(c[1], Right);
        crossings(c[1], c[2], Right, false);
        corner(c[2], Top);
        crossings(c[3], c[2], Top, true);
        corner(c[3], Left);
        crossings(c[0], c[3], Left, true);
        pair_chords();
    }

    bool whole() const { return m_points.size() == 4; }
    std::size_t size() const { return m_points.size(); }
    const BoundaryPoint& point(std::size_t p) const { return m_points[p]; }
    int arc_band(std::size_t p) const { return m_arc_band[p]; }
    std::size_t partner(std::size_t p) const { return m_partner[p]; }

private:
    void pair_chords() {
        m_partner.assign(m_points.size(), 0);
        // The walk meets each level at most once per edge; a level crossing all four edges
        // is a saddle.
        for (std::size_t p = 0; p < m_points.size(); ++p) {
            const int k = m_points[p].level;
            if (k < 0) continue;
            bool first = true;
            for (std::size_t q = 0; q < p && first; ++q) first = m_points[q].level != k;
            if (!first) continue;
            std::array<std::size_t, 4> slots{};
            std::array<bool, 4> on{};
            for (std::size_t q = p; q < m_points.size(); ++q)
                if (m_points[q].level == k) {
                    slots[std::size_t(m_points[q].edge)] = q;
                    on[std::size_t(m_points[q].edge)] = true;
                }
            if (on[Bottom] && on[Right] && on[Top] && on[Left]) {
                // The drawer's saddle: left-bottom and top-right cut off the bottom-left
                // and top-right corners.
                link(slots[Left], slots[Bottom]);
                link(slots[Top], slots[Right]);
                continue;
            }
            std::size_t ends[2] = {0, 0};
            int found = 0;
            for (int e = 0; e < 4; ++e)
                if (on[std::size_t(e)] && found < 2) ends[found++] = slots[std::size_t(e)];
            if (found == 2) link(ends[0], ends[1]);
        }
    }
    void link(std::size_t a, std::size_t b) {
        m_partner[a] = b;
        m_partner[b] = a;
    }

    std::span<const double> m_levels;
    std::vector<BoundaryPoint> m_points;
    std::vector<int> m_arc_band;
    std::vector<std::size_t> m_partner;
};

bool drawn(int band, int n, BandRange range) {
    if (band == -1) return range.below;
    if (band == n - 1) return range.above;
    return band >= 0 && band < n - 1;
}

constexpr std::size_t none = std::size_t(-1);

// A piece of one cell: its polygon (anticlockwise), and where its side on the cell's left
// and right edge begins in it (none when it has none): the left side runs down from
// points[left] to points[left + 1], the right side up from points[right] to points[right + 1].
struct Piece {
    int band = 0;
    std::vector<Vertex> points;
    std::size_t left = none, right = none;
};

// The band pieces of one cell: each face of the cell cut by its chords, found by walking
// the boundary and jumping along a chord at each crossing. A band meets an edge in one
// interval, so a piece has at most one side on each edge.
void cell_pieces(const Cell& cell, int n, BandRange range, std::vector<char>& visited,
                 std::vector<Piece>& pieces) {
    const std::size_t m = cell.size();
    visited.assign(m, 0);
    pieces.clear();
    for (std::size_t start = 0; start < m; ++start) {
        if (visited[start]) continue;
        Piece piece;
        piece.band = cell.arc_band(start);
        std::size_t q = start;
        // Each arc is visited once, so the walk ends within m steps.
        for (std::size_t guard = 0; guard <= m; ++guard) {
            visited[q] = 1;
            if (cell.point(q).edge == Left) piece.left = piece.points.size();
            if (cell.point(q).edge == Right) piece.right = piece.points.size();
            piece.points.push_back(cell.point(q).v);
            std::size_t next = (q + 1) % m;
            if (cell.point(next).level >= 0) {
                piece.points.push_back(cell.point(next).v);
                next = cell.partner(next);
            }
            q = next;
            if (q == start) break;
        }
        if (drawn(piece.band, n, range) && piece.points.size() >= 3)
            pieces.push_back(std::move(piece));
    }
}

bool same(Vertex a, Vertex b) {
    return a.x == b.x && a.y == b.y;
}

// The pieces of one row of cells joined across the cells' shared edges: a piece whose left
// side is the right side of an open polygon of its band (the same two points: both cells
// computed them from the same nodes) continues it. Open polygons keep their right side as
// the closing edge, from back() (lower) to front() (upper), so joining only adds at the ends.
class RowJoiner {
public:
    explicit RowJoiner(BandSink& sink) : m_sink(sink) {}

    void add(Piece& piece) {
        const std::vector<Vertex>& p = piece.points;
        const std::size_t n = p.size();
        auto at = [&](std::size_t k) { return p[k % n]; };
        Open* host = nullptr;
        if (piece.left != none && !same(at(piece.left), at(piece.left + 1)) &&
            m_sink.joins(at(piece.left + 1), at(piece.left)))
            for (Open& o : m_open)
                if (!o.used && o.band == piece.band && same(o.ring.back(), at(piece.left + 1)) &&
                    same(o.ring.front(), at(piece.left)))
                    host = &o;
        const bool right = piece.right != none && !same(at(piece.right), at(piece.right + 1));
        if (!host) {
            if (!right) return emit(piece.band, p.begin(), p.end());
            Open open{piece.band, {}, false};
            for (std::size_t k = 1; k <= n; ++k) open.ring.push_back(at(piece.right + k));
            m_next.push_back(std::move(open));
            return;
        }
        host->used = true;
        const std::size_t l = piece.left;
        if (!right) {
            // Closed: the host, then the piece from below its left side round to above it.
            std::vector<Vertex> closed(host->ring.begin(), host->ring.end());
            for (std::size_t k = l + 2; k < l + n; ++k) closed.push_back(at(k));
            return emit(piece.band, closed.begin(), closed.end());
        }
        // The piece's part after its right side up to its left side goes in front, the part
        // after its left side up to its right side behind: its right side closes the ring.
        const std::size_t r = piece.right;
        Open open{piece.band, std::move(host->ring), false};
        const std::size_t tail = (l + n - (r + 1) % n) % n; // points r + 1 .. l - 1
        for (std::size_t k = 0; k < tail; ++k) open.ring.push_front(at(l + n - 1 - k));
        const std::size_t head = (r + n - (l + 2) % n) % n + 1; // points l + 2 .. r
        for (std::size_t k = 0; k < head; ++k) open.ring.push_back(at(l + 2 + k));
        m_next.push_back(std::move(open));
    }

    // A cell wholly in one band, from x0 to x1 and y0 to y1 (the common case, without the
    // walk round the cell): it continues the open polygon that ends on its left edge.
    void add_whole(int band, double x0, double x1, double y0, double y1) {
        // (Joining whole cells is always safe: their top and bottom stay straight lines
        // when rounded, so the ring cannot fold.)
        for (Open& o : m_open)
            if (!o.used && o.band == band && same(o.ring.back(), {x0, y0}) &&
                same(o.ring.front(), {x0, y1})) {
                o.used = true;
                Open open{band, std::move(o.ring), false};
                open.ring.push_front({x1, y1});
                open.ring.push_back({x1, y0});
                m_next.push_back(std::move(open));
                return;
            }
        Open open{band, {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}}, false};
        m_next.push_back(std::move(open));
    }

    // After each cell: polygons no piece of it continued are done.
    void end_cell() {
        for (Open& o : m_open)
            if (!o.used) emit(o.band, o.ring.begin(), o.ring.end());
        m_open.swap(m_next);
        m_next.clear();
    }
    // After a row's last cell: what reaches the grid's right edge is done too.
    void end_row() { end_cell(); }

private:
    struct Open {
        int band;
        std::deque<Vertex> ring;
        bool used;
    };

    // Emits the polygon without repeated points and without the points that lie inside a
    // straight axis-parallel run (the joins leave them on the cells' top and bottom edges).
    template <typename It>
    void emit(int band, It first, It last) {
        m_kept.clear();
        // m lies strictly between a and v on one horizontal or vertical line.
        auto inside_run = [](Vertex a, Vertex m, Vertex v) {
            return (a.x == m.x && m.x == v.x && (m.y - a.y) * (v.y - m.y) > 0) ||
                   (a.y == m.y && m.y == v.y && (m.x - a.x) * (v.x - m.x) > 0);
        };
        for (It it = first; it != last; ++it) {
            const Vertex v = *it;
            if (!m_kept.empty() && same(m_kept.back(), v)) continue;
            while (m_kept.size() >= 2 && inside_run(m_kept[m_kept.size() - 2], m_kept.back(), v))
                m_kept.pop_back();
            m_kept.push_back(v);
        }
        if (m_kept.size() > 1 && same(m_kept.back(), m_kept.front())) m_kept.pop_back();
        if (m_kept.size() >= 3) m_sink.band_polygon(band, m_kept);
    }

    BandSink& m_sink;
    std::vector<Open> m_open, m_next;
    std::vector<Vertex> m_kept;
};

// The four corners of cell (j, i), or false when a node is not finite.
bool corners(const GridData& grid, std::span<const double> levels, std::size_t j, std::size_t i,
             std::array<Node, 4>& c) {
    const double x0 = grid.x[j], x1 = grid.x[j + 1], y0 = grid.y[i], y1 = grid.y[i + 1];
    const double v[4] = {grid.value(j, i), grid.value(j + 1, i), grid.value(j + 1, i + 1),
                         grid.value(j, i + 1)};
    const double xs[4] = {x0, x1, x1, x0};
    const double ys[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 4; ++k) {
        const int band = band_of(v[k], levels);
        if (band == -2) return false;
        c[std::size_t(k)] = {xs[k], ys[k], v[k], band};
    }
    return true;
}

} // namespace

void trace_bands(const GridData& grid, std::span<const double> levels, BandRange range,
                 BandSink& sink) {
    const int n = int(levels.size());
    Cell cell(levels);
    std::vector<char> visited;
    std::vector<Piece> pieces;
    std::array<Node, 4> c;
    RowJoiner joiner(sink);
    for (std::size_t i = 0; i + 1 < grid.ny(); ++i) {
        for (std::size_t j = 0; j + 1 < grid.nx(); ++j) {
            if (corners(grid, levels, j, i, c)) {
                const int band = c[0].band;
                if (c[1].band == band && c[2].band == band && c[3].band == band) {
                    if (drawn(band, n, range))
                        joiner.add_whole(band, c[0].x, c[1].x, c[0].y, c[2].y);
                    joiner.end_cell();
                    continue;
                }
                cell.build(c);
                cell_pieces(cell, n, range, visited, pieces);
                for (Piece& piece : pieces) joiner.add(piece);
            }
            joiner.end_cell();
        }
        joiner.end_row();
    }
}

namespace {

struct Segment {
    std::uint64_t key[2];
    Vertex v[2];
    int level;
};

} // namespace

void trace_level_lines(const GridData& grid, std::span<const double> levels, LevelLineSink& sink) {
    const std::uint64_t nx = grid.nx(), n = levels.size();
    // A crossing is named by its edge (horizontal edges even, vertical ones odd) and level.
    auto key = [&](std::size_t j, std::size_t i, int edge, int level) {
        std::uint64_t e;
        switch (edge) {
        case Bottom:
            e = (i * nx + j) << 1;
            break;
        case Top:
            e = ((i + 1) * nx + j) << 1;
            break;
        case Left:
            e = ((i * nx + j) << 1) | 1;
            break;
        default:
            e = ((i * nx + j + 1) << 1) | 1;
            break;
        }
        return e * n + std::uint64_t(level);
    };
    std::vector<Segment> segments;
    Cell cell(levels);
    std::array<Node, 4> c;
    for (std::size_t i = 0; i + 1 < grid.ny(); ++i) {
        for (std::size_t j = 0; j + 1 < grid.nx(); ++j) {
            if (!corners(grid, levels, j, i, c)) continue;
            cell.build(c);
            if (cell.whole()) continue;
            // Each chord once, from the crossing met first on the walk.
            for (std::size_t p = 0; p < cell.size(); ++p) {
                const BoundaryPoint& a = cell.point(p);
                if (a.level < 0 || cell.partner(p) < p) continue;
                const BoundaryPoint& b = cell.point(cell.partner(p));
                segments.push_back({{key(j, i, a.edge, a.level), key(j, i, b.edge, a.level)},
                                    {a.v, b.v},
                                    a.level});
            }
        }
    }
    std::unordered_map<std::uint64_t, std::array<std::size_t, 3>> ends;
    std::unordered_map<std::uint64_t, int> degree;
    for (std::size_t s = 0; s < segments.size(); ++s)
        for (int side = 0; side < 2; ++side) {
            int& d = degree[segments[s].key[side]];
            if (d < 3) ends[segments[s].key[side]][std::size_t(d)] = s;
            ++d;
        }
    std::vector<char> used(segments.size(), 0);
    std::vector<Vertex> line;
    // The segment joined to s at the point `at`, when exactly two meet there.
    auto neighbour = [&](std::size_t s, std::uint64_t at) -> std::ptrdiff_t {
        if (degree[at] != 2) return -1;
        const auto& e = ends[at];
        const std::size_t other = e[0] == s ? e[1] : e[0];
        return used[other] ? -1 : std::ptrdiff_t(other);
    };
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (used[s]) continue;
        used[s] = 1;
        // Back from the segment's first end, then forwards from its second.
        std::vector<Vertex> back;
        std::uint64_t at = segments[s].key[0];
        std::size_t current = s;
        for (std::ptrdiff_t o; (o = neighbour(current, at)) >= 0;) {
            const Segment& g = segments[std::size_t(o)];
            used[std::size_t(o)] = 1;
            const int far = g.key[0] == at ? 1 : 0;
            back.push_back(g.v[far]);
            at = g.key[far];
            current = std::size_t(o);
        }
        line.assign(back.rbegin(), back.rend());
        line.push_back(segments[s].v[0]);
        line.push_back(segments[s].v[1]);
        at = segments[s].key[1];
        current = s;
        for (std::ptrdiff_t o; (o = neighbour(current, at)) >= 0;) {
            const Segment& g = segments[std::size_t(o)];
            used[std::size_t(o)] = 1;
            const int far = g.key[0] == at ? 1 : 0;
            line.push_back(g.v[far]);
            at = g.key[far];
            current = std::size_t(o);
        }
        sink.level_line(segments[s].level, line);
    }
}

} // namespace fenplot::draw
