// Renders the raster layer's test picture to a PNG: lines in every pen style and raster
// mode, filled shapes, block transfers, and text in every face, style and orientation.
//
//   fenwin_picture out.png

#include <fenwin/raster.h>

#include <cstdio>
#include <string>

using namespace fenwin;

namespace {

constexpr Color black = rgb(0, 0, 0), white = rgb(255, 255, 255), navy = rgb(0, 0, 128),
                red_ = rgb(200, 30, 30), green_ = rgb(0, 140, 0), yellow = rgb(228, 228, 76),
                grey = rgb(192, 192, 192), cyan = rgb(0, 120, 120), magenta = rgb(192, 72, 255);

// Selects a drawing object into the context for the length of a block and puts the previous one
// back at its end. Guards on one context must end in reverse order of creation, as locals do, or
// an older object would be restored over a newer one.
struct Scoped {
    DeviceContext& dc;
    GdiObject* previous;
    std::unique_ptr<GdiObject> owned;
    // Members are initialised in declaration order, so the raw pointer is selected before
    // ownership moves out of the parameter.
    Scoped(DeviceContext& dc, std::unique_ptr<GdiObject> object)
        : dc(dc), previous(dc.select(object.get())), owned(std::move(object)) {}
    // The body runs before the members are destroyed, so the object is out of the context by the
    // time owned frees it.
    ~Scoped() { dc.select(previous); }
};

// The font is restored on return, but the text colour stays black, so callers that want another
// colour set it after the label.
void label(DeviceContext& dc, Point at, const std::string& text) {
    LogicalFont logical;
    logical.height = -12;
    logical.face_name = "Helvetica";
    Scoped font(dc, Font::create(logical));
    dc.set_text_color(black);
    dc.text_out(at, text);
}

void pen_styles(DeviceContext& dc, Point at) {
    label(dc, at, "Pen styles (widths 1 and 3)");
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                               PenStyle::Null};
    const char* names[] = {"solid", "dash", "dot", "dash-dot", "null"};
    for (int k = 0; k < 5; ++k) {
        int y = at.y + 24 + k * 18;
        // The name is raised 7 pixels because text hangs down from its point, which brings it
        // level with the line.
        label(dc, {at.x, y - 7}, names[k]);
        for (int width : {1, 3}) {
            Scoped pen(dc, Pen::create(styles[k], width, navy));
            // The width 1 sample runs from 60 to 200 and the width 3 sample from 210 to 350, side
            // by side in one row.
            int x = at.x + 60 + (width == 1 ? 0 : 150);
            dc.move_to({x, y});
            dc.line_to({x + 140, y});
        }
    }
    // A fan of lines in every octant.
    Scoped pen(dc, Pen::create(PenStyle::Solid, 1, red_));
    Point centre{at.x + 420, at.y + 70};
    for (int k = 0; k < 24; ++k) {
        // One table serves both axes, y reading it backwards: step 1 gives (60, 15) and step 3
        // gives (45, 45). It needs seven entries because y at step 0 reads index 6.
        static const int dx[] = {60, 60, 60, 45, 30, 15, 0};
        int step = k % 6, quadrant = k / 6;
        int x = dx[step], y = dx[6 - step];
        // The quadrant only flips signs: k = 14 is quadrant 2, step 2, so the line ends 60 left of
        // the centre and 30 above it.
        Point end{centre.x + (quadrant == 0 || quadrant == 3 ? x : -x),
                  centre.y + (quadrant < 2 ? y : -y)};
        dc.move_to(centre);
        dc.line_to(end);
    }
    Scoped wide(dc, Pen::create(PenStyle::Solid, 5, green_));
    Point zig[] = {{at.x + 500, at.y + 20},
                   {at.x + 540, at.y + 120},
                   {at.x + 580, at.y + 30},
                   {at.x + 620, at.y + 110}};
    dc.polyline(zig);
}

