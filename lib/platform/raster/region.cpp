/*
 * Keeps a set of pixels as a list of non-empty rectangles that never overlap, and does set
 * arithmetic on that list. Adding and removing area both rest on one cutting step: a union cuts
 * the newcomer against the stored rectangles, a subtraction cuts the stored ones against the hole,
 * and both then join neighbours again. Intersection and translation build a fresh list and skip
 * the joining. The const variants copy the region and run the in-place operation on the copy. One
 * set of pixels can be stored as different lists, so equality is decided by subtraction, not by
 * comparing rectangles.
 */
#include <fenwin/region.h>

#include <algorithm>
#include <cstdint>

namespace fenwin {

Region::Region(const Rect& rect) : GdiObject(ObjectKind::Region) {
    Rect normal = rect;
    if (!normal.is_empty()) m_rects.push_back(normal);
}

// Overlapping or repeated input is harmless, since unite adds just the parts not yet covered.
Region Region::from_rects(std::span<const Rect> rects) {
    Region region;
    for (const Rect& rect : rects) region.unite(rect);
    return region;
}

Rect Region::bounds() const {
    Rect box;
    for (const Rect& rect : m_rects) box = box.united(rect);
    return box;
}

std::int64_t Region::area() const {
    // Rectangles may span the whole 32-bit range: add up in 128 bits, answer at most
    // INT64_MAX.
    __int128 total = 0;
    // Disjoint rectangles make the plain sum count each pixel once. The edges are widened before
    // subtracting because a width can reach 2^32 - 1.
    for (const Rect& rect : m_rects)
        total +=
            __int128(std::int64_t(rect.right) - rect.left) * (std::int64_t(rect.bottom) - rect.top);
    return total > INT64_MAX ? INT64_MAX : std::int64_t(total);
}

bool Region::contains(Point point) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const Rect& rect) { return rect.contains(point); });
}

bool Region::intersects(const Rect& rect) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const Rect& own) { return own.intersects(rect); });
}

// Appends the parts of `piece` outside `hole` (at most four: above, below, left, right).
static void append_difference(std::vector<Rect>& out, const Rect& piece, const Rect& hole) {
    // The strips above and below take the piece's full width, those at the sides just the rows of
    // the cut, so the results never overlap. Piece {0,0,10,10} with hole {3,4,6,8} gives
    // {0,0,10,4}, {0,8,10,10}, {0,4,3,8} and {6,4,10,8}: 88 pixels, which is 100 less the 12 cut
    // out.
    Rect cut = piece.intersected(hole);
    if (cut.is_empty()) {
        out.push_back(piece);
        return;
    }
    if (piece.top < cut.top) out.push_back({piece.left, piece.top, piece.right, cut.top});
    if (cut.bottom < piece.bottom)
        out.push_back({piece.left, cut.bottom, piece.right, piece.bottom});
    if (piece.left < cut.left) out.push_back({piece.left, cut.top, cut.left, cut.bottom});
    if (cut.right < piece.right) out.push_back({cut.right, cut.top, piece.right, cut.bottom});
}

void Region::subtract(const Rect& rect) {
    if (rect.is_empty() || m_rects.empty()) return;
    std::vector<Rect> out;
    out.reserve(m_rects.size() + 4);
    for (const Rect& own : m_rects) append_difference(out, own, rect);
    m_rects = std::move(out);
    coalesce();
}

void Region::subtract(const Region& other) {
    // The loop below would walk m_rects while each subtract replaces it, so a region minus itself
    // is answered directly.
    if (&other == this) {
        m_rects.clear();
        return;
    }
    for (const Rect& rect : other.m_rects) subtract(rect);
}

