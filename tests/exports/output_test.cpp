// Saving graphs (fenplot_output.h): every drawing mode, the pixel fallback and its codes,
// recording on and off, and the bad-input table.

#include "platform/recording/picture_compare.h"
#include "window/graph_fixture.h"

#include <fenplot_output.h>
#include <fenwin/png.h>

#include <cmath>
#include <filesystem>
#include <grp.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace fenplot::testing {
namespace {

namespace fs = std::filesystem;
using fenwin::test::compare_pictures;

// Saves as this process when it is not root, else from a child that gives up root first
// (root writes into any folder). The child's result comes back through its exit status.
int save_unprivileged(VZGRAPH graph, const std::string& path, int format) {
    if (::geteuid() != 0) return fenplot_save_graph(graph, path.c_str(), format);
    // The child works on its own copy of the graph's memory, so the save there leaves the graph of
    // the parent as it was.
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The order matters: groups and group id have to go while the process is still root,
        // because after setresuid it may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(255);
        ::_exit(fenplot_save_graph(graph, path.c_str(), format) + 16);
    }
    int status = 0;
    // An exit status holds only 0 to 255, so the child adds 16 to let small negative codes
    // through: -3 would travel as 13 and come back as -3. 255 is kept for a failed change of user.
    // 1000 means that no save result was obtained; decoding can't produce it, as it yields at most
    // 238.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1000;
    return WEXITSTATUS(status) == 255 ? 1000 : WEXITSTATUS(status) - 16;
}

// Gives each test an empty folder of its own, so that a test can check that nothing at all was
// written.
class OutputTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders. Anything left there under the same id is removed before the folder is made.
        m_folder = fs::temp_directory_path() / ("fenplot_output_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        fs::remove_all(m_folder);
        GraphTest::TearDown();
    }
    // Returns a string by value, so c_str() on the result is valid only until the end of the full
    // expression, which is enough for a save call.
    std::string file(const char* name) const { return (m_folder / name).string(); }

    // A small scene of lines, a filled circle, a fill and text.
    static void draw_scene(VZGRAPH graph) {
        VZGRAPHCOLOR(graph, 0x0000C0);
        VZGPLINE(graph, 5, 5, 150, 90);
        VZGPCIRCLE(graph, 60, 60, 25, 1);
        VZGPFILL(graph, 100, 10, 140, 30, 0x00A000, 1);
        VZGPTEXT(graph, 10, 80, "Output test");
    }

    fs::path m_folder;
};

TEST_F(OutputTest, EveryDrawingModeSavesWhatTheWindowShows) {
    for (std::uint16_t mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        VZGRAPH graph = open(160, 100, mode);
        ASSERT_NE(graph, nullptr);
        VZCLEARWINDOW(graph);
        draw_scene(graph);
        // The picture is sent to the window and pending messages are handled before the pixels are
        // read, so the comparison uses what the window finally shows in each mode.
        VZDISPATCHTOWINDOW(graph);
        fenwin_pump();
        auto shown = fenwin::read_window_pixels(VZGETGRAPHHWND(graph), fenwin::Area::Client);
        ASSERT_TRUE(shown);
        ASSERT_EQ(fenplot_save_graph(graph, file("g.png").c_str(), FENPLOT_FORMAT_PNG),
                  FENPLOT_OUTPUT_OK);
        ASSERT_EQ(fenplot_save_graph(graph, file("g.svg").c_str(), FENPLOT_FORMAT_SVG),
                  FENPLOT_OUTPUT_OK);
        ASSERT_EQ(fenplot_save_graph(graph, file("e.png").c_str(), FENPLOT_FORMAT_PNG_EXACT),
                  FENPLOT_OUTPUT_OK);
        auto antialiased = fenwin::load_png(file("g.png"));
        auto from_svg = fenwin::test::rasterise_svg(m_folder / "g.svg");
        auto exact = fenwin::load_png(file("e.png"));
        ASSERT_TRUE(antialiased && from_svg && exact);
        // Smoothed edges differ from the window's hard ones, so the antialiased PNG and the
        // rasterised SVG may disagree in up to 2 percent. The exact PNG may not differ in a single
        // pixel.
        EXPECT_LE(compare_pictures(*shown, *antialiased).fraction(), 0.02);
        EXPECT_LE(compare_pictures(*shown, *from_svg).fraction(), 0.02);
        EXPECT_EQ(compare_pictures(*shown, *exact).disagreeing, 0);
        VZCLOSEGRAPH(graph);
    }
}