void raster_modes(DeviceContext& dc, Point at) {
    label(dc, at, "Raster modes over colour bars: copy, not-copy, mask, merge, xor");
    const Color bars[] = {white, grey, yellow, cyan, navy, black};
    // Six bars of 50 pixels make 300, so the lines below, from 5 to 295, cross all of them.
    for (int k = 0; k < 6; ++k)
        dc.fill_rect({at.x + k * 50, at.y + 20, at.x + k * 50 + 50, at.y + 130}, bars[k],
                     RasterMode::Copy);
    const RasterMode modes[] = {RasterMode::Copy, RasterMode::NotCopy, RasterMode::Mask,
                                RasterMode::Merge, RasterMode::Xor};
    for (int k = 0; k < 5; ++k) {
        Scoped pen(dc, Pen::create(PenStyle::Solid, 6, red_));
        // Scoped restores only the pen, so the raster mode is saved and put back by hand.
        RasterMode previous = dc.set_raster_mode(modes[k]);
        int y = at.y + 32 + k * 20;
        dc.move_to({at.x + 5, y});
        dc.line_to({at.x + 295, y});
        dc.set_raster_mode(previous);
    }
    // Xor twice restores: the second of each pair erases the first.
    Scoped pen(dc, Pen::create(PenStyle::Solid, 1, white));
    dc.set_raster_mode(RasterMode::Xor);
    // Three passes draw, erase and draw again, so the line remains; white xor the white page shows
    // as black.
    for (int pass = 0; pass < 3; ++pass) {
        dc.move_to({at.x + 320, at.y + 20});
        dc.line_to({at.x + 420, at.y + 130});
    }
    // The mode belongs to the context and would otherwise carry over into the sections drawn next.
    dc.set_raster_mode(RasterMode::Copy);
}

void shapes(DeviceContext& dc, Point at) {
    label(dc, at, "Rectangle, ellipse, polygon (alternate fill), arc, circles, region");
    Scoped pen(dc, Pen::create(PenStyle::Solid, 1, black));
    Scoped brush(dc, Brush::create_solid(yellow));
    dc.rectangle({at.x, at.y + 20, at.x + 90, at.y + 110});
    {
        Scoped thick(dc, Pen::create(PenStyle::Solid, 4, navy));
        Scoped fill(dc, Brush::create_solid(cyan));
        dc.ellipse({at.x + 100, at.y + 20, at.x + 220, at.y + 110});
    }
    {
        Scoped fill(dc, Brush::create_solid(magenta));
        // The points are listed so that the edges cross, which under alternate fill leaves the
        // middle of the star empty.
        const Point star[] = {{at.x + 280, at.y + 18},
                              {at.x + 305, at.y + 110},
                              {at.x + 235, at.y + 52},
                              {at.x + 325, at.y + 52},
                              {at.x + 255, at.y + 110}};
        dc.polygon(star);
    }
    {
        Scoped arc_pen(dc, Pen::create(PenStyle::Solid, 3, red_));
        // The two points are opposite corners of the bounding square, so the line between them
        // passes through its centre and the arc is half a circle.
        dc.arc({at.x + 340, at.y + 20, at.x + 430, at.y + 110}, {at.x + 430, at.y + 20},
               {at.x + 340, at.y + 110});
    }
    for (int r = 0; r <= 20; r += 5) {
        Scoped fill(dc, Brush::create_solid(green_));
        int cx = at.x + 470 + r * 3, cy = at.y + 65;
        // The right and bottom edges are exclusive, hence the + 1: radius 5 spans 11 pixels, and
        // radius 0 still has a box of one pixel.
        dc.ellipse({cx - r, cy - r, cx + r + 1, cy + r + 1});
    }
    Region region(Rect{at.x + 560, at.y + 20, at.x + 640, at.y + 110});
    // Cutting out the inner rectangle leaves a frame 20 pixels wide on each side.
    region.subtract(Rect{at.x + 580, at.y + 40, at.x + 620, at.y + 90});
    Scoped fill(dc, Brush::create_solid(navy));
    dc.paint_region(region);
}

void transfers(DeviceContext& dc, Point at) {
    label(dc, at, "Block transfers: copy, not-copy, and, paint, invert; scroll");
    auto sprite = Bitmap::create(40, 40);
    auto memory = DeviceContext::create_memory();
    memory->select(sprite.get());
    memory->fill_rect({0, 0, 40, 40}, rgb(255, 0, 0), RasterMode::Copy);
    // The blue square inside the red one shows that the transfer treats each pixel by its own
    // colour.
    memory->fill_rect({10, 10, 30, 30}, rgb(0, 0, 255), RasterMode::Copy);
    const BlitOp ops[] = {BlitOp::Copy, BlitOp::NotCopy, BlitOp::And, BlitOp::Paint,
                          BlitOp::Invert};
    for (int k = 0; k < 5; ++k) {
        int x = at.x + k * 60;
        // The green patch is 5 pixels larger on each side than the sprite, so its untouched border
        // can be compared with the result. And turns the sprite's area black, as its red and blue
        // share no bits with the green.
        dc.fill_rect({x, at.y + 20, x + 50, at.y + 70}, rgb(0, 200, 0), RasterMode::Copy);
        dc.bit_blt({x + 5, at.y + 25}, {40, 40}, *memory, {0, 0}, ops[k]);
    }
    // The sprite is released when this function returns, so it must not still be selected.
    memory->select(&DeviceContext::stock_bitmap());
    // A striped patch scrolled by (12, 8); the uncovered strip is painted grey.
    int x = at.x + 320;
    for (int k = 0; k < 6; ++k)
        dc.fill_rect({x, at.y + 20 + k * 10, x + 80, at.y + 25 + k * 10}, navy, RasterMode::Copy);
    // Moving right by 12 and down by 8 uncovers a column at the left and a row at the top, which
    // come back together as one region.
    Region uncovered = dc.scroll(12, 8, {x, at.y + 20, x + 80, at.y + 80});
    Scoped fill(dc, Brush::create_solid(grey));
    dc.paint_region(uncovered);
}

