// The picture a top-level window is presented at on a display with a scale above 1 (high
// DPI). Every coordinate stays in window pixels: the window manager, the rasteriser and
// the framebuffer know nothing of the scale. Only at presentation the framebuffer is
// scaled up by whole pixels, and a window that holds a picture of its own at the device
// scale (a graph drawn smoothly) shows that one where the framebuffer still shows it.
//
// "Still shows it": each device picture comes with the window-pixel picture it stands for
// (its reduction). Wherever the framebuffer holds exactly that pixel, the device pixels
// show; wherever anything else was drawn over it since (a status line, a zoom box, a menu,
// another window), the framebuffer's own pixel shows, scaled up. So the presented picture,
// reduced, is always the framebuffer.
#include "backend.h"
#include "window/wm.h"

#include <fenwin/display.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace fenwin {

namespace {

// 0: not set by the program; the environment's FENWIN_SCALE, else the display's own.
int g_scale_setting = 0;
bool g_scale_set = false;

int scale_from_environment() {
    const char* text = std::getenv("FENWIN_SCALE");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > max_screen_scale) return 0;
    return int(value);
}

// Whether the key is shown whole in `area` (framebuffer coordinates; `origin` its top left).
bool shown_whole(const Bitmap& key, Point origin, Rect area, const Bitmap& framebuffer) {
    if (area != Rect::from_size(origin, key.size())) return false;
    for (int y = area.top; y < area.bottom; ++y)
        if (!std::equal(key.row(y - origin.y), key.row(y - origin.y) + key.width(),
                        framebuffer.row(y) + area.left))
            return false;
    return true;
}

enum class Match : std::uint8_t { PerPixel, Whole };

// Copies the device pixels of `picture`, which stands for `key` at `at` (client coordinates
// of `w`), wherever the framebuffer still holds the key; with Match::Whole only when it holds
// all of it (a key that is not the picture's reduction, whose single pixels prove nothing).
void copy_where_shown(const wm::WindowData& w, const Bitmap& key, const Bitmap& picture, Point at,
                      const Bitmap& framebuffer, Bitmap& device, int scale, Match match) {
    const Point client = wm::client_origin_in_framebuffer(w);
    const Point origin{client.x + at.x, client.y + at.y};
    const Rect area = Rect::from_size(origin, key.size())
                          .intersected(Rect::from_size(client, wm::client_size(w)))
                          .intersected(framebuffer.bounds());
    if (match == Match::Whole && !shown_whole(key, origin, area, framebuffer)) return;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* shown = framebuffer.row(y);
        const std::uint32_t* wanted = key.row(y - origin.y);
        for (int x = area.left; x < area.right; ++x) {
            if (shown[x] != wanted[x - origin.x]) continue;
            const int px = (x - origin.x) * scale;
            const int py = (y - origin.y) * scale;
            for (int k = 0; k < scale; ++k)
                std::copy_n(picture.row(py + k) + px, scale, device.row(y * scale + k) + x * scale);
        }
    }
}

bool fits(const std::shared_ptr<const Bitmap>& picture, const std::shared_ptr<const Bitmap>& shown,
          int scale) {
    return picture && shown && scale > 1 && picture->width() == shown->width() * scale &&
           picture->height() == shown->height() * scale;
}

// The device pictures of `w`, then those of its children (they lie above it).
void overlay(const wm::WindowData& w, const Bitmap& framebuffer, Bitmap& device, int scale) {
    if (wm::is_shown(w)) {
        if (w.device_picture && w.device_key)
            copy_where_shown(w, *w.device_key, *w.device_picture, {0, 0}, framebuffer, device,
                             scale, Match::PerPixel);
        if (w.overlay_picture && w.overlay_key)
            copy_where_shown(w, *w.overlay_key, *w.overlay_picture, w.overlay_origin, framebuffer,
                             device, scale, Match::Whole);
    }
    for (FwWindow child : w.children)
        if (const wm::WindowData* c = wm::window(child)) overlay(*c, framebuffer, device, scale);
}

} // namespace

bool set_screen_scale(int scale) {
    if (scale < 0 || scale > max_screen_scale) return false;
    g_scale_setting = scale;
    g_scale_set = true;
    return true;
}

int screen_scale_setting() {
    if (!g_scale_set) {
        g_scale_setting = scale_from_environment();
        g_scale_set = true;
    }
    return g_scale_setting;
}

int screen_scale(FwWindow window) {
    wm::WindowData* w = wm::window(window);
    wm::WindowData* top = w ? wm::top_level_of(*w) : nullptr;
    return top ? top->scale : 1;
}

