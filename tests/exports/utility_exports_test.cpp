// The utility exports at the C boundary: texts handed in are read no further than their
// length and written no further than their 256 bytes.

#include <fenplot.h>
#include <fenwin/dialog.h>
#include <fenwin/display.h>
#include <fenwin/module.h>
#include <fenwin/system.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A caller's text with guard bytes after its 256 bytes.
struct GuardedText {
    // The guard must directly follow the text, so that the first byte written past the text lands
    // in it.
    VZPSTRING text;
    char guard[8];

    explicit GuardedText(const std::string& chars, char filler = 'z') {
        // The filler leaves no zero byte behind the characters, so a missing terminator shows up
        // as a wrong string length.
        std::memset(&text, filler, sizeof text);
        // The length is a single byte, so chars may have at most 255 characters; 256 would wrap to
        // 0.
        text.length = std::uint8_t(chars.size());
        std::memcpy(text.chars, chars.data(), chars.size());
        std::memcpy(guard, "GUARD!!", 8);
    }
    std::string chars() const { return std::string(text.chars, text.length); }
    bool guard_intact() const { return std::memcmp(guard, "GUARD!!", 8) == 0; }
};

std::string text_of(const VZPSTRING& text) {
    return std::string(text.chars, text.length);
}

} // namespace

// The terminator needs one of the 255 character bytes. A text of 254 still has room for it; one of
// 255 loses its last character, and its stored length drops to 254 as well.
TEST(UtilityExports, MakePCharStaysInsideTheText) {
    struct Case {
        std::size_t length;
        std::size_t expected_length;
    } cases[] = {{0, 0}, {3, 3}, {254, 254}, {255, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        GuardedText text(std::string(c.length, 'a'));
        char* chars = MAKEPCHAR(&text.text);
        ASSERT_EQ(chars, text.text.chars);
        EXPECT_EQ(std::strlen(chars), c.expected_length);
        EXPECT_EQ(text.text.length, c.expected_length);
        EXPECT_TRUE(text.guard_intact());
    }
    EXPECT_EQ(MAKEPCHAR(nullptr), nullptr);
}

TEST(UtilityExports, TrimInPlace) {
    GuardedText text("  ab  ");
    TRIM(&text.text);
    EXPECT_EQ(text.chars(), "ab");
    EXPECT_TRUE(text.guard_intact());

    // A full text of blanks must shrink to length 0 without the scan leaving the text.
    GuardedText spaces(std::string(255, ' '));
    TRIM(&spaces.text);
    EXPECT_EQ(spaces.text.length, 0);
    EXPECT_TRUE(spaces.guard_intact());

    TRIM(nullptr);
}

TEST(UtilityExports, NumbersAndTexts) {
    EXPECT_EQ(text_of(INTTOSTR(-42)), "-42");
    EXPECT_EQ(text_of(REALTOSTR(3.14159, 2)), "3.14");
    // With -1 decimals the result is in scientific form: a sign place, "1.", 14 digits and a
    // six-character exponent, 23 in all.
    VZPSTRING scientific = REALTOSTR(1.0, -1);
    EXPECT_EQ(scientific.length, 23);
    EXPECT_EQ(text_of(scientific), " 1.00000000000000E+0000");

    EXPECT_EQ(RAISE(2, 10), 1024.0);
    // A negative base works with a whole exponent and keeps its sign.
    EXPECT_EQ(RAISE(-2, 3), -8.0);
    EXPECT_EQ(SGN(-0.0), 0);
    EXPECT_EQ(TAN(0), 0.0);
    // An argument outside [-1, 1] gives 0 and not NaN.
    EXPECT_EQ(ARCCOS(2), 0.0);
    EXPECT_EQ(ARCSIN(-1), -1.5707963267948966);
}

TEST(UtilityExports, AboutBoxShowsAndCloses) {
    fenwin::use_backend("headless");
    if (fenwin::backend_name() != "headless") GTEST_SKIP() << "needs the headless backend";
    std::vector<std::string> captions;
    // The responder answers the dialog in place of a user and notes its caption.
    fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
        captions.push_back(request.caption);
        fenwin::ModalAnswer answer;
        answer.button = 1;
        return answer;
    });
    SHOWABOUTBOX(nullptr, "ABOUTBOX");
    // A NULL or unknown name, or a module without the dialog, shows nothing.
    SHOWABOUTBOX(nullptr, nullptr);
    SHOWABOUTBOX(nullptr, "");
    SHOWABOUTBOX(nullptr, "NOSUCHDIALOG");
    SHOWABOUTBOX(fenwin::program_module(), "ABOUTBOX");
    // The responder refers to the local captions, so it is removed before they go out of scope.
    fenwin::set_modal_responder({});
    EXPECT_EQ(captions, std::vector<std::string>{"About Vizbench ..."});
}

TEST(UtilityExports, TimerReadsTheClock) {
    // One second and 50 hundredths read as 150, so the timer counts hundredths of a second.
    fenwin::set_time_of_day_source([] { return fenwin::TimeOfDay{0, 0, 1, 50}; });
    EXPECT_EQ(TIMER(), 150);
    fenwin::set_time_of_day_source({});
}
