// SetScales on any ranges, origins, margins, view angles and graph parameters, followed by
// the axes, grid, box and numbers drawn from the scale state it made.

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    VZGRAPH g = fuzzing::fresh_graph();
    VZSETRANGES3(g, in.real(), in.real(), in.real(), in.real(), in.real(), in.real());
    VZSETORIGIN3(g, in.real(), in.real(), in.real());
    VZSETMARGINS(g, in.take<std::int16_t>(), in.take<std::int16_t>(), in.take<std::int16_t>(),
                 in.take<std::int16_t>());
    VZSETVIEWANGLES(g, in.real(), in.real());
    const int parameters = in.take<std::uint8_t>() % 16;
    for (int i = 0; i < parameters; ++i)
        VZSETGRAPHPARAM(g, in.take<std::int16_t>(), in.take<std::int16_t>());
    const std::uint8_t choice = in.take<std::uint8_t>();
    if (choice & 1)
        VZSETSCALESABS(g);
    else
        VZSETSCALES(g);
    VZACTUALZOOM zoom;
    VZGETACTUALZOOM(g, &zoom);
    if (choice & 2) VZDRAWAXES(g);
    if (choice & 4) VZDRAWGRID(g);
    if (choice & 8) VZDRAWBOX(g);
    if (choice & 16) VZLABELAXES(g);
    VZUSERTOWINDOWX3(g, in.real(), in.real(), in.real());
    VZWINDOWTOUSERX(g, in.take<std::int16_t>(), in.take<std::int16_t>());
    return 0;
}