bool set_window_device_picture(FwWindow window, std::shared_ptr<const Bitmap> picture,
                               std::shared_ptr<const Bitmap> shown) {
    wm::WindowData* w = wm::window(window);
    if (!w) return false;
    wm::WindowData* top = wm::top_level_of(*w);
    const int scale = top ? top->scale : 1;
    if (!fits(picture, shown, scale)) {
        const bool had = w->device_picture != nullptr;
        w->device_picture.reset();
        w->device_key.reset();
        if (had && top) top->presented_count = ~std::uint64_t(0);
        return !picture && !shown;
    }
    w->device_picture = std::move(picture);
    w->device_key = std::move(shown);
    if (top) top->presented_count = ~std::uint64_t(0);
    return true;
}

bool set_window_device_overlay(FwWindow window, Point origin, std::shared_ptr<const Bitmap> picture,
                               std::shared_ptr<const Bitmap> shown) {
    wm::WindowData* w = wm::window(window);
    if (!w) return false;
    wm::WindowData* top = wm::top_level_of(*w);
    const int scale = top ? top->scale : 1;
    const bool had = w->overlay_picture != nullptr;
    const bool fit = fits(picture, shown, scale);
    const bool none = !picture && !shown;
    w->overlay_picture = fit ? std::move(picture) : nullptr;
    w->overlay_key = fit ? std::move(shown) : nullptr;
    w->overlay_origin = origin;
    if ((had || fit) && top) top->presented_count = ~std::uint64_t(0);
    return fit || none;
}

std::unique_ptr<Bitmap> reduce_picture(const Bitmap& picture, int scale) {
    if (scale < 1 || picture.width() < scale || picture.height() < scale) return nullptr;
    const int width = picture.width() / scale;
    const int height = picture.height() / scale;
    auto out = Bitmap::create(width, height);
    if (!out) return nullptr;
    const unsigned n = unsigned(scale * scale);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = out->row(y);
        for (int x = 0; x < width; ++x) {
            // The mean of each channel over the block, rounded to the nearest.
            unsigned sum[3] = {0, 0, 0};
            for (int k = 0; k < scale; ++k) {
                const std::uint32_t* p = picture.row(y * scale + k) + x * scale;
                for (int j = 0; j < scale; ++j)
                    for (int c = 0; c < 3; ++c) sum[c] += (p[j] >> (8 * c)) & 0xFF;
            }
            row[x] = ((sum[0] + n / 2) / n) | (((sum[1] + n / 2) / n) << 8) |
                     (((sum[2] + n / 2) / n) << 16);
        }
    }
    return out;
}

std::unique_ptr<Bitmap> read_window_device_pixels(FwWindow handle) {
    wm::WindowData* w = wm::window(handle);
    if (!w || !wm::is_shown(*w)) return nullptr;
    wm::WindowData* top = wm::top_level_of(*w);
    if (!top || !top->framebuffer) return nullptr;
    const Bitmap* device = wm::device_framebuffer(*top);
    if (!device) return nullptr;
    const int scale = top->scale;
    const Rect client = Rect::from_size(wm::client_origin_in_framebuffer(*w), wm::client_size(*w));
    if (client.is_empty()) return nullptr;
    auto out = Bitmap::create(client.width() * scale, client.height() * scale);
    if (!out) return nullptr;
    const Rect inside = client.intersected(top->framebuffer->bounds());
    for (int y = inside.top * scale; y < inside.bottom * scale; ++y)
        std::copy_n(device->row(y) + inside.left * scale, inside.width() * scale,
                    out->row(y - client.top * scale) + (inside.left - client.left) * scale);
    return out;
}

} // namespace fenwin

namespace fenwin::wm {

int scale_for_new_window(backend::NativeWindow* native) {
    auto& b = backend::current();
    double scale = b.device_scale && native ? b.device_scale(native) : 0;
    if (!(std::isfinite(scale) && scale >= 1)) scale = screen_scale_setting();
    return std::clamp(int(std::lround(scale)), 1, max_screen_scale);
}

const Bitmap* device_framebuffer(WindowData& top) {
    if (!top.framebuffer) return nullptr;
    const Bitmap& framebuffer = *top.framebuffer;
    const int scale = top.scale;
    if (scale <= 1) return &framebuffer;
    const int width = framebuffer.width() * scale;
    const int height = framebuffer.height() * scale;
    if (!top.device_framebuffer || top.device_framebuffer->width() != width ||
        top.device_framebuffer->height() != height) {
        top.device_framebuffer = Bitmap::create(width, height);
        if (!top.device_framebuffer) return nullptr;
    }
    Bitmap& device = *top.device_framebuffer;
    for (int y = 0; y < framebuffer.height(); ++y) {
        const std::uint32_t* source = framebuffer.row(y);
        std::uint32_t* first = device.row(y * scale);
        for (int x = 0; x < framebuffer.width(); ++x)
            std::fill_n(first + x * scale, scale, source[x]);
        for (int k = 1; k < scale; ++k) std::copy_n(first, width, device.row(y * scale + k));
    }
    overlay(top, framebuffer, device, scale);
    return &device;
}

} // namespace fenwin::wm
