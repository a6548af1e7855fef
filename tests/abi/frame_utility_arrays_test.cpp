// Bad input at the frame, utility and array exports: NULL pointers, extreme numbers, odd
// texts, absurd sizes and a heap that gives out.

#include "abi_support.h"

#include <cstring>
#include <fenwin/module.h>
#include <functional>

namespace fenplot::abi {
namespace {

// Feeds the colour, debug box, maths, text, number, dialog and array exports with extreme input
// and checks that they clamp, return zero or null, or do nothing, without writing outside their
// data. The heap limits, the last error, the debug mode and the count of boxes shown outlive a
// single call. Tests therefore compare box counts with a value read beforehand, and put the heap
// limits back after changing them, so that later allocations don't fail.
TEST(FrameBadInput, ColorsAndVersion) {
    struct Case {
        std::int16_t red, green, blue;
        VZCOLOR expected;
    };
    // Each channel is clamped to 0..255 and red takes the lowest byte. In the first row -1 becomes
    // 0, 256 becomes 255 and 32767 becomes 255, which gives blue FF, green FF, red 00, or
    // 0xFFFF00.
    const Case cases[] = {
        {-1, 256, 32767, 0xFFFF00},
        {-32768, -32768, -32768, 0},
        {32767, 0, 255, 0xFF00FF},
        {255, 255, 255, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                     std::to_string(c.blue));
        EXPECT_EQ(VZRGB(c.red, c.green, c.blue, 0), c.expected);
        // Whatever the fourth argument is, it must not leak into the top byte of the colour.
        for (std::int16_t nearest : extreme_ints)
            EXPECT_EQ(VZRGB(c.red, c.green, c.blue, nearest) >> 24, 0u);
    }
    VZGETCOLORSET(nullptr);
    // Two slots more than the 16 colours, prefilled with a marker, so that a write past the end
    // lands inside this array and can be seen.
    VZCOLOR colors[18];
    std::fill(std::begin(colors), std::end(colors), 0xDEADBEEFu);
    VZGETCOLORSET(colors);
    EXPECT_EQ(colors[16], 0xDEADBEEFu) << "wrote past the 16 colours";
    EXPECT_EQ(VZGETVERSION(), 130);
    // Low memory below 8192 free bytes of heap.
    fenwin::heap::reset_limits();
    EXPECT_EQ(VZLOWMEMORY(), 0);
    // The budget covers the whole heap, so the room left is the budget minus what is in use: here
    // 8000 bytes, just under the 8192 limit.
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 8000);
    EXPECT_EQ(VZLOWMEMORY(), 1);
    // A budget of 0 is less than what is already in use. The remainder would be negative, and must
    // count as low memory, not wrap to a huge unsigned number.
    fenwin::heap::set_budget(0);
    EXPECT_EQ(VZLOWMEMORY(), 1);
    fenwin::heap::reset_limits();
}

TEST(FrameBadInput, DebugBoxTakesAnyMessage) {
    // Debug mode is tested in the low byte only: 256 switches it off.
    SETDEBUGMODE(256);
    int before = boxes_shown();
    VZPSTRING text = pstring("not shown");
    DEBUG(&text);
    EXPECT_EQ(boxes_shown(), before);

    SETDEBUGMODE(1);
    std::vector<VZPSTRING> messages;
    for (const std::string& odd : odd_texts()) messages.push_back(pstring(odd));
    VZPSTRING garbage;
    std::memset(&garbage, 0xFF, sizeof garbage); // length 255, every character 0xFF
    messages.push_back(garbage);
    before = boxes_shown();
    DEBUG(nullptr);
    for (const VZPSTRING& message : messages) DEBUG(&message);
    // The null message shows a box too, hence the 1 on top of the number of messages.
    EXPECT_EQ(boxes_shown(), before + 1 + int(messages.size()));
}

TEST(UtilityBadInput, RealResultsAreFinite) {
    for (double x : extreme_reals) {
        for (double y : extreme_reals) {
            SCOPED_TRACE(std::to_string(x) + " ^ " + std::to_string(y));
            EXPECT_TRUE(std::isfinite(RAISE(x, y)));
        }
        SCOPED_TRACE(x);
        EXPECT_TRUE(std::isfinite(TAN(x)));
        EXPECT_TRUE(std::isfinite(ARCCOS(x)));
        EXPECT_TRUE(std::isfinite(ARCSIN(x)));
        EXPECT_GE(ARCCOS(x), 0.0);
        // The bound is half pi. It must hold for arguments outside -1 to 1 as well, where no
        // arcsine exists.
        EXPECT_LE(std::abs(ARCSIN(x)), 1.5707963267948967);
        EXPECT_LE(std::abs(int(SGN(x))), 1);
    }
    // NaN input gives 0.
    EXPECT_EQ(RAISE(nan, 2.0), 0.0);
    EXPECT_EQ(RAISE(2.0, nan), 0.0);
    EXPECT_EQ(TAN(nan), 0.0);
    EXPECT_EQ(ARCCOS(nan), 0.0);
    EXPECT_EQ(ARCSIN(nan), 0.0);
    EXPECT_EQ(SGN(nan), 0);
    EXPECT_EQ(SGN(-0.0), 0);
    // The true limit is infinite; the result is held at 1.7e308, a little below the largest
    // double, so that callers get a finite number.
    EXPECT_EQ(RAISE(0.0, -1.0), 1.7e308);
    EXPECT_EQ(RAISE(-inf, 0.5), 0.0) << "no real power";
}

// A length-prefixed text inside a larger buffer, so that writes past its 256 bytes show.
struct GuardedText {
    VZPSTRING text;
    // Sits directly behind the 256 bytes of the text, so the first byte written too far changes
    // guard[0].
    unsigned char guard[16];
};

TEST(UtilityBadInput, LengthPrefixedTextsStayInside) {
    EXPECT_EQ(MAKEPCHAR(nullptr), nullptr);
    TRIM(nullptr);
    struct Case {
        std::string chars;
        std::size_t pchar_length; // strlen after MAKEPCHAR
        std::size_t trimmed;      // length after TRIM
    };
    std::string all_bytes;
    for (int c = 1; c < 256; ++c) all_bytes.push_back(char(c));
    // A full text of 255 characters loses its last one to the terminating zero, hence 254. TRIM
    // removes blanks only, not tabs: of the 7 characters in the last row the tab, the blank after
    // it and the letter remain, which makes 3.
    const Case cases[] = {
        {"", 0, 0},
        {std::string(255, 'a'), 254, 255},
        {std::string(255, ' '), 254, 0},
        {all_bytes, 254, 255},
        {"  \t a  ", 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.chars));
        GuardedText buffer;
        std::memset(&buffer, 0x5A, sizeof buffer);
        buffer.text = pstring(c.chars);
        char* zero_terminated = MAKEPCHAR(&buffer.text);
        // The conversion happens in place: the result points into the caller's own buffer and
        // lives only as long as that buffer.
        ASSERT_EQ(zero_terminated, buffer.text.chars);
        EXPECT_EQ(std::strlen(zero_terminated), std::min(c.pchar_length, std::size_t(254)));
        for (unsigned char g : buffer.guard) EXPECT_EQ(g, 0x5A);

        // The text is filled in again because MAKEPCHAR has put a zero among its characters, over
        // the last one when the text is full.
        buffer.text = pstring(c.chars);
        TRIM(&buffer.text);
        EXPECT_EQ(buffer.text.length, c.trimmed);
        for (unsigned char g : buffer.guard) EXPECT_EQ(g, 0x5A);
    }
    // Characters beyond the length byte are never read: a text of length 0 followed by
    // letters stays empty.
    VZPSTRING empty{};
    std::memset(empty.chars, 'q', sizeof empty.chars);
    TRIM(&empty);
    EXPECT_EQ(empty.length, 0);
    // With length 0 the terminator goes over the first letter, so none of the leftover letters
    // show.
    EXPECT_STREQ(MAKEPCHAR(&empty), "");
}

