// The curve tracer on random expressions, parameter ranges and point counts, in the plane
// and in space.

#include "fuzz_input.h"

// Reads every field in a fixed order before choosing the curve, so the input layout is the same
// for all three kinds. The remainder keeps n within -2047..2047, so counts too small to plot are
// tried too. Error codes are ignored, and only the space curve switches the view to 3D.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    VZGRAPH g = fuzzing::fresh_graph();
    const std::uint8_t which = in.take<std::uint8_t>() % 3;
    const std::uint8_t option = in.take<std::uint8_t>();
    const std::int16_t n = in.take<std::int16_t>() % 2048;
    const double from = in.real(), to = in.real();
    const std::string x = in.text(300), y = in.text(300), z = in.text(300);
    switch (which) {
    case 0:
        VZDRAWCURVE1(g, x.c_str(), "x", from, to, n, 0xFF, option);
        break;
    case 1:
        VZDRAWCURVE2(g, x.c_str(), y.c_str(), "t", from, to, n, 0xFF00, option);
        break;
    default:
        VZSETVIEW3D(g);
        VZDRAWCURVE3(g, x.c_str(), y.c_str(), z.c_str(), "t", from, to, n, 0xFF0000, option);
        break;
    }
    return 0;
}
