// What fenwin draws itself: frames, captions and their buttons, child borders, and the
// text and box helpers that menus and controls share.
#include "backend.h"
#include "window/wm.h"

#include <algorithm>

namespace fenwin::wm {

namespace ui {

namespace {

// Falls back to a font built from a default LogicalFont when Helvetica cannot be made, so the
// result is null only if both attempts fail; the accessors below then hand out the stock font.
std::unique_ptr<Font> make_font(int weight, int height = -11) {
    LogicalFont logical;
    logical.height = height; // -11: 8 points at 96 pixels per inch
    logical.weight = weight;
    logical.face_name = "Helvetica";
    auto font = Font::create(logical);
    if (!font) font = Font::create(LogicalFont{});
    return font;
}

// Text without its '&' marks, and the index of the underlined character (or -1).
std::string strip_mnemonics(std::string_view text, int* underline) {
    std::string out;
    if (underline) *underline = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '&' at the very end fails the length test and is copied like any other character. A
        // doubled "&&" steps onto its second '&' and copies just that one.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // The index is taken before the marked character is appended, so it counts output
            // characters: "A&&B &Cut" gives "A&B Cut" and 4. Later marks are removed but not
            // recorded.
            if (text[i] != '&' && underline && *underline < 0) *underline = int(out.size());
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

// The interface fonts live as long as the process, as the stock objects do: windows still
// open at exit are drawn and taken apart after statics made later are destroyed.
Font& font() {
    // A null from make_font is kept as well, so a failed creation is not tried again on later
    // calls.
    static Font* f = make_font(400).release();
    return f ? *f : DeviceContext::stock_font();
}

Font& bold_font() {
    static Font* f = make_font(700).release();
    return f ? *f : DeviceContext::stock_font();
}

Font& dialog_font() {
    // A 16-pixel cell, the height of the dialog base unit.
    static Font* f = make_font(400, 16).release();
    return f ? *f : DeviceContext::stock_font();
}

// Measures what draw_text would draw in the same mode: with Underlined, "&File" is as wide as
// "File"; otherwise each '&' counts as a visible character.
int text_width(std::string_view text, Mnemonics mnemonics, const Font& f) {
    std::string plain =
        mnemonics == Mnemonics::Underlined ? strip_mnemonics(text, nullptr) : std::string(text);
    return f.text_extent(plain).width;
}

void draw_text(DeviceContext& dc, Point at, std::string_view text, Color color, Mnemonics mnemonics,
               Font& f) {
    int underline = -1;
    std::string plain =
        mnemonics == Mnemonics::Underlined ? strip_mnemonics(text, &underline) : std::string(text);
    // Font, text colour and background mode are remembered here and put back at the end, because
    // callers share one device context between several drawing steps.
    GdiObject* old_font = dc.select(&f);
    Color old_color = dc.set_text_color(color);
    BackgroundMode old_mode = dc.set_background_mode(BackgroundMode::Transparent);
    dc.text_out(at, plain);
    if (underline >= 0) {
        // The underline runs from the width of the text before the marked character to the width
        // including it. For "Save &As" the index is 5, so "Save " and "Save A" are measured.
        int x0 =
            at.x + f.text_extent(std::string_view(plain).substr(0, std::size_t(underline))).width;
        int x1 = at.x +
                 f.text_extent(std::string_view(plain).substr(0, std::size_t(underline) + 1)).width;
        int y = at.y + f.metrics().ascent + 1;
        // The line is at least one pixel wide, even where both prefixes measure the same.
        dc.fill_rect({x0, y, std::max(x1, x0 + 1), y + 1}, color, RasterMode::Copy);
    }
    dc.set_background_mode(old_mode);
    dc.set_text_color(old_color);
    if (old_font) dc.select(old_font);
}

// Splits at newlines first, then fills each paragraph word by word. Empty paragraphs count: ""
// returns one empty line, and "a\n" returns "a" followed by an empty line.
std::vector<std::string> wrap(std::string_view text, int width, const Font& f) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Equality is allowed so that a text ending in a newline gets its last, empty line; a view
    // taken at text.size() is valid and empty.
    while (start <= text.size()) {
        std::size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        std::string line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            std::size_t end = space == std::string_view::npos ? paragraph.size() : space;
            std::string word(paragraph.substr(i, end - i));
            // A word wider than the line is broken where it no longer fits.
            while (word.size() > 1 && text_width(word, ui::Mnemonics::Literal, f) > width) {
                // The line gathered so far is finished first, so a broken word starts on a line of
                // its own.
                if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                }
                // Starting at one character makes each pass shorten the word, so the loop ends
                // even if width is below one glyph. With 6 pixels a character and a width of 20,
                // seven characters give two lines of three, and the last one stays as the word.
                std::size_t fit = 1;
                while (fit < word.size() && text_width(std::string_view(word).substr(0, fit + 1),
                                                       ui::Mnemonics::Literal, f) <= width)
                    ++fit;
                lines.push_back(word.substr(0, fit));
                word.erase(0, fit);
            }
            // Two spaces in a row yield an empty word here, which still adds its joining space, so
            // inner runs of spaces survive. Leading spaces vanish because the line is still empty.
            std::string candidate = line.empty() ? word : line + " " + word;
            // The space that would have joined the two words is dropped at the break.
            if (!line.empty() && text_width(candidate, ui::Mnemonics::Literal, f) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
        }
        lines.push_back(line);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

// Skips "&&" pairs just as strip_mnemonics does, so the key agrees with the underlined letter.
// ASCII letters come back in upper case: "E&xit" gives 'X', while "R&&D" has no mnemonic and gives
// 0.
char mnemonic_of(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        char c = text[i + 1];
        return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return 0;
}

// Each ring lies one pixel further in, so nothing is drawn outside r. A 4 by 4 box takes two
// rings; the third would be {2, 2, 2, 2}, which is empty and ends the loop.
void frame_rect(DeviceContext& dc, Rect r, Color color, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        Rect f{r.left + i, r.top + i, r.right - i, r.bottom - i};
        if (f.is_empty()) return;
        dc.fill_rect({f.left, f.top, f.right, f.top + 1}, color, RasterMode::Copy);
        dc.fill_rect({f.left, f.bottom - 1, f.right, f.bottom}, color, RasterMode::Copy);
        dc.fill_rect({f.left, f.top, f.left + 1, f.bottom}, color, RasterMode::Copy);
        dc.fill_rect({f.right - 1, f.top, f.right, f.bottom}, color, RasterMode::Copy);
    }
}

// The light edges stop one pixel short, which leaves the top right and bottom left corners to the
// shadow.
void raised_box(DeviceContext& dc, Rect r) {
    dc.fill_rect(r, face, RasterMode::Copy);
    dc.fill_rect({r.left, r.top, r.right - 1, r.top + 1}, light, RasterMode::Copy);
    dc.fill_rect({r.left, r.top, r.left + 1, r.bottom - 1}, light, RasterMode::Copy);
    dc.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, shadow, RasterMode::Copy);
    dc.fill_rect({r.right - 1, r.top, r.right, r.bottom}, shadow, RasterMode::Copy);
}

// Draws just the edges and leaves the inside to the caller, unlike raised_box. The light edges
// come last and so take both shared corners.
void sunken_box(DeviceContext& dc, Rect r) {
    dc.fill_rect({r.left, r.top, r.right, r.top + 1}, shadow, RasterMode::Copy);
    dc.fill_rect({r.left, r.top, r.left + 1, r.bottom}, shadow, RasterMode::Copy);
    dc.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, light, RasterMode::Copy);
    dc.fill_rect({r.right - 1, r.top, r.right, r.bottom}, light, RasterMode::Copy);
}

} // namespace ui