TEST(UtilityBadInput, NumberTexts) {
    // Reads by the length byte, since these texts need not end in a zero.
    const auto text_of = [](const VZPSTRING& p) { return std::string(p.chars, p.length); };
    // The smallest 32-bit number has no positive counterpart, so code that negates it before
    // printing would overflow.
    EXPECT_EQ(text_of(INTTOSTR(std::numeric_limits<std::int32_t>::min())), "-2147483648");
    EXPECT_EQ(text_of(INTTOSTR(std::numeric_limits<std::int32_t>::max())), "2147483647");
    EXPECT_EQ(text_of(REALTOSTR(nan, 2)), "NaN");
    EXPECT_EQ(text_of(REALTOSTR(inf, -1)), "Inf");
    EXPECT_EQ(text_of(REALTOSTR(-inf, 32767)), "-Inf");
    for (double x : extreme_reals) {
        for (std::int16_t decimals : extreme_ints) {
            SCOPED_TRACE(std::to_string(x) + " with " + std::to_string(decimals));
            const std::string text = text_of(REALTOSTR(x, decimals));
            EXPECT_FALSE(text.empty());
            // A negative number of decimals selects a form of fixed width, 23 characters for each
            // finite value.
            if (decimals < 0 && std::isfinite(x)) {
                EXPECT_EQ(text.size(), 23u);
            }
            // Only digits, signs, the point, the exponent letter and blanks.
            EXPECT_EQ(text.find_first_not_of("0123456789+-. EINafn"), std::string::npos) << text;
        }
    }
    const std::int32_t hundredths = TIMER();
    EXPECT_GE(hundredths, 0);
    // A day has 24 * 3600 * 100 = 8640000 hundredths of a second; the bound allows one second
    // more.
    EXPECT_LT(hundredths, 24 * 3600 * 100 + 100);
}

