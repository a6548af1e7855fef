/*
 * Checks the routines that allocate and free number vectors, text copies and text lists, including
 * how they behave when memory runs out. The fixture counts the live blocks before each test and
 * again afterwards, so a test must free all it allocates. A failed allocation has to return null
 * and record an error, which expect_shortage verifies and then clears.
 */
#include "core/heap_routines.h"
#include "core/last_error.h"

#include <fenwin/heap.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace fenplot::core {
namespace {

// Every test leaves the heap as it found it: no blocks left behind, default budget.
class HeapRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        fenwin::heap::reset_limits();
        m_blocks = fenwin::heap::live_blocks();
        ClearError();
    }
    void TearDown() override {
        fenwin::heap::reset_limits();
        EXPECT_EQ(fenwin::heap::live_blocks(), m_blocks) << "blocks leaked";
    }
    // Clearing at the end makes the next check prove a newly recorded error, not a leftover one.
    void expect_shortage() {
        EXPECT_TRUE(error_flag());
        EXPECT_EQ(error_code(), 1);
        EXPECT_EQ(error_text(), "Not enough memory on heap");
        ClearError();
    }

private:
    std::size_t m_blocks = 0;
};

TEST_F(HeapRoutines, RealVectorComesAndGoes) {
    double* vector = NewRealVector(8191);
    ASSERT_NE(vector, nullptr);
    vector[0] = 1;
    vector[8190] = 2;
    EXPECT_GE(fenwin::heap::block_size(vector), 8191 * sizeof(double));
    // The pointer is passed by reference and set to null, which makes the second call below
    // harmless: it returns false and records no error.
    EXPECT_TRUE(DisposeRealVector(vector, 8191));
    EXPECT_EQ(vector, nullptr);
    EXPECT_FALSE(DisposeRealVector(vector, 8191)); // nothing left to free
    EXPECT_FALSE(error_flag());
}

TEST_F(HeapRoutines, RequestsBeyondTheHeapRecordTheShortage) {
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 1000);
    EXPECT_EQ(NewRealVector(1000), nullptr); // 8000 bytes > the largest free block
    expect_shortage();
    EXPECT_EQ(NewRealVector(std::numeric_limits<std::size_t>::max() / 4),
              nullptr); // n * 8 overflows
    expect_shortage();
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 100);
    EXPECT_EQ(NewTextCopy(std::string(255, 'a')), nullptr); // 256 bytes
    expect_shortage();
    EXPECT_EQ(NewTextNode(std::string(255, 'a')), nullptr);
    expect_shortage();
    // Lifts the budget, so that the next failure comes from fail_nth_allocation alone.
    fenwin::heap::reset_limits();

    fenwin::heap::fail_nth_allocation(1);
    EXPECT_EQ(NewRealVector(4), nullptr);
    expect_shortage();
}

TEST_F(HeapRoutines, TextCopyHoldsLengthPlusOneBytes) {
    // The empty text still gets a block of one byte; 300 characters are cut to 255 and take 256
    // bytes.
    for (std::string text : {std::string(), std::string("abc"), std::string(300, 'z')}) {
        SCOPED_TRACE(text.size());
        PString* copy = NewTextCopy(text);
        ASSERT_NE(copy, nullptr);
        std::size_t length = std::min<std::size_t>(text.size(), 255);
        EXPECT_EQ(fenwin::heap::block_size(copy), length + 1);
        EXPECT_EQ(copy->view(), std::string_view(text).substr(0, length));
        DisposeTextCopy(copy);
        EXPECT_EQ(copy, nullptr);
        DisposeTextCopy(copy);
    }
}

TEST_F(HeapRoutines, TextListFreesEveryNodeAndText) {
    TextNode* first = NewTextNode("one");
    ASSERT_NE(first, nullptr);
    first->next = NewTextNode("two");
    ASSERT_NE(first->next, nullptr);
    first->next->next = NewTextNode("three");
    EXPECT_EQ(first->text->view(), "one");
    EXPECT_EQ(first->next->next->text->view(), "three");
    EXPECT_EQ(first->next->next->next, nullptr);
    // Three nodes with a text each make six blocks; TearDown notices any that stays behind.
    DisposeTextList(first);
    EXPECT_EQ(first, nullptr);
}

TEST_F(HeapRoutines, TextNodeWithoutRoomForItsTextLeavesNothing) {
    // The node itself comes first; its text copy is the second allocation.
    fenwin::heap::fail_nth_allocation(2);
    // The node allocated first must be freed again when its text fails, or the block count in
    // TearDown no longer matches.
    EXPECT_EQ(NewTextNode("lost"), nullptr);
    expect_shortage();
}

} // namespace
} // namespace fenplot::core
