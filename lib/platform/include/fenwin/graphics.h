#pragma once

// Handle-level drawing calls for the library: thin wrappers over DeviceContext and the
// drawing objects that take and give handles (fenwin/handles.h). Every call accepts null
// handles and does nothing then (results: null, 0, false or invalid_color). Coordinates
// are logical coordinates of the device context; rectangles are (left, top, right, bottom)
// with right and bottom left out.

#include <fenwin/bitmap.h>
#include <fenwin/device_context.h>
#include <fenwin/font.h>
#include <fenwin/gdi_objects.h>
#include <fenwin/handles.h>
#include <fenwin/region.h>

#include <cstdint>

#pragma GCC visibility push(default)
namespace fenwin {

// Block transfer operations for BitBlt.
constexpr BlitOp SRCCOPY = BlitOp::Copy;
constexpr BlitOp NOTSRCCOPY = BlitOp::NotCopy;
constexpr BlitOp SRCAND = BlitOp::And;
constexpr BlitOp SRCPAINT = BlitOp::Paint;
constexpr BlitOp SRCINVERT = BlitOp::Invert;

enum class StockObject : std::uint8_t { BlackPen, NullPen, WhiteBrush, NullBrush, SystemFont };
enum class DeviceCap : std::uint8_t { LogPixelsX, LogPixelsY, BitsPixel, HorzRes, VertRes };

struct BitmapInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits_per_pixel = 32;
    std::int32_t stride_bytes = 0;
};

// Device contexts and bitmaps. A null `dc` to CreateCompatibleDC gives a memory context
// compatible with the screen (all surfaces are alike here).
FwDC CreateCompatibleDC(FwDC dc);
bool DeleteDC(FwDC dc);
FwBitmap CreateCompatibleBitmap(FwDC dc, int width, int height);
FwBitmap CreateDiscardableBitmap(FwDC dc, int width, int height);
// Returns the displaced object of the same kind; null if `object` cannot be selected.
FwObject SelectObject(FwDC dc, FwObject object);
// False (and nothing deleted) for null, or an object still selected somewhere. Stock
// objects: true, nothing happens.
bool DeleteObject(FwObject object);
bool GetObject(FwBitmap bitmap, BitmapInfo* info);
FwObject GetStockObject(StockObject which);

// Block transfer of width x height from (source_x, source_y) of `source` to (x, y).
bool BitBlt(FwDC destination, int x, int y, int width, int height, FwDC source, int source_x,
            int source_y, BlitOp op);

// Pens, brushes, regions.
FwPen CreatePen(PenStyle style, int width, Color color);
FwBrush CreateSolidBrush(Color color);
FwRegion CreateRectRgn(int left, int top, int right, int bottom);
bool PaintRgn(FwDC dc, FwRegion region);
bool FillRgn(FwDC dc, FwRegion region, FwBrush brush);
bool GetRgnBox(FwRegion region, Rect* box);

// Modes and colours; each setter returns the previous value (Copy / 0 / Transparent for
// a null dc).
RasterMode SetROP2(FwDC dc, RasterMode mode);
RasterMode GetROP2(FwDC dc);
Color SetBkColor(FwDC dc, Color color);
Color GetBkColor(FwDC dc);
BackgroundMode SetBkMode(FwDC dc, BackgroundMode mode);
BackgroundMode GetBkMode(FwDC dc);
Color SetTextColor(FwDC dc, Color color);
Color GetTextColor(FwDC dc);

// Drawing. MoveTo returns the previous position.
Point MoveTo(FwDC dc, int x, int y);
bool LineTo(FwDC dc, int x, int y);
bool Rectangle(FwDC dc, int left, int top, int right, int bottom);
bool Ellipse(FwDC dc, int left, int top, int right, int bottom);
bool Arc(FwDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x,
         int end_y);
// `points` holds `count` points; a null list or count < 2 (polygon: < 2) draws nothing.
bool Polygon(FwDC dc, const Point* points, int count);
bool Polyline(FwDC dc, const Point* points, int count);
Color SetPixel(FwDC dc, int x, int y, Color color);
Color GetPixel(FwDC dc, int x, int y);

// Scrolls `scroll` (null: the whole surface) by dx, dy, clipped to it and to `clip` when
// given. The uncovered part goes into `update` (replacing its contents) and its bounds into
// `update_rect`, each when not null.
bool ScrollDC(FwDC dc, int dx, int dy, const Rect* scroll, const Rect* clip, FwRegion update,
              Rect* update_rect);

// Fonts and text. `count` < 0 means the text is null-terminated.
FwFont CreateFontIndirect(const LogicalFont* logical);
bool GetTextMetrics(FwDC dc, TextMetrics* metrics);
Size GetTextExtent(FwDC dc, const char* text, int count);
// Fills widths[0 .. last - first] for the characters first to last.
bool GetCharABCWidths(FwDC dc, unsigned first, unsigned last, AbcWidths* widths);
bool GetCharWidth(FwDC dc, unsigned first, unsigned last, int* widths);
bool TextOut(FwDC dc, int x, int y, const char* text, int count);

int GetDeviceCaps(FwDC dc, DeviceCap cap);
// These surfaces show every 24-bit colour: the colour itself, top byte cleared.
Color GetNearestColor(FwDC dc, Color color);

} // namespace fenwin
#pragma GCC visibility pop
