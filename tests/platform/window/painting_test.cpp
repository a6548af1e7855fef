// Paint messages, the update rectangle, window device contexts and their clipping.
#include "window/window_fixture.h"

#include <chrono>

namespace fenwin::testing {
namespace {

// One copy of the record for each WM_PAINT, taken after BeginPaint has filled it in. Together with
// paint_color this is how the tests talk to painting_procedure, and SetUp resets both.
std::vector<PaintRecord> paints;
Color paint_color = rgb(255, 0, 0);

// Paints its whole client area in paint_color; the clip decides what changes.
LResult painting_procedure(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_PAINT) {
        PaintRecord record;
        FwDC dc = BeginPaint(window, &record);
        paints.push_back(record);
        Rect client;
        GetClientRect(window, &client);
        if (dc) dc->fill_rect(client, paint_color, RasterMode::Copy);
        EndPaint(window, &record);
        return 0;
    }
    return logging_procedure(window, message, wparam, lparam);
}

class PaintingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The fixture is built anew for each test, but the window class stays registered in the
        // process, hence the static flag. It holds the call's result, so after a failed
        // registration the next test tries again.
        static bool registered = false;
        if (!registered) {
            WindowClass c;
            c.class_name = "Painter";
            c.procedure = painting_procedure;
            c.background = rgb(255, 255, 255);
            registered = RegisterClass(c);
        }
        paints.clear();
        paint_color = rgb(255, 0, 0);
    }
    FwWindow make_painter(int width = 120, int height = 100) {
        // A popup without caption or frame, so the client area is as large as the window and the
        // tests can use width and height directly as paint bounds.
        FwWindow w = CreateWindow("Painter", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                  nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(w);
        return w;
    }
};

