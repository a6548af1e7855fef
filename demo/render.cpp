/*
 * Runs the program without a visible window and turns what it draws into pictures. Each render()
 * builds a fresh TestApp, posts the menu commands one by one, pumps messages until each has taken
 * effect, then reads or saves the graph before the window is destroyed. Modal boxes are answered
 * by a responder installed for the length of the run. The message queue and that responder outlive
 * a single run, so render() empties the one and removes the other before it finishes. The gallery
 * calls render() once per menu command and collects the results in an HTML page.
 */
#include "render.h"

#include "menu_table.h"
#include "palette.h"
#include "scene_sources.h"
#include "test_app.h"

#include <fenplot_output.h>
#include <fenwin/dialog.h>
#include <fenwin/display.h>
#include <fenwin/png.h>
#include <fenwin/window_manager.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace fenshow {

// A round that handles nothing ends the loop. After 10000 rounds it returns even if messages
// remain, so an empty queue is likely but not guaranteed.
void pump_until_idle() {
    for (int round = 0; round < 10000 && fenwin::pump_messages() > 0; ++round) {}
}

// Messages are removed but not dispatched, so no window handler runs for them. The null window and
// zero range put no filter on what is taken.
void drain_queue() {
    fenwin::Msg msg;
    for (int round = 0;
         round < 10000 && fenwin::PeekMessage(&msg, nullptr, 0, 0, fenwin::PM_REMOVE); ++round) {}
}

namespace {

// The graph window as the screen shows it with a modal box open over it: the box is a
// window of its own, so its pixels are laid over the graph's where it stands.
std::unique_ptr<fenwin::Bitmap> picture_with_box(VZGRAPH graph, FwWindow box) {
    FwWindow graph_window = VZGETGRAPHHWND(graph);
    auto picture = fenwin::read_window_pixels(graph_window, fenwin::Area::Client);
    auto box_pixels = fenwin::read_window_pixels(box, fenwin::Area::Window);
    fenwin::Rect box_rect;
    fenwin::Point origin{0, 0};
    // If the box cannot be read or placed, the graph alone is returned, which may itself be null;
    // callers must check.
    if (!picture || !box_pixels || !fenwin::GetWindowRect(box, &box_rect) ||
        !fenwin::ClientToScreen(graph_window, &origin))
        return picture;
    // Both positions are in screen coordinates, so the difference places the box within the
    // graph's client area: a box at x 130 over an origin at x 100 gives left 30. It is negative
    // when the box sticks out to the left or top.
    const int left = box_rect.left - origin.x;
    const int top = box_rect.top - origin.y;
    // Clipping to the picture keeps the row copies below within both bitmaps. With left at -20,
    // inside.left is 0 and copying starts at column 20 of the box.
    const fenwin::Rect inside =
        fenwin::Rect::from_size({left, top}, box_pixels->size()).intersected(picture->bounds());
    if (inside.is_empty()) return picture;
    for (int y = inside.top; y < inside.bottom; ++y)
        std::copy_n(box_pixels->row(y - top) + (inside.left - left), inside.width(),
                    picture->row(y) + inside.left);
    return picture;
}

// Works byte by byte, so multi-byte UTF-8 characters pass through unchanged. The double quote is
// escaped because results also go into attributes, which must therefore be written in double
// quotes.
std::string html_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Needs a non-null result.picture for the direct route and a live graph for the other, so it has
// to run before the window is destroyed.
int save(const SaveRequest& request, const TestWindow* window, const RenderResult& result) {
    // The exact picture at the window's size is what the window shows, modal box included.
    if (request.format == OutputFormat::Png && !request.antialias && request.scale == 1)
        return fenwin::save_png(*result.picture, request.path) ? FENPLOT_OUTPUT_OK
                                                               : FENPLOT_OUTPUT_CANNOT_WRITE;
    // The exact format remains for a PNG that is scaled but not anti-aliased, for example at scale
    // 2. SVG and PDF are tested first, so antialias makes no difference to them here.
    int format = FENPLOT_FORMAT_PNG_EXACT;
    if (request.format == OutputFormat::Svg)
        format = FENPLOT_FORMAT_SVG;
    else if (request.format == OutputFormat::Pdf)
        format = FENPLOT_FORMAT_PDF;
    else if (request.antialias)
        format = FENPLOT_FORMAT_PNG;
    return fenplot_save_graph_scaled(window->graph(), request.path.c_str(), format, request.scale);
}

} // namespace

