/*
 * Pins down how real arrays are numbered, sized, cleared, refused and released, mostly through the
 * VZ exports and, for the size table, through new_real_array itself. Indices start at 1 and the
 * last one runs fastest, so an array is one flat block that VZGETARRAYADDRESS exposes and the
 * tests use to check the accessors. An array holds at most 6550 doubles, and negative sizes count
 * by their absolute value. Refused sizes give null without an error, while a heap shortage gives
 * null and records one. The fixture compares the number of live heap blocks before and after each
 * test.
 */
#include "arrays/real_array.h"
#include "core/last_error.h"

#include <fenplot.h>
#include <fenwin/heap.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Every test starts with the default heap budget and no error, and must give back every
// block it took.
class Arrays : public testing::Test {
protected:
    void SetUp() override {
        fenwin::heap::reset_limits();
        fenplot::core::ClearError();
        // Counted after the limits are reset, so that TearDown compares against the state just
        // before the test body.
        m_live_blocks = fenwin::heap::live_blocks();
    }
    // Limits are lifted first, so a test that stopped early cannot pass its budget on. Such a test
    // also skips its disposals, so a leak reported next to a failed ASSERT may be only a
    // consequence of it.
    void TearDown() override {
        fenwin::heap::reset_limits();
        EXPECT_EQ(fenwin::heap::live_blocks(), m_live_blocks) << "blocks leaked";
    }

private:
    std::size_t m_live_blocks = 0;
};

// Checks flag, code and text together. Callers clear the error between shortages, since a leftover
// one would satisfy these checks.
void expect_heap_shortage_recorded() {
    EXPECT_TRUE(fenplot::core::error_flag());
    EXPECT_EQ(fenplot::core::error_code(), 1);
    EXPECT_EQ(fenplot::core::error_text(), "Not enough memory on heap");
}

} // namespace

TEST_F(Arrays, ElementNumbering) {
    // 3 by -4 makes 3 by 4; element (3, 4) is number 12 of the block.
    VZARRAY two = VZNEWARRAY2(3, -4);
    ASSERT_NE(two, nullptr);
    double* block = VZGETARRAYADDRESS(two);
    ASSERT_NE(block, nullptr);
    // Written through the raw address and read through the accessors, which shows that both use
    // the same storage. The offset for (3, 4) is (3 - 1) * 4 + (4 - 1) = 11.
    block[11] = 7.5;
    EXPECT_EQ(VZGETARRAY2(two, 3, 4), 7.5);
    double by_var = 0;
    VZGETARRAY2BYVAR(two, 3, 4, &by_var);
    EXPECT_EQ(by_var, 7.5);
    // The array's dimensions decide: the one-index form reads element (i, 1).
    block[4] = 2.0; // element (2, 1)
    EXPECT_EQ(VZGETARRAY1(two, 2), 2.0);
    VZDISPOSEARRAY(two);

    // (2, 1, 1) of a 2 by 3 by 4 array is element number 13; (1, 2, 3) is 1 * 4 + 3 = 7.
    VZARRAY three = VZNEWARRAY3(2, 3, 4);
    ASSERT_NE(three, nullptr);
    VZSETARRAY3(three, 2, 1, 1, 13.0);
    VZSETARRAY3(three, 1, 2, 3, 7.0);
    block = VZGETARRAYADDRESS(three);
    // Looks at all 24 elements, so a value stored in the wrong place or stored twice is found as
    // well.
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(block[n], n == 12 ? 13.0 : n == 6 ? 7.0 : 0.0);
    }
    double k_by_var = 0;
    VZGETARRAY3BYVAR(three, 2, 1, 1, &k_by_var);
    EXPECT_EQ(k_by_var, 13.0);
    VZDISPOSEARRAY(three);

    VZARRAY one = VZNEWARRAY1(4);
    ASSERT_NE(one, nullptr);
    for (int16_t i = 1; i <= 4; ++i) VZSETARRAY1(one, i, i * 10.0);
    block = VZGETARRAYADDRESS(one);
    for (int16_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(VZGETARRAY1(one, i), i * 10.0);
        EXPECT_EQ(block[i - 1], i * 10.0);
        double value = 0;
        VZGETARRAY1BYVAR(one, i, &value);
        EXPECT_EQ(value, i * 10.0);
    }
    VZDISPOSEARRAY(one);
}