void text(DeviceContext& dc, Point at) {
    label(dc, at, "Faces and styles (plain, bold, italic, bold italic); Symbol shows Greek");
    struct Face {
        const char* name;
        Charset charset;
        std::uint8_t family;
    } faces[] = {{"Times-Roman", Charset::Ansi, 16},
                 {"Helvetica", Charset::Ansi, 32},
                 {"Symbol", Charset::Symbol, 66},
                 {"Courier New", Charset::Ansi, 49},
                 {"terminal", Charset::Ansi, 32}};
    int y = at.y + 20;
    for (const Face& face : faces) {
        int x = at.x;
        // The number works as two flags: the low bit means bold and 2 or more means italic, so
        // style 3 is both.
        for (int style = 0; style < 4; ++style) {
            LogicalFont logical;
            logical.height = -16;
            logical.weight = (style & 1) ? 700 : 400;
            logical.italic = style >= 2;
            logical.face_name = face.name;
            logical.charset = face.charset;
            logical.pitch_and_family = face.family;
            Scoped font(dc, Font::create(logical));
            dc.set_text_color(style % 2 ? navy : black);
            dc.set_background_mode(BackgroundMode::Transparent);
            std::string sample = std::string(face.name) + " abgxy 0123";
            dc.text_out({x, y}, sample);
            // The width is measured while this font is still selected, so the next sample starts
            // 12 pixels after the real end of this one.
            x += dc.text_extent(sample).width + 12;
        }
        y += 24;
    }
    // The four orientations about one point (marked), and an opaque background.
    label(dc, {at.x + 420, at.y + 150}, "Four orientations about the marked point");
    Point centre{at.x + 620, at.y + 220};
    const char* words[] = {"0 deg", "90 deg", "180 deg", "270 deg"};
    for (int k = 0; k < 4; ++k) {
        LogicalFont logical;
        logical.height = -14;
        logical.face_name = "Helvetica";
        // Escapement counts tenths of a degree, so k = 3 gives 2700, or 270 degrees.
        logical.escapement = k * 900;
        Scoped font(dc, Font::create(logical));
        dc.set_text_color(red_);
        dc.text_out(centre, words[k]);
    }
    // The mark is set after the words so that none of them covers it.
    dc.set_pixel(centre, black);
    LogicalFont logical;
    logical.height = -14;
    logical.face_name = "Times-Roman";
    Scoped font(dc, Font::create(logical));
    dc.set_background_mode(BackgroundMode::Opaque);
    dc.set_background_color(yellow);
    dc.set_text_color(navy);
    // Five rows of 24 have moved y to 140 below the section's top, so this line falls just under
    // the last face.
    dc.text_out({at.x, y + 4}, "Opaque background text");
    // Background mode is not covered by Scoped, so it is put back by hand.
    dc.set_background_mode(BackgroundMode::Transparent);
}

} // namespace

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : "test-picture.png";
    auto bitmap = Bitmap::create(960, 760);
    if (!bitmap) return 1;
    auto dc = DeviceContext::create_memory();
    dc->select(bitmap.get());
    // The page has to be white before anything is drawn, because the xor sample depends on what
    // lies beneath it.
    dc->fill_rect({0, 0, 960, 760}, white, RasterMode::Copy);
    pen_styles(*dc, {20, 10});
    // This section and the next share a band: the drawing here ends at x = 440 and the transfers
    // start at 480.
    raster_modes(*dc, {20, 160});
    transfers(*dc, {480, 160});
    shapes(*dc, {20, 310});
    text(*dc, {20, 450});
    // Takes the finished bitmap out of the context before it is saved and later freed.
    dc->select(&DeviceContext::stock_bitmap());
    if (!save_png(*bitmap, path)) {
        std::fprintf(stderr, "fenwin_picture: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
