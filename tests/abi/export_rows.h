/*
 * Builds the arguments with which a table-driven test calls the library's exports, varying one
 * parameter at a time. RowObjects makes the live and the already released handles of a row,
 * values_of turns each parameter type into a list of values, and row_arguments picks one value
 * from each list to form the argument tuple. The RowObjects must outlive that tuple, while number
 * buffers and texts are static and shared by all rows. Entries whose sizes multiply or stride are
 * called through shims, and for_each_plot_entry passes each function or its shim to the caller's
 * callable.
 */
#pragma once

// The rows of the export-table tests: for each parameter type the values an export is fed
// (the first one ordinary, the others bad), the fresh handles and buffers of one row, and
// taking back what an export handed out.

#include "abi_support.h"

#include <fenplot_eval.h>
#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenplot_window.h>

#include <fenwin/fenwin.h>
#include <fenwin/heap.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <stdlib.h>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace fenplot::abi {

// An address never handed out: reading through it crashes at once.
template <typename Handle>
Handle foreign() {
    // Not null, so a plain null check in an export does not catch it; the handle has to be
    // recognised as unknown without being dereferenced.
    return reinterpret_cast<Handle>(std::uintptr_t(0x1000));
}

// A redraw that draws nothing, and a poll that never stops a plot, for the plot window rows.
inline void no_redraw(VZGRAPH, const fenplot_view*, void*) {}
// Returns 0, the answer that lets a plot go on, so a row with this poll runs to its end.
inline int never_stop(void*) {
    return 0;
}

inline double identity(double x) {
    return x;
}
// NaN is unequal even to itself and fails every ordered comparison, so an export that calls this
// back cannot rely on a range test or a convergence test ever becoming true.
inline double not_a_number(double) {
    return nan;
}
inline double one() {
    return 1.0;
}
inline double not_a_number0() {
    return nan;
}

// The list is static because Values<const char*> hands out c_str pointers into it: they stay valid
// from row to row only as long as the strings are neither changed nor destroyed.
inline const std::vector<std::string>& texts() {
    static const std::vector<std::string> list = [] {
        // The first text is the ordinary one and must serve as title, formula and variable name
        // alike, hence the plain "x". Lengths 255 and 256 lie on either side of what a one-byte
        // length can hold.
        std::vector<std::string> t = {"x", "", std::string(255, 'a'), std::string(256, 'a'),
                                      std::string(std::size_t(1) << 20, 'x')};
        std::string control, high;
        // Starts at 1, since a zero byte would end the text when it is read through c_str. The two
        // loops give 31 control characters and 128 bytes with the top bit set, which are negative
        // where char is signed.
        for (int c = 1; c < 32; ++c) control.push_back(char(c));
        for (int c = 128; c < 256; ++c) high.push_back(char(c));
        t.push_back(control);
        t.push_back(high);
        t.push_back("%s%n%x(((");
        return t;
    }();
    return list;
}