TEST_F(Arrays, NewArrayReadsZeroEverywhere) {
    // Fill the heap with garbage first so that fresh blocks are likely to reuse it.
    void* dirty = fenwin::heap::allocate(6550 * sizeof(double));
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0x5a, 6550 * sizeof(double));
    fenwin::heap::release(dirty);

    // 10 * 5 * 131 is 6550, the largest array allowed and as big as the dirtied block, so leftover
    // 0x5a bytes would show if the elements were not cleared.
    VZARRAY array = VZNEWARRAY3(10, 5, 131);
    ASSERT_NE(array, nullptr);
    const double* block = VZGETARRAYADDRESS(array);
    // ASSERT stops at the first nonzero element instead of reporting thousands.
    for (int n = 0; n < 6550; ++n) ASSERT_EQ(block[n], 0.0) << "element " << n + 1;
    VZDISPOSEARRAY(array);
}

// Calls new_real_array directly, because the exports fix the number of dimensions at 1, 2 or 3 and
// could not ask for 0 or 4.
TEST_F(Arrays, MakingTable) {
    struct Case {
        int dimensions;
        // The cases sit on both sides of the limit: 10 * 5 * 131 = 6550 passes, while 100 * 66 =
        // 6600 and 10 * 5 * 132 = 6600 are refused. 256 cubed is 2 to the 24th, which a 16-bit
        // product would wrap to 0, and INT_MIN has no positive counterpart in int.
        int a, b, c;
        int size1, size2, size3; // 0: no array
    } cases[] = {
        {1, 0, 1, 1, 0, 0, 0},
        {1, 6550, 1, 1, 6550, 1, 1},
        {1, -6550, 1, 1, 6550, 1, 1},
        {1, 6551, 1, 1, 0, 0, 0},
        {1, -32768, 1, 1, 0, 0, 0},
        {2, 5, 0, 1, 0, 0, 0},
        {2, -3, -4, 1, 3, 4, 1},
        {2, 100, 66, 1, 0, 0, 0},
        {2, 32767, 32767, 1, 0, 0, 0},
        {2, -32768, -32768, 1, 0, 0, 0},
        {3, 10, 5, 131, 10, 5, 131},
        {3, 10, 5, 132, 0, 0, 0},
        {3, 1, 1, 0, 0, 0, 0},
        {3, 256, 256, 256, 0, 0, 0},
        {3, 2, -3, 4, 2, 3, 4},
        // Sizes whose product would overflow 64 bits.
        {3, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0},
        {3, INT_MIN, INT_MIN, INT_MIN, 0, 0, 0},
        {2, INT_MIN, 1, 1, 0, 0, 0},
        // Sizes of dimensions an array lacks are ignored.
        {1, 7, 0, 99999, 7, 1, 1},
        {2, 7, 2, 0, 7, 2, 1},
        {0, 1, 1, 1, 0, 0, 0},
        {4, 1, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.dimensions << "d " << c.a << ", " << c.b << ", " << c.c);
        fenplot::arrays::RealArray* array =
            fenplot::arrays::new_real_array(c.dimensions, c.a, c.b, c.c);
        if (c.size1 == 0) {
            EXPECT_EQ(array, nullptr);
            // A refused size is not an error. Nothing clears the flag inside the loop, so one set
            // by an earlier case would be caught here too.
            EXPECT_FALSE(fenplot::core::error_flag());
            continue;
        }
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->dimensions, c.dimensions);
        EXPECT_EQ(array->size1, c.size1);
        EXPECT_EQ(array->size2, c.size2);
        EXPECT_EQ(array->size3, c.size3);
        // The distance in elements between neighbouring first indices: 3 * 4 = 12 for a 2 by 3 by
        // 4 array, and 4 for a 3 by 4 one, whose size3 is 1.
        EXPECT_EQ(array->plane_size, c.size2 * c.size3);
        // The block must have exactly the needed size, for example 6550 * 8 = 52400 bytes for the
        // largest array. Converting size1 first makes the whole product a std::size_t.
        EXPECT_EQ(fenwin::heap::block_size(array->elements),
                  std::size_t(c.size1) * c.size2 * c.size3 * sizeof(double));
        fenplot::arrays::dispose_real_array(array);
    }
    EXPECT_EQ(VZNEWARRAY1(0), nullptr);
    EXPECT_EQ(VZNEWARRAY2(100, 66), nullptr);
    EXPECT_EQ(VZNEWARRAY3(-32768, 1, 1), nullptr);
}

