#pragma once

// The axis numbers and titles the library draws, as the tests read them: this test
// program's definition of grap::note_axis_text (the library's own does nothing) appends
// each one to the list given here.

#include <string>
#include <vector>

namespace fenplot::testing {

// `what` is the axis 0..2 of a number or the type 4..7 of a title.
struct DrawnText {
    int what = 0;
    std::string text;
    int x = 0;
    int y = 0;
};

// Null stops the recording.
void record_axis_texts(std::vector<DrawnText>* texts);

} // namespace fenplot::testing