TEST_F(OutputTest, AVisibleXorStepIsSavedAsPixelsAndSaysSo) {
    VZGRAPH graph = open(120, 80, 2);
    ASSERT_NE(graph, nullptr);
    draw_scene(graph);
    // Drawn and rubbed out: nothing to see, the vectors stand.
    VZGPFILL(graph, 20, 20, 60, 40, 0xFFFFFF, 5);
    // The same XOR twice restores every pixel, since p ^ c ^ c is p. The save must therefore judge
    // the visible result, not the mere presence of XOR steps.
    VZGPFILL(graph, 20, 20, 60, 40, 0xFFFFFF, 5);
    EXPECT_EQ(fenplot_save_graph(graph, file("a.pdf").c_str(), FENPLOT_FORMAT_PDF),
              FENPLOT_OUTPUT_OK);
    // A third XOR has no partner, so the inverted rectangle stays visible.
    VZGPFILL(graph, 20, 20, 60, 40, 0xFFFFFF, 5);
    // All three formats go to the same name without an extension, so the format argument alone
    // decides what is written. PNG has to stay last, because the file is read back as a PNG below.
    for (int format : {FENPLOT_FORMAT_SVG, FENPLOT_FORMAT_PDF, FENPLOT_FORMAT_PNG}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(fenplot_save_graph(graph, file("b").c_str(), format), FENPLOT_OUTPUT_AS_IMAGE);
    }
    // The exact pixels are what was asked for: nothing to report.
    EXPECT_EQ(fenplot_save_graph(graph, file("c.png").c_str(), FENPLOT_FORMAT_PNG_EXACT),
              FENPLOT_OUTPUT_OK);
    auto shown = fenwin::read_window_pixels(VZGETGRAPHHWND(graph), fenwin::Area::Client);
    auto saved = fenwin::load_png(file("b"));
    ASSERT_TRUE(shown && saved);
    // No tolerance here, unlike for a vector picture: the fallback stores the window's own pixels.
    EXPECT_EQ(compare_pictures(*shown, *saved).disagreeing, 0);
    // A clear hides it: vectors again.
    VZCLEARWINDOW(graph);
    EXPECT_EQ(fenplot_save_graph(graph, file("d.svg").c_str(), FENPLOT_FORMAT_SVG),
              FENPLOT_OUTPUT_OK);
    VZCLOSEGRAPH(graph);
}

TEST_F(OutputTest, WithoutARecordingTheSaveGivesPixels) {
    VZGRAPH graph = open(120, 80, 1);
    ASSERT_NE(graph, nullptr);
    draw_scene(graph);
    // The call returns the previous setting: 1 shows that recording was on from the start, the 0
    // of the second call that it is now off.
    EXPECT_EQ(fenplot_set_recording(graph, 0), 1);
    EXPECT_EQ(fenplot_set_recording(graph, 0), 0);
    EXPECT_EQ(fenplot_save_graph(graph, file("a.svg").c_str(), FENPLOT_FORMAT_SVG),
              FENPLOT_OUTPUT_UNRECORDED);
    // Back on, the picture drawn meanwhile is not in the recording until a clear.
    EXPECT_EQ(fenplot_set_recording(graph, 1), 0);
    // Drawing after the switch is not enough: the recording would still lack the earlier part of
    // the picture, so the save keeps falling back to pixels.
    draw_scene(graph);
    EXPECT_EQ(fenplot_save_graph(graph, file("b.svg").c_str(), FENPLOT_FORMAT_SVG),
              FENPLOT_OUTPUT_UNRECORDED);
    // After a clear nothing drawn earlier is visible, so the recording can describe the whole
    // picture again.
    VZCLEARWINDOW(graph);
    draw_scene(graph);
    EXPECT_EQ(fenplot_save_graph(graph, file("c.svg").c_str(), FENPLOT_FORMAT_SVG),
              FENPLOT_OUTPUT_OK);
    VZCLOSEGRAPH(graph);

    // The default acts on graphs opened afterwards and also returns its previous value. It is put
    // back at the end because it outlives this test's graphs.
    EXPECT_EQ(fenplot_set_recording_default(0), 1);
    VZGRAPH quiet = open(120, 80, 2);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(fenplot_save_graph(quiet, file("d.pdf").c_str(), FENPLOT_FORMAT_PDF),
              FENPLOT_OUTPUT_UNRECORDED);
    VZCLOSEGRAPH(quiet);
    EXPECT_EQ(fenplot_set_recording_default(1), 0);
}

TEST_F(OutputTest, AResizedGraphSavesItsNewSize) {
    VZGRAPH graph = open(120, 80, 2);
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(VZRESIZE(graph, 0, 0, 300, 200));
    draw_scene(graph);
    // This fill lies wholly outside the old 120 x 80 area, so it would be missing if the save
    // still used the old size.
    VZGPFILL(graph, 250, 150, 290, 190, 0x0000FF, 1);
    ASSERT_EQ(fenplot_save_graph_scaled(graph, file("r.png").c_str(), FENPLOT_FORMAT_PNG, 2),
              FENPLOT_OUTPUT_OK);
    auto saved = fenwin::load_png(file("r.png"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), (fenwin::Size{2 * VZWINDOWWIDTH(graph), 2 * VZWINDOWHEIGHT(graph)}));
    // At scale 2 the saved pixel 540, 340 is the window point 270, 170, the middle of the fill
    // from 250, 150 to 290, 190.
    EXPECT_EQ(saved->pixel(540, 340), 0x0000FFu); // inside the fill drawn past the old size
    VZCLOSEGRAPH(graph);
}

