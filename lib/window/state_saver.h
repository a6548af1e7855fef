#pragma once

// Routines that borrow a graph's drawing settings (the axes set their own pen and font, a
// symbol its colour, a title its text settings) put them back as they found them through
// one saver. It puts them back when the routine ends normally, and when an exception stops
// it while its graph is unchanged; not when the graph changed meanwhile (a restyle made
// inside a debug box's message loop, or the graph closed), so that such a change survives
// and nothing touches a graph that may be gone.

#include "core/graph_record.h"
#include "core/graph_registry.h"

#include <cstdint>

namespace fenplot::window {

// When a routine that borrowed state of `graph` may put it back: at a normal end, or when
// an exception stops it while no export has used the graph since.
class BorrowedGraph {
public:
    explicit BorrowedGraph(core::GraphRecord& graph);
    // Whether the scope ends by an exception that was not in flight when it began.
    bool unwinding() const;
    bool may_put_back() const;

private:
    core::GraphToken m_graph;
    int m_unwinding;
};

// The parts of a graph's drawing settings a saver keeps.
enum class Saved : std::uint8_t {
    Pen = 1,           // colour, style and width
    PenColor = 2,      // the colour only (style and width stay as the routine leaves them)
    Font = 4,          // face, style, size and orientation
    Justification = 8, // of texts
    TextColor = 16,
    LabelOffset = 32, // the graph labels' offset (grap's label_offset_x, label_offset_y)
};
constexpr Saved operator|(Saved a, Saved b) {
    return Saved(std::uint8_t(a) | std::uint8_t(b));
}
constexpr bool has(Saved parts, Saved part) {
    return (std::uint8_t(parts) & std::uint8_t(part)) != 0;
}

// Keeps the given parts of the current graph's settings and puts them back at the end of
// its scope (font, justification, text colour, label offset, then pen), on the terms of
// BorrowedGraph. `graph` must be the current graph.
class StateSaver {
public:
    StateSaver(core::GraphRecord& graph, Saved parts);
    // Throws only what putting the settings back throws at a normal end.
    ~StateSaver() noexcept(false);
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

    // The pen as it was when saved.
    const core::PenSetting& pen() const { return m_pen; }

private:
    void put_back();

    core::GraphRecord& m_graph;
    BorrowedGraph m_borrowed;
    Saved m_parts;
    core::PenSetting m_pen;
    core::FontSetting m_font;
    core::Justification m_justification;
    fenwin::Color m_text_color;
    std::int16_t m_label_offset_x;
    std::int16_t m_label_offset_y;
};

} // namespace fenplot::window
