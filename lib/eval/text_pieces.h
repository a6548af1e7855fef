#pragma once

// An expression text of any length as a list of pieces of up to 255 characters each; the
// compiler reads them one after the other as one text.

#include "core/heap_routines.h"

#include <string_view>

namespace fenplot::eval {

// A caller's text as a view; null reads as empty.
inline std::string_view view_or_empty(const char* text) {
    return text ? std::string_view(text) : std::string_view("");
}

// The pieces of a null-terminated text (null reads as empty): one piece for a text shorter
// than 100 characters; else a piece holding one blank, pieces of 100 characters while more
// than 100 remain, and a last piece with the rest. Null with the heap shortage recorded
// when a piece cannot be made (nothing is left allocated then). Free with DisposeTextList.
core::TextNode* MakeTextPieces(const char* text);

} // namespace fenplot::eval