// The handles and buffers of one row, made fresh for it and freed after it, whatever the
// export did to them (the library refuses handles it took back, so freeing twice is safe).
struct RowObjects {
    // Each released handle is made by the same call as a live one and given back at once, so rows
    // can pass a value that really was valid. The parent window is only borrowed: the destructor
    // leaves it alone, and it must outlive this object.
    explicit RowObjects(FwWindow parent_window) : parent(parent_window) {
        // Both graphs are open together before the second is closed, so the closed handle cannot
        // be equal to the live one.
        graph = VZOPENGRAPH(parent, 0, 0, 120, 90, 2);
        closed_graph = VZOPENGRAPH(parent, 0, 0, 30, 30, 2);
        VZCLOSEGRAPH(closed_graph);
        dead_window = fenwin_create_main_window("gone", 20, 20, fenwin_default_procedure);
        fenwin_destroy_window(dead_window);
        array = VZNEWARRAY1(10);
        array3 = VZNEWARRAY3(2, 3, 4);
        disposed_array = VZNEWARRAY1(3);
        VZDISPOSEARRAY(disposed_array);
        // The size 2 goes with the two lines set below, which are numbered from 1; change them
        // together.
        ode = VZNEWODE(2, "t", 1e-6, 0);
        VZSETODELINE(ode, 1, "y", "z");
        VZSETODELINE(ode, 2, "z", "-y");
        disposed_ode = VZNEWODE(1, "t", 1e-6, 0);
        VZDISPOSEODE(disposed_ode);
        // Images are taken from the live graph, so it has to be open by now.
        image = VZGETIMAGE(graph, 0, 0, 9, 9);
        cleared_image = VZGETIMAGE(graph, 0, 0, 4, 4);
        VZCLEARIMAGE(cleared_image);
        block = VZNEWBLOCK(64);
        // The three names match the variables of the formula. The expression to be freed is
        // compiled while this one is alive, so the two pointers differ.
        expr = fenplot_expr_compile(graph, "x*y+z", "x", "y", "z", nullptr);
        freed_expr = fenplot_expr_compile(nullptr, "1", nullptr, nullptr, nullptr, nullptr);
        fenplot_expr_free(freed_expr);
        // The live map first, so that the freed one's address cannot come back as it.
        colormap = fenplot_colormap_named("viridis");
        freed_colormap = fenplot_colormap_named("magma");
        fenplot_colormap_free(freed_colormap);
        // These three structures have no initialiser in their declarations, so they are zeroed
        // here, padding included; style and view get theirs from the empty braces.
        std::memset(&paint, 0, sizeof paint);
        std::memset(&labels, 0, sizeof labels);
        std::memset(&zoom, 0, sizeof zoom);
        // The qualifier is needed because the member of the same name hides the function here. The
        // text has 13 bytes, among them a control character, a byte above 127 and blanks at both
        // ends.
        pstring = abi::pstring(" odd \x01\xff text ");
    }
    // Gives back only what the constructor left alive; the handles it had already released are not
    // passed again. The pump at the end handles messages still queued, so that they do not wait
    // for the next row.
    ~RowObjects() {
        VZCLEARIMAGE(image);
        VZDISPOSEODE(ode);
        VZDISPOSEARRAY(array);
        VZDISPOSEARRAY(array3);
        // The size has to agree with the 64 requested in the constructor. Whoever runs a row in
        // which the export disposes the block must set block_taken, or the block would be disposed
        // twice.
        if (!block_taken) VZDISPOSEBLOCK(block, 64);
        fenplot_expr_free(expr);
        fenplot_colormap_free(colormap);
        VZCLOSEGRAPH(graph);
        fenwin_pump();
    }

    FwWindow parent;
    FwWindow dead_window = nullptr;
    VZGRAPH graph = nullptr, closed_graph = nullptr;
    VZARRAY array = nullptr, array3 = nullptr, disposed_array = nullptr;
    VZODE ode = nullptr, disposed_ode = nullptr;
    VZIMAGE image = nullptr, cleared_image = nullptr;
    void* block = nullptr;
    fenplot_expr* expr = nullptr;
    fenplot_expr* freed_expr = nullptr;
    fenplot_colormap* colormap = nullptr;
    fenplot_colormap* freed_colormap = nullptr;
    bool block_taken = false; // the export under test disposed the block

    // Room for any count a 16-bit argument can ask for, shared by all rows.
    template <typename T>
    static std::vector<T>& room() {
        // One buffer exists per element type, made on first use and filled with 3. Its 131072
        // elements hold two values for each of 65535 items, the largest unsigned 16-bit count, as
        // 2 * 65535 = 131070.
        static std::vector<T> buffer(std::size_t(1) << 17, T(3));
        return buffer;
    }
    // These are references, not buffers of the row: what an export writes through them is still
    // there in later rows, so no test may count on finding the initial 3.
    std::vector<double>& doubles = room<double>();
    std::vector<std::int16_t>& int16s = room<std::int16_t>();
    std::vector<std::uint16_t>& uint16s = room<std::uint16_t>();
    std::vector<std::uint32_t>& uint32s = room<std::uint32_t>();
    std::vector<int>& ints = room<int>();
    std::vector<char>& chars = room<char>();
    // Structures are given exactly: ASan sees any write past them.
    VZPAINTINFO paint;
    VZLABELSETTINGS labels;
    VZACTUALZOOM zoom;
    VZPSTRING pstring;
    fenplot_style style{};
    fenplot_view view{};
};

// The values a parameter of type T takes in the rows; the first is the ordinary one.
template <typename T>
struct Values;

