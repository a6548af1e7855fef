#pragma once

// Owning handles for blocks of the library heap (fenwin::heap): the block goes back to the
// heap with its handle, so a block has exactly one owner and a copy cannot make a second.

#include <fenwin/heap.h>

#include <memory>

namespace fenplot::core {

struct HeapDeleter {
    void operator()(void* block) const noexcept { fenwin::heap::release(block); }
};

template <class T>
using HeapHandle = std::unique_ptr<T, HeapDeleter>;

// A null-terminated text on the library heap.
using HeapText = HeapHandle<char>;

} // namespace fenplot::core
