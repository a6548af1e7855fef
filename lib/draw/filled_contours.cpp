#include "draw/filled_contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>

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
        enum class Walk { Forward, Backward };
        auto crossings = [&](const Node& a, const Node& b, int edge, Walk walk) {
            if (a.band == b.band) return;
            const int lo = std::min(a.band, b.band) + 1, hi = std::max(a.band, b.band);
            // Walking from a to b meets the levels from a's band towards b's.
            const bool ascending = (a.band < b.band) != (walk == Walk::Backward);
            for (int s = 0; s <= hi - lo; ++s) {
                const int k = ascending ? lo + s : hi - s;
                const double t = edge_crossing(a.value, b.value, m_levels[std::size_t(k)]);
                m_points.push_back({{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, k, edge});
                band = band == k - 1 ? k : k - 1;
                m_arc_band.push_back(band);
            }
        };
        corner(c[0], Bottom);
        crossings(c[0], c[1], Bottom, Walk::Forward);
        corner(c[1], Right);
        crossings(c[1], c[2], Right, Walk::Forward);
        corner(c[2], Top);
        crossings(c[3], c[2], Top, Walk::Backward);
        corner(c[3], Left);
        crossings(c[0], c[3], Left, Walk::Backward);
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

// A point of a band's boundary, named by what it is: a grid node, or the crossing of a
// level with a cell edge (both cells of the edge name it alike).
struct Key {
    std::uint64_t place; // node: 2 * index; crossing: 2 * (2 * edge + vertical) + 1
    std::int32_t level;  // the crossing's level; -1 for a node
    friend auto operator<=>(const Key&, const Key&) = default;
};

// A directed piece of a band's boundary, with the band on its left: a side on the edge of
// what is drawn, or a chord of the band's lower or upper level.
struct BoundaryEdge {
    enum Kind : std::uint8_t { Side, Lower, Upper };
    Key from, to;
    Vertex at; // the point `from`
    Kind kind;
};

bool same(Vertex a, Vertex b) {
    return a.x == b.x && a.y == b.y;
}

// m lies strictly between a and v on one horizontal or vertical line.
bool inside_run(Vertex a, Vertex m, Vertex v) {
    return (a.x == m.x && m.x == v.x && (m.y - a.y) * (v.y - m.y) > 0) ||
           (a.y == m.y && m.y == v.y && (m.x - a.x) * (v.x - m.x) > 0);
}

// Appends the ring without repeated points and without the points inside straight
// axis-parallel runs (along the grid's edges every cell leaves a corner); false when less
// than a triangle is left.
bool append_ring(std::span<const Vertex> ring, std::vector<Vertex>& out) {
    const std::size_t base = out.size();
    for (const Vertex& v : ring) {
        if (out.size() > base && same(out.back(), v)) continue;
        while (out.size() >= base + 2 && inside_run(out[out.size() - 2], out.back(), v))
            out.pop_back();
        out.push_back(v);
    }
    // The same where the ring closes.
    std::size_t first = base;
    for (bool again = true; again && out.size() - first >= 3;) {
        again = false;
        if (same(out.back(), out[first]) ||
            inside_run(out[out.size() - 2], out.back(), out[first])) {
            out.pop_back();
            again = true;
        } else if (inside_run(out.back(), out[first], out[first + 1])) {
            ++first;
            again = true;
        }
    }
    if (out.size() - first < 3) {
        out.resize(base);
        return false;
    }
    out.erase(out.begin() + std::ptrdiff_t(base), out.begin() + std::ptrdiff_t(first));
    return true;
}

// Joins one band's boundary edges into closed rings: every point has as many edges leaving
// as arriving, so a walk from any edge comes back to its start. Where a band touches itself
// at a point, any pairing of the edges there gives the same region.
void link_rings(int band, std::vector<BoundaryEdge>& edges, BandSink& sink) {
    if (edges.empty()) return;
    // The edges leaving each point, found through an open-addressing table of the points
    // (the edges leaving one point chained behind its slot); each edge's successor is then
    // an edge leaving the point it arrives at, each taken once.
    constexpr std::size_t none = std::size_t(-1);
    std::size_t slots = 16;
    while (slots < 2 * edges.size()) slots <<= 1;
    const std::size_t mask = slots - 1;
    auto hash = [&](const Key& k) {
        std::uint64_t h = k.place * 0x9E3779B97F4A7C15ull ^
                          (std::uint64_t(std::uint32_t(k.level)) * 0xC2B2AE3D27D4EB4Full);
        return std::size_t(h ^ (h >> 29)) & mask;
    };
    // A slot keeps an edge of its point for good (probes compare against it) and the head of
    // the chain of that point's edges not taken yet.
    std::vector<std::size_t> table(slots, none), head(slots, none), chained(edges.size(), none);
    auto slot_of = [&](const Key& k) {
        std::size_t slot = hash(k);
        while (table[slot] != none && !(edges[table[slot]].from == k)) slot = (slot + 1) & mask;
        return slot;
    };
    for (std::size_t e = 0; e < edges.size(); ++e) {
        const std::size_t slot = slot_of(edges[e].from);
        table[slot] = e;
        chained[e] = head[slot];
        head[slot] = e;
    }
    std::vector<std::size_t> next(edges.size(), none);
    for (std::size_t e = 0; e < edges.size(); ++e) {
        const std::size_t slot = slot_of(edges[e].to);
        if (head[slot] == none) continue; // cannot happen: every point is left as often
        next[e] = head[slot];
        head[slot] = chained[head[slot]];
    }
    std::vector<Vertex> ring, points;
    std::vector<std::uint32_t> sizes;
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (next[start] == none) continue; // used, or (it cannot happen) without a successor
        ring.clear();
        std::size_t e = start;
        for (std::size_t guard = 0; guard < edges.size() && e != none; ++guard) {
            ring.push_back(edges[e].at);
            const std::size_t following = next[e];
            next[e] = none;
            if (following == start) break;
            e = following;
        }
        const std::size_t before = points.size();
        if (append_ring(ring, points)) sizes.push_back(std::uint32_t(points.size() - before));
    }
    if (!sizes.empty()) sink.band_rings(band, points, sizes);
}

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
    const std::size_t nx = grid.nx(), ny = grid.ny();
    // The bands of the nodes of rows i - 1 .. i + 2, in a ring of four rows, and whether a
    // row holds a value that is not finite.
    std::array<std::vector<int>, 4> band_rows;
    std::array<std::size_t, 4> row_of;
    std::array<bool, 4> row_holes{};
    row_of.fill(std::size_t(-1));
    auto bands = [&](std::size_t r) -> const int* {
        std::vector<int>& row = band_rows[r % 4];
        if (row_of[r % 4] != r) {
            row.resize(nx);
            const double* values = grid.row(r);
            bool holes = false;
            // Neighbours mostly share a band: try the last one's before searching.
            int last = -3;
            for (std::size_t j = 0; j < nx; ++j) {
                const double v = values[j];
                const bool inside_last = last >= 0 && last + 2 < n &&
                                         v >= levels[std::size_t(last)] &&
                                         v < levels[std::size_t(last) + 1];
                row[j] = last = inside_last ? last : band_of(v, levels);
                holes = holes || last == -2;
            }
            row_of[r % 4] = r;
            row_holes[r % 4] = holes;
        }
        return row.data();
    };
    auto row_has_holes = [&](std::ptrdiff_t r) {
        return r >= 0 && std::size_t(r) < ny &&
               (bands(std::size_t(r)), row_holes[std::size_t(r) % 4]);
    };
    // Cell (j, r) lies in the grid and all its nodes are finite.
    auto finite_cell = [&](std::ptrdiff_t j, std::ptrdiff_t r) {
        if (j < 0 || r < 0 || std::size_t(j) + 1 >= nx || std::size_t(r) + 1 >= ny) return false;
        const int* b0 = bands(std::size_t(r));
        const int* b1 = bands(std::size_t(r) + 1);
        return b0[j] != -2 && b0[j + 1] != -2 && b1[j] != -2 && b1[j + 1] != -2;
    };
    std::vector<std::vector<BoundaryEdge>> edges(std::size_t(n) + 1); // bands -1 .. n - 1
    auto node_key = [&](std::size_t j, std::size_t i) { return Key{(i * nx + j) << 1, -1}; };
    // A crossing on the horizontal or vertical edge that starts at the node `index`.
    enum class EdgeRun { Horizontal, Vertical };
    auto crossing_key = [&](std::size_t index, EdgeRun run, int level) {
        return Key{(((index << 1) | (run == EdgeRun::Vertical ? 1u : 0u)) << 1) | 1u, level};
    };
    Cell cell(levels);
    std::vector<char> visited;
    std::array<Node, 4> c;
    for (std::size_t i = 0; i + 1 < ny; ++i) {
        const double y0 = grid.y[i], y1 = grid.y[i + 1];
        const int* bb = bands(i);
        const int* bt = bands(i + 1);
        const std::ptrdiff_t si = std::ptrdiff_t(i);
        // Where no row around holds a hole, a cell inside the grid's edge is surrounded by
        // drawn cells.
        const bool clean = !row_has_holes(si - 1) && !row_has_holes(si) && !row_has_holes(si + 1) &&
                           !row_has_holes(si + 2);
        const bool edge_row = i == 0 || i + 2 == ny;
        for (std::size_t j = 0; j + 1 < nx; ++j) {
            const int corner_bands[4] = {bb[j], bb[j + 1], bt[j + 1], bt[j]};
            if (clean && !edge_row && j > 0 && j + 2 < nx && corner_bands[0] == corner_bands[1] &&
                corner_bands[0] == corner_bands[2] && corner_bands[0] == corner_bands[3])
                continue; // wholly in one band, with nothing of its boundary in it
            if (corner_bands[0] == -2 || corner_bands[1] == -2 || corner_bands[2] == -2 ||
                corner_bands[3] == -2)
                continue;
            const std::ptrdiff_t sj = std::ptrdiff_t(j);
            // Which of the cell's edges (bottom, right, top, left) border no drawn cell.
            const bool outside[4] = {!finite_cell(sj, si - 1), !finite_cell(sj + 1, si),
                                     !finite_cell(sj, si + 1), !finite_cell(sj - 1, si)};
            const Key corner_keys[4] = {node_key(j, i), node_key(j + 1, i), node_key(j + 1, i + 1),
                                        node_key(j, i + 1)};
            const double x0 = grid.x[j], x1 = grid.x[j + 1];
            const Vertex corner_at[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            const int band = corner_bands[0];
            if (corner_bands[1] == band && corner_bands[2] == band && corner_bands[3] == band) {
                // Wholly in one band: only the sides on the edge of what is drawn.
                if (!drawn(band, n, range)) continue;
                for (int e = 0; e < 4; ++e)
                    if (outside[e])
                        edges[std::size_t(band + 1)].push_back({corner_keys[e],
                                                                corner_keys[(e + 1) % 4],
                                                                corner_at[e], BoundaryEdge::Side});
                continue;
            }
            const double v[4] = {grid.value(j, i), grid.value(j + 1, i), grid.value(j + 1, i + 1),
                                 grid.value(j, i + 1)};
            for (int k = 0; k < 4; ++k)
                c[std::size_t(k)] = {corner_at[k].x, corner_at[k].y, v[k], corner_bands[k]};
            cell.build(c);
            auto key_of = [&](const BoundaryPoint& p) {
                if (p.level < 0) return corner_keys[p.edge];
                switch (p.edge) {
                case Bottom:
                    return crossing_key(i * nx + j, EdgeRun::Horizontal, p.level);
                case Top:
                    return crossing_key((i + 1) * nx + j, EdgeRun::Horizontal, p.level);
                case Left:
                    return crossing_key(i * nx + j, EdgeRun::Vertical, p.level);
                default:
                    return crossing_key(i * nx + j + 1, EdgeRun::Vertical, p.level);
                }
            };
            // Each face of the cell cut by its chords, walked anticlockwise: along the
            // boundary, jumping along a chord at each crossing. Chords always bound their
            // band; sides only on the edge of what is drawn.
            const std::size_t m = cell.size();
            visited.assign(m, 0);
            for (std::size_t start = 0; start < m; ++start) {
                if (visited[start]) continue;
                const int piece_band = cell.arc_band(start);
                const bool draw = drawn(piece_band, n, range);
                std::vector<BoundaryEdge>& out = edges[std::size_t(piece_band + 1)];
                std::size_t q = start;
                for (std::size_t guard = 0; guard <= m; ++guard) {
                    visited[q] = 1;
                    const std::size_t next = (q + 1) % m;
                    const BoundaryPoint& p = cell.point(q);
                    const BoundaryPoint& pn = cell.point(next);
                    if (draw && outside[p.edge])
                        out.push_back({key_of(p), key_of(pn), p.v, BoundaryEdge::Side});
                    q = next;
                    if (pn.level >= 0) {
                        const std::size_t partner = cell.partner(next);
                        if (draw)
                            out.push_back({key_of(pn), key_of(cell.point(partner)), pn.v,
                                           pn.level == piece_band ? BoundaryEdge::Lower
                                                                  : BoundaryEdge::Upper});
                        q = partner;
                    }
                    if (q == start) break;
                }
            }
        }
    }
    // The region of bands b and above (to the highest drawn): band b's lower chords, the
    // sides of those bands, and the highest one's upper chords.
    int top = -2;
    for (int b = -1; b < n; ++b)
        if (drawn(b, n, range)) top = b;
    std::vector<BoundaryEdge> region;
    for (int b = -1; b <= top; ++b) {
        if (!drawn(b, n, range)) continue;
        region.clear();
        for (int k = b; k <= top; ++k)
            for (const BoundaryEdge& e : edges[std::size_t(k + 1)])
                if (e.kind == BoundaryEdge::Side || (e.kind == BoundaryEdge::Lower && k == b) ||
                    (e.kind == BoundaryEdge::Upper && k == top))
                    region.push_back(e);
        edges[std::size_t(b + 1)].clear();
        edges[std::size_t(b + 1)].shrink_to_fit();
        link_rings(b, region, sink);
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
    // The bands of the nodes of the cell row's bottom and top rows.
    std::vector<int> below(grid.nx()), above(grid.nx());
    auto bands_of = [&](std::size_t r, std::vector<int>& out) {
        const double* values = grid.row(r);
        for (std::size_t j = 0; j < grid.nx(); ++j) out[j] = band_of(values[j], levels);
    };
    bands_of(0, above);
    for (std::size_t i = 0; i + 1 < grid.ny(); ++i) {
        below.swap(above);
        bands_of(i + 1, above);
        for (std::size_t j = 0; j + 1 < grid.nx(); ++j) {
            const int b = below[j];
            // No level crosses a cell wholly in one band; a cell with a hole has no lines.
            if (b == below[j + 1] && b == above[j] && b == above[j + 1]) continue;
            if (b == -2 || below[j + 1] == -2 || above[j] == -2 || above[j + 1] == -2) continue;
            if (!corners(grid, levels, j, i, c)) continue;
            cell.build(c);
            // Each chord once, from the crossing met first on the walk.
            for (std::size_t p = 0; p < cell.size(); ++p) {
                const BoundaryPoint& a = cell.point(p);
                if (a.level < 0 || cell.partner(p) < p) continue;
                const BoundaryPoint& e = cell.point(cell.partner(p));
                segments.push_back({{key(j, i, a.edge, a.level), key(j, i, e.edge, a.level)},
                                    {a.v, e.v},
                                    a.level});
            }
        }
    }
    // The segments that end at each point (two inside the grid, one at its edge or at a
    // hole's), through an open-addressing table of the points.
    constexpr std::size_t none = std::size_t(-1);
    struct End {
        std::uint64_t key = 0;
        int degree = 0;
        std::size_t segment[2] = {none, none};
    };
    std::size_t slots = 16;
    while (slots < 4 * segments.size()) slots <<= 1;
    const std::size_t mask = slots - 1;
    std::vector<End> table(slots);
    auto slot_of = [&](std::uint64_t k) {
        std::uint64_t h = k * 0x9E3779B97F4A7C15ull;
        std::size_t slot = std::size_t(h ^ (h >> 29)) & mask;
        while (table[slot].degree != 0 && table[slot].key != k) slot = (slot + 1) & mask;
        return slot;
    };
    for (std::size_t s = 0; s < segments.size(); ++s)
        for (int side = 0; side < 2; ++side) {
            End& end = table[slot_of(segments[s].key[side])];
            end.key = segments[s].key[side];
            if (end.degree < 2) end.segment[end.degree] = s;
            ++end.degree;
        }
    std::vector<char> used(segments.size(), 0);
    std::vector<Vertex> line;
    // The segment joined to s at the point `at`, when exactly two meet there.
    auto neighbour = [&](std::size_t s, std::uint64_t at) -> std::ptrdiff_t {
        const End& e = table[slot_of(at)];
        if (e.degree != 2) return -1;
        const std::size_t other = e.segment[0] == s ? e.segment[1] : e.segment[0];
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
