#pragma once

// Titles of a graph: one per axis (types 4, 5, 6 for x, y, z) and one for the whole graph
// (type 7), each placed by its own label settings record (4..7) or, with automatic
// placement, from the orientation of its axis.

#include <cstdint>
#include <string_view>

namespace fenplot::grap {

// Draws the text as a title of the type on the current graph without storing it; at most
// 255 characters. The graph's text settings are left as they were.
void DrawTitle(int type, std::string_view text);

// The stored title of type 4..7 written into buffer (at most size - 1 characters and a
// terminating zero); the number of characters written. 0 and nothing written for another
// type, a null buffer or a size below 1.
int get_title_string(int type, char* buffer, int size);

} // namespace fenplot::grap
