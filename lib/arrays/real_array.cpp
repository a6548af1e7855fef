/*
 * Creates, indexes and frees bounds-checked tables of doubles. An array is two heap allocations,
 * the header and its elements, and counts as live only once its handle is registered, the last
 * step of creation. Disposal begins by taking the handle out again. Reads and writes both go
 * through element_position, whose -1 turns a bad index into 0.0 or into no write.
 */
#include "arrays/real_array.h"

#include "core/handle_registry.h"
#include "core/heap_routines.h"
#include "core/last_error.h"

#include <fenwin/heap.h>

#include <cstdlib>
#include <new>

namespace fenplot::arrays {

RealArray* new_real_array(int dimensions, int a, int b, int c) {
    if (dimensions < 1 || dimensions > 3) return nullptr;
    // llabs widens to 64 bits before negating, so even the lowest int has a valid absolute value.
    std::int64_t size1 = std::llabs(a);
    std::int64_t size2 = dimensions >= 2 ? std::llabs(b) : 1;
    std::int64_t size3 = dimensions >= 3 ? std::llabs(c) : 1;
    // Each size is bounded before multiplying, so the product cannot overflow and every
    // size fits the header's 16-bit fields.
    if (size1 > max_array_elements || size2 > max_array_elements || size3 > max_array_elements)
        return nullptr;
    const std::int64_t count = size1 * size2 * size3;
    if (count == 0 || count > max_array_elements) return nullptr;

    void* block = fenwin::heap::allocate(sizeof(RealArray));
    if (!block) {
        core::RecordHeapShortage();
        return nullptr;
    }
    auto* array = new (block) RealArray;
    array->dimensions = std::int16_t(dimensions);
    array->size1 = std::int16_t(size1);
    array->size2 = std::int16_t(size2);
    array->size3 = std::int16_t(size3);
    // Cannot exceed the 16-bit field: size1 is at least 1 here, so size2 * size3 is at most count.
    array->plane_size = std::int16_t(size2 * size3);
    array->elements = core::NewRealVector(std::size_t(count));
    if (!array->elements) {
        fenwin::heap::release(block);
        return nullptr;
    }
    for (std::size_t n = 0; n < std::size_t(count); ++n) array->elements[n] = 0.0;
    try {
        core::register_handle(core::HandleKind::array, array);
    } catch (const std::bad_alloc&) {
        // The size fields are already set, so element_count() equals the count that was allocated.
        core::DisposeRealVector(array->elements, array->element_count());
        fenwin::heap::release(block);
        core::RecordHeapShortage();
        return nullptr;
    }
    return array;
}

void dispose_real_array(RealArray* array) {
    // Must come before any access to the header: a repeated dispose stops here without reading
    // freed memory.
    if (!core::unregister_handle(core::HandleKind::array, array)) return;
    core::DisposeRealVector(array->elements, array->element_count());
    array->~RealArray();
    fenwin::heap::release(array);
}

std::ptrdiff_t element_position(const RealArray& array, int i, int j, int k) {
    if (i < 1 || i > array.size1 || j < 1 || j > array.size2 || k < 1 || k > array.size3) return -1;
    switch (array.dimensions) {
    case 1:
        return i - 1;
    case 2:
        return std::ptrdiff_t(i - 1) * array.size2 + (j - 1);
    default:
        // For sizes 2, 3, 4 plane_size is 12, so element (2, 3, 4) is at 12 + 8 + 3 = 23, the last
        // of 24.
        return std::ptrdiff_t(i - 1) * array.plane_size + std::ptrdiff_t(j - 1) * array.size3 +
               (k - 1);
    }
}

double get_element(const RealArray* array, int i, int j, int k) {
    if (!array) return 0.0;
    std::ptrdiff_t position = element_position(*array, i, j, k);
    return position < 0 ? 0.0 : array->elements[position];
}

void set_element(RealArray* array, int i, int j, int k, double value) {
    if (!array) return;
    std::ptrdiff_t position = element_position(*array, i, j, k);
    if (position >= 0) array->elements[position] = value;
}

void* new_heap_block(std::uint16_t bytes) {
    void* block =
        fenwin::heap::largest_free_block() < bytes ? nullptr : fenwin::heap::allocate(bytes);
    if (!block) core::RecordHeapShortage();
    return block;
}

void dispose_heap_block(void* block) {
    fenwin::heap::release(block);
}

} // namespace fenplot::arrays
