/*
 * Shows the about box on the headless backend and checks what was visible of it. A modal responder
 * set by the fixture runs while the box is up, copies captions, rectangles, texts and pixels into
 * m_seen, and answers with the OK button. The assertions therefore run after the box has closed
 * and work on those copies. Positions are written in dialog units and converted by to_pixels
 * before they are compared with windows or bitmap pixels. The last test calls the dialog procedure
 * directly, without a dialog.
 */
#include "core/about_box.h"
#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/library_module.h"

#include <fenwin/window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fenplot::core;

namespace {

// Dialog units to client pixels of the dialog.
fenwin::Point to_pixels(int x, int y) {
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. Multiplying before the integer division keeps the precision: with a base of 8 by 16,
    // (62, 92) becomes (124, 184).
    fenwin::Size base = fenwin::dialog_base_units();
    return {x * base.width / 4, y * base.height / 8};
}

// What the responder saw of the box while it was up.
struct Seen {
    // Stays 0 when no box came up, which is how the tests tell a refused call from a shown box.
    int asked = 0;
    // Only good for asking whether the window still exists once the responder has returned.
    FwWindow dialog = nullptr;
    FwWindow owner = nullptr;
    // Starts as true, so the check for a disabled owner fails if the responder never ran.
    bool owner_enabled = true;
    std::string caption;
    std::vector<int> buttons;
    fenwin::Rect ok_rect;
    fenwin::Rect credit_rect;
    std::string ok_text;
    std::string credit_text;
    // Null until the responder has run; the bitmap outlives the dialog it was read from.
    std::unique_ptr<fenwin::Bitmap> pixels;
};

class AboutBox : public testing::Test {
protected:
    // Runs once before the first test of the suite. The result is not looked at here; SetUp checks
    // the backend's name instead.
    static void SetUpTestSuite() { fenwin::use_backend("headless"); }

    void SetUp() override {
        // Only the headless backend asks the responder.
        if (fenwin::backend_name() != "headless") GTEST_SKIP() << "needs the headless backend";
        // The lambda keeps a pointer to this fixture object, so TearDown has to remove it before
        // the object goes away.
        fenwin::set_modal_responder([this](const fenwin::ModalRequest& request) {
            ++m_seen.asked;
            m_seen.dialog = request.dialog;
            m_seen.owner = request.owner;
            // Has to be read now: the owner is enabled again by the time show_about_box returns.
            m_seen.owner_enabled = fenwin::IsWindowEnabled(request.owner);
            m_seen.caption = request.caption;
            m_seen.buttons = request.buttons;
            // The controls exist only as long as the dialog does, so their rectangles and texts
            // are fetched here.
            FwWindow ok = fenwin::GetDlgItem(request.dialog, about_ok_id);
            FwWindow credit = fenwin::GetDlgItem(request.dialog, about_credit_id);
            fenwin::GetWindowRect(ok, &m_seen.ok_rect);
            fenwin::GetWindowRect(credit, &m_seen.credit_rect);
            m_seen.ok_text = fenwin::GetWindowText(ok);
            m_seen.credit_text = fenwin::GetWindowText(credit);
            m_seen.pixels = fenwin::read_window_pixels(request.dialog);
            fenwin::ModalAnswer answer;
            // Takes the place of a click on OK; the tests expect show_about_box to return 1 for
            // it.
            answer.button = about_ok_id;
            return answer;
        });
    }
    void TearDown() override {
        fenwin::set_modal_responder({});
        // Also covers a test that a failed assertion ended early, so that the next one does not
        // find a leftover graph as owner.
        set_current_graph(nullptr);
    }

    Seen m_seen;
};

// The far edges are converted from position plus size, so each edge is rounded once. The tolerance
// of one pixel absorbs what the integer division drops.
void expect_rect_at(const fenwin::Rect& rect, int x, int y, int width, int height) {
    fenwin::Point origin = to_pixels(x, y);
    fenwin::Point end = to_pixels(x + width, y + height);
    EXPECT_NEAR(rect.left, origin.x, 1);
    EXPECT_NEAR(rect.top, origin.y, 1);
    EXPECT_NEAR(rect.right, end.x, 1);
    EXPECT_NEAR(rect.bottom, end.y, 1);
}

// Whether some pixel of the rectangle (dialog units) differs from the
// background.
bool has_ink(const fenwin::Bitmap& pixels, int x, int y, int width, int height,
             fenwin::Color background) {
    // The end edges are excluded, and nothing is clipped to the bitmap: callers must pass areas
    // that lie inside the client area.
    fenwin::Point origin = to_pixels(x, y);
    fenwin::Point end = to_pixels(x + width, y + height);
    for (int py = origin.y; py < end.y; ++py)
        for (int px = origin.x; px < end.x; ++px)
            if (pixels.pixel(px, py) != background) return true;
    return false;
}

} // namespace