TEST_F(Arrays, OutOfRangeAccessReadsZeroAndWritesNothing) {
    VZARRAY one = VZNEWARRAY1(4);
    VZARRAY two = VZNEWARRAY2(3, 4);
    VZARRAY three = VZNEWARRAY3(2, 3, 4);
    ASSERT_TRUE(one && two && three);
    struct Filled {
        VZARRAY array;
        int count;
    } arrays[] = {{one, 4}, {two, 12}, {three, 24}};
    // Elements get 1, 2, 3 and so on, never 0 or -5, so a zero can only come from a refused read
    // and a -5 only from a write that slipped through.
    for (const Filled& filled : arrays)
        for (int n = 0; n < filled.count; ++n) VZGETARRAYADDRESS(filled.array)[n] = 1.0 + n;

    // Every index triple is outside its array; j and k must be 1 where a dimension is
    // missing.
    struct Case {
        // Each index has to be checked by itself, since a wrong one can still land inside the
        // block: (1, 5) of the 3 by 4 array works out as element 5, which is really (2, 1).
        VZARRAY array;
        int16_t i, j, k;
    } cases[] = {
        {one, 0, 1, 1},
        {one, 5, 1, 1},
        {one, -1, 1, 1},
        {one, -32768, 1, 1},
        {one, 1, 2, 1},
        {one, 1, 1, 2},
        {one, 1, 0, 1},
        {two, 4, 1, 1},
        {two, 1, 5, 1},
        {two, 1, 0, 1},
        {two, 1, 1, 2},
        {two, 32767, 32767, 1},
        {three, 3, 1, 1},
        {three, 1, 4, 1},
        {three, 1, 1, 5},
        {three, 1, 1, 0},
        {three, 0, 0, 0},
        {three, 2, 3, -4},
        {three, 32767, 32767, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << ", " << c.j << ", " << c.k);
        EXPECT_EQ(VZGETARRAY3(c.array, c.i, c.j, c.k), 0.0);
        // Preset to 99 so that the 0 must have been stored by the call.
        double value = 99.0;
        VZGETARRAY3BYVAR(c.array, c.i, c.j, c.k, &value);
        EXPECT_EQ(value, 0.0);
        VZSETARRAY3(c.array, c.i, c.j, c.k, -5.0);
    }
    // The shorter forms refuse the same way.
    EXPECT_EQ(VZGETARRAY1(one, 5), 0.0);
    EXPECT_EQ(VZGETARRAY2(two, 1, 0), 0.0);
    EXPECT_EQ(VZGETARRAY2(one, 1, 2), 0.0);
    VZSETARRAY1(one, 0, -5.0);
    VZSETARRAY1(one, 5, -5.0);
    // The missing indices count as 1, so this aims at (4, 1) of an array with 3 rows. Likewise the
    // two-index write to three below aims at (3, 1, 1) where the first size is 2.
    VZSETARRAY1(two, 4, -5.0);
    VZSETARRAY2(two, 1, 5, -5.0);
    VZSETARRAY2(three, 3, 1, -5.0);
    double value = 99.0;
    VZGETARRAY2BYVAR(two, 0, 1, &value);
    EXPECT_EQ(value, 0.0);
    VZGETARRAY1BYVAR(one, 5, &value);
    EXPECT_EQ(value, 0.0);

    // The blocks are compared only after all the refused writes, so a stray write into a
    // neighbouring array is noticed too.
    for (const Filled& filled : arrays) {
        const double* block = VZGETARRAYADDRESS(filled.array);
        for (int n = 0; n < filled.count; ++n)
            EXPECT_EQ(block[n], 1.0 + n) << "element " << n + 1 << " of " << filled.count;
        VZDISPOSEARRAY(filled.array);
    }
}