// Besides the ends of the range the list has values on both sides of a byte's limit, 255 and 256.
// Both -32768 and -32767 are there because only the first has no positive counterpart in 16 bits.
template <>
struct Values<std::int16_t> {
    static std::vector<std::int16_t> of(RowObjects&) {
        return {2, -32768, -32767, -1, 0, 1, 3, 8, 9, 16, 255, 256, 6550, 6551, 32766, 32767};
    }
};
// 32768 and 65535 turn into -32768 and -1 when an export takes the value over into a signed 16-bit
// variable.
template <>
struct Values<std::uint16_t> {
    static std::vector<std::uint16_t> of(RowObjects&) { return {1, 0, 2, 255, 256, 32768, 65535}; }
};
// 127 and 128 are the neighbours at which a byte taken as signed changes from positive to
// negative.
template <>
struct Values<std::uint8_t> {
    static std::vector<std::uint8_t> of(RowObjects&) { return {1, 0, 2, 127, 128, 255}; }
};
// Also serves plain int parameters, such as flags and level counts, where int has 32 bits. The
// smallest value is included because negating it overflows.
template <>
struct Values<std::int32_t> {
    static std::vector<std::int32_t> of(RowObjects&) {
        return {5, std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 2, 3,
                4, std::numeric_limits<std::int32_t>::max()};
    }
};
// 0xFFFFFF is the largest value that fits in 24 bits and 0x1000000 the first that does not.
template <>
struct Values<std::uint32_t> {
    static std::vector<std::uint32_t> of(RowObjects&) {
        return {0xFF, 0, 0xFFFFFF, 0x1000000, 0xFFFFFFFF};
    }
};
// Each group aims at a different step of a calculation. 1e308 overflows to infinity when doubled,
// and 1e-308 lies below the smallest normal double. 32767.5 fits 16 bits when truncated but not
// when rounded up to 32768; -2.5e9 is beyond 32 bits and 1e19 beyond a signed 64-bit integer.
template <>
struct Values<double> {
    static std::vector<double> of(RowObjects&) {
        const double tiny = std::numeric_limits<double>::denorm_min();
        return {1.5, nan,  inf,    -inf,    1e308,    -1e308, tiny,  -tiny,
                0.0, -0.0, 1e-308, 32767.5, -32768.5, 1e19,   -2.5e9};
    }
};
// Gives nine rows: the eight texts and then null. The pointers lead into the static list, not into
// the RowObjects.
template <>
struct Values<const char*> {
    static std::vector<const char*> of(RowObjects&) {
        std::vector<const char*> list;
        for (const std::string& text : texts()) list.push_back(text.c_str());
        list.push_back(nullptr);
        return list;
    }
};
template <>
struct Values<char*> {
    static std::vector<char*> of(RowObjects& o) { return {o.chars.data(), nullptr}; }
};
template <>
struct Values<VZGRAPH> {
    static std::vector<VZGRAPH> of(RowObjects& o) {
        return {o.graph, nullptr, o.closed_graph, foreign<VZGRAPH>()};
    }
};
// The last value is a live handle, unlike the three before it, but to an array made with three
// dimensions where the ordinary one has a single dimension.
template <>
struct Values<VZARRAY> {
    static std::vector<VZARRAY> of(RowObjects& o) {
        return {o.array, nullptr, o.disposed_array, foreign<VZARRAY>(), o.array3};
    }
};
template <>
struct Values<VZODE> {
    static std::vector<VZODE> of(RowObjects& o) {
        return {o.ode, nullptr, o.disposed_ode, foreign<VZODE>()};
    }
};
template <>
struct Values<VZIMAGE> {
    static std::vector<VZIMAGE> of(RowObjects& o) {
        return {o.image, nullptr, o.cleared_image, foreign<VZIMAGE>()};
    }
};
// The parent is the ordinary window, and the destroyed one stands for a handle that went stale; no
// invented address is tried for windows.
template <>
struct Values<VZWINDOW> {
    static std::vector<VZWINDOW> of(RowObjects& o) { return {o.parent, nullptr, o.dead_window}; }
};
// Here null is the ordinary value and the invented address the bad one. The shift by 40 needs a
// pointer-sized integer of more than 40 bits.
template <>
struct Values<VZMODULE> {
    static std::vector<VZMODULE> of(RowObjects&) {
        return {nullptr, reinterpret_cast<VZMODULE>(std::uintptr_t(1) << 40)};
    }
};
template <>
struct Values<VZREALFUNC> {
    static std::vector<VZREALFUNC> of(RowObjects&) { return {identity, nullptr, not_a_number}; }
};
template <>
struct Values<VZREALFUNC0> {
    static std::vector<VZREALFUNC0> of(RowObjects&) { return {one, nullptr, not_a_number0}; }
};
// 1 << 17 is the length of the shared buffers. The smallest value cannot be negated without
// overflow, which matters to code that turns a backward distance into a positive one.
template <>
struct Values<std::ptrdiff_t> {
    static std::vector<std::ptrdiff_t> of(RowObjects&) {
        return {3, -1, 0, 1, std::ptrdiff_t(1) << 17, std::numeric_limits<std::ptrdiff_t>::min()};
    }
};
// 1 << 17 is the largest count the shared buffers can serve, so an export may read exactly up to
// their end; the maximum wraps to 0 as soon as 1 is added.
template <>
struct Values<std::size_t> {
    static std::vector<std::size_t> of(RowObjects&) {
        return {16, 0, 1, std::size_t(1) << 17, std::numeric_limits<std::size_t>::max()};
    }
};
template <>
struct Values<fenplot_expr*> {
    static std::vector<fenplot_expr*> of(RowObjects& o) {
        return {o.expr, nullptr, o.freed_expr, foreign<fenplot_expr*>()};
    }
};
// The grid sizes and strides of the fenplot_plot.h rows (through the shims below): every
// size either keeps the data within the shared buffers or is refused before anything is
// read.
struct GridCount {
    // A type of its own, so that values_of finds a separate list. With the plain size_t list, 1 <<
    // 17 columns by the ordinary 16 rows would ask for 16 times what the buffer holds.
    std::size_t n;
};
struct Stride {
    std::ptrdiff_t n;
};
template <>
struct Values<GridCount> {
    static std::vector<GridCount> of(RowObjects&) {
        const std::size_t max = std::numeric_limits<std::size_t>::max();
        // Only one count varies while the other stays at 16, so 8192 * 16 = 131072 fills the
        // buffer exactly. The large values make size arithmetic wrap: with a 64-bit size_t, max /
        // 8 + 1 is 2^61, whose doubles would take 2^64 bytes, which wraps to 0, and 2^63 * 16
        // wraps to 0 as a count of elements.
        return {{16}, {0}, {1}, {2}, {8192}, {max / 16}, {max / 8 + 1}, {(max >> 1) + 1}, {max}};
    }
};
template <>
struct Values<Stride> {
    static std::vector<Stride> of(RowObjects&) {
        const std::ptrdiff_t max = std::numeric_limits<std::ptrdiff_t>::max();
        // -1 is the backward stride for which the shims below move the start pointer. max / 2
        // still is a valid number, but overflows once multiplied by the 8 bytes of a double.
        return {{1}, {0}, {-1}, {max / 2}, {std::numeric_limits<std::ptrdiff_t>::min()}};
    }
};

