// Exports of the dynamic real arrays and heap blocks. They do not use the current graph.

#include "arrays/real_array.h"
#include "exports/array_handles.h"
#include "exports/guard.h"

#include <fenplot.h>

using fenplot::exports::array_of;
using fenplot::exports::guarded;
using fenplot::exports::handle_of;

namespace {

// Extents and indices of dimensions an array does not have are passed as 1 throughout these
// exports, so the one- and two-dimensional entries share the three-index routines. The null handle
// is what the guard is given to return when the body fails.
VZARRAY new_array(int dimensions, int a, int b, int c) {
    return guarded(VZARRAY(nullptr),
                   [&] { return handle_of(fenplot::arrays::new_real_array(dimensions, a, b, c)); });
}

// The BYVAR entries read the element first, as the argument of this call, so a null destination
// drops the value but does not skip the read.
void store(double* destination, double value) {
    if (destination) *destination = value;
}

} // namespace

extern "C" {

VZARRAY VZNEWARRAY1(int16_t a) {
    return new_array(1, a, 1, 1);
}

VZARRAY VZNEWARRAY2(int16_t a, int16_t b) {
    return new_array(2, a, b, 1);
}

VZARRAY VZNEWARRAY3(int16_t a, int16_t b, int16_t c) {
    return new_array(3, a, b, c);
}

// array_of yields null once a handle is disposed, so a second call with the same handle passes
// null on instead of the stale address.
void VZDISPOSEARRAY(VZARRAY array) {
    guarded([&] { fenplot::arrays::dispose_real_array(array_of(array)); });
}

double VZGETARRAY1(VZARRAY array, int16_t i) {
    return fenplot::arrays::get_element(array_of(array), i, 1, 1);
}

double VZGETARRAY2(VZARRAY array, int16_t i, int16_t j) {
    return fenplot::arrays::get_element(array_of(array), i, j, 1);
}

double VZGETARRAY3(VZARRAY array, int16_t i, int16_t j, int16_t k) {
    return fenplot::arrays::get_element(array_of(array), i, j, k);
}

void VZSETARRAY1(VZARRAY array, int16_t i, double value) {
    fenplot::arrays::set_element(array_of(array), i, 1, 1, value);
}

void VZSETARRAY2(VZARRAY array, int16_t i, int16_t j, double value) {
    fenplot::arrays::set_element(array_of(array), i, j, 1, value);
}

void VZSETARRAY3(VZARRAY array, int16_t i, int16_t j, int16_t k, double value) {
    fenplot::arrays::set_element(array_of(array), i, j, k, value);
}

void VZGETARRAY1BYVAR(VZARRAY array, int16_t i, double* destination) {
    store(destination, fenplot::arrays::get_element(array_of(array), i, 1, 1));
}

void VZGETARRAY2BYVAR(VZARRAY array, int16_t i, int16_t j, double* destination) {
    store(destination, fenplot::arrays::get_element(array_of(array), i, j, 1));
}

void VZGETARRAY3BYVAR(VZARRAY array, int16_t i, int16_t j, int16_t k, double* destination) {
    store(destination, fenplot::arrays::get_element(array_of(array), i, j, k));
}

// The pointer leads to the array's own elements, so writes through it reach them without
// set_element or another handle lookup. A handle that is not live gives null.
double* VZGETARRAYADDRESS(VZARRAY array) {
    fenplot::arrays::RealArray* real_array = array_of(array);
    return real_array ? real_array->elements : nullptr;
}

void* VZNEWBLOCK(uint16_t size) {
    return guarded(static_cast<void*>(nullptr),
                   [&] { return fenplot::arrays::new_heap_block(size); });
}

// The second argument is ignored: the block is released by its address alone.
void VZDISPOSEBLOCK(void* block, uint16_t) {
    guarded([&] { fenplot::arrays::dispose_heap_block(block); });
}

} // extern "C"