// A null array reads as zero, ignores writes and disposal, and has a null address. None of this
// records an error, which the last line checks for the whole sequence.
TEST_F(Arrays, NullHandlesAreSafe) {
    EXPECT_EQ(VZGETARRAY1(nullptr, 1), 0.0);
    EXPECT_EQ(VZGETARRAY2(nullptr, 1, 1), 0.0);
    EXPECT_EQ(VZGETARRAY3(nullptr, 1, 1, 1), 0.0);
    VZSETARRAY1(nullptr, 1, 1.0);
    VZSETARRAY2(nullptr, 1, 1, 1.0);
    VZSETARRAY3(nullptr, 1, 1, 1, 1.0);
    double value = 99.0;
    VZGETARRAY1BYVAR(nullptr, 1, &value);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(VZGETARRAYADDRESS(nullptr), nullptr);
    VZDISPOSEARRAY(nullptr);
    VZDISPOSEBLOCK(nullptr, 10);

    // The array is live here, so the null result pointer is the only thing the three getters have
    // to cope with.
    VZARRAY array = VZNEWARRAY1(2);
    VZGETARRAY1BYVAR(array, 1, nullptr);
    VZGETARRAY2BYVAR(array, 1, 1, nullptr);
    VZGETARRAY3BYVAR(array, 1, 1, 1, nullptr);
    VZDISPOSEARRAY(array);
    EXPECT_FALSE(fenplot::core::error_flag());
}

TEST_F(Arrays, HeapShortageMakesNoArray) {
    // The budget leaves room for the header but not for 100 doubles.
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 400);
    EXPECT_EQ(VZNEWARRAY1(100), nullptr);
    expect_heap_shortage_recorded();
    fenwin::heap::reset_limits();

    // The header's allocation fails, then the element block's.
    for (std::uint32_t failing : {1u, 2u}) {
        SCOPED_TRACE(failing);
        fenplot::core::ClearError();
        fenwin::heap::fail_nth_allocation(failing);
        EXPECT_EQ(VZNEWARRAY3(2, 3, 4), nullptr);
        expect_heap_shortage_recorded();
        fenwin::heap::fail_nth_allocation(0);
    }

    // With the budget back an array is made again.
    VZARRAY array = VZNEWARRAY1(100);
    EXPECT_NE(array, nullptr);
    VZDISPOSEARRAY(array);
}

// A block of size 0 is still a real block with an address of its own that must be disposed.
// Filling each block to its full size shows that the memory is there. The wrong size handed back
// wraps for the largest one: 65535 + 7 becomes 6 in 16 bits.
TEST_F(Arrays, Blocks) {
    for (uint16_t size : {uint16_t(0), uint16_t(1), uint16_t(100), uint16_t(65535)}) {
        SCOPED_TRACE(size);
        void* block = VZNEWBLOCK(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xab, size);
        // The size given back is not trusted: the heap knows the block's size.
        VZDISPOSEBLOCK(block, uint16_t(size + 7));
    }
    EXPECT_FALSE(fenplot::core::error_flag());

    fenwin::heap::set_budget(fenwin::heap::used_memory() + 1000);
    EXPECT_EQ(VZNEWBLOCK(60000), nullptr);
    expect_heap_shortage_recorded();
    fenwin::heap::reset_limits();

    // Cleared so that the checks below see the error of the failed allocation and not the one left
    // by the budget.
    fenplot::core::ClearError();
    fenwin::heap::fail_nth_allocation(1);
    EXPECT_EQ(VZNEWBLOCK(16), nullptr);
    expect_heap_shortage_recorded();
}
