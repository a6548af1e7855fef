// One-picture programs as whole processes (start-up, loading, drawing, the file and the
// ending), beside a fresh gnuplot process drawing the same picture with its png terminal:
//   Fenshow134: fenshow --render 134 --out FILE, the contour map of Rosenbrock's function
//               (48 x 58 nodes, 20 levels, box and numbers; fenshow draws headless even
//               where a display exists);
//   Readme:     the README's C example (filled contours of 300 x 200 nodes with level lines,
//               colour bar and title, 480 x 300); its display form leaves out
//               fenwin_use_headless and shows its window on the display.
// Each runs without a display (DISPLAY unset) and with one: a virtual X server the benchmark
// starts itself (Xvfb), or the display named by FENPLOT_BENCH_DISPLAY. The counter
// "libraries" is the number of shared libraries the process loads (the loader's own list,
// LD_DEBUG=files, libraries opened at run time included).

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& work_dir() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("fenplot-bench-process-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The virtual display: FENPLOT_BENCH_DISPLAY, or an Xvfb of our own (empty: none).
struct Display {
    std::string name;
    pid_t server = 0;
    ~Display() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
};

Display& display() {
    static Display d = [] {
        Display made;
        if (const char* given = std::getenv("FENPLOT_BENCH_DISPLAY"); given && *given) {
            made.name = given;
            return made;
        }
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return made;
        const std::string fd = std::to_string(pipe_fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int failed =
            posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        if (failed != 0) {
            close(pipe_fds[0]);
            return made;
        }
        made.server = pid;
        char number[32] = {};
        ssize_t got = 0;
        for (ssize_t n; got < ssize_t(sizeof number) - 1 &&
                        (n = read(pipe_fds[0], number + got, sizeof number - 1 - got)) > 0;) {
            got += n;
            if (std::strchr(number, '\n')) break;
        }
        close(pipe_fds[0]);
        if (got > 0) {
            char name[40];
            std::snprintf(name, sizeof name, ":%.*s", int(std::strcspn(number, "\n")), number);
            made.name = name;
        }
        return made;
    }();
    return d;
}

// The environment of this process without display settings, with DISPLAY when asked for.
std::vector<std::string> environment(bool with_display, const std::string& extra = {}) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("FENWIN_BACKEND=") || entry.starts_with("LD_DEBUG"))
            continue;
        out.emplace_back(entry);
    }
    if (with_display) out.push_back("DISPLAY=" + display().name);
    if (!extra.empty()) out.push_back(extra);
    return out;
}

// Runs the program to its end; true when it ended with status 0.
bool run(const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work_dir().c_str());
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The shared libraries one run loads, by name (the loader writes its list to a file).
int libraries_loaded(const std::vector<std::string>& arguments, bool with_display) {
    const fs::path log = work_dir() / "loader";
    for (const auto& entry : fs::directory_iterator(work_dir()))
        if (entry.path().filename().string().starts_with("loader")) fs::remove(entry.path());
    auto env = environment(with_display, "LD_DEBUG=files");
    env.push_back("LD_DEBUG_OUTPUT=" + log.string());
    if (!run(arguments, env)) return -1;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(work_dir())) {
        if (!entry.path().filename().string().starts_with("loader")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("file=");
            if (at == std::string::npos) continue;
            const auto end = line.find_first_of(" \t[", at + 5);
            names.insert(line.substr(at + 5, end - at - 5));
        }
    }
    return int(names.size());
}

void run_process(benchmark::State& state, const std::vector<std::string>& arguments,
                 bool with_display) {
    if (with_display && display().name.empty()) {
        state.SkipWithError("no display: Xvfb did not start and FENPLOT_BENCH_DISPLAY is unset");
        return;
    }
    const auto env = environment(with_display);
    if (!run(arguments, env)) { // also warms the caches
        state.SkipWithError("the program failed");
        return;
    }
    for (auto _ : state)
        if (!run(arguments, env)) {
            state.SkipWithError("the program failed");
            return;
        }
    state.counters["libraries"] = libraries_loaded(arguments, with_display);
}