TEST(UtilityBadInput, AboutBoxNames) {
    const int before = boxes_shown();
    SHOWABOUTBOX(nullptr, nullptr);
    for (const std::string& name : odd_texts()) {
        SCOPED_TRACE(describe(name));
        SHOWABOUTBOX(nullptr, name.c_str());
    }
    EXPECT_EQ(boxes_shown(), before) << "an unknown name showed a box";
    SHOWABOUTBOX(nullptr, "ABOUTBOX");
    EXPECT_EQ(boxes_shown(), before + 1);
    // Modules without the dialog, and one that is gone, show nothing.
    FwModule empty = fenwin::create_module("abi-empty");
    FwModule gone = fenwin::create_module("abi-gone");
    ASSERT_NE(empty, nullptr);
    // The variable keeps its value after this, so the loop below passes a handle to a module that
    // no longer exists.
    fenwin::destroy_module(gone);
    for (FwModule module : {fenwin::program_module(), empty, gone}) {
        SHOWABOUTBOX(module, "ABOUTBOX");
        SHOWABOUTBOX(module, odd_texts()[2].c_str());
    }
    // Still one box: the loop over the modules added none, not even for the name that works with a
    // null module.
    EXPECT_EQ(boxes_shown(), before + 1);
    fenwin::destroy_module(empty);
}

TEST(ArraysBadInput, MakingRefusesAbsurdSizes) {
    struct Case {
        int dimensions;
        std::int16_t a, b, c;
        bool made;
    };
    // The limit is 6550 elements in total, with signs dropped: -6550 is made, 2 by 3275 is exactly
    // 6550 and is made, 2 by 3276 is 6552 and is refused. The wrapping rows need a wide product:
    // 256 * 257 = 65792 would be 256 in 16 bits, and 2 * 256 * 128 = 65536 would be 0, both
    // seemingly small enough.
    const Case cases[] = {
        {1, 0, 1, 1, false},
        {1, -32768, 1, 1, false},
        {1, 32767, 1, 1, false},
        {1, 6550, 1, 1, true},
        {1, 6551, 1, 1, false},
        {1, -6550, 1, 1, true},
        {2, 3, -4, 1, true},
        {2, 0, 5, 1, false},
        {2, 5, 0, 1, false},
        {2, 2, 3275, 1, true},
        {2, 2, 3276, 1, false},
        {2, -32768, -32768, 1, false},
        {2, 32767, 32767, 1, false},
        {2, 256, 256, 1, false},
        {3, 2, 3, 4, true},
        {3, 1, 1, 0, false},
        {3, -32768, -32768, -32768, false},
        {3, 32767, 32767, 32767, false},
        {3, 16, 16, 256, false},
        {3, 2, 0, 7, false},
        // Products that wrap 16 or 32 bits to small numbers.
        {2, 256, 257, 1, false},
        {3, 2, 256, 128, false},
        {3, 1024, 1024, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dimensions) + "d " + std::to_string(c.a) + " " +
                     std::to_string(c.b) + " " + std::to_string(c.c));
        VZARRAY array = c.dimensions == 1   ? VZNEWARRAY1(c.a)
                        : c.dimensions == 2 ? VZNEWARRAY2(c.a, c.b)
                                            : VZNEWARRAY3(c.a, c.b, c.c);
        EXPECT_EQ(array != nullptr, c.made);
        if (array) {
            // Only reached for arrays that were made, so the product is at most 6550 and can't
            // overflow.
            const int count = std::abs(c.a) * (c.dimensions > 1 ? std::abs(c.b) : 1) *
                              (c.dimensions > 2 ? std::abs(c.c) : 1);
            double* elements = VZGETARRAYADDRESS(array);
            ASSERT_NE(elements, nullptr);
            // New arrays start out zeroed. The assertion stops at the first wrong element instead
            // of reporting thousands.
            for (int i = 0; i < count; ++i) ASSERT_EQ(elements[i], 0.0);
        }
        // Runs for refused sizes too, where the array is null and disposing of it does nothing.
        VZDISPOSEARRAY(array);
    }
}