template <>
struct Values<fenplot_colormap*> {
    static std::vector<fenplot_colormap*> of(RowObjects& o) {
        return {o.colormap, nullptr, o.freed_colormap, foreign<fenplot_colormap*>()};
    }
};
// Specialisations match the exact type, so the pointer to const needs its own list although the
// values are the same.
template <>
struct Values<const fenplot_colormap*> {
    static std::vector<const fenplot_colormap*> of(RowObjects& o) {
        return {o.colormap, nullptr, o.freed_colormap, foreign<fenplot_colormap*>()};
    }
};
template <>
struct Values<fenplot_redraw_function> {
    static std::vector<fenplot_redraw_function> of(RowObjects&) { return {no_redraw, nullptr}; }
};
template <>
struct Values<fenplot_interrupt_poll> {
    static std::vector<fenplot_interrupt_poll> of(RowObjects&) { return {never_stop, nullptr}; }
};
// Only the block's pointer and null are tried, since a block is plain memory; see block_taken for
// exports that dispose it.
template <>
struct Values<void*> {
    static std::vector<void*> of(RowObjects& o) { return {o.block, nullptr}; }
};

// Pointers to numbers point into buffers big enough for any 16-bit count; pointers to
// structures to exactly one structure.
template <typename T>
T* buffer_of(RowObjects& o) {
    using Plain = std::remove_const_t<T>;
    // Constness is dropped first, so const double* and double* get the same buffer. Several
    // pointers of one call therefore overlap completely, and an export that writes through one
    // changes what it reads through the other. The size test in the last branch depends on T, so
    // it stops compilation only when a type really gets there.
    if constexpr (std::is_same_v<Plain, double>)
        return o.doubles.data();
    else if constexpr (std::is_same_v<Plain, std::int16_t>)
        return o.int16s.data();
    else if constexpr (std::is_same_v<Plain, std::uint16_t>)
        return o.uint16s.data();
    else if constexpr (std::is_same_v<Plain, std::uint32_t>)
        return o.uint32s.data();
    else if constexpr (std::is_same_v<Plain, int>)
        return o.ints.data();
    else if constexpr (std::is_same_v<Plain, VZPAINTINFO>)
        return &o.paint;
    else if constexpr (std::is_same_v<Plain, VZLABELSETTINGS>)
        return &o.labels;
    else if constexpr (std::is_same_v<Plain, VZACTUALZOOM>)
        return &o.zoom;
    else if constexpr (std::is_same_v<Plain, VZPSTRING>)
        return &o.pstring;
    else if constexpr (std::is_same_v<Plain, fenplot_style>)
        return &o.style;
    else if constexpr (std::is_same_v<Plain, fenplot_view>)
        return &o.view;
    else
        static_assert(sizeof(T) == 0, "a parameter type without bad values: add them here");
}

