#pragma once

// What the benchmarks share around their subject: a headless top-level window with one graph
// filling it, and a folder for the files they write.

#include "exports/startup.h"

#include <fenplot.h>
#include <fenwin/fenwin.h>
#include <fenwin/window.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fenplot::bench {

// One top-level window of width x height with one graph in the given drawing mode.
struct HeadlessGraph {
    FwWindow window = nullptr;
    VZGRAPH graph = nullptr;

    HeadlessGraph(int width, int height, std::uint16_t mode) {
        fenwin_use_headless();
        fenplot::exports::startup();
        window = fenwin_create_main_window("bench", width, height, fenwin_default_procedure);
        graph = VZOPENGRAPH(window, 0, 0, std::int16_t(width), std::int16_t(height), mode);
        fenwin_pump();
    }
    ~HeadlessGraph() {
        VZCLOSEGRAPH(graph);
        fenwin_destroy_window(window);
    }
    HeadlessGraph(const HeadlessGraph&) = delete;
    HeadlessGraph& operator=(const HeadlessGraph&) = delete;
};

// A folder of the given name, memory-backed when there is such a folder, so that the files
// of both programs are timed without the disk.
inline std::filesystem::path bench_folder(const std::string& name) {
    const std::filesystem::path shm = "/dev/shm";
    std::filesystem::path dir =
        (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace fenplot::bench