// Caption buttons from the right: close, then maximise and minimise when the style asks.
CaptionButton caption_button_at(const WindowData& top, Point window_point) {
    for (CaptionButton b :
         {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize}) {
        // The same rectangles are used by paint_nonclient, so clicks and pixels agree. The point
        // must be relative to the window's outer top left corner.
        Rect r = caption_button_rect(top, b);
        if (!r.is_empty() && r.contains(window_point)) return b;
    }
    return CaptionButton::None;
}

Rect caption_button_rect(const WindowData& top, CaptionButton button) {
    Frame f = frame_of(top);
    if (!f.caption) return {};
    // In a window 200 wide with a 4-pixel border and a 20-pixel caption, size is 16 and right is
    // 194: slot 0 spans 178 to 194, slot 1 spans 160 to 176.
    int size = f.caption - 4;
    int right = top.rect.width() - f.border - 2;
    int top_y = f.border + 2;
    int slot = 0;
    switch (button) {
    case CaptionButton::Close:
        if (!(top.style & WS_SYSMENU)) return {};
        slot = 0;
        break;
    case CaptionButton::Maximize:
        if (!(top.style & WS_MAXIMIZEBOX)) return {};
        // Maximise keeps slot 1 even when there is no close button, while minimise moves up to
        // slot 1 when maximise is absent.
        slot = 1;
        break;
    case CaptionButton::Minimize:
        if (!(top.style & WS_MINIMIZEBOX)) return {};
        slot = (top.style & WS_MAXIMIZEBOX) ? 2 : 1;
        break;
    default:
        return {};
    }
    int r = right - slot * (size + 2);
    return {r - size, top_y, r, top_y + size};
}