// Sorts a parameter type into one of three groups. Pointers to numbers and pointers to structures
// give a buffer and null, so const double* yields two values; everything else takes its list from
// Values. Handles are pointers to classes too and must be excluded by name in the second
// condition, or they would end in the static_assert of buffer_of. A new handle type needs both a
// Values specialisation and an exclusion here.
template <typename T>
std::vector<T> values_of(RowObjects& o) {
    if constexpr (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>> &&
                  !std::is_same_v<T, const char*> && !std::is_same_v<T, char*> &&
                  !std::is_same_v<T, void*> && !std::is_class_v<std::remove_pointer_t<T>>)
        return {buffer_of<std::remove_pointer_t<T>>(o), nullptr};
    else if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>> &&
                       !std::is_same_v<T, VZGRAPH> && !std::is_same_v<T, VZARRAY> &&
                       !std::is_same_v<T, VZODE> && !std::is_same_v<T, VZIMAGE> &&
                       !std::is_same_v<T, VZWINDOW> && !std::is_same_v<T, VZMODULE> &&
                       !std::is_same_v<T, fenplot_expr*> && !std::is_same_v<T, fenplot_colormap*> &&
                       !std::is_same_v<T, const fenplot_colormap*>)
        return {buffer_of<std::remove_pointer_t<T>>(o), nullptr};
    else
        return Values<T>::of(o);
}

// What an export hands out is taken back at once.
template <typename R>
void take_back(R result) {
    // The choice rests on the exact return type alone. Results of other types, such as status
    // numbers or const char*, match no branch and are dropped.
    if constexpr (std::is_same_v<R, VZGRAPH>)
        VZCLOSEGRAPH(result);
    else if constexpr (std::is_same_v<R, VZIMAGE>)
        VZCLEARIMAGE(result);
    else if constexpr (std::is_same_v<R, VZARRAY>)
        VZDISPOSEARRAY(result);
    else if constexpr (std::is_same_v<R, VZODE>)
        VZDISPOSEODE(result);
    else if constexpr (std::is_same_v<R, void*>)
        VZDISPOSEBLOCK(result, 0);
    else if constexpr (std::is_same_v<R, fenplot_expr*>)
        fenplot_expr_free(result);
    else if constexpr (std::is_same_v<R, fenplot_colormap*>)
        fenplot_colormap_free(result);
}

// The rows of the output entries write files named by the odd texts: they run in a
// scratch folder of their own, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp replaces the X characters in place, so the name must be a writable array and not a
    // pointer to a literal. When it fails, the path stays empty and the current folder is not
    // changed. The old folder is noted before the change; the current folder belongs to the whole
    // process, not just to this object.
    ScratchFolder() {
        char name[] = "/tmp/fenplot_rows_XXXXXX";
        m_path = mkdtemp(name) ? name : "";
        m_back = std::filesystem::current_path();
        if (!m_path.empty()) std::filesystem::current_path(m_path);
    }
    // Goes back first, so that the process does not stand in the folder being removed. The
    // overload with an error code keeps remove_all from reporting a failure by throwing, which in
    // a destructor would end the program.
    ~ScratchFolder() {
        std::filesystem::current_path(m_back);
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }

private:
    // Empty when no folder could be made; both the constructor and the destructor test for this.
    std::string m_path;
    std::filesystem::path m_back;
};

// The arguments of a row: argument `varied` at its `index`-th value and every other one at
// its ordinary value, on the handles of `objects`.
template <typename... A, std::size_t... I>
std::tuple<A...> row_arguments(RowObjects& objects, std::size_t varied, std::size_t index,
                               std::index_sequence<I...>) {
    // Every list is built anew for each call, although only one value of each is used. The tuple
    // copies the values, so the lists may go, but pointers among them still lead into `objects`.
    std::tuple<std::vector<A>...> lists{values_of<A>(objects)...};
    // For parameters (VZGRAPH, int16_t, double) with varied 1 and index 3 this gives the live
    // graph, -1 and 1.5. The index is not checked and must be below the length of the varied
    // parameter's list.
    return std::tuple<A...>{std::get<I>(lists)[I == varied ? index : 0]...};
}