// Invariant: m_rects stay disjoint, so a new rectangle is added as its parts outside them.
void Region::unite(const Rect& rect) {
    if (rect.is_empty()) return;
    std::vector<Rect> pieces{rect};
    for (const Rect& own : m_rects) {
        // Nothing left means the stored rectangles already cover the new one, and the list stays
        // as it was.
        if (pieces.empty()) return;
        std::vector<Rect> next;
        for (const Rect& piece : pieces) append_difference(next, piece, own);
        pieces = std::move(next);
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    coalesce();
}

// Joins rectangles that share a whole edge, so that repeated unions and subtractions do
// not leave a region cut into ever more pieces.
void Region::coalesce() {
    bool joined = true;
    // Quadratic per pass: regions of many pieces are left as they are.
    if (m_rects.size() > 256) return;
    while (joined && m_rects.size() > 1) {
        joined = false;
        // A join ends both loops and starts a new pass, because the grown rectangle may now match
        // one that was compared earlier. Each join removes an entry, so the passes come to an end.
        for (std::size_t i = 0; i < m_rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < m_rects.size(); ++j) {
                Rect& a = m_rects[i];
                const Rect& b = m_rects[j];
                bool same_columns = a.left == b.left && a.right == b.right;
                bool same_rows = a.top == b.top && a.bottom == b.bottom;
                if (same_columns && (a.bottom == b.top || b.bottom == a.top)) {
                    a = {a.left, std::min(a.top, b.top), a.right, std::max(a.bottom, b.bottom)};
                } else if (same_rows && (a.right == b.left || b.right == a.left)) {
                    // {0,0,5,4} and {5,0,9,4} share their rows and the edge at 5, and become
                    // {0,0,9,4}.
                    a = {std::min(a.left, b.left), a.top, std::max(a.right, b.right), a.bottom};
                } else {
                    continue;
                }
                // Must follow the assignment to a, since b refers to the element erased here. With
                // j > i, the entry at i stays in place.
                m_rects.erase(m_rects.begin() + std::ptrdiff_t(j));
                joined = true;
                break;
            }
        }
    }
}

void Region::unite(const Region& other) {
    // Besides being a no-op, uniting with itself would let unite change the list being iterated.
    if (&other == this) return;
    for (const Rect& rect : other.m_rects) unite(rect);
}

void Region::intersect(const Rect& rect) {
    std::vector<Rect> out;
    for (const Rect& own : m_rects) {
        Rect cut = own.intersected(rect);
        if (!cut.is_empty()) out.push_back(cut);
    }
    m_rects = std::move(out);
}

void Region::intersect(const Region& other) {
    if (&other == this) return;
    std::vector<Rect> out;
    // Both lists are disjoint, so the pairwise cuts are too and need no further cutting.
    for (const Rect& own : m_rects)
        for (const Rect& theirs : other.m_rects) {
            Rect cut = own.intersected(theirs);
            if (!cut.is_empty()) out.push_back(cut);
        }
    m_rects = std::move(out);
}

void Region::translate(std::int32_t dx, std::int32_t dy) {
    // Saturating, so that a region reaching the ends of the range does not wrap.
    auto move = [](std::int32_t value, std::int32_t by) {
        return std::int32_t(
            std::clamp<std::int64_t>(std::int64_t(value) + by, INT32_MIN, INT32_MAX));
    };
    std::vector<Rect> out;
    out.reserve(m_rects.size());
    for (const Rect& rect : m_rects) {
        Rect moved{move(rect.left, dx), move(rect.top, dy), move(rect.right, dx),
                   move(rect.bottom, dy)};
        // A rectangle pushed wholly past the end of the range collapses to zero width or height
        // and is dropped; moving back does not restore it.
        if (!moved.is_empty()) out.push_back(moved);
    }
    m_rects = std::move(out);
}

Region Region::united(const Region& other) const {
    Region result = *this;
    result.unite(other);
    return result;
}

Region Region::intersected(const Region& other) const {
    Region result = *this;
    result.intersect(other);
    return result;
}

Region Region::subtracted(const Region& other) const {
    Region result = *this;
    result.subtract(other);
    return result;
}

Region Region::translated(std::int32_t dx, std::int32_t dy) const {
    Region result = *this;
    result.translate(dx, dy);
    return result;
}

bool Region::same_pixels(const Region& other) const {
    // Equal when neither region has a pixel outside the other, however each is cut up.
    return subtracted(other).is_empty() && other.subtracted(*this).is_empty();
}

} // namespace fenwin