std::vector<std::string> fenshow_134() {
    return {FENPLOT_FENSHOW, "--render", "134", "--out", (work_dir() / "f134.png").string()};
}

void Fenshow134(benchmark::State& state) {
    run_process(state, fenshow_134(), state.range(0) != 0);
}
BENCHMARK(Fenshow134)
    ->ArgName("display")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(3);

void Readme(benchmark::State& state) {
    const bool on_display = state.range(0) != 0;
    run_process(state, {on_display ? FENPLOT_README_ON_DISPLAY : FENPLOT_README}, on_display);
}
BENCHMARK(Readme)
    ->ArgName("display")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(3);

// gnuplot drawing the same pictures; its png terminal needs no display.
const char* const gnuplot_contour_134 = R"(set terminal png size 592,352
set output 'gnuplot134.png'
set title "Contour of Rosenbrock's function\nf(x) = 10 * (y - x^2)^2 + (1 - x)^2"
set view map
unset surface
set contour base
set cntrparam levels incremental 0.952380952380952,0.952380952380952,19.05
set isosamples 48,58
set xrange [-2:2]
set yrange [-1:3]
unset key
splot 10*(y-x**2)**2+(1-x)**2 with lines lc rgb 'cyan'
)";

const char* const gnuplot_readme = R"(set terminal png size 480,300
set output 'gnuplot_readme.png'
set title "sin x cos y + x y / 10"
set view map
set pm3d at b
unset surface
set contour base
set cntrparam levels 12
unset clabel
unset key
set samples 300,200
set isosamples 300,200
set xrange [-3:3]
set yrange [-2:2]
splot sin(x)*cos(y)+x*y/10 with pm3d, sin(x)*cos(y)+x*y/10 with lines lc rgb 'black'
)";

void gnuplot(benchmark::State& state, const char* name, const char* script) {
    const fs::path file = work_dir() / name;
    std::ofstream(file) << script;
    run_process(state, {"gnuplot", file.string()}, false);
}

void GnuplotContour134(benchmark::State& state) {
    gnuplot(state, "contour134.gp", gnuplot_contour_134);
}
BENCHMARK(GnuplotContour134)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(3);

void GnuplotReadme(benchmark::State& state) {
    gnuplot(state, "readme.gp", gnuplot_readme);
}
BENCHMARK(GnuplotReadme)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(3);

void report(const std::map<std::string, double>& times) {
    // By the start of the run's name (its options follow).
    auto time_of = [&](const std::string& name) {
        auto it = times.lower_bound(name);
        return it == times.end() || !it->first.starts_with(name) ? -1.0 : it->second;
    };
    std::cout << "\nWhole processes, gnuplot's time over ours (above 1: we are faster; fastest "
                 "repetition of each):\n";
    const struct {
        const char* label;
        const char* ours;
        const char* peer;
    } rows[] = {
        {"fenshow --render 134, no display", "Fenshow134/display:0/", "GnuplotContour134/"},
        {"fenshow --render 134, display", "Fenshow134/display:1/", "GnuplotContour134/"},
        {"README example, headless", "Readme/display:0/", "GnuplotReadme/"},
        {"README example, window on the display", "Readme/display:1/", "GnuplotReadme/"},
    };
    for (const auto& row : rows) {
        const double ours = time_of(row.ours), peer = time_of(row.peer);
        if (ours > 0 && peer > 0)
            std::printf("  %-40s ours %8.2f ms  gnuplot %8.2f ms  x%.2f\n", row.label, ours, peer,
                        peer / ours);
    }
    std::error_code ignored;
    fs::remove_all(work_dir(), ignored);
}

} // namespace

int main(int argc, char** argv) {
    return fenplot::bench::run_with_ratios(argc, argv, {}, report);
}