// Runs first in this binary, before any box of the library's module has been shown.
TEST_F(AboutBox, LibraryModuleNamedExplicitlyHasItsBox) {
    // The assertion below says most when the name was found; otherwise it only checks that
    // library_module() gives the same handle twice.
    FwModule library = fenwin::find_module("fenplot");
    if (!library) library = library_module();
    ASSERT_EQ(library, library_module());
    // With a repeated or shuffled run the resource may be there already, and the state this test
    // needs, a module still without it, can no longer be had.
    if (fenwin::find_dialog_resource(library, about_box_name))
        GTEST_SKIP() << "an earlier test showed the library's box already";
    EXPECT_EQ(show_about_box(library, "ABOUTBOX"), 1);
    EXPECT_EQ(m_seen.asked, 1);
    EXPECT_EQ(m_seen.caption, "About Vizbench ...");
}

TEST_F(AboutBox, LaidOutAsItsTemplateSaysAndClosedByOk) {
    // A null module leads to the library's own box. The name is in mixed case here and in upper or
    // lower case in other tests, so the lookup must ignore case.
    EXPECT_EQ(show_about_box(nullptr, "AboutBox"), 1);
    // Fatal, because without a shown box everything below would compare the defaults of Seen.
    ASSERT_EQ(m_seen.asked, 1);
    EXPECT_FALSE(fenwin::IsWindow(m_seen.dialog)) << "the box is gone after OK";
    EXPECT_EQ(m_seen.owner, nullptr);
    EXPECT_EQ(m_seen.caption, "About Vizbench ...");
    EXPECT_EQ(m_seen.buttons, std::vector<int>{about_ok_id});
    EXPECT_EQ(m_seen.ok_text, "OK");
    expect_rect_at(m_seen.ok_rect, 62, 92, 48, 17);
    expect_rect_at(m_seen.credit_rect, 7, 50, 152, 29);
    EXPECT_FALSE(m_seen.credit_text.empty());

    ASSERT_NE(m_seen.pixels, nullptr);
    const fenwin::Bitmap& pixels = *m_seen.pixels;
    // The client area is 168 by 115 units.
    fenwin::Point size = to_pixels(168, 115);
    EXPECT_NEAR(pixels.width(), size.x, 1);
    EXPECT_NEAR(pixels.height(), size.y, 1);
    // The bottom right corner serves as the background sample: the OK button ends at 109 of the
    // 115 vertical units, and the icons sit near the top.
    fenwin::Color background = pixels.pixel(pixels.width() - 1, pixels.height() - 1);

    // The texts are drawn inside their rectangles; the band between them stays
    // empty.
    struct Area {
        const char* what;
        int x, y, width, height;
        bool ink;
    } areas[] = {
        {"title", 4, 7, 83, 9, true},
        {"author line", 6, 16, 81, 9, true},
        {"version", 13, 29, 65, 8, true},
        {"credit", 7, 50, 152, 29, true},
        {"left of the version", 0, 29, 12, 8, false},
        {"right of the OK button", 112, 92, 50, 17, false},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.what);
        EXPECT_EQ(has_ink(pixels, area.x, area.y, area.width, area.height, background), area.ink);
    }

    // Two grey lines across the box, at 44 and 84 units.
    for (int line_y : {44, 84}) {
        SCOPED_TRACE(line_y);
        // 84 is the middle of the 168 units of width.
        fenwin::Point at = to_pixels(84, line_y);
        fenwin::Color line = pixels.pixel(at.x, at.y);
        EXPECT_NE(line, background);
        // The lowest byte is red, then green, then blue; equal channels make a grey.
        std::uint32_t red = line & 0xFF, green = (line >> 8) & 0xFF, blue = (line >> 16) & 0xFF;
        EXPECT_TRUE(red == green && green == blue) << std::hex << line;
        // Three pixels further down the background is back, so this is a thin line and not a
        // filled band.
        EXPECT_EQ(pixels.pixel(at.x, at.y + 3), background);
    }

    // Three "SKORP" icons; each shows its picture where no later one lies over
    // it.
    const fenwin::ResourceImage* icon = fenwin::find_icon_resource(library_module(), "SKORP");
    ASSERT_NE(icon, nullptr);
    // In drawing order: a later icon lies over an earlier one where they overlap.
    fenwin::Point places[] = {to_pixels(141, 23), to_pixels(102, 14), to_pixels(120, 6)};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        int compared = 0;
        int matching = 0;
        for (int y = 0; y < icon->height; ++y)
            for (int x = 0; x < icon->width; ++x) {
                std::uint32_t expected = icon->pixels[std::size_t(y * icon->width + x)];
                // A transparent pixel shows whatever lies beneath, so there is no colour to
                // expect.
                if (expected == fenwin::transparent_pixel) continue;
                int px = places[n].x + x;
                int py = places[n].y + y;
                bool covered = false;
                // The whole rectangle of a later icon counts as covering, its transparent pixels
                // included. That skips a few comparable pixels but never compares a hidden one.
                for (int later = n + 1; later < 3; ++later)
                    covered =
                        covered || (px >= places[later].x && px < places[later].x + icon->width &&
                                    py >= places[later].y && py < places[later].y + icon->height);
                if (covered || px >= pixels.width() || py >= pixels.height()) continue;
                ++compared;
                matching += pixels.pixel(px, py) == expected;
            }
        // Without this, an icon with no comparable pixel would pass with 0 equal to 0.
        EXPECT_GT(compared, 0);
        EXPECT_EQ(matching, compared);
    }
}