TEST(ArraysBadInput, AccessOutsideTheRange) {
    VZARRAY arrays[] = {VZNEWARRAY1(4), VZNEWARRAY2(3, 4), VZNEWARRAY3(2, 3, 4)};
    const int counts[] = {4, 12, 24};
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE("array of " + std::to_string(a + 1) + " dimensions");
        VZARRAY array = arrays[a];
        ASSERT_NE(array, nullptr);
        double* elements = VZGETARRAYADDRESS(array);
        // Each element holds its own number, counted from 1, so a stray write of -7 shows up
        // together with its place.
        for (int n = 0; n < counts[a]; ++n) elements[n] = n + 1;
        // Each of these is outside every dimension of the three arrays.
        const std::int16_t bad[] = {0, -1, -32768, 32767, 5, 25};
        // Index 5 is less than the 12 elements of the 3 by 4 array, so a check against the total
        // count would let it through; each index has to be checked against its own dimension.
        for (std::int16_t i : bad) {
            SCOPED_TRACE(i);
            EXPECT_EQ(VZGETARRAY1(array, i), 0.0);
            EXPECT_EQ(VZGETARRAY2(array, i, 1), 0.0);
            EXPECT_EQ(VZGETARRAY2(array, 1, i), 0.0);
            EXPECT_EQ(VZGETARRAY3(array, i, 1, 1), 0.0);
            EXPECT_EQ(VZGETARRAY3(array, 1, i, 1), 0.0);
            EXPECT_EQ(VZGETARRAY3(array, 1, 1, i), 0.0);
            VZSETARRAY1(array, i, -7.0);
            VZSETARRAY2(array, i, 1, -7.0);
            VZSETARRAY2(array, 1, i, -7.0);
            VZSETARRAY3(array, i, 1, 1, -7.0);
            VZSETARRAY3(array, 1, i, 1, -7.0);
            VZSETARRAY3(array, 1, 1, i, -7.0);
            // Preset to 99 so that the 0 can only come from the call: a bad index must still write
            // the output.
            double stored = 99.0;
            VZGETARRAY3BYVAR(array, 1, 1, i, &stored);
            EXPECT_EQ(stored, 0.0);
            // Index 1 is in range, so it is the null output itself that these three calls must
            // cope with.
            VZGETARRAY1BYVAR(array, 1, nullptr);
            VZGETARRAY2BYVAR(array, 1, 1, nullptr);
            VZGETARRAY3BYVAR(array, 1, 1, 1, nullptr);
        }
        for (int n = 0; n < counts[a]; ++n) EXPECT_EQ(elements[n], n + 1) << "element " << n + 1;
        VZDISPOSEARRAY(array);
    }
}

