// Handle-level calls: check the handles, then hand over to DeviceContext and the objects.

#include <fenwin/graphics.h>

#include <cstring>
#include <vector>

namespace fenwin {

// The DC argument is ignored. release() passes ownership to the caller, who ends it with DeleteDC.
FwDC CreateCompatibleDC(FwDC) {
    return DeviceContext::create_memory().release();
}

bool DeleteDC(FwDC dc) {
    if (!dc) return false;
    delete dc;
    return true;
}

// The caller owns the bitmap and frees it with DeleteObject; a null from Bitmap::create comes back
// as a null handle.
FwBitmap CreateCompatibleBitmap(FwDC, int width, int height) {
    return Bitmap::create(width, height).release();
}

FwBitmap CreateDiscardableBitmap(FwDC, int width, int height) {
    return Bitmap::create_discardable(width, height).release();
}

FwObject SelectObject(FwDC dc, FwObject object) {
    if (!dc || !object) return nullptr;
    return dc->select(object);
}

bool DeleteObject(FwObject object) {
    if (!object) return false;
    // Stock objects are shared by every caller, so the call reports success but leaves them alive.
    if (object->is_stock()) return true;
    // An object still selected somewhere is refused, since deleting it would leave its holder with
    // a dangling pointer; select it out first.
    if (object->selection_count() > 0) return false;
    delete object;
    return true;
}

bool GetObject(FwBitmap bitmap, BitmapInfo* info) {
    if (!bitmap || !info) return false;
    info->width = bitmap->width();
    info->height = bitmap->height();
    info->bits_per_pixel = 32;
    // stride() counts 32-bit pixels, so a stride of 100 is reported as 400 bytes.
    info->stride_bytes = bitmap->stride() * 4;
    return true;
}

// Hands out the address of a shared object, which the caller does not own; a value outside the
// listed cases gives null.
FwObject GetStockObject(StockObject which) {
    switch (which) {
    case StockObject::BlackPen:
        return &DeviceContext::stock_black_pen();
    case StockObject::NullPen:
        return &DeviceContext::stock_null_pen();
    case StockObject::WhiteBrush:
        return &DeviceContext::stock_white_brush();
    case StockObject::NullBrush:
        return &DeviceContext::stock_null_brush();
    case StockObject::SystemFont:
        return &DeviceContext::stock_font();
    }
    return nullptr;
}

bool BitBlt(FwDC destination, int x, int y, int width, int height, FwDC source, int source_x,
            int source_y, BlitOp op) {
    if (!destination || !source) return false;
    destination->bit_blt({x, y}, {width, height}, *source, {source_x, source_y}, op);
    return true;
}

FwPen CreatePen(PenStyle style, int width, Color color) {
    return Pen::create(style, width, color).release();
}

FwBrush CreateSolidBrush(Color color) {
    return Brush::create_solid(color).release();
}

FwRegion CreateRectRgn(int left, int top, int right, int bottom) {
    return new (std::nothrow) Region(Rect{left, top, right, bottom}.normalized());
}

bool PaintRgn(FwDC dc, FwRegion region) {
    if (!dc || !region) return false;
    dc->paint_region(*region);
    return true;
}

bool FillRgn(FwDC dc, FwRegion region, FwBrush brush) {
    if (!dc || !region || !brush) return false;
    dc->fill_region(*region, *brush);
    return true;
}

bool GetRgnBox(FwRegion region, Rect* box) {
    if (!region || !box) return false;
    *box = region->bounds();
    return true;
}

// For a null DC the result is Copy, which is also a real mode, so callers cannot detect the
// failure from it.
RasterMode SetROP2(FwDC dc, RasterMode mode) {
    return dc ? dc->set_raster_mode(mode) : RasterMode::Copy;
}
RasterMode GetROP2(FwDC dc) {
    return dc ? dc->raster_mode() : RasterMode::Copy;
}
// The 0 returned for a null DC is also a valid colour value, so it does not by itself signal an
// error.
Color SetBkColor(FwDC dc, Color color) {
    return dc ? dc->set_background_color(color) : 0;
}
Color GetBkColor(FwDC dc) {
    return dc ? dc->background_color() : 0;
}
BackgroundMode SetBkMode(FwDC dc, BackgroundMode mode) {
    return dc ? dc->set_background_mode(mode) : BackgroundMode::Transparent;
}
BackgroundMode GetBkMode(FwDC dc) {
    return dc ? dc->background_mode() : BackgroundMode::Transparent;
}
Color SetTextColor(FwDC dc, Color color) {
    return dc ? dc->set_text_color(color) : 0;
}
Color GetTextColor(FwDC dc) {
    return dc ? dc->text_color() : 0;
}

Point MoveTo(FwDC dc, int x, int y) {
    return dc ? dc->move_to({x, y}) : Point{};
}

// The end pixel is left out: with a one-pixel pen and no origin offset, a line from (0, 0) to (5,
// 0) covers x = 0 to 4, and (5, 0) becomes the new position. The result is true even if nothing is
// visible.
bool LineTo(FwDC dc, int x, int y) {
    if (!dc) return false;
    dc->line_to({x, y});
    return true;
}

bool Rectangle(FwDC dc, int left, int top, int right, int bottom) {
    if (!dc) return false;
    dc->rectangle({left, top, right, bottom});
    return true;
}

bool Ellipse(FwDC dc, int left, int top, int right, int bottom) {
    if (!dc) return false;
    dc->ellipse({left, top, right, bottom});
    return true;
}

bool Arc(FwDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x,
         int end_y) {
    if (!dc) return false;
    dc->arc({left, top, right, bottom}, {start_x, start_y}, {end_x, end_y});
    return true;
}

bool Polygon(FwDC dc, const Point* points, int count) {
    // Testing count before the cast matters: a negative value would turn into a huge std::size_t
    // and the span would run past the array.
    if (!dc || !points || count < 2) return false;
    dc->polygon({points, std::size_t(count)});
    return true;
}

bool Polyline(FwDC dc, const Point* points, int count) {
    if (!dc || !points || count < 2) return false;
    dc->polyline({points, std::size_t(count)});
    return true;
}

Color SetPixel(FwDC dc, int x, int y, Color color) {
    return dc ? dc->set_pixel({x, y}, color) : invalid_color;
}

Color GetPixel(FwDC dc, int x, int y) {
    return dc ? dc->pixel({x, y}) : invalid_color;
}

bool ScrollDC(FwDC dc, int dx, int dy, const Rect* scroll, const Rect* clip, FwRegion update,
              Rect* update_rect) {
    if (!dc) return false;
    Rect area;
    if (scroll) {
        area = *scroll;
    } else if (dc->surface()) {
        // Surface bounds are in device coordinates while scroll takes logical ones, so the origin
        // is subtracted. With origin (10, 5), bounds (0, 0, 100, 80) become (-10, -5, 90, 75).
        // With neither a scroll rectangle nor a surface, area keeps its default value.
        area = dc->surface()->bounds().translated(-dc->origin().x, -dc->origin().y);
    }
    Region uncovered = dc->scroll(dx, dy, area, clip ? std::optional<Rect>(*clip) : std::nullopt);
    // The bounds must be read before the next line moves the region away.
    if (update_rect) *update_rect = uncovered.bounds();
    // The caller's region is replaced, not merged with what it held.
    if (update) *update = std::move(uncovered);
    return true;
}

FwFont CreateFontIndirect(const LogicalFont* logical) {
    if (!logical) return nullptr;
    return Font::create(*logical).release();
}

bool GetTextMetrics(FwDC dc, TextMetrics* metrics) {
    if (!dc || !metrics) return false;
    *metrics = dc->text_metrics();
    return true;
}

// A negative count means the text is NUL-terminated and its length is measured; otherwise exactly
// count bytes are taken, embedded NULs included. Null text gives an empty view whatever the count.
static std::string_view text_view(const char* text, int count) {
    if (!text) return {};
    if (count < 0) return std::string_view(text);
    return std::string_view(text, std::size_t(count));
}

Size GetTextExtent(FwDC dc, const char* text, int count) {
    if (!dc) return {};
    return dc->text_extent(text_view(text, count));
}

bool GetCharABCWidths(FwDC dc, unsigned first, unsigned last, AbcWidths* widths) {
    // The caller's array needs last - first + 1 entries: 65 to 67 fills widths[0] to widths[2].
    // Capping last at 255 keeps the cast to std::uint8_t lossless.
    if (!dc || !widths || first > last || last > 255) return false;
    for (unsigned c = first; c <= last; ++c) widths[c - first] = dc->abc_widths(std::uint8_t(c));
    return true;
}

bool GetCharWidth(FwDC dc, unsigned first, unsigned last, int* widths) {
    if (!dc || !widths || first > last || last > 255) return false;
    for (unsigned c = first; c <= last; ++c) widths[c - first] = dc->char_width(std::uint8_t(c));
    return true;
}

bool TextOut(FwDC dc, int x, int y, const char* text, int count) {
    // Null text is an error here, whereas GetTextExtent passes it on as an empty string.
    if (!dc || !text) return false;
    dc->text_out({x, y}, text_view(text, count));
    return true;
}

int GetDeviceCaps(FwDC dc, DeviceCap cap) {
    switch (cap) {
    case DeviceCap::LogPixelsX:
    case DeviceCap::LogPixelsY:
        return pixels_per_inch;
    case DeviceCap::BitsPixel:
        // Counts colour bits only; GetObject reports 32 because each pixel is stored in four
        // bytes.
        return 24;
    case DeviceCap::HorzRes:
        return dc && dc->surface() ? dc->surface()->width() : 0;
    case DeviceCap::VertRes:
        return dc && dc->surface() ? dc->surface()->height() : 0;
    }
    return 0;
}

Color GetNearestColor(FwDC, Color color) {
    // Applies the same mask as Pen::create and Brush::create_solid, so the result matches the
    // colour those objects are given.
    return color & color_mask;
}

} // namespace fenwin
