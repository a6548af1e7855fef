// The character and text box rule: for each orientation the reference point moves from the
// baseline to the cell's edge, the justification moves it along the writing direction.

#include "window/text.h"

#include <gtest/gtest.h>

namespace fenplot::window {
namespace {

TEST(TextBox, EveryOrientationAndJustification) {
    // A text of advance 10 at (100, 50), cell height 12, ascent 9.
    struct Case {
        int orientation, justification;
        TextBox box;
    } cases[] = {
        {1, 1, {100, 41, 109, 52}}, {1, 2, {90, 41, 99, 52}},   {1, 3, {95, 41, 104, 52}},
        {2, 1, {91, 41, 102, 50}},  {2, 2, {91, 51, 102, 60}},  {2, 3, {91, 46, 102, 55}},
        {3, 1, {91, 48, 100, 59}},  {3, 2, {101, 48, 110, 59}}, {3, 3, {96, 48, 105, 59}},
        {4, 1, {98, 50, 109, 59}},  {4, 2, {98, 40, 109, 49}},  {4, 3, {98, 45, 109, 54}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "orientation " << c.orientation << " justification " << c.justification);
        EXPECT_EQ(
            text_box(100, 50, 10, c.orientation, core::justification_of(c.justification), 12, 9),
            c.box);
    }
}

TEST(TextBox, CentringTruncatesHalfTheAdvance) {
    EXPECT_EQ(text_box(100, 50, 11, 1, core::Justification::Centre, 12, 9).left, 95);
    EXPECT_EQ(text_box(100, 50, 11, 2, core::Justification::Centre, 12, 9).bottom, 55);
}

} // namespace
} // namespace fenplot::window
