// Tokens of graph records: whether the graph of a token still exists and is unchanged.

#include "core/graph_record.h"
#include "core/graph_registry.h"
#include "core/misuse.h"

#include <gtest/gtest.h>

namespace fenplot::core {
namespace {

TEST(GraphRegistry, TokensTellLiveUsedAndReplacedGraphs) {
    GraphRecord* first = GraphRecord::create();
    GraphRecord* second = GraphRecord::create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->serial, second->serial);

    const GraphToken token = token_of(first);
    EXPECT_TRUE(graph_exists(token));
    EXPECT_TRUE(graph_unchanged(token));
    EXPECT_NO_THROW(require_graph_unchanged(token));

    mark_graph_used(*first);
    EXPECT_TRUE(graph_exists(token));
    EXPECT_FALSE(graph_unchanged(token));
    EXPECT_THROW(require_graph_unchanged(token), GraphChanged);
    EXPECT_TRUE(graph_unchanged(token_of(first)));

    // A record in the block of a freed one: the address matches, the serial does not.
    const GraphToken stale{second, first->serial, second->generation};
    EXPECT_FALSE(graph_exists(stale));

    const GraphToken of_second = token_of(second);
    GraphRecord::dispose(first);
    EXPECT_FALSE(graph_exists(token));
    EXPECT_FALSE(graph_unchanged(token));
    EXPECT_TRUE(graph_exists(of_second)); // the others stay
    GraphRecord::dispose(second);
    EXPECT_FALSE(graph_exists(of_second));

    EXPECT_FALSE(graph_exists(token_of(nullptr)));
    GraphRecord on_stack; // never registered
    EXPECT_FALSE(graph_exists(token_of(&on_stack)));
}

} // namespace
} // namespace fenplot::core
