/*
 * Exercises the last error, which each thread holds for itself: a case records a code with its
 * text, reads flag, code and text back, and clears them. The state belongs to the thread, not to a
 * test, so a case that needs an empty start calls ClearError first. ClearErrorFlag lowers just the
 * flag, while ClearError also empties code and text. PString is checked here too, as it shares the
 * limit of 255 characters.
 */
#include "core/last_error.h"
#include "core/pstring.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace fenplot::core {
namespace {

TEST(LastError, RecordKeepsCodeAndAtMost255Characters) {
    struct Case {
        std::string text;
        std::size_t kept;
    } cases[] = {{"", 0}, {"short", 5}, {std::string(255, 'a'), 255}, {std::string(300, 'b'), 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        ClearError();
        // An empty text still raises the flag and stores the code; of 300 characters the first 255
        // come back.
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

// Each thread clears only its own state, also while other threads hold errors or ended
// with one (clearing skips the state only when no thread holds anything).
TEST(LastError, EachThreadClearsItsOwn) {
    struct Seen {
        bool flag;
        std::int16_t code;
        std::string text;
    };
    // Copies the text into a string, so a snapshot taken on the other thread can be compared after
    // that thread has ended.
    auto seen = [] { return Seen{error_flag(), error_code(), std::string(error_text())}; };
    ClearError();
    RecordError(10405, "main");
    Seen other_at_start{}, other_after_clear{};
    std::thread([&] {
        other_at_start = seen();
        RecordError(10414, "other");
        ClearError();
        other_after_clear = seen();
        RecordError(10416, "ends with an error");
    }).join();
    EXPECT_FALSE(other_at_start.flag);
    EXPECT_EQ(other_at_start.code, 0);
    EXPECT_EQ(other_after_clear.code, 0);
    EXPECT_EQ(other_after_clear.text, "");
    EXPECT_EQ(error_code(), 10405);
    EXPECT_EQ(error_text(), "main");
    ClearError();
    EXPECT_FALSE(error_flag());
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(error_text(), "");
    for (int round = 0; round < 3; ++round) {
        RecordError(std::int16_t(10400 + round), "again");
        // With the flag already down, the code (10400 in the first round) is still held, and
        // ClearError has to empty it all the same.
        ClearErrorFlag();
        EXPECT_FALSE(error_flag());
        EXPECT_EQ(error_code(), 10400 + round);
        ClearError();
        EXPECT_EQ(error_code(), 0);
        EXPECT_EQ(error_text(), "");
    }
}

TEST(PString, FromCutsAndViewReadsOnlyTheLength) {
    PString text = PString::from(std::string(400, 'x'));
    EXPECT_EQ(text.length, 255);
    EXPECT_EQ(text.view().size(), 255u);
    // Shortening the length is enough: the view ends after three characters although more were
    // stored behind them.
    text.length = 3;
    EXPECT_EQ(text.view(), "xxx");
    EXPECT_EQ(view_of(nullptr), "");
}

} // namespace
} // namespace fenplot::core
