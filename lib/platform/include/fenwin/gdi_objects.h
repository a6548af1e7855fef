#pragma once

// Drawing objects that are selected into a device context: the common base, pens and
// brushes. Bitmaps, fonts and regions derive from the same base (bitmap.h, font.h,
// region.h) so that one handle type can carry any of them.
//
// Ownership: an object made by a create function belongs to its maker. An object that is
// selected into a device context cannot be deleted (DeleteObject refuses and returns
// false) until it is displaced or its device context is deleted. Stock objects belong to
// the layer; deleting one does nothing.
//
// Wide pens: a pen of width w > 1 draws, for every pixel that the one-pixel line would set,
// the w x w square of pixels centred on it (offsets -(w-1)/2 .. w/2 in x and y); each pixel
// of the union is set once per line, so one xor pass shows exactly the line. Such a pen
// is always solid: the dash, dot and dash-dot styles apply to width 1 only. Width 0 is
// width 1. Rectangles and ellipses draw their outline of width w inside their bounds.

#include <fenwin/color.h>
#include <fenwin/handles.h>

#include <cstdint>
#include <memory>

#pragma GCC visibility push(default)
namespace fenwin {

enum class ObjectKind : std::uint8_t { Pen, Brush, Font, Bitmap, Region };

class GdiObject {
public:
    virtual ~GdiObject() = default;

    ObjectKind kind() const { return m_kind; }
    bool is_stock() const { return m_stock; }
    // Number of device contexts that have this object selected (bitmaps: at most 1).
    int selection_count() const { return m_selection_count; }

    // Used by DeviceContext only.
    void note_selected() { ++m_selection_count; }
    void note_deselected() { --m_selection_count; }
    void mark_stock() { m_stock = true; }

protected:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    // A copy is a new object: not selected anywhere, not stock.
    GdiObject(const GdiObject& other) : m_kind(other.m_kind) {}
    GdiObject& operator=(const GdiObject&) { return *this; }

private:
    ObjectKind m_kind;
    bool m_stock = false;
    int m_selection_count = 0;
};

// Dash pattern (width 1): dash 12 on / 4 off; dot 2 on / 2 off; dash-dot 10 on / 3 off /
// 2 on / 3 off. The pattern runs on across the segments of a polyline and restarts at
// every move-to. In opaque background mode the gaps are drawn in the background colour.
enum class PenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, Null };

class Pen final : public GdiObject {
public:
    // Null for a negative width or a width above max_width.
    static std::unique_ptr<Pen> create(PenStyle style, int width, Color color);
    static constexpr int max_width = 1000;

    PenStyle style() const { return m_style; }
    int width() const { return m_width; }
    Color color() const { return m_color; }
    // Whether lines drawn with this pen set any pixel.
    bool is_visible() const { return m_style != PenStyle::Null; }

private:
    Pen(PenStyle style, int width, Color color)
        : GdiObject(ObjectKind::Pen), m_style(style), m_width(width), m_color(color) {}
    PenStyle m_style;
    int m_width;
    Color m_color;
};

enum class BrushStyle : std::uint8_t { Solid, Null };

class Brush final : public GdiObject {
public:
    static std::unique_ptr<Brush> create_solid(Color color);
    static std::unique_ptr<Brush> create_null();

    BrushStyle style() const { return m_style; }
    Color color() const { return m_color; }
    bool is_visible() const { return m_style != BrushStyle::Null; }

private:
    Brush(BrushStyle style, Color color)
        : GdiObject(ObjectKind::Brush), m_style(style), m_color(color) {}
    BrushStyle m_style;
    Color m_color;
};

} // namespace fenwin
#pragma GCC visibility pop