// Deduces the parameter types from the function pointer, which is not called or even named here,
// and supplies the index sequence for the form above.
template <typename R, typename... A>
std::tuple<A...> row_arguments(R (*)(A...), RowObjects& objects, std::size_t varied,
                               std::size_t index) {
    return row_arguments<A...>(objects, varied, index, std::index_sequence_for<A...>{});
}

// Shims of the fenplot_plot.h entries whose sizes multiply or stride: the rows' sizes and
// strides come from GridCount and Stride, and a backward stride starts at the last element.
inline const double* strided_start(const double* data, Stride stride, std::size_t n) {
    // For a stride of -1 and n = 16 the start is element 15, and the last value read is element 0.
    // The test n > 0 keeps n - 1 from wrapping, and the upper limit keeps the pointer within the
    // shared buffer; other sizes pass the pointer unchanged.
    return data && stride.n < 0 && n > 0 && n <= (std::size_t(1) << 17) ? data + (n - 1) : data;
}
inline int plot_curve_strided(VZGRAPH graph, const double* x, Stride x_stride, const double* y,
                              Stride y_stride, std::size_t n, const fenplot_style* style) {
    return fenplot_plot_curve_strided(graph, strided_start(x, x_stride, n), x_stride.n,
                                      strided_start(y, y_stride, n), y_stride.n, n, style);
}
inline int plot_points_strided(VZGRAPH graph, const double* x, Stride x_stride, const double* y,
                               Stride y_stride, std::size_t n, const fenplot_style* style) {
    return fenplot_plot_points_strided(graph, strided_start(x, x_stride, n), x_stride.n,
                                       strided_start(y, y_stride, n), y_stride.n, n, style);
}
// Only the samples are strided; bins is a plain count and takes the size_t values.
inline int plot_histogram_strided(VZGRAPH graph, const double* samples, Stride stride,
                                  std::size_t n, std::size_t bins, const fenplot_style* style) {
    return fenplot_plot_histogram_strided(graph, strided_start(samples, stride, n), stride.n, n,
                                          bins, style);
}
// Parameters are declared as GridCount so that row_arguments picks the grid list, and unpacked
// only in the call. The other grid shims below work the same way.
inline int plot_contour(VZGRAPH graph, const double* x, const double* y, const double* z,
                        GridCount nx, GridCount ny, int levels, double low, double high,
                        const fenplot_style* style) {
    return fenplot_plot_contour(graph, x, y, z, nx.n, ny.n, levels, low, high, style);
}
inline int plot_surface(VZGRAPH graph, const double* x, const double* y, const double* z,
                        GridCount nx, GridCount ny, const fenplot_style* style) {
    return fenplot_plot_surface(graph, x, y, z, nx.n, ny.n, style);
}
inline int plot_contour_expr(VZGRAPH graph, const char* text, const char* x_name,
                             const char* y_name, double x_from, double x_to, double y_from,
                             double y_to, GridCount nx, GridCount ny, int levels, double low,
                             double high, const fenplot_style* style) {
    return fenplot_plot_contour_expr(graph, text, x_name, y_name, x_from, x_to, y_from, y_to, nx.n,
                                     ny.n, levels, low, high, style);
}
inline int plot_surface_expr(VZGRAPH graph, const char* text, const char* x_name,
                             const char* y_name, double x_from, double x_to, double y_from,
                             double y_to, GridCount nx, GridCount ny, const fenplot_style* style) {
    return fenplot_plot_surface_expr(graph, text, x_name, y_name, x_from, x_to, y_from, y_to, nx.n,
                                     ny.n, style);
}

