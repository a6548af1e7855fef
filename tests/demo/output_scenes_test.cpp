// Every scene of the menu saved as SVG and PDF: read back by rsvg-convert and pdftoppm it
// agrees with what the window shows on nearly every pixel, and its texts are text that
// pdftotext finds and <text> elements of the SVG.

#include "demo_support.h"
#include "menu_table.h"
#include "platform/recording/picture_compare.h"
#include "platform/recording/svg_paths.h"

#include <fenplot_output.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace fenshow::testing {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The text without white space: line breaks, and the spaces a reader guesses between
// letters of tiny text, do not count.
std::string squeezed(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '\f') out += c;
    return out;
}

// The characters of the SVG's <text> elements, one line per element, entities undone.
std::string svg_texts(const std::string& svg) {
    std::string out;
    for (std::size_t at = svg.find("<text"); at != std::string::npos;
         at = svg.find("<text", at + 1)) {
        const std::size_t end = svg.find("</text>", at);
        if (end == std::string::npos) break;
        bool in_tag = false;
        for (std::size_t k = svg.find('>', at) + 1; k < end; ++k) {
            if (svg[k] == '<') in_tag = true;
            if (!in_tag) out += svg[k];
            if (svg[k] == '>') in_tag = false;
        }
        out += '\n';
    }
    for (auto [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (std::size_t at = out.find(entity); at != std::string::npos; at = out.find(entity))
            out.replace(at, std::string_view(entity).size(), character);
    return out;
}

std::string pdf_text(const fs::path& pdf) {
    const fs::path text = pdf.string() + ".txt";
    const std::string command =
        "pdftotext -raw -enc UTF-8 " + fenwin::test::quoted(pdf) + " " + fenwin::test::quoted(text);
    if (std::system(command.c_str()) != 0) return {};
    return read_file(text);
}

// Texts the library draws for a scene (titles), beside those the scene writes itself.
std::vector<std::string> library_texts(std::uint16_t command) {
    if (command == 123) return {"Skorp Graphics DLL", "The x-axis", "The y-axis"};
    return {};
}

// Texts a scene writes into a picture that it clears before its last one.
bool cleared_later(std::uint16_t command, std::string_view text) {
    return command == 135 && text == "  Initial ...";
}

TEST(OutputScenes, EverySceneSavesAsVectorsThatAgreeWithTheWindow) {
    const fs::path folder =
        fs::temp_directory_path() / ("fenshow_output_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Edges anti-aliased by the outside renderers, and their own glyph outlines, differ from
    // the raster: measured, most scenes stay under 0.5 %, the dense wire frame (135) near
    // 1.7 % (thousands of thin slanted lines, each pixel of them a blend).
    constexpr double allowed = 0.025;
    for (const MenuPopup& popup : menu_popups()) {
        for (const MenuEntry& entry : popup.entries) {
            if (entry.is_separator()) continue;
            SCOPED_TRACE(entry.command);
            RunningProgram program;
            ASSERT_TRUE(program.started());
            std::vector<std::string> texts;
            program.window().set_text_probe(
                [&](int, int, std::string_view text) { texts.emplace_back(text); });
            program.choose(entry.command);
            if (!program.boxes().empty()) continue; // a modal box is no part of the graph
            for (std::string& text : library_texts(entry.command)) texts.push_back(text);
            auto shown = program.picture();
            ASSERT_TRUE(shown);
            const fs::path svg = folder / "scene.svg", pdf = folder / "scene.pdf";
            ASSERT_EQ(fenplot_save_graph(program.graph(), svg.c_str(), FENPLOT_FORMAT_SVG),
                      FENPLOT_OUTPUT_OK);
            ASSERT_EQ(fenplot_save_graph(program.graph(), pdf.c_str(), FENPLOT_FORMAT_PDF),
                      FENPLOT_OUTPUT_OK);
            auto from_svg = fenwin::test::rasterise_svg(svg);
            auto from_pdf = fenwin::test::rasterise_pdf(pdf);
            ASSERT_TRUE(from_svg && from_pdf);
            const auto svg_agreement = fenwin::test::compare_pictures(*shown, *from_svg);
            const auto pdf_agreement = fenwin::test::compare_pictures(*shown, *from_pdf);
            EXPECT_LE(svg_agreement.fraction(), allowed) << svg_agreement.disagreeing;
            EXPECT_LE(pdf_agreement.fraction(), allowed) << pdf_agreement.disagreeing;

            const std::string in_pdf = squeezed(pdf_text(pdf));
            const std::string in_svg = squeezed(svg_texts(read_file(svg)));
            for (const std::string& text : texts) {
                SCOPED_TRACE(text);
                const std::string wanted = squeezed(text);
                // Drawn in the symbol font, the files hold the Greek letters it shows.
                if (wanted.empty() || text.starts_with("Symbol") ||
                    cleared_later(entry.command, text))
                    continue;
                EXPECT_NE(in_pdf.find(wanted), std::string::npos);
                EXPECT_NE(in_svg.find(wanted), std::string::npos);
            }
        }
    }
    fs::remove_all(folder);
}

// Every scene's SVG as a browser shows it agrees with rsvg's picture of it, up to the
// renderers' own anti-aliasing of edges and glyphs (measured: at most 0.2 % of the pixels,
// the font scene's hinted against unhinted glyphs).
TEST(OutputScenes, ABrowserShowsEverySvgAsRsvgDraws) {
    if (!fenwin::test::browser_installed()) GTEST_SKIP() << "chromium is not installed";
    const fs::path folder =
        fs::temp_directory_path() / ("fenshow_browser_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const MenuPopup& popup : menu_popups()) {
        for (const MenuEntry& entry : popup.entries) {
            if (entry.is_separator()) continue;
            SCOPED_TRACE(entry.command);
            RunningProgram program;
            ASSERT_TRUE(program.started());
            program.choose(entry.command);
            if (!program.boxes().empty()) continue;
            const fs::path svg = folder / "scene.svg";
            ASSERT_EQ(fenplot_save_graph(program.graph(), svg.c_str(), FENPLOT_FORMAT_SVG),
                      FENPLOT_OUTPUT_OK);
            auto from_rsvg = fenwin::test::rasterise_svg(svg);
            ASSERT_TRUE(from_rsvg);
            auto from_browser = fenwin::test::browse_svg(svg, from_rsvg->size());
            ASSERT_TRUE(from_browser);
            const auto agreement = fenwin::test::compare_pictures(*from_rsvg, *from_browser);
            EXPECT_LE(agreement.fraction(), 0.005) << agreement.disagreeing;
        }
    }
    fs::remove_all(folder);
}

// A curve's path ends at its last point: no one-pixel horizontal tail after a slanted
// segment (the raster's inclusive end pixel, which vector output once kept as a stub).
TEST(OutputScenes, CurvesEndAtTheirLastPointWithoutAPixelTail) {
    const fs::path svg =
        fs::temp_directory_path() / ("fenshow_tails_" + std::to_string(::getpid()) + ".svg");
    for (std::uint16_t command : {131, 132, 141, 142, 211}) {
        SCOPED_TRACE(command);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        program.choose(command);
        ASSERT_EQ(fenplot_save_graph(program.graph(), svg.c_str(), FENPLOT_FORMAT_SVG),
                  FENPLOT_OUTPUT_OK);
        const std::string text = read_file(svg);
        int subpaths = 0;
        for (const fenwin::test::SvgPath& path : fenwin::test::svg_paths(text)) {
            if (!path.stroked) continue;
            for (const fenwin::test::SvgSubpath& subpath : path.subpaths) {
                if (subpath.shape) continue; // closed shapes and curves have no tails
                const auto& points = subpath.points;
                const std::size_t n = points.size();
                subpaths += n >= 2;
                if (n < 3) continue;
                const double dx = points[n - 1].x - points[n - 2].x;
                const double dy = points[n - 1].y - points[n - 2].y;
                const bool before_slanted = points[n - 2].y != points[n - 3].y;
                EXPECT_FALSE(before_slanted && dy == 0 && dx == 1)
                    << "tail at " << points[n - 1].x << " " << points[n - 1].y;
            }
        }
        EXPECT_GT(subpaths, 0);
    }
    fs::remove(svg);
}

// Scattered pixels (scene 211's chaos game) merge into one shape per colour: the SVG is a
// tenth of the 545549 bytes that one square per pixel took, with the same picture.
TEST(OutputScenes, ScatteredPixelsMergeIntoFewShapes) {
    const fs::path svg =
        fs::temp_directory_path() / ("fenshow_pixels_" + std::to_string(::getpid()) + ".svg");
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(211);
    auto shown = program.picture();
    ASSERT_TRUE(shown);
    ASSERT_EQ(fenplot_save_graph(program.graph(), svg.c_str(), FENPLOT_FORMAT_SVG),
              FENPLOT_OUTPUT_OK);
    EXPECT_LE(fs::file_size(svg) * 10, 545549u);
    int shapes = 0;
    for (const fenwin::test::SvgPath& path : fenwin::test::svg_paths(read_file(svg)))
        shapes += path.subpaths.size() > 1000;
    EXPECT_EQ(shapes, 3); // the three colours of the pixels
    auto from_svg = fenwin::test::rasterise_svg(svg);
    ASSERT_TRUE(from_svg);
    EXPECT_LE(fenwin::test::compare_pictures(*shown, *from_svg).fraction(), 0.001);
    fs::remove(svg);
    fs::remove(svg.string() + ".rsvg.png");
}

// What fenshow prints after a save: nothing for a plain vector save, one line naming the
// reason when the file holds pixels or could not be written, and whether it was written.
TEST(OutputScenes, SaveReportIsOneLineUnlessPlain) {
    struct Case {
        std::optional<int> code;
        bool box_left_out;
        const char* line; // empty: nothing printed
        bool written;
    } const cases[] = {
        {FENPLOT_OUTPUT_OK, false, "", true},
        {FENPLOT_OUTPUT_OK, true, "f.svg: the modal box over the graph is not part of it", true},
        {FENPLOT_OUTPUT_AS_IMAGE, false,
         "f.svg: written as an image: the picture shows a combining", true},
        {FENPLOT_OUTPUT_UNRECORDED, false,
         "f.svg: written as an image: the picture was not recorded", true},
        {FENPLOT_OUTPUT_CANNOT_WRITE, false, "f.svg: the file cannot be written", false},
        {std::nullopt, false, "f.svg: out of memory or an internal failure", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RenderResult result;
        result.save_result = c.code;
        result.box_left_out = c.box_left_out;
        std::ostringstream out;
        EXPECT_EQ(report_save(result, "f.svg", out), c.written);
        const std::string printed = out.str();
        if (!*c.line) {
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_EQ(printed.find("fenshow: " + std::string(c.line)), 0u) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
}

} // namespace
} // namespace fenshow::testing
