#include "eval/text_pieces.h"

#include <cstring>
#include <string_view>

namespace fenplot::eval {

namespace {

constexpr std::size_t piece_size = 100;

} // namespace

core::TextNode* MakeTextPieces(const char* text) {
    std::string_view rest = view_or_empty(text);
    core::TextNode* first = nullptr;
    core::TextNode** link = &first;
    auto append = [&](std::string_view piece) {
        core::TextNode* node = core::NewTextNode(piece);
        if (!node) {
            // A list with a piece missing would compile a different text: give up whole.
            core::DisposeTextList(first);
            return false;
        }
        *link = node;
        link = &node->next;
        return true;
    };
    if (rest.size() < piece_size) return append(rest) ? first : nullptr;
    // A longer text starts with a piece holding one blank; blanks are skipped, so the
    // pieces still read as the same text.
    if (!append(" ")) return nullptr;
    while (rest.size() > piece_size) {
        if (!append(rest.substr(0, piece_size))) return nullptr;
        rest.remove_prefix(piece_size);
    }
    return append(rest) ? first : nullptr;
}

} // namespace fenplot::eval