// level_count stays a size_t: it is not multiplied by another size, and its value 1 << 17 still
// matches the length of the levels buffer.
inline int plot_filled_contour(VZGRAPH graph, const double* x, const double* y, const double* z,
                               GridCount nx, GridCount ny, const double* levels,
                               std::size_t level_count, const fenplot_colormap* map, int flags,
                               const fenplot_style* style) {
    return fenplot_plot_filled_contour(graph, x, y, z, nx.n, ny.n, levels, level_count, map, flags,
                                       style);
}
inline int plot_contour_labels(VZGRAPH graph, const double* x, const double* y, const double* z,
                               GridCount nx, GridCount ny, const double* levels,
                               std::size_t level_count, double density,
                               const fenplot_style* style) {
    return fenplot_plot_contour_labels(graph, x, y, z, nx.n, ny.n, levels, level_count, density,
                                       style);
}
inline int plot_heat_map(VZGRAPH graph, const double* x, const double* y, const double* z,
                         GridCount nx, GridCount ny, const fenplot_colormap* map, int flags,
                         const fenplot_style* style) {
    return fenplot_plot_heat_map(graph, x, y, z, nx.n, ny.n, map, flags, style);
}
inline int plot_shaded_surface(VZGRAPH graph, const double* x, const double* y, const double* z,
                               GridCount nx, GridCount ny, const fenplot_colormap* map,
                               const double* light, int flags, const fenplot_style* style) {
    return fenplot_plot_shaded_surface(graph, x, y, z, nx.n, ny.n, map, light, flags, style);
}

// The strided grid forms: a backward stride starts the pointer where the first value read
// is the buffer's, so that small grids stay within it.
inline const double* grid_start(const double* z, Stride row, Stride step, GridCount nx,
                                GridCount ny) {
    constexpr std::size_t small = std::size_t(1) << 17;
    // Counts above the buffer length are passed with the pointer as it is. Together with the
    // stride limits below, this keeps the products of the offset far from overflow in a 64-bit
    // size_t.
    if (!z || nx.n == 0 || ny.n == 0 || nx.n > small || ny.n > small) return z;
    std::size_t offset = 0;
    // `row` is the distance between neighbours in y and `step` that in x. With row -1, step 1 and
    // a 16 by 16 grid the offset is 15, so the last row starts at element 0 and the largest index
    // read is 15 + 15 = 30. The lower bound is tested before the negation, which would overflow
    // for the smallest ptrdiff_t.
    if (row.n < 0 && row.n > -std::ptrdiff_t(small)) offset += std::size_t(-row.n) * (ny.n - 1);
    if (step.n < 0 && step.n > -std::ptrdiff_t(small)) offset += std::size_t(-step.n) * (nx.n - 1);
    return offset <= small ? z + offset : z;
}
// x is walked over nx values and y over ny, so each gets its own start. The strides go on
// unchanged: only pointers are moved, so the entry still sees the bad value of the row.
inline int plot_contour_strided(VZGRAPH graph, const double* x, Stride x_stride, const double* y,
                                Stride y_stride, const double* z, Stride row, Stride step,
                                GridCount nx, GridCount ny, int levels, double low, double high,
                                const fenplot_style* style) {
    return fenplot_plot_contour_strided(graph, strided_start(x, x_stride, nx.n), x_stride.n,
                                        strided_start(y, y_stride, ny.n), y_stride.n,
                                        grid_start(z, row, step, nx, ny), row.n, step.n, nx.n, ny.n,
                                        levels, low, high, style);
}
inline int plot_surface_strided(VZGRAPH graph, const double* x, Stride x_stride, const double* y,
                                Stride y_stride, const double* z, Stride row, Stride step,
                                GridCount nx, GridCount ny, const fenplot_style* style) {
    return fenplot_plot_surface_strided(
        graph, strided_start(x, x_stride, nx.n), x_stride.n, strided_start(y, y_stride, ny.n),
        y_stride.n, grid_start(z, row, step, nx, ny), row.n, step.n, nx.n, ny.n, style);
}
inline int plot_filled_contour_strided(VZGRAPH graph, const double* x, Stride x_stride,
                                       const double* y, Stride y_stride, const double* z,
                                       Stride row, Stride step, GridCount nx, GridCount ny,
                                       const double* levels, std::size_t level_count,
                                       const fenplot_colormap* map, int flags,
                                       const fenplot_style* style) {
    return fenplot_plot_filled_contour_strided(graph, strided_start(x, x_stride, nx.n), x_stride.n,
                                               strided_start(y, y_stride, ny.n), y_stride.n,
                                               grid_start(z, row, step, nx, ny), row.n, step.n,
                                               nx.n, ny.n, levels, level_count, map, flags, style);
}
inline int plot_contour_labels_strided(VZGRAPH graph, const double* x, Stride x_stride,
                                       const double* y, Stride y_stride, const double* z,
                                       Stride row, Stride step, GridCount nx, GridCount ny,
                                       const double* levels, std::size_t level_count,
                                       double density, const fenplot_style* style) {
    return fenplot_plot_contour_labels_strided(graph, strided_start(x, x_stride, nx.n), x_stride.n,
                                               strided_start(y, y_stride, ny.n), y_stride.n,
                                               grid_start(z, row, step, nx, ny), row.n, step.n,
                                               nx.n, ny.n, levels, level_count, density, style);
}
inline int plot_heat_map_strided(VZGRAPH graph, const double* x, Stride x_stride, const double* y,
                                 Stride y_stride, const double* z, Stride row, Stride step,
                                 GridCount nx, GridCount ny, const fenplot_colormap* map, int flags,
                                 const fenplot_style* style) {
    return fenplot_plot_heat_map_strided(
        graph, strided_start(x, x_stride, nx.n), x_stride.n, strided_start(y, y_stride, ny.n),
        y_stride.n, grid_start(z, row, step, nx, ny), row.n, step.n, nx.n, ny.n, map, flags, style);
}
inline int plot_shaded_surface_strided(VZGRAPH graph, const double* x, Stride x_stride,
                                       const double* y, Stride y_stride, const double* z,
                                       Stride row, Stride step, GridCount nx, GridCount ny,
                                       const fenplot_colormap* map, const double* light, int flags,
                                       const fenplot_style* style) {
    return fenplot_plot_shaded_surface_strided(graph, strided_start(x, x_stride, nx.n), x_stride.n,
                                               strided_start(y, y_stride, ny.n), y_stride.n,
                                               grid_start(z, row, step, nx, ny), row.n, step.n,
                                               nx.n, ny.n, map, light, flags, style);
}

