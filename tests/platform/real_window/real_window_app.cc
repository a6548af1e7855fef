// A small program with a menu and a child window for the real-window test: the test's
// script drives it with the mouse under a virtual X server and compares the screen with
// what the program reads back from its own framebuffer.
//
// real_window_app <directory>
// Writes <directory>/geometry.txt when its window is up: the screen position of the
// client area, its size, and screen points on the menu bar and the pop-up items. Each
// command writes <directory>/readback-<command>.png (the client area as fenwin holds it)
// and then <directory>/done-<command>.
#include <fenwin/window.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace fenwin;

namespace {

constexpr int command_red = 101;
constexpr int command_stripes = 102;
constexpr int command_box = 103;
constexpr int command_animate = 104;
constexpr int animation_frames = 30;

std::string directory;
FwWindow main_window = nullptr;
FwWindow child = nullptr;
int drawn = 0;

void touch(const std::string& name, const std::string& text) {
    std::string path = directory + "/" + name;
    std::string partial = path + ".part";
    if (FILE* f = std::fopen(partial.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
        std::rename(partial.c_str(), path.c_str());
    }
}

void draw_child(DeviceContext& dc) {
    Rect r;
    GetClientRect(child, &r);
    dc.fill_rect(r, rgb(255, 255, 240), RasterMode::Copy);
    if (drawn == command_red) {
        dc.fill_rect({20, 20, 120, 90}, rgb(200, 0, 0), RasterMode::Copy);
        dc.text_out({20, 100}, "Red square");
    } else if (drawn == command_stripes) {
        for (int i = 0; i < 10; ++i)
            dc.fill_rect({10 + 18 * i, 10, 19 + 18 * i, 120}, rgb(0, 20 * i, 255 - 20 * i),
                         RasterMode::Copy);
        dc.text_out({10, 124}, "Stripes");
    }
}

LResult child_procedure(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_PAINT) {
        PaintRecord record;
        FwDC dc = BeginPaint(window, &record);
        if (dc) draw_child(*dc);
        EndPaint(window, &record);
        return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

void finish(int command) {
    present_window_now(main_window);
    save_window_png(main_window, directory + "/readback-" + std::to_string(command) + ".png");
    touch("done-" + std::to_string(command), "done\n");
}

LResult main_procedure(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    switch (message) {
    case WM_COMMAND:
        if (wparam == WParam(command_red) || wparam == WParam(command_stripes)) {
            // The command handler draws into the child at once.
            drawn = int(wparam);
            FwDC dc = GetDC(child);
            draw_child(*dc);
            ReleaseDC(child, dc);
            CheckMenuItem(GetMenu(window), command_red,
                          drawn == command_red ? MF_CHECKED : MF_UNCHECKED);
            finish(int(wparam));
        } else if (wparam == WParam(command_animate)) {
            // Each frame is shown at once and waits for the display's refresh, as the
            // library's dispatch does: the frames take at least a refresh each.
            auto start = std::chrono::steady_clock::now();
            FwDC dc = GetDC(child);
            for (int frame = 0; frame < animation_frames; ++frame) {
                dc->fill_rect({0, 0, 220, 160}, rgb(255, 255, 240), RasterMode::Copy);
                dc->fill_rect({5 * frame, 40, 5 * frame + 30, 70}, rgb(0, 120, 0),
                              RasterMode::Copy);
                present_window_now(window);
            }
            ReleaseDC(child, dc);
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            touch("elapsed-" + std::to_string(command_animate),
                  std::to_string(elapsed.count()) + "\n");
            save_window_png(main_window,
                            directory + "/readback-" + std::to_string(command_animate) + ".png");
            touch("done-" + std::to_string(command_animate), "done\n");
        } else if (wparam == WParam(command_box)) {
            touch("box-open", "box\n");
            int answer = MessageBox(window, "Vizbench for Skorp\nVersion 1.30",
                                    "About Vizbench ...", MB_OKCANCEL | MB_ICONINFORMATION);
            touch("done-" + std::to_string(command_box), std::to_string(answer) + "\n");
            // The last step of the test: end the way a user would.
            PostMessage(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wparam, lparam);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: real_window_app <directory>\n");
        return 2;
    }
    directory = argv[1];
    WindowClass c;
    c.class_name = "RealMain";
    c.procedure = main_procedure;
    c.background = rgb(255, 255, 255);
    c.cursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(c);
    c.class_name = "RealChild";
    c.procedure = child_procedure;
    c.style = CS_OWNDC;
    RegisterClass(c);

    MenuTemplate menu{{menu_popup(
        "&Draw", {menu_item(command_red, "&Red square"), menu_item(command_stripes, "&Stripes"),
                  menu_item(command_animate, "A&nimate"), menu_separator(),
                  menu_item(command_box, "&About box")})}};
    main_window = CreateWindow("RealMain", "Real window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 60,
                               40, 420, 320, nullptr, LoadMenuIndirect(menu), nullptr, nullptr);
    if (!main_window) return 1;
    child = CreateWindow("RealChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 30, 30, 220, 160,
                         main_window, nullptr, nullptr, nullptr);
    ShowWindow(main_window, SW_SHOW);
    UpdateWindow(main_window);
    pump_messages();
    present_window_now(main_window);

    Rect whole, client;
    GetWindowRect(main_window, &whole);
    GetClientRect(main_window, &client);
    Point origin{0, 0};
    ClientToScreen(main_window, &origin);
    // The menu bar lies under the caption: frame 4, caption 20, bar 20 pixels; its first
    // item starts 6 pixels in. Pop-up items are 18 pixels high, 2 below the bar.
    int bar_y = whole.top + 4 + 20 + 10;
    int item_x = whole.left + 30;
    auto item_y = [&](int index, int separators) {
        return whole.top + 44 + 2 + 18 * index + 8 * separators + 9;
    };
    std::string geometry = std::string(backend_name()) + "\n" + std::to_string(origin.x) + " " +
                           std::to_string(origin.y) + " " + std::to_string(client.width()) + " " +
                           std::to_string(client.height()) + "\n" +
                           std::to_string(whole.left + 20) + " " + std::to_string(bar_y) + "\n" +
                           std::to_string(item_x) + " " + std::to_string(item_y(0, 0)) + "\n" +
                           std::to_string(item_x) + " " + std::to_string(item_y(1, 0)) + "\n" +
                           std::to_string(item_x) + " " + std::to_string(item_y(3, 1)) + "\n";
    touch("geometry.txt", geometry);

    Msg msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}