TEST(ArraysBadInput, NullArrayAndBlocks) {
    for (std::int16_t i : extreme_ints) {
        EXPECT_EQ(VZGETARRAY1(nullptr, i), 0.0);
        EXPECT_EQ(VZGETARRAY2(nullptr, i, i), 0.0);
        EXPECT_EQ(VZGETARRAY3(nullptr, i, i, i), 0.0);
        VZSETARRAY1(nullptr, i, 1.0);
        VZSETARRAY2(nullptr, i, i, 1.0);
        VZSETARRAY3(nullptr, i, i, i, 1.0);
        // The values start at 5 to prove that a null array still makes the BYVAR forms store 0.
        double stored[3] = {5.0, 5.0, 5.0};
        VZGETARRAY1BYVAR(nullptr, i, &stored[0]);
        VZGETARRAY2BYVAR(nullptr, i, i, &stored[1]);
        VZGETARRAY3BYVAR(nullptr, i, i, i, &stored[2]);
        for (double s : stored) EXPECT_EQ(s, 0.0);
        VZGETARRAY1BYVAR(nullptr, i, nullptr);
    }
    EXPECT_EQ(VZGETARRAYADDRESS(nullptr), nullptr);
    VZDISPOSEARRAY(nullptr);
    for (std::uint16_t size : {std::uint16_t(0), std::uint16_t(1), std::uint16_t(65535)}) {
        VZDISPOSEBLOCK(nullptr, size);
        void* block = VZNEWBLOCK(size);
        // Size 0 must also give a block, so callers can take null to mean failure.
        ASSERT_NE(block, nullptr) << size;
        std::memset(block, 0xAB, size);
        // For 65535 the sum wraps to 16 in 16 bits, so the sizes tried are both too large and far
        // too small.
        VZDISPOSEBLOCK(block, std::uint16_t(size + 17)); // a wrong size is not used
    }
}

// Every allocation of a making export failing in turn: a NULL result with last error 1,
// nothing leaked (the heap's live blocks are back where they were), then success.
TEST(ArraysBadInput, HeapShortageAtEveryAllocation) {
    struct Case {
        const char* name;
        std::function<void*()> make;
        std::function<void(void*)> dispose;
    };
    const Case cases[] = {
        {"VZNEWARRAY1", [] { return static_cast<void*>(VZNEWARRAY1(100)); },
         [](void* a) { VZDISPOSEARRAY(static_cast<VZARRAY>(a)); }},
        {"VZNEWARRAY3", [] { return static_cast<void*>(VZNEWARRAY3(5, 6, 7)); },
         [](void* a) { VZDISPOSEARRAY(static_cast<VZARRAY>(a)); }},
        {"VZNEWBLOCK", [] { return VZNEWBLOCK(1000); }, [](void* b) { VZDISPOSEBLOCK(b, 1000); }},
        {"VZNEWODE", [] { return static_cast<void*>(VZNEWODE(8, "t", 1e-6, 1e-6)); },
         [](void* o) { VZDISPOSEODE(static_cast<VZODE>(o)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool made = false;
        // Each round lets one more allocation through before the failure. An export that allocates
        // twice fails at n = 1 and n = 2 and succeeds at n = 3, which ends the loop; 40 only
        // bounds it if success never comes.
        for (std::uint32_t n = 1; n < 40 && !made; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
            const std::size_t live = fenwin::heap::live_blocks();
            // Without this an error left by the round before would satisfy the checks below.
            core::ClearError();
            fenwin::heap::fail_nth_allocation(n);
            void* result = c.make();
            // Has to come right after the call. When it succeeded, the planned failure is still
            // pending and would hit some later allocation, perhaps one of the test's own.
            fenwin::heap::reset_limits();
            if (result) {
                made = true;
                c.dispose(result);
            } else {
                EXPECT_EQ(core::error_code(), core::heap_shortage_code);
                EXPECT_EQ(core::error_text(), core::heap_shortage_text);
            }
            // Holds on both paths: a failed call must have given back its earlier allocations, and
            // a successful one is disposed of just above.
            EXPECT_EQ(fenwin::heap::live_blocks(), live);
        }
        EXPECT_TRUE(made);
    }
    core::ClearError();
    // Here the shortage comes from the size and not from a planned failure: 65535 bytes can't fit
    // in a budget of 100.
    fenwin::heap::set_budget(100);
    EXPECT_EQ(VZNEWBLOCK(65535), nullptr);
    EXPECT_EQ(core::error_code(), core::heap_shortage_code);
    fenwin::heap::reset_limits();
    core::ClearError();
}

} // namespace
} // namespace fenplot::abi