namespace {
void paint_nonclient(WindowData& top);
} // namespace

// On a display the frame is painted at once. Headless nobody sees it until its pixels are
// read (the whole window's, or the menu bar's or a pop-up's drawing over it): it is painted
// then, so a program that reads only client areas never opens the caption's fonts.
void draw_nonclient(WindowData& top) {
    if (top.is_child() || !top.framebuffer) return;
    if (!backend::current().presents) {
        // Just a flag, so many changes between two reads cost a single paint.
        top.frame_owed = true;
        return;
    }
    top.frame_owed = false;
    paint_nonclient(top);
}

void paint_owed_frame(WindowData& top) {
    if (!top.frame_owed || top.is_child() || !top.framebuffer) return;
    // Cleared before painting, so that a nested call made during the paint returns at once.
    top.frame_owed = false;
    paint_nonclient(top);
}

namespace {

void paint_nonclient(WindowData& top) {
    auto dc = DeviceContext::create_for_surface(*top.framebuffer, {});
    if (!dc) return;
    // The clip leaves out the client area, so the full-window fill below cannot wipe what the
    // program has drawn there.
    Region clip(top.framebuffer->bounds());
    clip.subtract(client_in_window(top));
    dc->set_device_clip(clip);
    Frame f = frame_of(top);
    int width = top.rect.width();
    int height = top.rect.height();
    if (f.border) {
        dc->fill_rect({0, 0, width, height}, ui::face, RasterMode::Copy);
        ui::frame_rect(*dc, {0, 0, width, height}, ui::text);
    }
    if (f.caption) {
        Rect bar{f.border, f.border, width - f.border, f.border + f.caption};
        dc->fill_rect(bar, top.active ? ui::caption_active : ui::caption_inactive,
                      RasterMode::Copy);
        Font& font = ui::bold_font();
        int text_w = ui::text_width(top.text, ui::Mnemonics::Literal, font);
        int text_h = font.metrics().height;
        // Centred in the whole bar; a title too wide for it starts 4 pixels from the left. The
        // buttons are drawn afterwards and cover any text under them.
        Point at{bar.left + std::max(4, (bar.width() - text_w) / 2),
                 bar.top + (bar.height() - text_h) / 2};
        ui::draw_text(*dc, at, top.text, ui::highlight_text, ui::Mnemonics::Literal, font);
        for (CaptionButton b :
             {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize}) {
            Rect r = caption_button_rect(top, b);
            if (r.is_empty()) continue;
            ui::raised_box(*dc, r);
            int cx = (r.left + r.right) / 2;
            int cy = (r.top + r.bottom) / 2;
            if (b == CaptionButton::Close) {
                for (int i = -4; i <= 4; ++i) {
                    dc->fill_rect({cx + i, cy + i, cx + i + 1, cy + i + 1}, ui::text,
                                  RasterMode::Copy);
                    dc->fill_rect({cx + i, cy - i, cx + i + 1, cy - i + 1}, ui::text,
                                  RasterMode::Copy);
                }
            } else if (b == CaptionButton::Minimize) {
                dc->fill_rect({cx - 4, cy + 3, cx + 5, cy + 5}, ui::text, RasterMode::Copy);
            } else {
                ui::frame_rect(*dc, {cx - 4, cy - 4, cx + 5, cy + 5}, ui::text);
                dc->fill_rect({cx - 4, cy - 4, cx + 5, cy - 2}, ui::text, RasterMode::Copy);
            }
        }
    }
    // Comes after the face fill, which also runs over the strip that frame_of reserves for the
    // menu bar.
    if (f.menu_bar) draw_menu_bar(top);
}

} // namespace

// A child has no framebuffer of its own, so its border goes into that of its top-level window.
// BeginPaint calls this.
void draw_child_border(WindowData& w) {
    if (!w.is_child() || !(w.style & WS_BORDER)) return;
    WindowData* top = top_level_of(w);
    auto* parent = window(w.parent);
    if (!top || !top->framebuffer || !parent || !is_shown(w)) return;
    auto dc = DeviceContext::create_for_surface(*top->framebuffer, {});
    if (!dc) return;
    Rect outer = window_in_framebuffer(w);
    Region clip(outer);
    // client_in_window is relative to the child's own corner and has to be shifted into
    // framebuffer coordinates before it can be cut from the clip.
    Rect inner = client_in_window(w).translated(outer.left, outer.top);
    clip.subtract(inner);
    // Keeps a child that sticks out of its parent from drawing on the parent's frame.
    clip.intersect(Rect::from_size(client_origin_in_framebuffer(*parent), client_size(*parent)));
    dc->set_device_clip(clip);
    ui::frame_rect(*dc, outer, ui::text);
}

} // namespace fenwin::wm
