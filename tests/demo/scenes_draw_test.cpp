// The scenes of the VzDraw and VzEval menus: each plots in its colours with its text lines,
// the user-defined function reports what went wrong with the text, the coin tossing tosses
// anew on every replay, and the relaxation scene survives a heap too small for its arrays.

#include "demo_support.h"
#include "menu_table.h"

#include <fenwin/heap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fenshow::testing {
namespace {

using fenwin::Bitmap;
using fenwin::Color;
using fenwin::Rect;

std::vector<std::string> lines_of(RunningProgram& program, std::uint16_t command) {
    std::vector<std::string> lines;
    program.window().set_text_probe(
        [&](int, int, std::string_view text) { lines.emplace_back(text); });
    program.choose(command);
    program.window().set_text_probe({});
    return lines;
}

bool has_line(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int not_background(const Bitmap& picture) {
    const Color background = picture.pixel(picture.width() - 1, picture.height() - 1);
    return count_pixels(picture, picture.bounds(), [&](Color c) { return c != background; });
}

struct DrawSceneCase {
    std::uint16_t command;
    std::vector<VZCOLOR> colors;    // each drawn on many pixels
    std::vector<const char*> lines; // among the text lines the scene writes
};

TEST(DrawScenes, EachPlotsInItsColorsWithItsTextLines) {
    const Palette& p = palette();
    const DrawSceneCase cases[] = {
        {141, {p.light_green}, {"Computing ....", "f(x) = 50 * exp(- x) / (x-3) / (x-2)"}},
        {131,
         {p.light_cyan, p.light_red, p.light_blue, p.light_green},
         {"Normal distribution with zero mean", "---", " sigma = 1E+00",
          " sigma = 1.3333333333333333E+00", " sigma = 1.6666666666666667E+00", " sigma = 2E+00"}},
        {132,
         {p.cyan},
         {"Continuous curve on a saddle", "  x = t * cos(48 * Pi * t)",
          "  y = t * sin(48 * Pi * t)", "  z = t^(3/2) * cos(96 * Pi * t)"}},
        {133, {p.cyan, p.blue}, {"Revolution of f(x) = 2 + sin(x)"}},
        {134,
         {p.cyan},
         {"Contour of Rosenbrock's function", "  f(x) = 10 * (y - x^2)^2 + (1 - x)^2"}},
        {135,
         {p.light_cyan, p.light_blue, p.yellow},
         {"Solving Laplace equation on a disk with different heating",
          "  (the disk is cooled on the left, heated on the right).", "  Initial ...",
          "  Final ..."}},
        {136, {p.cyan, p.light_blue}, {}},
        {137,
         {p.white},
         {"Random sampling of tossing a coin: each sample consists",
          "of n tosses and the number of heads is recorded.",
          "NB. Resize the window causes new samples to be sampled!"}},
        {138, {p.light_magenta}, {}},
        {142, {p.blue}, {}},
    };
    for (const DrawSceneCase& scene : cases) {
        SCOPED_TRACE(std::to_string(scene.command) + " " +
                     plain_menu_text(menu_text(scene.command)));
        RunningProgram program;
        ASSERT_TRUE(program.started());
        const std::vector<std::string> lines = lines_of(program, scene.command);
        EXPECT_EQ(program.window().last_command(), scene.command);
        EXPECT_FALSE(program.window().busy());
        for (const char* line : scene.lines) EXPECT_TRUE(has_line(lines, line)) << line;
        // No misuse reached the debug box on the way.
        for (const SeenBox& box : program.boxes())
            EXPECT_EQ(box.kind, fenwin::ModalKind::InputDialog) << box.caption << ": " << box.text;
        auto picture = program.picture();
        ASSERT_TRUE(picture);
        for (VZCOLOR color : scene.colors)
            EXPECT_GT(count_color(*picture, picture->bounds(), color), 100) << std::hex << color;
    }
}

// The last of "Initial ..." and "Final ..." decides what the relaxation scene shows.
TEST(DrawScenes, RelaxationShowsTheStartThenTheSteadyState) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    std::vector<std::unique_ptr<Bitmap>> dispatched;
    program.window().set_dispatch_probe([&] { dispatched.push_back(program.picture()); });
    const std::vector<std::string> lines = lines_of(program, command::wire_frame);
    auto initial = std::find(lines.begin(), lines.end(), "  Initial ...");
    auto final_line = std::find(lines.begin(), lines.end(), "  Final ...");
    ASSERT_NE(initial, lines.end());
    ASSERT_NE(final_line, lines.end());
    EXPECT_LT(initial, final_line);
    // Two pictures of surfaces, and they differ: the relaxation moved the surface.
    ASSERT_GE(dispatched.size(), 4u);
    auto after = program.picture();
    ASSERT_TRUE(after && dispatched[1]);
    EXPECT_FALSE(same_pixels(*dispatched[1], *after));
}

// The text the user types, and what comes of it.
TEST(UserFunction, ReportsSyntaxErrorsAndSingularitiesAndKeepsTheText) {
    struct Case {
        std::string typed;
        bool ok;
        const char* message; // nullptr: neither message
        bool curve;
    } cases[] = {
        {"sin(x", true, "Cannot compile - syntax error!", false},
        {"x * (2 +", true, "Cannot compile - syntax error!", false},
        {"1/(x-x)", true, "Cannot evaluate - singularity!", false},
        {"sqrt(x - 20)", true, "Cannot evaluate - singularity!", false},
        {"x * sin(x)", true, nullptr, true},
        {"x^2", false, nullptr, false}, // Cancel: the text stays, nothing is drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        std::vector<std::string> asked_with;
        fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
            fenwin::ModalAnswer answer;
            if (request.kind != fenwin::ModalKind::InputDialog) return answer;
            EXPECT_EQ(request.caption, "User defined function");
            EXPECT_EQ(request.text, "Enter f(x) and see a plot of x in [0, 10].");
            asked_with.push_back(request.edit_text);
            answer.edit_text = c.typed;
            answer.button = c.ok ? fenwin::IDOK : fenwin::IDCANCEL;
            return answer;
        });
        auto before = program.picture();
        const std::vector<std::string> lines = lines_of(program, command::user_function);
        ASSERT_EQ(asked_with.size(), 1u);
        EXPECT_EQ(asked_with[0], "sin(1/x + x^2)");
        EXPECT_EQ(program.window().expression(), c.ok ? c.typed : "sin(1/x + x^2)");
        EXPECT_EQ(program.window().last_command(), command::user_function);
        EXPECT_FALSE(program.window().busy());
        for (const char* message :
             {"Cannot compile - syntax error!", "Cannot evaluate - singularity!"}) {
            EXPECT_EQ(has_line(lines, message), c.message && std::string(c.message) == message)
                << message;
        }
        auto after = program.picture();
        ASSERT_TRUE(before && after);
        EXPECT_EQ(count_color(*after, after->bounds(), palette().blue) > 100, c.curve);
        if (!c.ok) {
            EXPECT_TRUE(same_pixels(*before, *after));
        }
    }
}