TEST_F(PaintingTest, PaintComesWhenTheQueueIsEmptyWithTheUpdateRectangle) {
    FwWindow w = make_painter();
    // Uses up the first paint of a new window, which covers the whole client area, so that the
    // later steps see only their own invalidations.
    pump_messages();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].left, 0);
    EXPECT_EQ(paints[0].right, 120);
    EXPECT_EQ(paints[0].bottom, 100);

    paints.clear();
    Rect a{10, 10, 20, 30}, b{40, 5, 50, 12};
    InvalidateRect(w, &a, false);
    InvalidateRect(w, &b, false);
    // Posted after both invalidations and still fetched before the paint they cause: the order of
    // the calls does not decide.
    PostMessage(w, WM_USER, 0, 0);
    Msg first, second;
    ASSERT_TRUE(PeekMessage(&first, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(first.message, WM_USER); // posted messages before paints
    ASSERT_TRUE(PeekMessage(&second, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(second.message, WM_PAINT);
    DispatchMessage(&second);
    ASSERT_EQ(paints.size(), 1u);
    // The record holds the bounds of both rectangles at offset 4.
    const auto* raw = reinterpret_cast<const std::int16_t*>(
        reinterpret_cast<const unsigned char*>(&paints[0]) + 4);
    // The bounds take the outermost edge of a and b on each side: left min(10, 40), top min(10,
    // 5), right max(20, 50), bottom max(30, 12).
    EXPECT_EQ(raw[0], 10);
    EXPECT_EQ(raw[1], 5);
    EXPECT_EQ(raw[2], 50);
    EXPECT_EQ(raw[3], 30);
    // Only the invalid pixels were painted, though the whole client area was filled.
    EXPECT_EQ(shown_pixel(w, 15, 20), rgb(255, 0, 0));
    EXPECT_EQ(shown_pixel(w, 30, 20), rgb(255, 0, 0)); // from the first, full paint
    // A new colour tells this paint from the red already there. Only a is invalid now, so (15, 20)
    // turns blue while (30, 20), outside a, stays red although the fill covers it.
    paint_color = rgb(0, 0, 255);
    InvalidateRect(w, &a, false);
    pump_messages();
    EXPECT_EQ(shown_pixel(w, 15, 20), rgb(0, 0, 255));
    EXPECT_EQ(shown_pixel(w, 30, 20), rgb(255, 0, 0));
    Rect left;
    // EndPaint has validated the window, so neither an update rectangle nor another paint message
    // may remain.
    EXPECT_FALSE(GetUpdateRect(w, &left, false));
    EXPECT_FALSE(PeekMessage(&first, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnceOnlyWhenInvalid) {
    FwWindow w = make_painter();
    pump_messages();
    paints.clear();
    // Nothing is invalid after the pump, so no paint may come. After the invalidation below, the
    // same call must run the procedure before it returns, since nothing pumps in between.
    UpdateWindow(w);
    EXPECT_TRUE(paints.empty());
    InvalidateRect(w, nullptr, true);
    UpdateWindow(w);
    EXPECT_EQ(paints.size(), 1u);
    Msg msg;
    // The filter lets only paint messages through; finding none shows that the direct paint used
    // up the request.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

// Which of a parent's and its children's pixels a fill through each DC reaches.
TEST_F(PaintingTest, WindowDcsAreClippedBySiblingsAndChildren) {
    // The two flags state the expected result: whether a fill through the parent's context covers
    // its children, and whether the lower child's fill covers the part that the upper child
    // overlaps.
    struct Case {
        const char* what;
        std::uint32_t parent_style;
        std::uint32_t lower_style;
        bool parent_reaches_child;
        bool lower_reaches_overlap;
    };
    const Case cases[] = {
        {"no clipping styles", 0, 0, true, true},
        {"clip children", WS_CLIPCHILDREN, 0, false, true},
        {"clip siblings", 0, WS_CLIPSIBLINGS, true, false},
        {"both", WS_CLIPCHILDREN, WS_CLIPSIBLINGS, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FwWindow parent = CreateWindow("LogWindow", "", WS_POPUP | WS_VISIBLE | c.parent_style, 0,
                                       0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(parent);
        // Lower child at 10..50, upper child at 30..70 on top of it.
        FwWindow lower = make_child(parent, {10, 10, 50, 50}, WS_VISIBLE | c.lower_style);
        FwWindow upper = make_child(parent, {30, 30, 70, 70}, WS_VISIBLE);
        // Delivers the first paints now, so that none of them lands on top of the fills below.
        pump_messages();

        // The upper child is filled first and the lower one second, so blue in the overlap can
        // only mean that the lower child drew over its sibling. In the reverse order the green
        // fill would cover the overlap in every case.
        FwDC upper_dc = GetDC(upper);
        upper_dc->fill_rect({0, 0, 40, 40}, rgb(0, 255, 0), RasterMode::Copy);
        ReleaseDC(upper, upper_dc);
        FwDC lower_dc = GetDC(lower);
        lower_dc->fill_rect({0, 0, 40, 40}, rgb(0, 0, 255), RasterMode::Copy);
        ReleaseDC(lower, lower_dc);
        // (35, 35) in the parent is inside both children.
        EXPECT_EQ(shown_pixel(parent, 35, 35),
                  c.lower_reaches_overlap ? rgb(0, 0, 255) : rgb(0, 255, 0));
        // Inside the lower child only, so it is blue whatever the clipping styles.
        EXPECT_EQ(shown_pixel(parent, 15, 15), rgb(0, 0, 255));

        FwDC parent_dc = GetDC(parent);
        parent_dc->fill_rect({0, 0, 100, 100}, rgb(255, 0, 0), RasterMode::Copy);
        ReleaseDC(parent, parent_dc);
        EXPECT_EQ(shown_pixel(parent, 5, 5), rgb(255, 0, 0));
        // (60, 60) lies only in the upper child and (15, 15) only in the lower one, so both
        // children are checked against the parent's fill; (5, 5) above lies in neither.
        EXPECT_EQ(shown_pixel(parent, 60, 60) == rgb(255, 0, 0), c.parent_reaches_child);
        EXPECT_EQ(shown_pixel(parent, 15, 15) == rgb(255, 0, 0), c.parent_reaches_child);
        // A hidden child is no obstacle and draws nowhere.
        ShowWindow(upper, SW_HIDE);
        FwDC hidden_dc = GetDC(upper);
        hidden_dc->fill_rect({0, 0, 40, 40}, rgb(1, 2, 3), RasterMode::Copy);
        ReleaseDC(upper, hidden_dc);
        // No other fill in this test uses this colour, so finding it would mean that the hidden
        // child had drawn.
        EXPECT_NE(shown_pixel(parent, 60, 60), rgb(1, 2, 3));
        DestroyWindow(parent);
    }
}

TEST_F(PaintingTest, OwnDcKeepsItsObjectsForTheWindowsLife) {
    FwWindow top = make_top();
    FwWindow own = make_child(top, {0, 0, 50, 50}, WS_VISIBLE, "LogOwnDc");
    FwDC first = GetDC(own);
    ASSERT_TRUE(first);
    // Pen and text colour are set to unusual values, so that finding them again after the release
    // shows the context was kept and not reset.
    auto pen = Pen::create(PenStyle::Dash, 1, rgb(1, 2, 3));
    first->select(pen.get());
    first->set_text_color(rgb(9, 8, 7));
    ReleaseDC(own, first);
    PaintRecord record;
    FwDC painting = BeginPaint(own, &record);
    // Painting uses the window's one context as well, not a separate one.
    EXPECT_EQ(painting, first);
    EndPaint(own, &record);
    FwDC again = GetDC(own);
    EXPECT_EQ(again, first);
    EXPECT_EQ(&again->pen(), pen.get());
    EXPECT_EQ(again->text_color(), rgb(9, 8, 7));
    // The pen is a local object and dies when the test ends, while the window and its context last
    // until the fixture's tear-down. Selecting the stock pen keeps the context from pointing at a
    // destroyed pen.
    again->select(&DeviceContext::stock_black_pen());

    // An ordinary class hands out a fresh context each time.
    FwWindow plain = make_child(top, {50, 0, 100, 50});
    FwDC a = GetDC(plain);
    // Taken while a is still held, so the two must be different objects. Each can be released
    // once; the second release of b returns 0.
    FwDC b = GetDC(plain);
    EXPECT_NE(a, b);
    EXPECT_EQ(ReleaseDC(plain, a), 1);
    EXPECT_EQ(ReleaseDC(plain, b), 1);
    EXPECT_EQ(ReleaseDC(plain, b), 0);
}

TEST_F(PaintingTest, ResizedWindowsRepaintAndDcsFollow) {
    FwWindow top = make_top(200, 150);
    FwWindow own = make_child(top, {0, 0, 50, 50}, WS_VISIBLE, "LogOwnDc");
    // Fetched before the moves and used after them without a new GetDC: the context must follow
    // its window to the new place.
    FwDC dc = GetDC(own);
    ASSERT_TRUE(MoveWindow(top, 10, 10, 400, 300, true));
    ASSERT_TRUE(MoveWindow(own, 100, 100, 50, 50, true));
    pump_messages();
    dc->fill_rect({0, 0, 50, 50}, rgb(0, 200, 0), RasterMode::Copy);
    // The child now starts at (100, 100), so this is its own pixel (20, 20).
    EXPECT_EQ(shown_pixel(top, 120, 120), rgb(0, 200, 0));
    EXPECT_EQ(shown_pixel(own, 0, 0), rgb(0, 200, 0));
    // This point lay inside the child before the move; a context still tied to the old place would
    // have drawn here.
    EXPECT_NE(shown_pixel(top, 20, 20), rgb(0, 200, 0));
}

// Headless, showing a frame at once never waits for a display.
// Headless, a frame is painted when the window's pixels are read: the caption then shows
// the window's latest text, and the client area is what the window painted.
TEST_F(PaintingTest, HeadlessFramesShowTheirLatestStateWhenRead) {
    FwWindow w = make_top(200, 150);
    pump_messages();
    auto first = read_window_pixels(w, Area::Window);
    ASSERT_TRUE(first);
    ASSERT_TRUE(SetWindowText(w, "A much longer caption than before"));
    pump_messages();
    auto second = read_window_pixels(w, Area::Window);
    ASSERT_TRUE(second);
    // Frame 4 pixels, caption 20 below it; the client area starts at y 24.
    int caption_changes = 0, client_changes = 0;
    // Compares the two pictures pixel by pixel and counts the changes in the caption band apart
    // from those in the client area, leaving out the 4 pixel frame.
    for (int y = 0; y < first->height(); ++y)
        for (int x = 0; x < first->width(); ++x) {
            const bool changed = first->pixel(x, y) != second->pixel(x, y);
            if (y >= 4 && y < 24) caption_changes += changed;
            if (y >= 24 && x >= 4 && x < first->width() - 4 && y < first->height() - 4)
                client_changes += changed;
        }
    EXPECT_GT(caption_changes, 20) << "the new caption text is drawn";
    EXPECT_EQ(client_changes, 0);
    // The caption bar has its colour, not the empty framebuffer's.
    EXPECT_NE(second->pixel(100, 6), first->pixel(100, 60));
}

TEST_F(PaintingTest, HeadlessPresentsDoNotWait) {
    FwWindow top = make_top(200, 150);
    FwDC dc = GetDC(top);
    auto start = std::chrono::steady_clock::now();
    // Waiting for a 60 Hz display would take about a second for 60 frames, far beyond the 200
    // milliseconds allowed. The bar moves by one pixel each time, so every frame has something new
    // to show.
    for (int frame = 0; frame < 60; ++frame) {
        dc->fill_rect({frame, 0, frame + 10, 10}, rgb(0, 0, frame), RasterMode::Copy);
        present_dc_now(dc);
    }
    ReleaseDC(top, dc);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(backend_presents());
}

// Counters of the two procedures below. They outlive a test, so the test sets them to 0 before it
// creates the windows.
int lazy_paints = 0;
int eager_paints = 0;
LResult lazy(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_PAINT) {
        ++lazy_paints; // never validates
        return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
}
LResult eager(FwWindow window, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_PAINT) {
        PaintRecord record;
        // The begin and end pair validates the window. The invalidation comes after it, so it
        // counts as a new request and is not cleared along with the old one.
        BeginPaint(window, &record);
        EndPaint(window, &record);
        // Paints 1 and 2 ask for another, paint 3 does not, so the pump ends with a count of 3.
        if (++eager_paints < 3) InvalidateRect(window, nullptr, false); // asks for the next frame
        return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

TEST_F(PaintingTest, APaintThatDoesNotPaintIsNotRepeatedButNewInvalidationsAre) {
    WindowClass c;
    c.class_name = "Lazy";
    c.procedure = lazy;
    RegisterClass(c); // an earlier test in this process may have registered it
    c.class_name = "Eager";
    c.procedure = eager;
    RegisterClass(c);
    lazy_paints = eager_paints = 0;
    for (const char* name : {"Lazy", "Eager"}) {
        m_windows.push_back(CreateWindow(name, "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                         nullptr, nullptr, nullptr));
    }
    // One pump serves both windows. If the paint that Lazy leaves unvalidated were sent again and
    // again, its count would pass 1.
    pump_messages();
    EXPECT_EQ(lazy_paints, 1);
    EXPECT_EQ(eager_paints, 3);
}

} // namespace
} // namespace fenwin::testing
