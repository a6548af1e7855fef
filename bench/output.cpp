// Publication output: what recording costs the gallery (every menu scene rendered headless
// with and without a recorder on its graph), and saving scenes as SVG, PDF and
// anti-aliased PNG beside the exact PNG of the same picture. Ratios are printed at the end,
// each from times measured in this one run.

#include "exports/startup.h"
#include "menu_table.h"
#include "palette.h"
#include "plot_scenes.h"
#include "ratio_reporter.h"
#include "render.h"
#include "test_app.h"

#include <fenplot_output.h>
#include <fenwin/fenwin.h>
#include <fenwin/window_manager.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Flattens the popups into one list in menu order. Separators are left out because they carry no
// command to render.
std::vector<std::uint16_t> gallery_commands() {
    std::vector<std::uint16_t> commands;
    for (const fenshow::MenuPopup& popup : fenshow::menu_popups())
        for (const fenshow::MenuEntry& entry : popup.entries)
            if (!entry.is_separator()) commands.push_back(entry.command);
    return commands;
}

// Renders every scene once; the seconds it took.
double render_gallery_once(const std::vector<std::uint16_t>& commands) {
    const auto start = std::chrono::steady_clock::now();
    for (std::uint16_t command : commands) {
        // A new request for each scene, so that a picture holds that scene alone and not those of
        // the commands before it.
        fenshow::RenderRequest request;
        request.commands = {command};
        auto result = fenshow::render(request);
        // Makes the picture count as used, so that the compiler cannot drop work whose result
        // nobody reads.
        benchmark::DoNotOptimize(result.picture.get());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The gallery with and without recording, alternately in each iteration so that both see
// the same load; `recorded_over_plain` is the ratio of their times.
void BM_gallery(benchmark::State& state) {
    // Built before the loop, so that walking the menu is not part of any measured time.
    const auto commands = gallery_commands();
    double recorded = 0, plain = 0;
    bool flip = false;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // With flip false, pass 0 gives true == false, so the plain gallery goes first and the
            // recorded one second. With flip true the order is reversed, and over an even number
            // of iterations each kind goes first equally often.
            const bool recording = (pass == 0) == flip;
            fenplot_set_recording_default(recording);
            (recording ? recorded : plain) += render_gallery_once(commands);
        }
        flip = !flip;
    }
    // An even number of iterations ends on a plain pass, which leaves recording off. It is
    // switched on again here because the setting outlives this function and the benchmarks that
    // run later would inherit it.
    fenplot_set_recording_default(1);
    // 1.05 means that recording made the gallery take 5 percent longer. Both sums cover the same
    // number of passes, so they can be divided directly.
    state.counters["recorded_over_plain"] = recorded / plain;
    state.counters["scenes"] = double(commands.size());
}
BENCHMARK(BM_gallery)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The folder is made on the first call and the same path is returned from then on. The process id
// in its name keeps two runs at the same time out of each other's files, and main removes it at
// the end.
const fs::path& scratch() {
    static const fs::path folder = [] {
        fs::path path =
            fs::temp_directory_path() / ("fenplot_bench_output_" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// The program's main window with one scene drawn in its graph, kept while saves are timed.
struct Scene {
    fenshow::TestApp app;
    explicit Scene(std::uint16_t command) {
        fenshow::drain_queue();
        if (!app.start()) return;
        // Posting only queues the command. The scene is drawn while the queue is pumped on the
        // next line, so without that pump the timed saves would start before the picture exists.
        fenwin::PostMessage(app.test_window()->handle(), fenwin::WM_COMMAND, command, 0);
        fenshow::pump_until_idle();
    }
    // The window goes first and the queue is drained after it, so that messages left over from its
    // destruction do not wait for the next Scene.
    ~Scene() {
        if (app.test_window()) app.test_window()->destroy();
        fenshow::drain_queue();
    }
    VZGRAPH graph() const { return app.test_window() ? app.test_window()->graph() : nullptr; }
};

// Times the save alone, since the scene is drawn once before the loop. The extension given here is
// the format's name, so one command's exact and anti-aliased PNG get separate files, such as
// 211.png_exact and 211.png_antialiased.
void BM_save(benchmark::State& state, std::uint16_t command, int format, const char* extension) {
    Scene scene(command);
    const fs::path file = scratch() / (std::to_string(command) + "." + extension);
    int result = 0;
    for (auto _ : state) result = fenplot_save_graph(scene.graph(), file.c_str(), format);
    // The result of the last iteration decides whether the benchmark is reported as an error.
    if (result != FENPLOT_OUTPUT_OK) state.SkipWithError(fenplot_output_message(result));
    // With an error_code, file_size does not throw when the file is absent, so a failed save
    // cannot end the whole program here.
    std::error_code error;
    state.counters["bytes"] = double(fs::file_size(file, error));
}

// Lines and pixels; texts in several fonts; rotated texts.
constexpr std::uint16_t saved_scenes[] = {211, 213, 216};
// The name serves twice: as the last part of the benchmark's name and as the file extension. main
// builds its ratio keys from the same table and looks for "png_exact" by that spelling.
constexpr struct {
    int format;
    const char* name;
} saved_formats[] = {{FENPLOT_FORMAT_PNG_EXACT, "png_exact"},
                     {FENPLOT_FORMAT_SVG, "svg"},
                     {FENPLOT_FORMAT_PDF, "pdf"},
                     {FENPLOT_FORMAT_PNG, "png_antialiased"}};

// Registers 3 scenes times 4 formats, 12 benchmarks with names such as BM_save/211/svg. main looks
// up the times under exactly these names, so a change of the pattern must be made in both places.
void register_saves() {
    for (std::uint16_t command : saved_scenes)
        for (const auto& format : saved_formats)
            benchmark::RegisterBenchmark(
                ("BM_save/" + std::to_string(command) + "/" + format.name).c_str(),
                [command, format](benchmark::State& state) {
                    // This body runs long after the registering loop has ended, which is why
                    // command and format are captured by value.
                    BM_save(state, command, format.format, format.name);
                })
                ->Unit(benchmark::kMillisecond);
}

// The contour map and hidden-line surface of bench/surface_plots.cpp, drawn and saved as a
// file per iteration, as gnuplot draws and writes the same data (bench/gnuplot_peer.sh).
struct PlotGraph {
    FwWindow window = nullptr;
    VZGRAPH graph = nullptr;
    PlotGraph() {
        window = fenwin_create_main_window("bench", 600, 400, fenwin_default_procedure);
        graph = VZOPENGRAPH(window, 0, 0, 600, 400, 1);
        // Handles the messages that opening the window queued, so that they do not fall into the
        // timed loop.
        fenwin_pump();
    }
    ~PlotGraph() {
        // The graph was opened on the window, so it is closed while the window still exists.
        VZCLOSEGRAPH(graph);
        fenwin_destroy_window(window);
    }
};

constexpr int curve_samples = 1000;

void BM_plot(benchmark::State& state, const char* scene, int format, const char* extension) {
    using namespace fenplot::bench;
    PlotGraph plot;
    const bool contour = std::string_view(scene) == "contour";
    const bool curve = std::string_view(scene) == "curve";
    const Sampled data = contour ? contour_data(48, 58) : surface_data(32);
    const Arrays arrays(data);
    const Curve samples = curve_data(curve_samples);
    const fs::path file = scratch() / ("fenplot_" + std::string(scene) + "." + extension);
    int result = 0;
    for (auto _ : state) {
        if (curve)
            curve_picture(plot.graph, samples);
        else if (contour)
            contour_picture(plot.graph, arrays, 48, 58);
        else
            surface_picture(plot.graph, arrays, 32, 4);
        result = fenplot_save_graph(plot.graph, file.c_str(), format);
    }
    if (result != FENPLOT_OUTPUT_OK) state.SkipWithError(fenplot_output_message(result));
}

constexpr const char* plot_scenes[] = {"contour", "hidden", "curve"};
// The extension ends both the benchmark's name and the file's name, while terminal is what the
// gnuplot script is given for the same format.
constexpr struct {
    int format;
    const char* extension;
    const char* terminal;
} plot_formats[] = {{FENPLOT_FORMAT_SVG, "svg", "svg"}, {FENPLOT_FORMAT_PDF, "pdf", "pdfcairo"}};

void register_plots() {
    for (const char* scene : plot_scenes)
        for (const auto& format : plot_formats)
            benchmark::RegisterBenchmark(
                ("BM_plot/" + std::string(scene) + "/" + format.extension).c_str(),
                [scene, format](benchmark::State& state) {
                    BM_plot(state, scene, format.format, format.extension);
                })
                ->Unit(benchmark::kMillisecond);
}

// The data of the plot scenes, as the peers read it.
void write_peer_data() {
    using namespace fenplot::bench;
    write_gnuplot_data(contour_data(48, 58), scratch() / "contour.dat");
    write_gnuplot_data(surface_data(32), scratch() / "surface.dat");
    write_curve_data(curve_data(curve_samples), scratch() / "curve.dat");
}

// gnuplot on the same data, per file: seconds per process and looped, and bytes.
struct PeerFile {
    double per_process = 0, looped = 0, bytes = 0;
};
std::map<std::string, PeerFile> time_gnuplot(const char* terminal) {
    const std::string command = std::string("'") + FENPLOT_SOURCE_DIR +
                                "/bench/gnuplot_peer.sh' '" + scratch().string() + "' 10 " +
                                terminal + " 2>/dev/null";
    std::map<std::string, PeerFile> files;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return files;
    char name[32];
    PeerFile f;
    while (std::fscanf(pipe, "%31s %lf %lf %lf", name, &f.per_process, &f.looped, &f.bytes) == 4)
        files[name] = f;
    pclose(pipe);
    return files;
}

// matplotlib (bench/matplotlib_peer.py) on the same data: bytes per scene and format.
std::map<std::string, double> matplotlib_sizes() {
    // Debian's own Python, which has the packages (another python3 may come first on PATH).
    const std::string command = std::string("/usr/bin/python3 '") + FENPLOT_SOURCE_DIR +
                                "/bench/matplotlib_peer.py' '" + scratch().string() +
                                "' 2>/dev/null";
    std::map<std::string, double> sizes;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return sizes;
    char name[32], format[8];
    double bytes = 0;
    while (std::fscanf(pipe, "%31s %7s %lf", name, format, &bytes) == 3)
        sizes[std::string(name) + "/" + format] = bytes;
    pclose(pipe);
    return sizes;
}

// After the run: each plot file of ours beside gnuplot's, in time and size.
void compare_with_gnuplot(const std::map<std::string, double>& times) {
    write_peer_data();
    const auto matplotlib = matplotlib_sizes();
    for (const auto& format : plot_formats) {
        const auto peer = time_gnuplot(format.terminal);
        for (const char* scene : plot_scenes) {
            const std::string run = "BM_plot/" + std::string(scene) + "/" + format.extension;
            auto ours = times.find(run);
            auto theirs = peer.find(scene);
            if (ours == times.end() || theirs == peer.end()) continue;
            const double ms = ours->second; // the benchmark's unit
            std::error_code error;
            const double bytes = double(fs::file_size(
                scratch() / ("fenplot_" + std::string(scene) + "." + format.extension), error));
            std::printf("%-7s %-3s: fenplot %7.2f ms %8.0f bytes; gnuplot %s %7.2f ms per "
                        "process, %7.2f ms looped, %8.0f bytes; time gnuplot looped / fenplot "
                        "%.2f, size fenplot / gnuplot %.2f\n",
                        scene, format.extension, ms, bytes, format.terminal,
                        theirs->second.per_process * 1000, theirs->second.looped * 1000,
                        theirs->second.bytes, theirs->second.looped * 1000 / ms,
                        bytes / theirs->second.bytes);
            const auto other = matplotlib.find(std::string(scene) + "/" + format.extension);
            if (other != matplotlib.end())
                std::printf("%-7s %-3s: matplotlib %8.0f bytes; size fenplot / matplotlib %.2f\n",
                            scene, format.extension, other->second, bytes / other->second);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Chosen before any window is made, as the scenes and plots all open one.
    fenwin_use_headless();
    fenplot::exports::startup(); // the static library has no load-time start-up
    fenshow::compute_palette();
    register_saves();
    std::vector<fenplot::bench::Ratio> ratios;
    for (std::uint16_t command : saved_scenes) {
        const std::string scene = "BM_save/" + std::to_string(command) + "/";
        // The exact PNG is the divisor of every ratio, so it gets none of its own: 3 scenes times
        // 3 other formats give 9 ratios.
        for (const auto& format : saved_formats)
            if (format.format != FENPLOT_FORMAT_PNG_EXACT)
                ratios.push_back({"scene " + std::to_string(command) + " saved as " + format.name +
                                      " / as exact PNG",
                                  scene + format.name, scene + "png_exact"});
    }
    register_plots();
    const int status = fenplot::bench::run_with_ratios(argc, argv, ratios, compare_with_gnuplot);
    // Comes after the run because compare_with_gnuplot, called from inside it, still reads the
    // sizes of the saved files.
    fs::remove_all(scratch());
    return status;
}
