// fenwin's C API under random calls: main windows made shown and hidden with odd captions
// and sizes, shown and hidden again, resized, given mouse, key and text input, posted and
// sent any message, read whole and by pixel, saved, closed and destroyed, in any order, on
// live, destroyed and NULL windows.

#include "fuzz_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Sizes mostly small, now and then at the ends of int.
int side(fuzzing::Input& in) {
    const auto pick = in.take<std::uint8_t>();
    switch (pick % 8) {
    case 0:
        return in.take<std::int32_t>();
    case 1:
        return pick & 8 ? INT_MAX : INT_MIN;
    default:
        return int(in.take<std::uint8_t>()) - 8;
    }
}

// Files are saved in a folder of their own, under names without a folder part.
const std::string& scratch_folder() {
    static const std::string folder = [] {
        std::string made = "/tmp/fenwin-fuzz-" + std::to_string(getpid()) + "/";
        mkdir(made.c_str(), 0700);
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    fuzzing::stage();
    std::vector<FwWindow> windows = {nullptr, fuzzing::stage().parent};
    std::vector<std::uint32_t> pixels;
    for (int step = 0; step < 32 && !in.empty(); ++step) {
        FwWindow window = windows[in.take<std::uint8_t>() % windows.size()];
        const int x = side(in);
        const int y = side(in);
        switch (in.take<std::uint8_t>() % 16) {
        case 0:
        case 1: {
            if (windows.size() >= 8) break;
            const std::string caption = in.text(64);
            const bool hidden = in.take<std::uint8_t>() & 1;
            const char* text = in.take<std::uint8_t>() & 1 ? caption.c_str() : nullptr;
            FwWindow made =
                hidden ? fenwin_create_hidden_main_window(text, x, y, fuzzing::quiet_procedure)
                       : fenwin_create_main_window(text, x, y, fuzzing::quiet_procedure);
            if (made) windows.push_back(made);
            break;
        }
        case 2:
            fenwin_show_window(window, in.take<std::uint8_t>() & 1);
            break;
        case 3:
            if (window != fuzzing::stage().parent) fenwin_destroy_window(window);
            break;
        case 4:
            fenwin_inject_mouse_move(window, x, y);
            break;
        case 5:
            fenwin_inject_mouse_button(window, in.take<std::int8_t>(), in.take<std::uint8_t>() & 1,
                                       x, y);
            break;
        case 6:
            fenwin_inject_click(window, x, y);
            break;
        case 7:
            fenwin_inject_key(in.take<std::int16_t>(), in.take<std::uint8_t>() & 1);
            break;
        case 8: {
            const std::string text = in.text(32);
            fenwin_inject_text(in.take<std::uint8_t>() & 1 ? text.c_str() : nullptr);
            break;
        }
        case 9:
            if (window != fuzzing::stage().parent) fenwin_inject_client_size(window, x, y);
            break;
        case 10:
            if (window != fuzzing::stage().parent) fenwin_inject_close(window);
            break;
        case 11: {
            // Any message but the ones that end the program's loop or destroy the stage.
            const auto message = in.take<std::uint16_t>();
            const auto wparam = in.take<std::uintptr_t>();
            const auto lparam = in.take<std::intptr_t>();
            if (window == fuzzing::stage().parent) break;
            if (in.take<std::uint8_t>() & 1)
                fenwin_post_message(window, message, wparam, lparam);
            else
                fenwin_send_message(window, message, wparam, lparam);
            break;
        }
        case 12: {
            int width = 0, height = 0;
            fenwin_client_size(window, in.take<std::uint8_t>() & 1 ? &width : nullptr, &height);
            // A buffer of the size asked for, which may differ from the window's.
            const int w = std::clamp(x, -4, 300), h = std::clamp(y, -4, 300);
            pixels.assign(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)) + 1, 0);
            fenwin_read_pixels(window, pixels.data(), w, h);
            break;
        }
        case 13:
            fenwin_pixel(window, x, y);
            break;
        case 14: {
            std::string name = in.text(40);
            std::replace(name.begin(), name.end(), '/', '_');
            const std::string path = scratch_folder() + name;
            fenwin_save_png(window, name.empty() ? nullptr : path.c_str());
            if (!name.empty()) unlink(path.c_str());
            break;
        }
        default:
            fenwin_invalidate(window);
            break;
        }
        fenwin_pump();
    }
    for (FwWindow window : windows)
        if (window != fuzzing::stage().parent) fenwin_destroy_window(window);
    fenwin_pump();
    return 0;
}
