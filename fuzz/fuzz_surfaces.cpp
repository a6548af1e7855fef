// The contour, surface and revolution drawers on random grids: any values (NaN and
// infinities among them), decreasing and repeated axes, huge and tiny sizes, any modes.

#include "fuzz_input.h"

namespace {

// A one-dimensional array of n values from the input.
VZARRAY array_from(fuzzing::Input& in, int n) {
    VZARRAY a = VZNEWARRAY1(std::int16_t(n));
    for (int i = 1; i <= n; ++i) VZSETARRAY1(a, std::int16_t(i), in.real());
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    VZGRAPH g = fuzzing::fresh_graph();
    const std::uint8_t which = in.take<std::uint8_t>() % 3;
    const int nx = 1 + in.take<std::uint8_t>() % 24;
    const int ny = 1 + in.take<std::uint8_t>() % 24;
    // The counts passed may differ from the arrays' sizes: the drawers must check.
    const std::int16_t pass_nx = std::int16_t(nx + in.take<std::int8_t>() % 3);
    const std::int16_t pass_ny = std::int16_t(ny + in.take<std::int8_t>() % 3);
    const std::uint8_t mode = in.take<std::uint8_t>();
    const std::uint8_t option = in.take<std::uint8_t>();
    if (in.take<std::uint8_t>() & 1) VZSETVIEWANGLES(g, in.real(), in.real());
    VZARRAY x = array_from(in, nx);
    VZARRAY y = array_from(in, ny);
    VZARRAY values = VZNEWARRAY2(std::int16_t(nx), std::int16_t(ny));
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j)
            VZSETARRAY2(values, std::int16_t(i), std::int16_t(j), in.real());
    switch (which) {
    case 0:
        VZDRAWCONTOURSARRAY(g, x, y, values, pass_nx, pass_ny, in.take<std::int16_t>(), in.real(),
                            in.real(), mode, 0xFF, option);
        break;
    case 1:
        VZDRAWSURFACEARRAY(g, x, y, values, pass_nx, pass_ny, mode, 0xFF, 0xFF00, option);
        break;
    default:
        VZDRAWREVOLUTIONARRAY(g, x, y, pass_nx, in.take<std::int16_t>(), mode, 0xFF, 0xFF00,
                              option);
        break;
    }
    VZDISPOSEARRAY(values);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(x);
    return 0;
}
