#include "grap/graph_defaults.h"

namespace fenplot::grap {

void reset_graph_defaults() {}

void reset_graph_defaults(GrapSettings& settings, const StyleInputs&) {
    (void)settings;
}

bool set_title(GrapSettings&, int, std::string_view) {
    return false;
}

void release_titles(GrapSettings&) {}

} // namespace fenplot::grap
