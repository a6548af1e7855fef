/*
 * Checks the last-error record and the PString type beneath it: texts are cut at 255 characters,
 * and reading goes by the length field alone.
 */
#include "core/last_error.h"
#include "core/pstring.h"

#include <gtest/gtest.h>

#include <string>

namespace fenplot::core {
namespace {

TEST(LastError, RecordKeepsCodeAndAtMost255Characters) {
    struct Case {
        std::string text;
        std::size_t kept;
    } cases[] = {{"", 0}, {"short", 5}, {std::string(255, 'a'), 255}, {std::string(300, 'b'), 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        // Starts each case without an error, so the flag checked below must come from this
        // RecordError call.
        ClearError();
        RecordError(10601, c.text);
        EXPECT_TRUE(error_flag());
        EXPECT_EQ(error_code(), 10601);
        EXPECT_EQ(error_text(), std::string_view(c.text).substr(0, c.kept));
    }
}

TEST(LastError, ClearEmptiesEverything) {
    RecordHeapShortage();
    EXPECT_EQ(error_code(), 1);
    EXPECT_EQ(error_text(), "Not enough memory on heap");
    ClearError();
    EXPECT_FALSE(error_flag());
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(error_text(), "");
}

TEST(PString, FromCutsAndViewReadsOnlyTheLength) {
    PString text = PString::from(std::string(400, 'x'));
    EXPECT_EQ(text.length, 255);
    EXPECT_EQ(text.view().size(), 255u);
    // The other characters stay in the buffer but no longer belong to the text.
    text.length = 3;
    EXPECT_EQ(text.view(), "xxx");
    // A null pointer reads as an empty text.
    EXPECT_EQ(view_of(nullptr), "");
}

} // namespace
} // namespace fenplot::core
