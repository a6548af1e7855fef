// The library's own pictures, drawn as character art: '.' lets the background through,
// the other characters pick colours from the palette of each picture.
#include <fenwin/color.h>
#include <fenwin/module.h>

#include <array>
#include <string_view>

namespace fenwin {

namespace {

// Ties one character of the art to the colour it is drawn in. A character may stand in the art
// without an entry here; its pixels then come out transparent.
struct PaletteEntry {
    char key;
    std::uint32_t color;
};

// Turns rows of text into a picture, one character per pixel, from the top row down and from left
// to right. The first row sets the width, so Rows must be at least 1. With 32 rows of 32
// characters the result has 1024 pixels, the exact count that add_icon_resource and
// add_cursor_resource insist on. The hot spot is copied as given, without a check against the
// size.
template <std::size_t Rows>
ResourceImage from_art(const std::array<std::string_view, Rows>& rows,
                       std::initializer_list<PaletteEntry> palette, int hot_x = 0, int hot_y = 0) {
    ResourceImage image;
    image.width = int(rows[0].size());
    image.height = int(Rows);
    image.hot_x = hot_x;
    image.hot_y = hot_y;
    // With the room for width times Rows pixels set aside first, the loop below appends without
    // reallocating.
    image.pixels.reserve(std::size_t(image.width) * Rows);
    for (auto row : rows) {
        for (int x = 0; x < image.width; ++x) {
            // A row shorter than the first is filled up with '.' on the right, and a longer one is
            // cut at the first row's width. Without this, one uneven row would shift the rows
            // after it sideways in the flat pixel array.
            char c = x < int(row.size()) ? row[std::size_t(x)] : '.';
            // Starting from transparent is what makes '.' work, since neither palette below has an
            // entry for it. A mistyped character turns transparent in the same way instead of
            // causing an error.
            std::uint32_t pixel = transparent_pixel;
            // The search does not stop at a match, so if a key were listed twice the later entry
            // would win.
            for (const auto& entry : palette) {
                if (entry.key == c) pixel = entry.color;
            }
            // Pixels are appended row by row, so column x of row y lands at index y * width + x.
            // In a picture 32 wide, column 10 of row 2 is index 74.
            image.pixels.push_back(pixel);
        }
    }
    return image;
}

// A scorpion in dark red on a yellow disc.
constexpr std::array<std::string_view, 32> skorp_art = {
    "..........yyyyyyyyyyyy..........", ".......yyyyyyyyyyyyyyyyyy.......",
    ".....yyyyyyyyyyyyyyyyrrryyy.....", "....yyyyyyyyyyyyyyyyrrrrryyy....",
    "...yyyyyyyyyyyyyyyyyryyrrryyy...", "..yyyyyyyyyyyyyyyyyyyyyyrrryyy..",
    "..yyyyyyyyyyyyyyyyyyyyyyyrryyy..", ".yyyyyyyyyyyyyyyyyyyyyyyyrrryyy.",
    ".yyyyyyyyyyyyyyyyyyyyyyyyyrryyy.", "yyyyyyyyyyyyyyyyyyyyyyyyyrrryyyy",
    "yyyrryyyyyyyyyyyyyyyyyyyyrryyyyy", "yyrrrryyyyyyyyyyyyyyyyyyrrryyyyy",
    "yyyyrrryyyyyyyyyyyyyyyyrrryyyyyy", "yyyyyrrrrrrrrrryyyyyyyrrryyyyyyy",
    "yyyyyyrrrrrrrrrrrrrrrrrryyyyyyyy", "yyyyyrrrrrrrrrrrrrrrrryyyyyyyyyy",
    "yyyyrrrrrrrrrrrrrrrryyyyyyyyyyyy", "yyyrrrrrrrrrrrrrrrryyyyyyyyyyyyy",
    "yyyyrrrrrrrrrrrrrrrryyyyyyyyyyyy", "yyyyyrrrrrrrrrrrrrrrryyyyyyyyyyy",
    "yyyyyyrryyrryyrryyrryyyyyyyyyyyy", "yyyyyrryyrryyrryyrryyyyyyyyyyyyy",
    ".yyyrryyrryyrryyrryyyyyyyyyyyyy.", ".yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy.",
    "..yyyrrrryyyyyyyyyyyyyyyyyyyyy..", "..yyrryyrryyyyyyyyyyyyyyyyyyyy..",
    "...yyyyyyrryyyyyyyyyyyyyyyyyy...", "....yyyyyyyyyyyyyyyyyyyyyyyy....",
    ".....yyyyyyyyyyyyyyyyyyyyyy.....", ".......yyyyyyyyyyyyyyyyyy.......",
    "..........yyyyyyyyyyyy..........", "................................",
};

// A pointing hand; the hot spot is the tip of the index finger.
constexpr std::array<std::string_view, 32> hand_art = {
    ".....kk.........................", "....kwwk........................",
    "....kwwk........................", "....kwwk........................",
    "....kwwk........................", "....kwwkkk......................",
    "....kwwkwwkkk...................", "....kwwkwwkwwkk.................",
    ".kk.kwwkwwkwwkwk................", "kwwkkwwwwwwwwkwwk...............",
    "kwwwkwwwwwwwwwwwk...............", ".kwwwwwwwwwwwwwwk...............",
    "..kwwwwwwwwwwwwwk...............", "..kwwwwwwwwwwwwwk...............",
    "...kwwwwwwwwwwwk................", "...kwwwwwwwwwwwk................",
    "....kwwwwwwwwwk.................", "....kwwwwwwwwwk.................",
    "....kkkkkkkkkkk.................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
};

// A plain arrow with a white fill.
constexpr std::array<std::string_view, 32> arrow_art = {
    "k...............................", "kk..............................",
    "kwk.............................", "kwwk............................",
    "kwwwk...........................", "kwwwwk..........................",
    "kwwwwwk.........................", "kwwwwwwk........................",
    "kwwwwwwwk.......................", "kwwwwwwwwk......................",
    "kwwwwwkkkkk.....................", "kwwkwwk.........................",
    "kwk.kwwk........................", "kk..kwwk........................",
    "k....kwwk.......................", ".....kwwk.......................",
    "......kk........................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
};

// A small ghost, for dragging.
constexpr std::array<std::string_view, 32> ghost_art = {
    "......kkkkkk....................", "....kkwwwwwwkk..................",
    "...kwwwwwwwwwwk.................", "..kwwwwwwwwwwwwk................",
    "..kwwkkwwwwkkwwk................", ".kwwwkkwwwwkkwwwk...............",
    ".kwwwwwwwwwwwwwwk...............", ".kwwwwwwwwwwwwwwk...............",
    ".kwwwwwkkkkwwwwwk...............", ".kwwwwwwwwwwwwwwk...............",
    ".kwwwwwwwwwwwwwwk...............", ".kwwwwwwwwwwwwwwk...............",
    ".kwwkwwwkkwwwkwwk...............", ".kwk.kwk..kwk.kwk...............",
    ".kk...k....k...kk...............", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
};

} // namespace

// Adds the four pictures to a module that must already exist, and returns true when all four went
// in. The names are stored in lower case, so looking for "vzhand" finds "VzHand". A second call on
// the same module overwrites the pictures with equal ones.
bool add_library_resources(FwModule module) {
    // The array behind a named initializer_list lives as long as the variable, so the palette is
    // still valid when from_art reads it in the return statement.
    const std::initializer_list<PaletteEntry> disc = {{'y', rgb(240, 200, 40)},
                                                      {'r', rgb(150, 20, 20)}};
    const std::initializer_list<PaletteEntry> mono = {{'k', rgb(0, 0, 0)},
                                                      {'w', rgb(255, 255, 255)}};
    // The && chain stops at the first failure: later pictures are not added, and those added
    // before it stay in the module. The icon takes the default hot spot of (0, 0). For the hand,
    // (5, 0) is the first 'k' of the top row; for the ghost, (8, 7) lies inside the body.
    return add_icon_resource(module, "SKORP", from_art(skorp_art, disc)) &&
           add_cursor_resource(module, "VzHand", from_art(hand_art, mono, 5, 0)) &&
           add_cursor_resource(module, "VZARROW", from_art(arrow_art, mono, 0, 0)) &&
           add_cursor_resource(module, "VZGHOST", from_art(ghost_art, mono, 8, 7));
}

} // namespace fenwin