// The dialog's field takes 250 characters, and the next run offers the text kept.
TEST(UserFunction, KeepsAtMost250CharactersForTheNextRun) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    std::string long_text = "x";
    while (long_text.size() < 300) long_text += " + x";
    std::vector<std::string> asked_with;
    fenwin::set_modal_responder([&](const fenwin::ModalRequest& request) {
        asked_with.push_back(request.edit_text);
        fenwin::ModalAnswer answer;
        answer.button = fenwin::IDOK;
        if (asked_with.size() == 1) answer.edit_text = long_text;
        return answer;
    });
    program.choose(command::user_function);
    EXPECT_EQ(program.window().expression(), long_text.substr(0, 250));
    program.choose(command::user_function);
    ASSERT_EQ(asked_with.size(), 2u);
    EXPECT_EQ(asked_with[1], long_text.substr(0, 250));
}

// A resize replays the coin tossing, and the replay tosses new samples: two replays at the
// same size differ.
TEST(CoinTossing, EveryReplayTossesNewSamples) {
    RunningProgram program;
    ASSERT_TRUE(program.started());
    program.choose(command::histogram_2d);
    std::vector<std::unique_ptr<Bitmap>> pictures;
    for (int width : {701, 700, 701, 700}) {
        ASSERT_TRUE(fenwin::inject_resize(program.main(), width, 500));
        pump_until_idle();
        EXPECT_EQ(program.window().last_command(), command::histogram_2d);
        if (width == 700) pictures.push_back(program.picture());
    }
    ASSERT_TRUE(pictures[0] && pictures[1]);
    EXPECT_GT(count_color(*pictures[0], pictures[0]->bounds(), palette().white), 100);
    EXPECT_FALSE(same_pixels(*pictures[0], *pictures[1]));
}

// When the heap cannot give the relaxation scene one of its arrays, the scene draws
// nothing and gives back what it made.
TEST(Relaxation, ArraysTheHeapCannotGiveLeaveNothingDrawnAndNothingHeld) {
    // Room for no array, for the two axes but not the grid.
    for (std::size_t room : {std::size_t(64), std::size_t(1200)}) {
        SCOPED_TRACE(room);
        RunningProgram program;
        ASSERT_TRUE(program.started());
        const std::size_t live = fenwin::heap::live_blocks();
        fenwin::heap::set_budget(fenwin::heap::used_memory() + room);
        program.choose(command::wire_frame);
        fenwin::heap::reset_limits();
        EXPECT_EQ(fenwin::heap::live_blocks(), live);
        EXPECT_EQ(program.window().last_command(), command::wire_frame);
        EXPECT_FALSE(program.window().busy());
        auto picture = program.picture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(not_background(*picture), 0);
    }
}

} // namespace
} // namespace fenshow::testing
