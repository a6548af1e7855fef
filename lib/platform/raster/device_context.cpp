// Device contexts: making them, selecting objects, modes and colours, clipping.

#include <fenwin/device_context.h>
#include <fenwin/recording.h>

#include <cstdlib>
#include <new>

namespace fenwin {

namespace {

template <typename T>
T& make_stock(std::unique_ptr<T> object) {
    // Stock objects live as long as the process; they are never deleted.
    T* raw = object.release();
    // The mark is what select and the destructor test to leave the shared stock bitmap out of
    // selection counting.
    raw->mark_stock();
    return *raw;
}

} // namespace

// Created on the first call and the same object ever after; the static is only a reference, so
// nothing is destroyed at exit. The other stock getters work alike.
Pen& DeviceContext::stock_black_pen() {
    static Pen& pen = make_stock(Pen::create(PenStyle::Solid, 1, rgb(0, 0, 0)));
    return pen;
}

Pen& DeviceContext::stock_null_pen() {
    static Pen& pen = make_stock(Pen::create(PenStyle::Null, 1, rgb(0, 0, 0)));
    return pen;
}

Brush& DeviceContext::stock_white_brush() {
    static Brush& brush = make_stock(Brush::create_solid(rgb(255, 255, 255)));
    return brush;
}

Brush& DeviceContext::stock_null_brush() {
    static Brush& brush = make_stock(Brush::create_null());
    return brush;
}

Font& DeviceContext::stock_font() {
    static Font& font = []() -> Font& {
        LogicalFont logical;
        // A positive height asks for a 16-pixel cell, ascent plus descent, not an em size; a
        // weight of 700 is at or above the 600 from which find_font_face asks for bold.
        logical.height = 16;
        logical.weight = 700;
        logical.face_name = "DejaVu Sans";
        // Opened with its first text (many programs never draw one in the stock font);
        // without any font installed, text in it draws nothing.
        return make_stock(Font::create_on_first_use(logical));
    }();
    return font;
}

Bitmap& DeviceContext::stock_bitmap() {
    static Bitmap& bitmap = make_stock(Bitmap::create(1, 1));
    return bitmap;
}

// A memory context ignores `surface` and starts on the stock bitmap. A surface context keeps
// m_bitmap null, which the destructor relies on.
DeviceContext::DeviceContext(Kind kind, Bitmap* surface, Point origin)
    : m_memory(kind == Kind::Memory), m_surface(surface), m_origin(origin),
      m_pen(&stock_black_pen()), m_brush(&stock_white_brush()), m_font(&stock_font()),
      m_bitmap(nullptr) {
    m_pen->note_selected();
    m_brush->note_selected();
    m_font->note_selected();
    if (m_memory) {
        m_bitmap = &stock_bitmap();
        m_surface = m_bitmap;
    }
}

std::unique_ptr<DeviceContext> DeviceContext::create_memory() {
    return std::unique_ptr<DeviceContext>(new (std::nothrow)
                                              DeviceContext(Kind::Memory, nullptr, {}));
}

// The surface is borrowed and not counted as selected, so it must outlive the context or be
// replaced through set_surface.
std::unique_ptr<DeviceContext> DeviceContext::create_for_surface(Bitmap& surface, Point origin) {
    return std::unique_ptr<DeviceContext>(new (std::nothrow)
                                              DeviceContext(Kind::Surface, &surface, origin));
}

// Gives back the counts taken by the constructor and by select, so that a bitmap drawn on here can
// be selected into another context.
DeviceContext::~DeviceContext() {
    m_pen->note_deselected();
    m_brush->note_deselected();
    m_font->note_deselected();
    if (m_bitmap && !m_bitmap->is_stock()) m_bitmap->note_deselected();
}

void DeviceContext::set_surface(Bitmap* surface, Point origin) {
    if (m_memory) return;
    // Compared before the members are overwritten. The clip cache is dropped in any case, but the
    // recorder restarts only when the surface or origin really differs.
    const bool moved = surface != m_surface || origin != m_origin;
    m_surface = surface;
    m_origin = origin;
    invalidate_clip();
    if (m_recorder && moved) m_recorder->restart(*this);
}

void DeviceContext::set_recorder(Recorder* recorder) {
    m_recorder = recorder;
    if (m_recorder) m_recorder->restart(*this);
}

// The region is in surface pixels: effective_clip intersects it with the surface bounds without
// applying the origin.
void DeviceContext::set_device_clip(const Region& clip) {
    m_device_clip = clip;
    invalidate_clip();
}

void DeviceContext::clear_device_clip() {
    m_device_clip.reset();
    invalidate_clip();
}

// Computed on demand and cached, so whatever changes m_surface or m_device_clip must call
// invalidate_clip, or drawing would go on with the old rectangles. The returned reference shows
// the new contents after the next recomputation.
const std::vector<Rect>& DeviceContext::clip_rects() const {
    if (!m_clip_valid) {
        m_clip_rects = effective_clip().rects();
        m_clip_valid = true;
    }
    return m_clip_rects;
}

void DeviceContext::note_change(const Rect& device_rect) {
    if (m_surface) m_surface->note_change(device_rect);
}

// Without a surface the clip is empty, so no rectangle is left to draw in.
Region DeviceContext::effective_clip() const {
    if (!m_surface) return {};
    Region clip(m_surface->bounds());
    if (m_device_clip) clip.intersect(*m_device_clip);
    return clip;
}

// Returns the object that was selected before, for the caller to put back later, or null when the
// selection is refused and nothing has changed.
GdiObject* DeviceContext::select(GdiObject* object) {
    if (!object) return nullptr;
    auto swap = [&](auto*& slot, auto* replacement) -> GdiObject* {
        auto* previous = slot;
        // Selecting the current object again leaves its count alone.
        if (previous == replacement) return previous;
        replacement->note_selected();
        previous->note_deselected();
        slot = replacement;
        return previous;
    };
    switch (object->kind()) {
    case ObjectKind::Pen:
        return swap(m_pen, static_cast<Pen*>(object));
    case ObjectKind::Brush:
        return swap(m_brush, static_cast<Brush*>(object));
    case ObjectKind::Font:
        return swap(m_font, static_cast<Font*>(object));
    case ObjectKind::Bitmap: {
        if (!m_memory) return nullptr;
        auto* bitmap = static_cast<Bitmap*>(object);
        // Must come before the count test: the bitmap already selected here has a count above zero
        // and would be refused as in use.
        if (bitmap == m_bitmap) return bitmap;
        // A bitmap is drawn through one device context at a time; the stock one is shared.
        if (!bitmap->is_stock() && bitmap->selection_count() > 0) return nullptr;
        if (!bitmap->is_stock()) bitmap->note_selected();
        if (!m_bitmap->is_stock()) m_bitmap->note_deselected();
        Bitmap* previous = m_bitmap;
        m_bitmap = bitmap;
        // In a memory context the selected bitmap is the drawing surface, so the cached clip, cut
        // to the old bitmap's bounds, has to go too.
        m_surface = bitmap;
        invalidate_clip();
        if (m_recorder) m_recorder->restart(*this);
        return previous;
    }
    case ObjectKind::Region:
        return nullptr;
    }
    return nullptr;
}

RasterMode DeviceContext::set_raster_mode(RasterMode mode) {
    RasterMode previous = m_raster_mode;
    // A value above the last accepted mode leaves the current one in place, yet the previous mode
    // is still returned. set_background_mode does the same.
    if (mode <= RasterMode::Xor) m_raster_mode = mode;
    return previous;
}

Color DeviceContext::set_background_color(Color color) {
    Color previous = m_background_color;
    m_background_color = color & color_mask;
    return previous;
}

BackgroundMode DeviceContext::set_background_mode(BackgroundMode mode) {
    BackgroundMode previous = m_background_mode;
    if (mode <= BackgroundMode::Opaque) m_background_mode = mode;
    return previous;
}

Color DeviceContext::set_text_color(Color color) {
    Color previous = m_text_color;
    m_text_color = color & color_mask;
    return previous;
}

// Also sets the pattern phase back to zero, so it does not carry over from what was drawn before
// the move.
Point DeviceContext::move_to(Point point) {
    Point previous = m_position;
    m_position = point;
    m_pattern_phase = 0;
    return previous;
}

} // namespace fenwin
