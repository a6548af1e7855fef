#pragma once

// A set of pixels given as disjoint rectangles: clip regions of window device contexts,
// invalid regions of windows, the part a scroll uncovers. A value type (copy it freely);
// it also derives from GdiObject so that a handle can carry it (CreateRectRgn).

#include <fenwin/gdi_objects.h>
#include <fenwin/geometry.h>

#include <span>
#include <vector>

#pragma GCC visibility push(default)
namespace fenwin {

class Region final : public GdiObject {
public:
    Region() : GdiObject(ObjectKind::Region) {}
    explicit Region(const Rect& rect);
    static Region from_rects(std::span<const Rect> rects);

    Region(const Region&) = default;
    Region& operator=(const Region&) = default;

    bool is_empty() const { return m_rects.empty(); }
    // The disjoint, non-empty rectangles that make up the region, in no promised order.
    const std::vector<Rect>& rects() const { return m_rects; }
    // The smallest rectangle holding the region; empty for an empty region.
    Rect bounds() const;
    // Number of pixels covered.
    std::int64_t area() const;
    bool contains(Point point) const;
    bool intersects(const Rect& rect) const;

    void clear() { m_rects.clear(); }
    void unite(const Rect& rect);
    void unite(const Region& other);
    void intersect(const Rect& rect);
    void intersect(const Region& other);
    void subtract(const Rect& rect);
    void subtract(const Region& other);
    void translate(std::int32_t dx, std::int32_t dy);

    Region united(const Region& other) const;
    Region intersected(const Region& other) const;
    Region subtracted(const Region& other) const;
    Region translated(std::int32_t dx, std::int32_t dy) const;

    // Same pixels (the rectangles may be cut differently).
    bool same_pixels(const Region& other) const;

private:
    [[gnu::visibility("hidden")]] void coalesce();
    std::vector<Rect> m_rects;
};

} // namespace fenwin
#pragma GCC visibility pop