// Runs `run(name, function)` for every entry of fenplot_plot.h (through the shims where
// sizes multiply or stride).
template <typename Run>
void for_each_plot_entry(Run&& run) {
    run("fenplot_set_title", &fenplot_set_title);
    run("fenplot_set_x_title", &fenplot_set_x_title);
    run("fenplot_set_y_title", &fenplot_set_y_title);
    run("fenplot_set_z_title", &fenplot_set_z_title);
    run("fenplot_set_view", &fenplot_set_view);
    run("fenplot_clear", &fenplot_clear);
    // The plain forms need no shim: a single count from the size_t list stays within the shared
    // buffers or is the maximum.
    run("fenplot_plot_curve", &fenplot_plot_curve);
    run("fenplot_plot_curve_strided", &plot_curve_strided);
    run("fenplot_plot_points", &fenplot_plot_points);
    run("fenplot_plot_points_strided", &plot_points_strided);
    run("fenplot_plot_contour", &plot_contour);
    run("fenplot_plot_surface", &plot_surface);
    run("fenplot_plot_histogram", &fenplot_plot_histogram);
    run("fenplot_plot_histogram_edges", &fenplot_plot_histogram_edges);
    run("fenplot_plot_histogram_strided", &plot_histogram_strided);
    run("fenplot_plot_curve_expr", &fenplot_plot_curve_expr);
    run("fenplot_plot_contour_expr", &plot_contour_expr);
    run("fenplot_plot_surface_expr", &plot_surface_expr);
    run("fenplot_colormap_named", &fenplot_colormap_named);
    run("fenplot_colormap_from_stops", &fenplot_colormap_from_stops);
    // The ordinary row frees the live map, and the RowObjects destructor then passes the same
    // handle again; this relies on the library refusing handles it took back.
    run("fenplot_colormap_free", &fenplot_colormap_free);
    run("fenplot_colormap_set_range", &fenplot_colormap_set_range);
    run("fenplot_colormap_set_bad", &fenplot_colormap_set_bad);
    run("fenplot_colormap_color", &fenplot_colormap_color);
    run("fenplot_plot_filled_contour", &plot_filled_contour);
    run("fenplot_plot_contour_labels", &plot_contour_labels);
    run("fenplot_plot_heat_map", &plot_heat_map);
    run("fenplot_plot_shaded_surface", &plot_shaded_surface);
    run("fenplot_legend", &fenplot_legend);
    run("fenplot_plot_contour_strided", &plot_contour_strided);
    run("fenplot_plot_surface_strided", &plot_surface_strided);
    run("fenplot_plot_filled_contour_strided", &plot_filled_contour_strided);
    run("fenplot_plot_contour_labels_strided", &plot_contour_labels_strided);
    run("fenplot_plot_heat_map_strided", &plot_heat_map_strided);
    run("fenplot_plot_shaded_surface_strided", &plot_shaded_surface_strided);
}

} // namespace fenplot::abi
