#pragma once

// Dynamic real arrays of one to three dimensions, the tables of numbers that callers and
// the plotting exports exchange. Indices count from 1 in every dimension; the elements lie
// in one heap block with the last index running fastest. The array handle at the C boundary
// is the address of the header (exports/array_handles.h).

#include <cstddef>
#include <cstdint>

namespace fenplot::arrays {

// The most elements one array may hold.
constexpr std::int32_t max_array_elements = 6550;

struct RealArray {
    std::int16_t dimensions = 1; // 1..3
    std::int16_t size1 = 1;      // values of the first index
    std::int16_t size2 = 1;      // 1 for one dimension
    std::int16_t size3 = 1;      // 1 for one and two dimensions
    std::int16_t plane_size = 1; // size2 * size3: elements per value of the first index
    double* elements = nullptr;  // size1 * plane_size doubles, owned by the header

    std::size_t element_count() const { return std::size_t(size1) * std::size_t(plane_size); }
};

// A new array with every element 0.0. Sizes are taken as absolute values; the sizes of the
// dimensions the array does not have are ignored. Null for a dimension count outside 1..3,
// a zero size, more than max_array_elements elements, or too little heap (the heap
// shortage is then recorded in the last-error state).
RealArray* new_real_array(int dimensions, int a, int b, int c);
// Frees the elements and the header; null, or an array that is not live, does nothing.
void dispose_real_array(RealArray* array);

// The 0-based position in the element block of element (i, j, k), numbered by the array's
// own dimensions (for one dimension only i counts, for two only i and j), or -1 when an
// index lies outside its range (j and k must be 1 for the dimensions the array lacks).
std::ptrdiff_t element_position(const RealArray& array, int i, int j, int k);
// Element (i, j, k); 0.0 for a null array or an index outside its range.
double get_element(const RealArray* array, int i, int j, int k);
// Writes element (i, j, k); a null array or an index outside its range writes nothing.
void set_element(RealArray* array, int i, int j, int k, double value);

// Raw heap blocks for callers: null (heap shortage recorded) when the heap cannot give
// `bytes`; a zero-byte request gives a valid block. Disposing null does nothing.
void* new_heap_block(std::uint16_t bytes);
void dispose_heap_block(void* block);

} // namespace fenplot::arrays
