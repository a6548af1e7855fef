/*
 * Appends each axis number or title that the drawing code reports to the caller's list, and drops
 * it while no list is set.
 */
#include "axis_texts.h"

#include "grap/axes.h"

namespace fenplot::testing {
namespace {

std::vector<DrawnText>* g_recorder = nullptr;

} // namespace

void record_axis_texts(std::vector<DrawnText>* texts) {
    g_recorder = texts;
}

} // namespace fenplot::testing

namespace fenplot::grap {

void note_axis_text(int what, std::string_view text, int x, int y) {
    if (testing::g_recorder) testing::g_recorder->push_back({what, std::string(text), x, y});
}

} // namespace fenplot::grap