TEST_F(AboutBox, OwnedByTheCurrentGraphsWindow) {
    fenwin::WindowClass window_class;
    window_class.procedure = fenwin::DefWindowProc;
    window_class.class_name = "AboutBoxOwnerTest";
    fenwin::RegisterClass(window_class);
    FwWindow window = fenwin::CreateWindow("AboutBoxOwnerTest", "owner",
                                           fenwin::WS_OVERLAPPEDWINDOW | fenwin::WS_VISIBLE, 10, 10,
                                           400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    GraphRecord* graph = GraphRecord::create();
    ASSERT_NE(graph, nullptr);
    graph->window = window;
    set_current_graph(graph);

    EXPECT_EQ(show_about_box(nullptr, "ABOUTBOX"), 1);
    EXPECT_EQ(m_seen.asked, 1);
    EXPECT_EQ(m_seen.owner, window);
    EXPECT_FALSE(m_seen.owner_enabled) << "the box is modal";
    EXPECT_TRUE(fenwin::IsWindowEnabled(window));

    // The record stops being the current graph before it is disposed of, and it gives up the
    // window handle first, since the test destroys that window itself.
    set_current_graph(nullptr);
    graph->window = nullptr;
    GraphRecord::dispose(graph);
    fenwin::DestroyWindow(window);
}

TEST_F(AboutBox, MissingDialogOrModuleShowsNothing) {
    EXPECT_EQ(show_about_box(nullptr, "NOSUCHBOX"), -1);
    EXPECT_EQ(show_about_box(nullptr, ""), -1);
    FwModule other = fenwin::create_module("about-box-test");
    ASSERT_NE(other, nullptr);
    // Another module has no about box of its own until one is added.
    EXPECT_EQ(show_about_box(other, "ABOUTBOX"), -1);
    ASSERT_TRUE(add_about_box_resource(other));
    EXPECT_EQ(show_about_box(other, "aboutbox"), 1);
    fenwin::destroy_module(other);
    // Of the four calls only the one after add_about_box_resource reached the responder; the three
    // that returned -1 opened nothing.
    EXPECT_EQ(m_seen.asked, 1);
}

TEST(AboutBoxProcedure, ClosesOnOkAndCancelOnly) {
    struct Case {
        std::uint32_t message;
        fenwin::WParam wparam;
        bool handled;
    } cases[] = {
        {fenwin::WM_INITDIALOG, 0, true},
        {fenwin::WM_COMMAND, fenwin::IDOK, true},
        {fenwin::WM_COMMAND, fenwin::IDCANCEL, true},
        {fenwin::WM_COMMAND, 3, false},
        {fenwin::WM_PAINT, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.wparam);
        // The expected value is whether the message counts as handled. A command with id 3 is
        // neither OK nor Cancel and is left alone, as is painting.
        EXPECT_EQ(about_box_procedure(nullptr, c.message, c.wparam, 0), c.handled);
    }
}
