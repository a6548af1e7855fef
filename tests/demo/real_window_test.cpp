// The program in a real window on a virtual X server, driven through its menu with the
// mouse: what the screen shows must be what the headless rendering shows.

#include "demo_support.h"

#include <fenwin/menu.h>
#include <fenwin/png.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fenshow::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool have_tool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process that is ended (and reaped) when the object goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
          const fs::path& log) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const std::string& e : extra_env) env.push_back(e);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
            std::this_thread::sleep_for(20ms);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    bool running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

std::string run_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// The bounding box of the pixels that differ between two pictures within `limit`.
fenwin::Rect changed_box(const fenwin::Bitmap& a, const fenwin::Bitmap& b, fenwin::Rect limit) {
    fenwin::Rect box{};
    limit = limit.intersected(a.bounds());
    for (int y = limit.top; y < limit.bottom; ++y)
        for (int x = limit.left; x < limit.right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box = box.united({x, y, x + 1, y + 1});
    return box;
}

// Where to click, in window coordinates (frame included), found on the headless window:
// the menu bar item of the pop-up and the first item of the pop-up.
struct MenuClicks {
    fenwin::Point bar_item;
    fenwin::Point first_item;
    fenwin::Point client_offset;
    fenwin::Size client_size;
    fenwin::Rect popup;                     // where the open pop-up lies
    std::unique_ptr<fenwin::Bitmap> opened; // the whole window with the pop-up open
};

// The middle row of the highlighted first item of an open pop-up: the first run of rows,
// taller than a border line, whose colour near the right edge differs from the colour at
// the bottom (the last item is never the highlighted one).
std::optional<int> highlighted_row(const fenwin::Bitmap& open, const fenwin::Rect& popup) {
    const int x = popup.right - 4;
    const fenwin::Color plain = open.pixel(x, popup.bottom - 4);
    int run_start = -1;
    for (int y = popup.top; y < popup.bottom; ++y) {
        const bool lit = open.pixel(x, y) != plain;
        if (lit && run_start < 0) run_start = y;
        if (!lit && run_start >= 0) {
            if (y - run_start >= 6) return (run_start + y) / 2;
            run_start = -1;
        }
    }
    return std::nullopt;
}

std::optional<MenuClicks> find_menu_clicks(int popup_position, std::uint16_t first_command) {
    RunningProgram program;
    if (!program.started()) return std::nullopt;
    fenwin::Rect window;
    fenwin::GetWindowRect(program.main(), &window);
    fenwin::Point client{0, 0};
    fenwin::ClientToScreen(program.main(), &client);
    fenwin::Rect client_rect;
    fenwin::GetClientRect(program.main(), &client_rect);
    MenuClicks clicks;
    clicks.client_offset = {client.x - window.left, client.y - window.top};
    clicks.client_size = {client_rect.width(), client_rect.height()};

    auto closed = fenwin::read_window_pixels(program.main(), fenwin::Area::Window);
    if (!fenwin::OpenMenuPopup(program.main(), popup_position)) return std::nullopt;
    pump_until_idle();
    auto open = fenwin::read_window_pixels(program.main(), fenwin::Area::Window);
    fenwin::OpenMenuPopup(program.main(), -1);
    pump_until_idle();
    if (!closed || !open) return std::nullopt;
    const int bar_bottom = clicks.client_offset.y;
    fenwin::Rect bar = changed_box(*closed, *open, {0, 0, closed->width(), bar_bottom});
    fenwin::Rect popup =
        changed_box(*closed, *open, {0, bar_bottom + 1, closed->width(), closed->height()});
    if (bar.is_empty() || popup.is_empty()) return std::nullopt;
    clicks.bar_item = {(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    const std::optional<int> row = highlighted_row(*open, popup);
    if (!row) return std::nullopt;
    clicks.first_item = {popup.left + 20, *row};
    clicks.popup = popup;
    clicks.opened = std::move(open);

    // Check the clicks on the headless window before trusting them on the screen.
    fenwin::inject_window_mouse(program.main(), clicks.bar_item.x, clicks.bar_item.y, 1);
    fenwin::inject_window_mouse(program.main(), clicks.bar_item.x, clicks.bar_item.y, 0);
    pump_until_idle();
    fenwin::inject_window_mouse(program.main(), clicks.first_item.x, clicks.first_item.y, 1);
    fenwin::inject_window_mouse(program.main(), clicks.first_item.x, clicks.first_item.y, 0);
    pump_until_idle();
    if (program.window().last_command() != first_command) return std::nullopt;
    return clicks;
}

// Chooses the first item of a pop-up with the mouse on a virtual X server and compares the
// window's client area with the headless rendering of the same command.
void expect_mouse_choice_matches_render(int popup_position, std::uint16_t first_command) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        ASSERT_TRUE(have_tool(tool)) << tool << " is not installed (scripts/bootstrap installs it)";
    const fs::path fenshow = fs::path(FENPLOT_BINARY_DIR) / "bin" / "fenshow";
    ASSERT_TRUE(fs::exists(fenshow)) << fenshow;
    // A folder of its own: the platform layer's real-window test clears its folder when it
    // starts, and the two may run at the same time.
    const fs::path out =
        fs::path(FENPLOT_BINARY_DIR) / "real_window_demo" / std::to_string(first_command);
    fs::create_directories(out);

    std::optional<MenuClicks> clicks = find_menu_clicks(popup_position, first_command);
    ASSERT_TRUE(clicks) << "the menu layout could not be found on the headless window";
    // What the command line renders for the same command.
    const fs::path expected_png = out / "expected.png";
    fs::remove(expected_png);
    ASSERT_EQ(std::system((fenshow.string() + " --render " + std::to_string(first_command) +
                           " --out " + expected_png.string() + " >/dev/null")
                              .c_str()),
              0);
    auto expected = fenwin::load_png(expected_png.string());
    ASSERT_TRUE(expected);

    // A display number nobody uses (no lock file, no socket), so runs do not meet.
    int display_number = 0;
    for (int candidate = 70 + static_cast<int>(getpid() % 300); candidate < 1000; candidate += 7) {
        const std::string n = std::to_string(candidate);
        if (!fs::exists("/tmp/.X" + n + "-lock") && !fs::exists("/tmp/.X11-unix/X" + n)) {
            display_number = candidate;
            break;
        }
    }
    ASSERT_NE(display_number, 0) << "no free display number";
    const std::string display = ":" + std::to_string(display_number);
    Child xvfb({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
               out / "xvfb.log");
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display_number);
    for (int i = 0; i < 100 && xvfb.running() && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(50ms);
    if (!xvfb.running() || !fs::exists(socket))
        GTEST_SKIP() << "Xvfb cannot start here (see " << (out / "xvfb.log").string() << ")";
    const std::string on_display = "DISPLAY=" + display + " ";

    Child program({fenshow.string()}, {"DISPLAY=" + display, "FENWIN_BACKEND=sdl"},
                  out / "fenshow.log");
    std::string id = run_output(on_display + "timeout 10 xdotool search --sync --name "
                                             "'Welcome to Vizbench for Windows' | head -1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    ASSERT_FALSE(id.empty()) << "the main window did not appear on " << display;
    ASSERT_TRUE(program.running());
    std::this_thread::sleep_for(500ms);
    const std::string geometry = run_output(on_display + "xdotool getwindowgeometry --shell " + id);
    int wx = 0, wy = 0;
    const std::size_t at = geometry.find("X=");
    ASSERT_NE(at, std::string::npos) << geometry;
    ASSERT_EQ(std::sscanf(geometry.c_str() + at, "X=%d\nY=%d", &wx, &wy), 2) << geometry;

    auto click = [&](fenwin::Point p) {
        const std::string command = on_display + "xdotool mousemove " + std::to_string(wx + p.x) +
                                    " " + std::to_string(wy + p.y) + " click 1";
        return std::system(command.c_str()) == 0;
    };
    // A part of the screen, in window coordinates, as a picture.
    auto grab = [&](fenwin::Rect r, const fs::path& file) {
        const std::string crop = std::to_string(r.width()) + "x" + std::to_string(r.height()) +
                                 "+" + std::to_string(wx + r.left) + "+" +
                                 std::to_string(wy + r.top);
        fs::remove(file);
        std::system((on_display + "import -window root -crop " + crop + " +repage " + file.string())
                        .c_str());
        return fenwin::load_png(file.string());
    };
    // Pixels that differ, or -1 when the sizes do.
    auto differing = [](const fenwin::Bitmap* a, const fenwin::Bitmap& b, fenwin::Point at) {
        if (!a) return -1;
        int count = 0;
        for (int y = 0; y < a->height(); ++y)
            for (int x = 0; x < a->width(); ++x)
                if (a->pixel(x, y) != b.pixel(at.x + x, at.y + y)) ++count;
        return count;
    };

    // The pop-up opens as it does headless (its lower half, as headless the first item is
    // highlighted; the screen is polled, as a loaded machine may be slow to show it).
    const fenwin::Rect lower{clicks->popup.left, clicks->popup.top + clicks->popup.height() / 2,
                             clicks->popup.right, clicks->popup.bottom};
    ASSERT_TRUE(click(clicks->bar_item));
    int popup_difference = -1;
    for (int i = 0; i < 50 && popup_difference != 0; ++i) {
        std::this_thread::sleep_for(200ms);
        auto shown = grab(lower, out / "popup.png");
        popup_difference = differing(shown.get(), *clicks->opened, {lower.left, lower.top});
    }
    std::system((on_display + "import -window root " + (out / "popup-open.png").string()).c_str());
    ASSERT_EQ(popup_difference, 0) << "the pop-up did not open; see " << out / "popup-open.png";

    ASSERT_TRUE(click(clicks->first_item));
    const fenwin::Rect client = fenwin::Rect::from_size(clicks->client_offset, clicks->client_size);
    const fs::path shot = out / "screen-client.png";
    int difference = -1;
    for (int i = 0; i < 60 && difference != 0; ++i) {
        std::this_thread::sleep_for(300ms);
        auto screen = grab(client, shot);
        if (screen && screen->size() != expected->size()) break;
        difference = differing(screen.get(), *expected, {0, 0});
    }
    EXPECT_EQ(difference, 0) << "see " << shot << " and " << out / "expected.png";
}

TEST(RealWindow, LinesChosenWithTheMouseShowsWhatTheHeadlessRenderShows) {
    expect_mouse_choice_matches_render(1, command::lines); // "Vz&Prim"
}

TEST(RealWindow, OpenAxesChosenWithTheMouseShowsWhatTheHeadlessRenderShows) {
    expect_mouse_choice_matches_render(2, command::open_axes); // "Vz&Grap"
}

} // namespace
} // namespace fenshow::testing
