// The Python package beside matplotlib (Agg) on the same figures (bench/python_figures.py):
// a line of 10^6 points, a 500 x 500 filled contour map with a colour bar and a surface,
// each from a new figure to a PNG and to an SVG file. Both run in this one embedded
// interpreter, so their ratios are measured in one run; printed as
// "matplotlib / fenplot" per figure and format (above 1: fenplot is faster).

#include "ratio_reporter.h"

#include <Python.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

PyObject* g_module = nullptr;

bool call(const char* function, const char* library, const char* kind = nullptr,
          const char* extension = nullptr) {
    PyObject* result =
        kind ? PyObject_CallMethod(g_module, function, "sss", library, kind, extension)
             : PyObject_CallMethod(g_module, function, "s", library);
    if (!result) {
        PyErr_Print();
        return false;
    }
    bool truth = PyObject_IsTrue(result) == 1;
    Py_DECREF(result);
    return kind ? true : truth;
}

void figure(benchmark::State& state, const char* library, const char* kind, const char* extension) {
    for (auto _ : state) {
        if (!call("run", library, kind, extension)) {
            state.SkipWithError("the figure failed (see above)");
            return;
        }
    }
}

const char* const kinds[] = {"line", "contour", "surface", "wireframe"};
const char* const extensions[] = {"png", "svg"};

void compare(const std::map<std::string, double>& reported) {
    // Reported names carry the run's settings ("/min_time:0.500/real_time"): drop them;
    // the times are in the benchmarks' unit, milliseconds.
    std::map<std::string, double> times;
    for (const auto& [name, time] : reported) times[name.substr(0, name.find("/min_time"))] = time;
    std::printf("\nmatplotlib / fenplot, seconds per figure (above 1: fenplot is faster):\n");
    for (const char* kind : kinds) {
        for (const char* extension : extensions) {
            std::string suffix = std::string("/") + kind + "/" + extension;
            auto ours = times.find("python/fenplot" + suffix);
            auto peer = times.find("python/matplotlib" + suffix);
            if (ours == times.end() || peer == times.end()) continue;
            std::printf("  %-8s %s: fenplot %9.2f ms, matplotlib %9.2f ms, ratio %6.1f\n", kind,
                        extension, ours->second, peer->second, peer->second / ours->second);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // The package as the bench build stages it (bench/python_figures.cmake), then Debian's.
    setenv("PYTHONPATH", FENPLOT_PYTHON_STAGE ":" FENPLOT_BENCH_DIR, 1);
    Py_Initialize();
    g_module = PyImport_ImportModule("python_figures");
    if (!g_module) {
        PyErr_Print();
        return 1;
    }
    for (const char* library : {"fenplot", "matplotlib"}) {
        if (!call("setup", library)) {
            std::printf("%s is not installed: its figures are not timed\n", library);
            continue;
        }
        for (const char* kind : kinds)
            for (const char* extension : extensions)
                benchmark::RegisterBenchmark(
                    (std::string("python/") + library + "/" + kind + "/" + extension).c_str(),
                    figure, library, kind, extension)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.5)
                    ->UseRealTime();
    }
    int result = fenplot::bench::run_with_ratios(argc, argv, {}, compare);
    Py_DECREF(g_module);
    Py_Finalize();
    return result;
}