const char* extension_of(OutputFormat format) {
    switch (format) {
    case OutputFormat::Svg:
        return "svg";
    case OutputFormat::Pdf:
        return "pdf";
    default:
        return "png";
    }
}

// A negative code means no file. A positive one prints its message yet still counts as written,
// and a result without any save is treated as FENPLOT_OUTPUT_FAILED.
bool report_save(const RenderResult& result, const std::string& path, std::ostream& out) {
    const int code = result.save_result.value_or(FENPLOT_OUTPUT_FAILED);
    if (code != FENPLOT_OUTPUT_OK)
        out << "fenshow: " << path << ": " << fenplot_output_message(code) << "\n";
    else if (result.box_left_out)
        out << "fenshow: " << path << ": the modal box over the graph is not part of it\n";
    return code >= 0;
}

// On return either picture is set or error says why not. A failed save leaves the picture in place
// and shows only in save_result, so callers have to check both.
RenderResult render(const RenderRequest& request) {
    RenderResult result;
    // A refused switch does no harm when the headless display is already the one in use; only
    // another display ends the run.
    if (!fenwin::use_backend("headless") && fenwin::backend_name() != "headless") {
        result.error = "cannot render: the display is not headless";
        return result;
    }
    // main() fills the palette only for interactive runs, so a headless run has to do it before
    // the window draws.
    compute_palette();
    drain_queue(); // a run starts from an empty queue
    TestApp app(request.width, request.height);
    if (!app.start()) {
        result.error = "cannot render: the main window could not be made";
        drain_queue();
        return result;
    }
    TestWindow* window = app.test_window();
    // Start-up messages are handled before the responder is installed, so modal_boxes counts only
    // what the style choice and the commands open.
    pump_until_idle();

    std::unique_ptr<fenwin::Bitmap> modal_picture;
    // The lambda holds references to locals of this function, so it must be removed before
    // returning. If one command opens several boxes, the last one that is not an input dialog
    // supplies the picture.
    fenwin::set_modal_responder([&](const fenwin::ModalRequest& box) {
        ++result.modal_boxes;
        // The text-input dialog is answered with OK and its text, so what the command draws
        // with it is the picture; other boxes are the picture themselves.
        if (window->graph() && box.kind != fenwin::ModalKind::InputDialog)
            modal_picture = picture_with_box(window->graph(), box.dialog);
        return fenwin::ModalAnswer{}; // the default button
    });

    // Posting puts the command through the message loop like a menu choice. Pumping afterwards
    // lets its drawing finish before the next command or the reading of pixels.
    auto send = [&](std::uint16_t number) {
        fenwin::PostMessage(window->handle(), fenwin::WM_COMMAND, number, 0);
        pump_until_idle();
    };
    // The style is an offset from the first style item, so those items must be numbered in a row,
    // as 207 to 210 are in the menu table, and style must not exceed 3.
    if (request.style >= 0)
        send(static_cast<std::uint16_t>(command::registry_settings + request.style));
    bool last_was_modal = false;
    for (std::uint16_t number : request.commands) {
        const int boxes_before = result.modal_boxes;
        // Drops the picture of an earlier command's box, so only a box opened by the last command
        // can become the result.
        modal_picture.reset();
        send(number);
        last_was_modal = result.modal_boxes > boxes_before;
    }

    // Both tests matter: a command that opened only an input dialog counts as modal but leaves no
    // box picture, and the finished graph is read instead.
    const bool shows_box = last_was_modal && modal_picture;
    // A command may have closed the window, so handle and graph are checked before either is used.
    if (!window->handle() || !window->graph())
        result.error = "the main window was closed by the commands";
    else if (shows_box)
        result.picture = std::move(modal_picture);
    else
        result.picture =
            fenwin::read_window_pixels(VZGETGRAPHHWND(window->graph()), fenwin::Area::Client);
    // Keeps the more precise message when the window was already found closed.
    if (!result.picture && result.error.empty()) result.error = "the graph window shows nothing";
    if (request.save && result.picture) {
        result.save_result = save(*request.save, window, result);
        const SaveRequest& asked = *request.save;
        // The condition mirrors the direct PNG route in save(), the one that writes the picture
        // with the box; change the two together. A PNG at scale 2, for instance, comes from the
        // recording and lacks the box.
        result.box_left_out = shows_box && !(asked.format == OutputFormat::Png &&
                                             !asked.antialias && asked.scale == 1);
    }

    // The responder goes before the locals it refers to do. The queue is drained after destroy()
    // so that messages left by the closing window cannot reach the next run.
    fenwin::set_modal_responder({});
    window->destroy();
    drain_queue();
    return result;
}

