/*
 * Turns the program's arguments into a ParseResult without printing, exiting or touching a file.
 * One pass over the arguments fills the settings and notes which options were seen; checks after
 * the loop then refuse combinations that do not fit the chosen mode, so the order of options does
 * not matter there. The small parsers return false on bad text, and some also build the message. A
 * refusal stops at the first problem, with ok false and the reason in error, and the settings may
 * then be half filled.
 */
#include "command_line.h"

#include "menu_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace fenshow {

namespace {

// Accepts a decimal number with an optional minus, and nothing around it. For "12x" from_chars
// succeeds and has already stored 12 in value when the end check refuses it, so callers must not
// use value after false.
bool parse_int(std::string_view text, int& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "211,212" -> {211, 212}; every number must be a command of the menu.
bool parse_commands(std::string_view text, std::vector<std::uint16_t>& commands,
                    std::string& error) {
    while (true) {
        std::size_t comma = text.find(',');
        // Without a comma, substr(0, npos) takes all that is left. An empty part, as in "211," or
        // "211,,212", fails in parse_int and refuses the whole list.
        std::string_view part = text.substr(0, comma);
        int number = 0;
        // The range is tested before the cast: 65747 would otherwise wrap to 211 and could pass as
        // a menu command.
        if (!parse_int(part, number) || number <= 0 || number > 0xFFFF ||
            menu_text(static_cast<std::uint16_t>(number)).empty()) {
            error = "not a menu command: \"" + std::string(part) + "\" (see --list)";
            return false;
        }
        // Keeps the given order and duplicates. Numbers before a bad one stay in the list even
        // though the call returns false.
        commands.push_back(static_cast<std::uint16_t>(number));
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

bool parse_size(std::string_view text, int& width, int& height, std::string& error) {
    // Splits at the first lower-case x: "600x400" gives 600 and 400, while "600x400x2" leaves
    // "400x2" for the height and is refused.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos || !parse_int(text.substr(0, x), width) ||
        !parse_int(text.substr(x + 1), height)) {
        error = "--size wants WIDTHxHEIGHT, got \"" + std::string(text) + "\"";
        return false;
    }
    // Both limits are inclusive, and negative numbers, which parse_int lets through, are caught by
    // the minimum.
    if (width < min_window_width || height < min_window_height || width > max_window_side ||
        height > max_window_side) {
        error = "--size " + std::string(text) + " is outside " + std::to_string(min_window_width) +
                "x" + std::to_string(min_window_height) + " to " + std::to_string(max_window_side) +
                "x" + std::to_string(max_window_side);
        return false;
    }
    return true;
}

bool parse_scale(std::string_view text, double& scale) {
    if (text.empty()) return false;
    // from_chars for doubles: whole text, no leading '+', no locale.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    // from_chars also reads "inf" and "nan", hence the isfinite test beside the sign test.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(scale) &&
           scale > 0;
}

// The format a file name asks for by its extension (letter case aside).
bool format_of(std::string_view file, OutputFormat& format) {
    // The last dot counts, so "a.b.PNG" is a PNG. When no known extension is found, format keeps
    // its old value.
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(file.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == "png")
        format = OutputFormat::Png;
    else if (extension == "svg")
        format = OutputFormat::Svg;
    else if (extension == "pdf")
        format = OutputFormat::Pdf;
    else
        return false;
    return true;
}

} // namespace

// Starts from the defaults of CommandLine, so an empty list succeeds as Interactive. Texts are
// copied into the result, which does not refer to the arguments afterwards.
ParseResult parse_command_line(const std::vector<std::string_view>& arguments) {
    ParseResult result;
    CommandLine& line = result.line;
    bool size_given = false;
    bool style_given = false;
    bool out_given = false;
    bool format_given = false;
    bool antialias_given = false;
    bool scale_given = false;

    // Returns a copy of the result, so a caller can write "return fail(...)" in one step.
    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    auto set_mode = [&](RunMode mode, std::string_view option) {
        // Interactive doubles as "no mode chosen yet". Any second mode option is therefore
        // refused, even the same one twice.
        if (line.mode != RunMode::Interactive) {
            result.error = std::string(option) + " cannot be combined with another mode";
            return false;
        }
        line.mode = mode;
        return true;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        // Consumes the next argument by advancing the loop's own index, so the loop does not read
        // it again as an option. It takes whatever follows, even text starting with "--".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string_view argument;
        if (option == "--help" || option == "-h") {
            // Help replaces a mode already set and returns at once: later arguments are not read
            // and the combination checks are skipped. A mistake before it has already been
            // refused.
            line.mode = RunMode::Help;
            result.ok = true;
            return result;
        } else if (option == "--list") {
            if (!set_mode(RunMode::List, option)) return fail(result.error);
        } else if (option == "--render") {
            if (!set_mode(RunMode::Render, option)) return fail(result.error);
            if (!value(argument)) return fail("--render wants a list of command numbers");
            std::string error;
            if (!parse_commands(argument, line.commands, error)) return fail(error);
        } else if (option == "--gallery") {
            if (!set_mode(RunMode::Gallery, option)) return fail(result.error);
            if (!value(argument) || argument.empty()) return fail("--gallery wants a folder");
            line.gallery_dir = argument;
        } else if (option == "--size") {
            if (!value(argument)) return fail("--size wants WIDTHxHEIGHT");
            std::string error;
            if (!parse_size(argument, line.width, line.height, error)) return fail(error);
            size_given = true;
        } else if (option == "--style") {
            if (!value(argument) || !parse_int(argument, line.style) || line.style < 0 ||
                line.style > 3)
                return fail("--style wants a colour style from 0 to 3");
            style_given = true;
        } else if (option == "--out") {
            if (!value(argument) || argument.empty()) return fail("--out wants a file name");
            line.output = argument;
            if (!format_of(argument, line.format))
                return fail("--out wants a .png, .svg or .pdf file, got \"" +
                            std::string(argument) + "\"");
            out_given = true;
        } else if (option == "--format") {
            if (!value(argument)) return fail("--format wants png, svg or pdf");
            // The added dot makes the bare word look like an extension, so "PDF" goes through
            // format_of as ".PDF".
            if (!format_of("." + std::string(argument), line.format))
                return fail("--format wants png, svg or pdf, got \"" + std::string(argument) +
                            "\"");
            format_given = true;
        } else if (option == "--antialias") {
            line.antialias = true;
            antialias_given = true;
        } else if (option == "--smooth") {
            line.smooth = true;
        } else if (option == "--scale") {
            if (!value(argument) || !parse_scale(argument, line.scale))
                return fail("--scale wants a finite number above 0");
            scale_given = true;
            // The local flag serves the mode check below; this one tells the caller that a scale
            // of 1 was asked for and is not just the default.
            line.scale_given = true;
        } else {
            return fail("unknown argument \"" + std::string(option) + "\"");
        }
    }

    if (line.smooth && line.mode != RunMode::Interactive)
        return fail("--smooth goes with the window (pictures take --antialias)");
    // --out and --format write the same field. This check and the one for --out tie them to
    // different modes, so they cannot overrule each other.
    if (format_given && line.mode != RunMode::Gallery)
        return fail("--format goes with --gallery (--render takes the format from --out)");
    if ((antialias_given || scale_given) && line.mode != RunMode::Render &&
        line.mode != RunMode::Gallery)
        return fail("--antialias and --scale go with --render or --gallery");
    // Has to wait until the loop is over, since --out or --format may come after --antialias.
    if (antialias_given && line.format != OutputFormat::Png)
        return fail("--antialias goes with PNG pictures (SVG and PDF are vectors already)");
    if ((size_given || style_given || out_given) && line.mode != RunMode::Render) {
        // The gallery takes a size but renders in the default style into its own files;
        // silently ignoring an option would leave the user wondering why it had no effect.
        if (!(line.mode == RunMode::Gallery && !out_given && !style_given))
            return fail("--size, --style and --out go with --render");
    }
    result.ok = true;
    return result;
}

// The default size and the style range are written out here by hand, so they must be changed
// together with CommandLine's defaults and the --style check.
std::string usage_text() {
    return "usage: fenshow [--smooth]      open the main window (renders the gallery into\n"
           "                               gallery/ when there is no display); --smooth\n"
           "                               draws it anti-aliased (Window menu: Smooth rendering)\n"
           "                               In the graph: wheel zooms, left drag pans or rotates,\n"
           "                               right drag zooms into a box, Home or a double click\n"
           "                               goes back, Ctrl+S saves, q closes\n"
           "       fenshow --render CMD[,CMD...] [--size WxH] [--style N] [--out FILE]\n"
           "               [--antialias] [--scale K]\n"
           "                               run menu commands headless, save the graph as\n"
           "                               FILE.png, FILE.svg or FILE.pdf; --size is the main\n"
           "                               window (default 600x400), --style a colour style\n"
           "                               0-3 chosen first, --antialias draws the PNG\n"
           "                               anti-aliased, --scale K makes it K times as large\n"
           "                               (anti-aliased: FENWIN_SCALE's, as on screen)\n"
           "       fenshow --gallery DIR [--size WxH] [--format png|svg|pdf] [--antialias]\n"
           "               [--scale K]\n"
           "                               render every menu command into DIR, with index.html\n"
           "       fenshow --list          print the menu with its command numbers\n";
}

} // namespace fenshow
