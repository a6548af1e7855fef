#pragma once

// The library heap: every block the library keeps for its callers comes from here, so that a
// budget can make heap shortage real and testable. Blocks are ordinary malloc blocks with a
// small header that records their size; the budget only counts bytes.

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)
namespace fenwin::heap {

// Default budget: large enough never to be felt by a normal program.
constexpr std::size_t default_budget = std::size_t(256) << 20;

// Returns a block of `bytes` bytes aligned for any type, or nullptr when the budget cannot
// give it (or a failure was armed with fail_nth_allocation). A zero-byte request gives a
// valid unique block.
void* allocate(std::size_t bytes);

// Frees a block of allocate(); nullptr does nothing.
void release(void* block);

// The size requested for a block of allocate(); 0 for nullptr.
std::size_t block_size(const void* block);

// Bytes the budget still allows, and the largest single block it would give now.
std::size_t free_memory();
std::size_t largest_free_block();
std::size_t used_memory();
std::size_t live_blocks();

// Sets the total budget in bytes (blocks already given keep counting against it).
void set_budget(std::size_t bytes);
std::size_t budget();

// Makes the n-th allocation from now fail (1 = the next one); 0 disarms.
void fail_nth_allocation(std::uint32_t n);

// A function asked before every allocation; when it answers true the allocation fails.
// Tests inject heap faults with it (one counter for this heap and operator new). Null
// removes it; reset_limits leaves it alone.
using FaultHook = bool (*)();
void set_fault_hook(FaultHook hook);

// Back to the default budget with nothing armed (live blocks stay counted).
void reset_limits();

} // namespace fenwin::heap
#pragma GCC visibility pop