// One failing command does not stop the rest: it is logged, left out of the page and turns the
// return value false.
bool render_gallery(const std::string& folder, int width, int height, std::ostream& log,
                    const GalleryOptions& options) {
    namespace fs = std::filesystem;
    std::error_code error;
    // With an error_code this reports failure instead of throwing, and a folder that already
    // exists is no error.
    fs::create_directories(folder, error);
    if (error) {
        log << "fenshow: cannot make " << folder << ": " << error.message() << "\n";
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    bool all_ok = true;
    int written = 0;
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                       "<title>fenshow gallery</title>\n"
                       "<style>body{font-family:sans-serif;background:#eee}"
                       "figure{display:inline-block;margin:8px;vertical-align:top}"
                       "figcaption{font-size:90%}"
                       "pre.calls{font-size:75%;background:#fff;padding:4px;margin:4px 0 0;"
                       "max-height:18em;overflow:auto;text-align:left}</style>\n"
                       "</head><body>\n"
                       "<h1>fenshow gallery</h1>\n";
    for (const MenuPopup& popup : menu_popups()) {
        html += "<h2>" + html_escape(plain_menu_text(popup.title)) + "</h2>\n";
        for (const MenuEntry& entry : popup.entries) {
            // A switch of how the window shows its graph, with no picture of its own.
            if (entry.is_separator() || entry.command == command::smooth_rendering) continue;
            // The page links to this bare name while the save uses the full path, so the folder
            // can be moved as a whole.
            const std::string file =
                command_file_stem(entry.command) + "." + extension_of(options.format);
            const std::string path = (fs::path(folder) / file).string();
            RenderRequest request;
            // Every item gets a program run of its own, so no command's window state carries over
            // into the next picture.
            request.commands = {entry.command};
            request.width = width;
            request.height = height;
            request.save = SaveRequest{path, options.format, options.antialias, options.scale};
            RenderResult result = render(request);
            if (!result.picture) {
                log << "fenshow: command " << entry.command << ": " << result.error << "\n";
                all_ok = false;
                continue;
            }
            if (!report_save(result, path, log)) {
                all_ok = false;
                continue;
            }
            ++written;
            // Browsers show SVG as an image; a PDF gets a frame of its own.
            const std::string alt = html_escape(plain_menu_text(entry.text));
            const std::string shown =
                options.format == OutputFormat::Pdf
                    ? "<object data=\"" + html_escape(file) +
                          "\" type=\"application/pdf\" width=\"" + std::to_string(width) +
                          "\" height=\"" + std::to_string(height) + "\"><a href=\"" +
                          html_escape(file) + "\">" + alt + "</a></object>"
                    : "<img src=\"" + html_escape(file) + "\" alt=\"" + alt + "\">";
            // Under the picture, the calls of the scene's source that draw it.
            const std::string_view calls = scene_calls(entry.command);
            // Scenes without recorded calls get no block at all rather than an empty frame.
            const std::string code =
                calls.empty() ? std::string()
                              : "<pre class=\"calls\" style=\"max-width:" + std::to_string(width) +
                                    "px\">" + html_escape(calls) + "</pre>";
            html += "<figure>" + shown + "<figcaption>" + std::to_string(entry.command) + " " +
                    html_escape(plain_menu_text(entry.text)) + code + "</figcaption></figure>\n";
        }
    }
    html += "</body></html>\n";
    const fs::path index = fs::path(folder) / "index.html";
    std::ofstream out(index);
    out << html;
    // Closing flushes the buffered text, so the check below catches late write errors as well as a
    // file that could not be opened.
    out.close();
    if (!out) {
        log << "fenshow: cannot write " << index.string() << "\n";
        all_ok = false;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    log << "fenshow: wrote " << written << " pictures and index.html to "
        << fs::absolute(folder).lexically_normal().string() << " in " << seconds << " s\n";
    return all_ok;
}

void print_menu(std::ostream& out) {
    for (const MenuPopup& popup : menu_popups()) {
        out << plain_menu_text(popup.title) << "\n";
        for (const MenuEntry& entry : popup.entries) {
            // The seven blanks line the dashes up with the item texts, which follow two blanks, a
            // three-digit number and two more.
            if (entry.is_separator())
                out << "       ----\n";
            else
                out << "  " << entry.command << "  " << plain_menu_text(entry.text) << "\n";
        }
    }
}

} // namespace fenshow
