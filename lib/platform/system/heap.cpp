/*
 * Hands out malloc blocks against an adjustable budget. A header before each block records its
 * size, so release can undo the accounting without being told it. Failures can be forced by a
 * countdown or a hook, both asked before the budget.
 */
#include <fenwin/heap.h>

#include <cstdlib>
#include <new>

namespace fenwin::heap {

namespace {

// The header in front of each block; its size keeps the payload aligned for max_align_t.
struct alignas(alignof(std::max_align_t)) BlockHeader {
    std::size_t size;
};

// Library-wide heap accounting. Single-threaded, as is the whole library.
struct HeapState {
    std::size_t budget = default_budget;
    std::size_t used = 0;
    std::size_t blocks = 0;
    std::uint32_t fail_countdown = 0;
    FaultHook fault_hook = nullptr;
};

HeapState& state() {
    static HeapState s;
    return s;
}

} // namespace

void* allocate(std::size_t bytes) {
    HeapState& s = state();
    if (s.fail_countdown != 0) {
        // With a countdown of 3, two calls pass this point, the third fails, and the countdown is
        // then off.
        if (--s.fail_countdown == 0) return nullptr;
    }
    if (s.fault_hook && s.fault_hook()) return nullptr;
    // A request for 0 bytes passes even when the budget is used up.
    if (bytes > largest_free_block()) return nullptr;
    void* raw = std::malloc(sizeof(BlockHeader) + bytes);
    if (!raw) return nullptr;
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = bytes;
    s.used += bytes;
    ++s.blocks;
    return header + 1;
}

// The block must come from allocate, as the header is read just before it.
void release(void* block) {
    if (!block) return;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    HeapState& s = state();
    s.used -= header->size;
    --s.blocks;
    std::free(header);
}

std::size_t block_size(const void* block) {
    if (!block) return 0;
    return (static_cast<const BlockHeader*>(block) - 1)->size;
}

std::size_t free_memory() {
    const HeapState& s = state();
    // The budget may be set below what is in use; the test stops the unsigned subtraction from
    // wrapping.
    return s.used >= s.budget ? 0 : s.budget - s.used;
}

std::size_t largest_free_block() {
    // The budget is one contiguous amount; a block also pays for its header.
    std::size_t free = free_memory();
    return free > sizeof(BlockHeader) ? free - sizeof(BlockHeader) : 0;
}

std::size_t used_memory() {
    return state().used;
}
std::size_t live_blocks() {
    return state().blocks;
}

void set_budget(std::size_t bytes) {
    state().budget = bytes;
}
std::size_t budget() {
    return state().budget;
}

void fail_nth_allocation(std::uint32_t n) {
    state().fail_countdown = n;
}

void set_fault_hook(FaultHook hook) {
    state().fault_hook = hook;
}

// Leaves the fault hook and the usage counters as they are.
void reset_limits() {
    HeapState& s = state();
    s.budget = default_budget;
    s.fail_countdown = 0;
}

} // namespace fenwin::heap
