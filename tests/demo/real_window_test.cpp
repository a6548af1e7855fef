// The program in a real window on a virtual X server, driven through its menu with the
// mouse: what the screen shows must be what the headless rendering shows.

#include "demo_support.h"

#include <fenwin/display.h>
#include <fenwin/menu.h>
#include <fenwin/png.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
// the bottom (the last item is never the highlighted one). A lone item is lit to the bottom
// and fills the pop-up: its middle row. The click on the headless window checks either.
int highlighted_row(const fenwin::Bitmap& open, const fenwin::Rect& popup) {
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
    return (popup.top + popup.bottom) / 2;
}

// The first item of the pop-up at `popup_position` must run `first_command`.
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
    clicks.first_item = {popup.left + 20, highlighted_row(*open, popup)};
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

// The program on a virtual X server of its own, with the means to click, type and look.
class Screen {
public:
    explicit Screen(const fs::path& out) : m_out(out) {
        // A display number nobody uses (no lock file, no socket), so runs do not meet.
        for (int candidate = 70 + static_cast<int>(getpid() % 300); candidate < 1000;
             candidate += 7) {
            const std::string n = std::to_string(candidate);
            if (!fs::exists("/tmp/.X" + n + "-lock") && !fs::exists("/tmp/.X11-unix/X" + n)) {
                m_display_number = candidate;
                break;
            }
        }
    }

    int display_number() const { return m_display_number; }
    const std::string& problem() const { return m_problem; }

