#pragma once

// Reading a fuzzer's bytes as typed arguments, and the headless graph the export targets
// draw on. Missing bytes read as zero.

#include "exports/startup.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzzing {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    template <typename T>
    T take() {
        T value{};
        const std::size_t n = m_size - m_at < sizeof(T) ? m_size - m_at : sizeof(T);
        std::memcpy(&value, m_data + m_at, n);
        m_at += n;
        return value;
    }
    // A real: mostly a raw bit pattern (NaN, infinities, subnormals included).
    double real() { return take<double>(); }
    // A text of up to `limit` bytes, ended by a zero byte in the input.
    std::string text(std::size_t limit) {
        std::string t;
        while (m_at < m_size && t.size() < limit) {
            const char c = char(m_data[m_at++]);
            if (c == 0) break;
            t.push_back(c);
        }
        return t;
    }
    bool empty() const { return m_at >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// One headless window with a graph on it, opened once per process; each run draws on it
// with the debug box off (misuse is then silent).
struct Stage {
    FwWindow parent = nullptr;
    VZGRAPH graph = nullptr;
};

inline std::intptr_t quiet_procedure(FwWindow w, std::uint32_t m, std::uintptr_t wp,
                                     std::intptr_t lp) {
    return fenwin_default_procedure(w, m, wp, lp);
}

inline Stage& stage() {
    static Stage s = [] {
        setenv("FENWIN_BACKEND", "headless", 1);
        fenwin_use_headless();
        fenplot::exports::startup();
        SETDEBUGMODE(0);
        Stage made;
        made.parent = fenwin_create_main_window("fuzz", 200, 160, quiet_procedure);
        made.graph = VZOPENGRAPH(made.parent, 0, 0, 200, 160, 2);
        return made;
    }();
    return s;
}

// A fresh graph state for each run.
inline VZGRAPH fresh_graph() {
    Stage& s = stage();
    VZDEFAULTS(s.graph);
    VZSETVIEW2D(s.graph);
    VZSETRANGES3(s.graph, 0, 1, 0, 1, 0, 1);
    VZSETSCALES(s.graph);
    return s.graph;
}

} // namespace fuzzing
