#pragma once

// Vectors whose storage comes from the library heap, so that a heap budget limits compiled
// expressions like every other block the library keeps. Running out throws std::bad_alloc,
// which the compiler turns into the heap-shortage report.

#include <fenwin/heap.h>

#include <cstddef>
#include <new>
#include <vector>

namespace fenplot::eval {

template <typename T>
struct HeapAllocator {
    using value_type = T;

    HeapAllocator() = default;
    template <typename U>
    HeapAllocator(const HeapAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* block = fenwin::heap::allocate(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { fenwin::heap::release(block); }

    template <typename U>
    bool operator==(const HeapAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using HeapVector = std::vector<T, HeapAllocator<T>>;

} // namespace fenplot::eval