    // Starts the server; false (with problem() saying why) when it cannot run here.
    bool start_server(const std::string& screen_size = "1024x768x24") {
        const std::string display = ":" + std::to_string(m_display_number);
        m_xvfb = std::make_unique<Child>(std::vector<std::string>{"Xvfb", display, "-screen", "0",
                                                                  screen_size, "-nolisten", "tcp"},
                                         std::vector<std::string>{}, m_out / "xvfb.log");
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(m_display_number);
        for (int i = 0; i < 100 && m_xvfb->running() && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(50ms);
        if (!m_xvfb->running() || !fs::exists(socket)) {
            m_problem = "Xvfb cannot start here (see " + (m_out / "xvfb.log").string() + ")";
            return false;
        }
        m_on_display = "DISPLAY=" + display + " ";
        return true;
    }

    // Starts the program and finds its main window; an empty problem() when it did. At a
    // screen scale above 1 the points and rects given below are main-window coordinates in
    // window pixels, each covering scale by scale pixels of the screen.
    void start_program(const fs::path& fenshow, int scale = 1,
                       const std::vector<std::string>& arguments = {}) {
        m_scale = scale;
        std::vector<std::string> argv{fenshow.string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env{"DISPLAY=:" + std::to_string(m_display_number),
                                     "FENWIN_BACKEND=sdl"};
        if (scale != 1) env.push_back("FENWIN_SCALE=" + std::to_string(scale));
        m_program = std::make_unique<Child>(argv, env, m_out / "fenshow.log");
        const std::string id = find_window("Welcome to Vizbench for Windows");
        if (id.empty()) {
            m_problem = "the main window did not appear";
            return;
        }
        if (!m_program->running()) {
            m_problem = "the program ended";
            return;
        }
        std::this_thread::sleep_for(500ms);
        const std::string geometry =
            run_output(m_on_display + "xdotool getwindowgeometry --shell " + id);
        const std::size_t at = geometry.find("X=");
        if (at == std::string::npos ||
            std::sscanf(geometry.c_str() + at, "X=%d\nY=%d", &m_wx, &m_wy) != 2)
            m_problem = "no geometry: " + geometry;
    }

    // The id of the first window with this title, waiting up to ten seconds; empty for none.
    std::string find_window(const std::string& title) const {
        std::string id = run_output(m_on_display + "timeout 10 xdotool search --sync --name '" +
                                    title + "' | head -1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }

    bool program_running() const { return m_program && m_program->running(); }

    // The id of the window with the keyboard; empty for none.
    std::string focused() const {
        std::string id = run_output(m_on_display + "xdotool getwindowfocus 2>/dev/null");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }

    bool xdotool(const std::string& arguments) const {
        return std::system((m_on_display + "xdotool " + arguments).c_str()) == 0;
    }

    // The screen point of a main-window point: the last of its screen pixels (any of them
    // is the window pixel).
    std::string on_screen(fenwin::Point p) const {
        return std::to_string(m_wx + p.x * m_scale + m_scale - 1) + " " +
               std::to_string(m_wy + p.y * m_scale + m_scale - 1);
    }

    // Moves the pointer to a point in main-window coordinates.
    bool move(fenwin::Point p) const { return xdotool("mousemove " + on_screen(p)); }

    // Clicks at a point in main-window coordinates.
    bool click(fenwin::Point p) const { return xdotool("mousemove " + on_screen(p) + " click 1"); }

    // A part of the screen, in main-window coordinates, as a picture (in the screen's
    // pixels: scale times as large).
    std::unique_ptr<fenwin::Bitmap> grab(fenwin::Rect r, const fs::path& file) const {
        const std::string crop =
            std::to_string(r.width() * m_scale) + "x" + std::to_string(r.height() * m_scale) + "+" +
            std::to_string(m_wx + r.left * m_scale) + "+" + std::to_string(m_wy + r.top * m_scale);
        fs::remove(file);
        std::system(
            (m_on_display + "import -window root -crop " + crop + " +repage " + file.string())
                .c_str());
        return fenwin::load_png(file.string());
    }

    void save_whole(const fs::path& file) const {
        std::system((m_on_display + "import -window root " + file.string()).c_str());
    }

    // Polls the screen until `r` shows `expected` at `at` (a loaded machine may be slow);
    // the pixels that still differ, or -1 when nothing comparable was seen.
    int wait_for(fenwin::Rect r, const fenwin::Bitmap& expected, fenwin::Point at,
                 const fs::path& file, int tries, std::chrono::milliseconds pause) const {
        int difference = -1;
        for (int i = 0; i < tries && difference != 0; ++i) {
            std::this_thread::sleep_for(pause);
            auto shown = grab(r, file);
            if (!shown || shown->width() + at.x > expected.width() ||
                shown->height() + at.y > expected.height())
                continue;
            difference = 0;
            for (int y = 0; y < shown->height(); ++y)
                for (int x = 0; x < shown->width(); ++x)
                    if (shown->pixel(x, y) != expected.pixel(at.x + x, at.y + y)) ++difference;
        }
        return difference;
    }

    // Opens the pop-up with a click on its bar item and waits until it shows as headless,
    // below its first item (headless that item is highlighted; a lone item reaches the
    // bottom border).
    bool open_popup(const MenuClicks& clicks, int items) const {
        const int below_first = items > 1 ? clicks.popup.height() / 2 : clicks.popup.height() - 1;
        const fenwin::Rect lower{clicks.popup.left, clicks.popup.top + below_first,
                                 clicks.popup.right, clicks.popup.bottom};
        if (!click(clicks.bar_item)) return false;
        const int difference = wait_for(lower, *clicks.opened, {lower.left, lower.top},
                                        m_out / "popup.png", 50, 200ms);
        save_whole(m_out / "popup-open.png");
        return difference == 0;
    }

private:
    fs::path m_out;
    int m_display_number = 0;
    std::string m_problem;
    std::string m_on_display;
    std::unique_ptr<Child> m_xvfb;
    std::unique_ptr<Child> m_program;
    int m_wx = 0;
    int m_wy = 0;
    int m_scale = 1;
};

// The tools, the program and a folder of its own for each test: the platform layer's
// real-window test clears its folder when it starts, and the tests may run at once.
fs::path prepare(std::uint16_t command) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        EXPECT_TRUE(have_tool(tool)) << tool << " is not installed (scripts/bootstrap installs it)";
    const fs::path out =
        fs::path(FENPLOT_BINARY_DIR) / "real_window_demo" / std::to_string(command);
    fs::create_directories(out);
    return out;
}

fs::path fenshow_binary() {
    return fs::path(FENPLOT_BINARY_DIR) / "bin" / "fenshow";
}

// Chooses the first item of a pop-up with the mouse on a virtual X server and compares the
// window's client area with the headless rendering of the same command.
void expect_mouse_choice_matches_render(int popup_position, int items,
                                        std::uint16_t first_command) {
    const fs::path out = prepare(first_command);
    if (::testing::Test::HasFailure()) return;
    const fs::path fenshow = fenshow_binary();
    ASSERT_TRUE(fs::exists(fenshow)) << fenshow;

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

    Screen screen(out);
    ASSERT_NE(screen.display_number(), 0) << "no free display number";
    if (!screen.start_server()) GTEST_SKIP() << screen.problem();
    screen.start_program(fenshow);
    ASSERT_EQ(screen.problem(), "");

    ASSERT_TRUE(screen.open_popup(*clicks, items))
        << "the pop-up did not open; see " << out / "popup-open.png";
    ASSERT_TRUE(screen.click(clicks->first_item));
    const fenwin::Rect client = fenwin::Rect::from_size(clicks->client_offset, clicks->client_size);
    EXPECT_EQ(screen.wait_for(client, *expected, {0, 0}, out / "screen-client.png", 60, 300ms), 0)
        << "see " << out / "screen-client.png"
        << " and " << out / "expected.png";
}

TEST(RealWindow, LinesChosenWithTheMouseShowsWhatTheHeadlessRenderShows) {
    expect_mouse_choice_matches_render(1, 6, command::lines); // "Vz&Prim"
}

TEST(RealWindow, OpenAxesChosenWithTheMouseShowsWhatTheHeadlessRenderShows) {
    expect_mouse_choice_matches_render(2, 15, command::open_axes); // "Vz&Grap"
}

// The user-defined function: the dialog opened from the menu, an expression typed into its
// field and OK pressed; the screen shows the curve as the headless program draws it.
TEST(RealWindow, ExpressionTypedIntoTheDialogShowsItsCurve) {
    const fs::path out = prepare(command::user_function);
    if (::testing::Test::HasFailure()) return;
    const fs::path fenshow = fenshow_binary();
    ASSERT_TRUE(fs::exists(fenshow)) << fenshow;
    const std::string typed = "x * sin(x)";

    std::optional<MenuClicks> clicks = find_menu_clicks(4, command::user_function); // "Vz&Eval"
    ASSERT_TRUE(clicks) << "the menu layout could not be found on the headless window";
    std::unique_ptr<fenwin::Bitmap> expected;
    {
        RunningProgram program;
        ASSERT_TRUE(program.started());
        fenwin::set_modal_responder([&](const fenwin::ModalRequest&) {
            fenwin::ModalAnswer answer;
            answer.button = fenwin::IDOK;
            answer.edit_text = typed;
            return answer;
        });
        program.choose(command::user_function);
        expected = program.picture();
    }
    ASSERT_TRUE(expected);
    fenwin::save_png(*expected, (out / "expected.png").string());

    Screen screen(out);
    ASSERT_NE(screen.display_number(), 0) << "no free display number";
    if (!screen.start_server()) GTEST_SKIP() << screen.problem();
    screen.start_program(fenshow);
    ASSERT_EQ(screen.problem(), "");

    ASSERT_TRUE(screen.open_popup(*clicks, 1))
        << "the pop-up did not open; see " << out / "popup-open.png";
    ASSERT_TRUE(screen.click(clicks->first_item));
    const std::string dialog = screen.find_window("User defined function");
    ASSERT_FALSE(dialog.empty()) << "the dialog did not appear";
    std::this_thread::sleep_for(300ms);
    // The field has the focus with its text selected: typing replaces it.
    screen.xdotool("windowfocus --sync " + dialog);
    ASSERT_TRUE(screen.xdotool("type --delay 30 '" + typed + "'"));
    ASSERT_TRUE(screen.xdotool("key Return"));
    const fenwin::Rect client = fenwin::Rect::from_size(clicks->client_offset, clicks->client_size);
    EXPECT_EQ(screen.wait_for(client, *expected, {0, 0}, out / "screen-client.png", 60, 300ms), 0)
        << "see " << out / "screen-client.png"
        << " and " << out / "expected.png";
}

// Where the client area lies in the main window (frame included), as headless shows it.
fenwin::Rect client_in_main_window() {
    RunningProgram program;
    fenwin::Rect window;
    fenwin::GetWindowRect(program.main(), &window);
    fenwin::Point client{0, 0};
    fenwin::ClientToScreen(program.main(), &client);
    fenwin::Rect client_rect;
    fenwin::GetClientRect(program.main(), &client_rect);
    return fenwin::Rect::from_size({client.x - window.left, client.y - window.top},
                                   {client_rect.width(), client_rect.height()});
}

std::unique_ptr<fenwin::Bitmap> headless_render(std::uint16_t command, const fs::path& png) {
    fs::remove(png);
    const std::string line = fenshow_binary().string() + " --render " + std::to_string(command) +
                             " --out " + png.string() + " >/dev/null";
    if (std::system(line.c_str()) != 0) return nullptr;
    return fenwin::load_png(png.string());
}

int differing(const fenwin::Bitmap& a, const fenwin::Bitmap& b, fenwin::Rect area) {
    int count = 0;
    area = area.intersected(a.bounds()).intersected(b.bounds());
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The plot window with the mouse and keys on a real display: the wheel over the contour map
// draws it anew for narrower ranges (other axis numbers), Home gives the first picture back
// pixel for pixel, and Ctrl+S saves an SVG through the file dialog.
TEST(RealWindow, ContourMapZoomsWithTheWheelAndSavesWithControlS) {
    const fs::path out = prepare(command::contours);
    if (::testing::Test::HasFailure()) return;
    const fenwin::Rect client = client_in_main_window();
    auto expected = headless_render(command::contours, out / "expected.png");
    ASSERT_TRUE(expected);

    Screen screen(out);
    ASSERT_NE(screen.display_number(), 0) << "no free display number";
    if (!screen.start_server()) GTEST_SKIP() << screen.problem();
    screen.start_program(fenshow_binary());
    ASSERT_EQ(screen.problem(), "");
    ASSERT_TRUE(screen.xdotool("key alt+d"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(screen.xdotool("key c"));
    ASSERT_EQ(screen.wait_for(client, *expected, {0, 0}, out / "screen-client.png", 60, 300ms), 0)
        << "the contour map did not appear; see " << out / "screen-client.png";

    const fenwin::Point over{client.left + 400, client.top + 200};
    screen.move({over.x - 2, over.y});
    std::this_thread::sleep_for(100ms);
    screen.move(over);
    // The picture with the status line of the pointer's place at the top right (a loaded
    // machine may take a while to show it).
    std::unique_ptr<fenwin::Bitmap> first;
    const fenwin::Color status_paper = fenwin::rgb(255, 255, 225);
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(200ms);
        first = screen.grab(client, out / "first.png");
        if (first && first->pixel(first->width() - 2, 2) == status_paper) break;
    }
    ASSERT_TRUE(first);
    ASSERT_EQ(first->pixel(first->width() - 2, 2), status_paper) << "no status line";
    ASSERT_TRUE(screen.xdotool("click 4"));
    const fenwin::Rect numbers{0, first->height() - 30, first->width(), first->height()};
    int changed = 0;
    for (int i = 0; i < 40 && changed < 20; ++i) {
        std::this_thread::sleep_for(200ms);
        auto now = screen.grab(client, out / "zoomed.png");
        if (now) changed = differing(*first, *now, numbers);
    }
    EXPECT_GE(changed, 20) << "the axis numbers did not change; see " << out / "zoomed.png";

    ASSERT_TRUE(screen.xdotool("key Home"));
    EXPECT_EQ(screen.wait_for(client, *first, {0, 0}, out / "home.png", 60, 250ms), 0)
        << "Home did not give the first picture back; see " << out / "home.png";

    const fs::path saved = out / "saved.svg";
    fs::remove(saved);
    ASSERT_TRUE(screen.xdotool("key ctrl+s"));
    const std::string dialog = screen.find_window("Save graph");
    ASSERT_FALSE(dialog.empty()) << "the file dialog did not appear";
    // The dialog takes the keyboard itself (given by hand, the keyboard would go back to the
    // window under the pointer when it closes, and hide a fault there).
    for (int i = 0; i < 50 && screen.focused() != dialog; ++i) std::this_thread::sleep_for(100ms);
    ASSERT_EQ(screen.focused(), dialog) << "the file dialog has not the keyboard";
    // The field holds the proposed name, selected: typing replaces it.
    ASSERT_TRUE(screen.xdotool("type --delay 10 '" + saved.string() + "'"));
    ASSERT_TRUE(screen.xdotool("key Return"));
    for (int i = 0; i < 50 && !fs::exists(saved); ++i) std::this_thread::sleep_for(100ms);
    std::ifstream in(saved);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << saved;
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << saved;

    // The dialog gone, the keyboard is the graph's again (no window manager gives it back
    // here): q closes the program's window.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(screen.xdotool("key q"));
    for (int i = 0; i < 50 && screen.program_running(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(screen.program_running()) << "q after the save dialog did not close the window";
}

// A drag on the surface turns it: the picture changes as the view angles do.
TEST(RealWindow, SurfaceTurnsWithALeftDrag) {
    const fs::path out = prepare(command::surface);
    if (::testing::Test::HasFailure()) return;
    const fenwin::Rect client = client_in_main_window();
    auto expected = headless_render(command::surface, out / "expected.png");
    ASSERT_TRUE(expected);

    Screen screen(out);
    ASSERT_NE(screen.display_number(), 0) << "no free display number";
    if (!screen.start_server()) GTEST_SKIP() << screen.problem();
    screen.start_program(fenshow_binary());
    ASSERT_EQ(screen.problem(), "");
    ASSERT_TRUE(screen.xdotool("key alt+d"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(screen.xdotool("key s"));
    ASSERT_EQ(screen.wait_for(client, *expected, {0, 0}, out / "screen-client.png", 60, 300ms), 0)
        << "the surface did not appear; see " << out / "screen-client.png";
    const fenwin::Point from{client.left + 250, client.top + 200};
    screen.move(from);
    ASSERT_TRUE(screen.xdotool("mousedown 1"));
    for (int k = 1; k <= 8; ++k) {
        screen.move({from.x + 10 * k, from.y + 4 * k});
        std::this_thread::sleep_for(60ms);
    }
    ASSERT_TRUE(screen.xdotool("mouseup 1"));
    // The plot area (below the title, above the status line's corner) differs.
    const fenwin::Rect plot{0, 40, client.width(), client.height()};
    int changed = 0;
    for (int i = 0; i < 40 && changed < 500; ++i) {
        std::this_thread::sleep_for(200ms);
        auto now = screen.grab(client, out / "turned.png");
        if (now) changed = differing(*expected, *now, plot);
    }
    EXPECT_GE(changed, 500) << "the surface did not turn; see " << out / "turned.png";
}

// The screen scale for the windows the test makes itself, taken back at its end.
struct ScreenScale {
    explicit ScreenScale(int scale) { fenwin::set_screen_scale(scale); }
    ~ScreenScale() { fenwin::set_screen_scale(0); }
};

// At screen scale 2 (FENWIN_SCALE=2; X11 reports no scale of its own) the window takes twice
// its size on the screen: the smooth contour map shows as the anti-aliased PNG at scale 2,
// and the mouse works in window pixels: the status line of a pointer over a known pixel and
// the wheel's zoom about it show what the headless window at scale 2 shows for that pixel.
TEST(RealWindow, AtScaleTwoTheSmoothContourMapIsCrispAndTheMouseInWindowPixels) {
    const fs::path out = prepare(command::contours);
    if (::testing::Test::HasFailure()) return;
    const fenwin::Rect client = client_in_main_window();
    const fs::path expected_png = out / "expected-scale-2.png";
    fs::remove(expected_png);
    ASSERT_EQ(
        std::system((fenshow_binary().string() + " --render " + std::to_string(command::contours) +
                     " --antialias --scale 2 --out " + expected_png.string() + " >/dev/null")
                        .c_str()),
        0);
    auto expected = fenwin::load_png(expected_png.string());
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->width(), 2 * client.width());
    // The same pointer and wheel on the headless window at scale 2.
    const fenwin::Point over{400, 200};
    std::unique_ptr<fenwin::Bitmap> with_status, zoomed;
    {
        ScreenScale two(2);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        program.window().set_smooth(true);
        program.choose(command::contours);
        const FwWindow graph = VZGETGRAPHHWND(program.graph());
        fenwin::inject_mouse_move(graph, over.x - 1, over.y);
        fenwin::inject_mouse_move(graph, over.x, over.y);
        pump_until_idle();
        with_status = fenwin::read_window_device_pixels(graph);
        fenwin::inject_mouse_wheel(graph, over.x, over.y, fenwin::wheel_delta);
        pump_until_idle();
        zoomed = fenwin::read_window_device_pixels(graph);
        ASSERT_TRUE(with_status && zoomed);
    }

    Screen screen(out);
    ASSERT_NE(screen.display_number(), 0) << "no free display number";
    if (!screen.start_server("2048x1600x24")) GTEST_SKIP() << screen.problem();
    screen.start_program(fenshow_binary(), 2, {"--smooth"});
    ASSERT_EQ(screen.problem(), "");
    ASSERT_TRUE(screen.xdotool("key alt+d"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(screen.xdotool("key c"));
    EXPECT_EQ(screen.wait_for(client, *expected, {0, 0}, out / "screen-scale-2.png", 60, 300ms), 0)
        << "the smooth map at scale 2 is not the anti-aliased PNG at scale 2; see "
        << out / "screen-scale-2.png"
        << " and " << expected_png;

    const fenwin::Point at{client.left + over.x, client.top + over.y};
    screen.move({at.x - 1, at.y});
    std::this_thread::sleep_for(100ms);
    screen.move(at);
    EXPECT_EQ(screen.wait_for(client, *with_status, {0, 0}, out / "status-scale-2.png", 50, 200ms),
              0)
        << "the status line is not the one of window pixel (400, 200); see "
        << out / "status-scale-2.png";
    ASSERT_TRUE(screen.xdotool("click 4"));
    EXPECT_EQ(screen.wait_for(client, *zoomed, {0, 0}, out / "zoomed-scale-2.png", 50, 200ms), 0)
        << "the wheel did not zoom about window pixel (400, 200); see "
        << out / "zoomed-scale-2.png";
}

} // namespace
} // namespace fenshow::testing
