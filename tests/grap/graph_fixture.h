#pragma once

// A graph record without a window: enough for the settings, the scale computation and the
// projection, which read only the record.

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"
#include "grap/graph_defaults.h"

#include <gtest/gtest.h>

namespace fenplot::grap {

class GraphFixture : public testing::Test {
protected:
    void SetUp() override {
        graph.client_width = 401;
        graph.client_height = 301;
        graph.cell_width = 8;
        graph.cell_height = 16;
        graph.ascent = 13;
        graph.cell_metrics_valid = true;
        graph.style.text_color = 0x00ff00;
        graph.style.graph_color = 0x787800;
        graph.style.third_color = 0x000084;
        graph.style.fourth_color = 0x4ce4e4;
        core::set_current_graph(&graph);
        reset_graph_defaults();
        core::ClearError();
    }
    void TearDown() override { core::set_current_graph(nullptr); }
    void no_margins() {
        graph.grap.margin_left = graph.grap.margin_right = 0;
        graph.grap.margin_top = graph.grap.margin_bottom = 0;
    }

    core::GraphRecord graph;
    GrapSettings& g = graph.grap;
    ScaleState& s = graph.grap.scale;
};

} // namespace fenplot::grap
