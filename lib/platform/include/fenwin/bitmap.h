#pragma once

// A bitmap of 32-bit pixels, each a Color (0x00BBGGRR, see color.h), rows top to bottom,
// `stride()` pixels apart. A bitmap is a memory surface (selected into a memory device
// context) or the framebuffer of a top-level window (drawn into by window device contexts
// made with DeviceContext::create_for_surface).
//
// Changes: every drawing operation adds the rectangle it touched to the bitmap's dirty
// rectangle and bumps its change counter, so a backend can present only what changed
// (take_dirty_rect()).

#include <fenwin/color.h>
#include <fenwin/gdi_objects.h>
#include <fenwin/geometry.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#pragma GCC visibility push(default)
namespace fenwin {

class Bitmap final : public GdiObject {
public:
    // Largest side and largest number of pixels (64 Mi pixels: 256 MiB) a bitmap may have.
    static constexpr std::int32_t max_side = 32767;
    static constexpr std::int64_t max_pixels = std::int64_t(1) << 26;

    // A bitmap of width x height pixels, all black (0). Null when a side is not positive,
    // the size exceeds the limits above, or memory cannot be had.
    static std::unique_ptr<Bitmap> create(std::int32_t width, std::int32_t height);
    // Discardable bitmaps keep their bits here (the layer never discards).
    static std::unique_ptr<Bitmap> create_discardable(std::int32_t width, std::int32_t height);

    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    Size size() const { return {m_width, m_height}; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    // Pixels from one row to the next.
    std::int32_t stride() const { return m_stride; }
    bool is_discardable() const { return m_discardable; }

    std::uint32_t* data() { return m_pixels; }
    const std::uint32_t* data() const { return m_pixels; }
    std::uint32_t* row(std::int32_t y) { return m_pixels + std::ptrdiff_t(y) * m_stride; }
    const std::uint32_t* row(std::int32_t y) const {
        return m_pixels + std::ptrdiff_t(y) * m_stride;
    }

    // Checked single-pixel access: outside the bitmap, pixel() is invalid_color and
    // set_pixel() does nothing. Neither marks anything dirty; drawing goes through
    // DeviceContext.
    Color pixel(std::int32_t x, std::int32_t y) const;
    void set_pixel(std::int32_t x, std::int32_t y, Color color);
    // Whole bitmap to one colour (marks it all dirty).
    void fill(Color color);

    // Dirty tracking (see above). note_change clips to the bitmap (inline: every line the
    // raster draws calls it).
    void note_change(const Rect& rect) {
        const Rect cut = rect.intersected(bounds());
        if (cut.is_empty()) return;
        m_dirty = m_dirty.united(cut);
        ++m_change_count;
    }
    Rect dirty_rect() const { return m_dirty; }
    Rect take_dirty_rect();
    std::uint64_t change_count() const { return m_change_count; }

private:
    Bitmap(std::int32_t width, std::int32_t height, std::uint32_t* pixels);

    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_stride;
    std::uint32_t* m_pixels;
    bool m_discardable = false;
    Rect m_dirty;
    std::uint64_t m_change_count = 0;
};

} // namespace fenwin
#pragma GCC visibility pop