TEST_F(OutputTest, BadInputIsRefusedAndWritesNothing) {
    VZGRAPH graph = open(120, 80, 2);
    ASSERT_NE(graph, nullptr);
    // The table below keeps pointers into this string, so it has to outlive the cases.
    const std::string ok = file("x.svg");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        VZGRAPH graph;
        const char* path;
        int format;
        double scale;
        // Each row breaks one thing and leaves the rest valid, so the expected code has a single
        // cause. Scale 300 makes the width 120 * 300 = 36000, beyond 32767, while scale 200 gives
        // 24000 and passes that limit, only to fail for lack of memory.
        int result;
    } const cases[] = {
        {"NULL graph", nullptr, ok.c_str(), FENPLOT_FORMAT_SVG, 1, FENPLOT_OUTPUT_NO_GRAPH},
        {"NULL path", graph, nullptr, FENPLOT_FORMAT_SVG, 1, FENPLOT_OUTPUT_BAD_PATH},
        {"empty path", graph, "", FENPLOT_FORMAT_SVG, 1, FENPLOT_OUTPUT_BAD_PATH},
        {"a folder", graph, m_folder.c_str(), FENPLOT_FORMAT_PDF, 1, FENPLOT_OUTPUT_BAD_PATH},
        {"missing folder", graph, "/nonexistent-folder/x.svg", FENPLOT_FORMAT_SVG, 1,
         FENPLOT_OUTPUT_CANNOT_WRITE},
        {"format 0", graph, ok.c_str(), 0, 1, FENPLOT_OUTPUT_BAD_FORMAT},
        {"format 5", graph, ok.c_str(), 5, 1, FENPLOT_OUTPUT_BAD_FORMAT},
        {"format -1", graph, ok.c_str(), -1, 1, FENPLOT_OUTPUT_BAD_FORMAT},
        {"scale 0", graph, ok.c_str(), FENPLOT_FORMAT_PNG, 0, FENPLOT_OUTPUT_BAD_SCALE},
        {"scale -1", graph, ok.c_str(), FENPLOT_FORMAT_PNG, -1, FENPLOT_OUTPUT_BAD_SCALE},
        {"scale NaN", graph, ok.c_str(), FENPLOT_FORMAT_PNG, std::nan(""),
         FENPLOT_OUTPUT_BAD_SCALE},
        {"scale inf", graph, ok.c_str(), FENPLOT_FORMAT_PNG, inf, FENPLOT_OUTPUT_BAD_SCALE},
        {"scale 1e300", graph, ok.c_str(), FENPLOT_FORMAT_PDF, 1e300, FENPLOT_OUTPUT_BAD_SCALE},
        {"beyond 32767 pixels", graph, ok.c_str(), FENPLOT_FORMAT_PNG_EXACT, 300,
         FENPLOT_OUTPUT_BAD_SCALE},
        // 24000 x 16000 pixels cannot be held in memory: out of memory, not "cannot write".
        {"a PNG too large for memory", graph, ok.c_str(), FENPLOT_FORMAT_PNG, 200,
         FENPLOT_OUTPUT_FAILED},
        {"an exact PNG too large for memory", graph, ok.c_str(), FENPLOT_FORMAT_PNG_EXACT, 200,
         FENPLOT_OUTPUT_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fenplot_save_graph_scaled(c.graph, c.path, c.format, c.scale), c.result);
        // Checked after every row, so a partial or temporary file left in the folder is blamed on
        // the case that made it.
        EXPECT_TRUE(fs::is_empty(m_folder));
        EXPECT_NE(fenplot_output_message(c.result), nullptr);
    }
    EXPECT_EQ(fenplot_set_recording(nullptr, 1), FENPLOT_OUTPUT_NO_GRAPH);
    // A closed graph's handle is no graph either.
    VZGRAPH closed = open(40, 30, 2);
    // The handle is not null but must be recognised as closed by both calls below.
    VZCLOSEGRAPH(closed);
    EXPECT_EQ(fenplot_save_graph(closed, ok.c_str(), FENPLOT_FORMAT_SVG), FENPLOT_OUTPUT_NO_GRAPH);
    EXPECT_EQ(fenplot_set_recording(closed, 1), FENPLOT_OUTPUT_NO_GRAPH);
    EXPECT_TRUE(fs::is_empty(m_folder));
    // A number that is no result code still gets a text, so callers can print the message without
    // checking for null.
    EXPECT_STREQ(fenplot_output_message(12345), "unknown result");
    // A folder that may not be written.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // An EXPECT, not an ASSERT, so the permissions are restored on the next line even when this
    // check fails. TearDown needs them to delete a file that was written after all.
    EXPECT_EQ(save_unprivileged(graph, ok, FENPLOT_FORMAT_PDF), FENPLOT_OUTPUT_CANNOT_WRITE);
    fs::permissions(m_folder, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(m_folder));
    VZCLOSEGRAPH(graph);
}

} // namespace
} // namespace fenplot::testing
