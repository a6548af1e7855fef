#include "window/state_saver.h"

#include "core/assertion.h"
#include "core/current_graph.h"
#include "window/style.h"

#include <exception>

namespace fenplot::window {

BorrowedGraph::BorrowedGraph(core::GraphRecord& graph)
    : m_graph(core::token_of(&graph)), m_unwinding(std::uncaught_exceptions()) {}

bool BorrowedGraph::unwinding() const {
    return std::uncaught_exceptions() > m_unwinding;
}

bool BorrowedGraph::may_put_back() const {
    return !unwinding() || core::graph_unchanged(m_graph);
}

StateSaver::StateSaver(core::GraphRecord& graph, Saved parts)
    : m_graph(graph), m_borrowed(graph), m_parts(parts), m_pen(graph.pen), m_font(graph.font),
      m_justification(graph.justification), m_text_color(graph.text_color),
      m_label_offset_x(graph.grap.label_offset_x), m_label_offset_y(graph.grap.label_offset_y) {
    // The setters that put the settings back act on the current graph.
    FENPLOT_ASSERT(core::current_graph() == &graph);
}

StateSaver::~StateSaver() noexcept(false) {
    if (!m_borrowed.may_put_back()) return;
    if (!m_borrowed.unwinding()) {
        put_back();
        return;
    }
    // On the way to the export's guard with another exception: that one is reported.
    try {
        put_back();
    } catch (...) {}
}

void StateSaver::put_back() {
    // The setters act on the current graph; a routine may have been left with another one
    // current only by an exception, and then this graph is not touched.
    if (core::current_graph() != &m_graph) return;
    if (has(m_parts, Saved::Font))
        set_font(m_font.face, m_font.style, m_font.size, m_font.orientation);
    if (has(m_parts, Saved::Justification)) set_justification(m_justification);
    if (has(m_parts, Saved::TextColor)) set_text_color(m_text_color);
    if (has(m_parts, Saved::LabelOffset)) {
        m_graph.grap.label_offset_x = m_label_offset_x;
        m_graph.grap.label_offset_y = m_label_offset_y;
    }
    if (has(m_parts, Saved::Pen)) set_pen(m_pen.color, m_pen.style, m_pen.width);
    if (has(m_parts, Saved::PenColor)) set_pen_color(m_pen.color);
}

} // namespace fenplot::window
