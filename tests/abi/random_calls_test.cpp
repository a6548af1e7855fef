// Thousands of seeded random calls of drawing and setting exports, with random and extreme
// arguments, over live headless graphs: the run must end without a crash, an escaped
// exception, a sanitizer report or a leak. Set ABI_STRESS_TRACE=1 to print every call
// (seed, number, export) before it is made, to replay a failing one, and ABI_STRESS_SEEDS=n
// to run n more seeds.

#include "abi_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

namespace fenplot::abi {
namespace {

// The fixed seeds, then as many more as ABI_STRESS_SEEDS asks for.
std::vector<unsigned> stress_seeds(std::vector<unsigned> seeds) {
    // An unset variable, or text that does not start with a number, gives 0 extra seeds, and a
    // negative number skips the loop. A value of 3 appends 1000, 1001 and 1002.
    const char* more = std::getenv("ABI_STRESS_SEEDS");
    const int count = more ? std::atoi(more) : 0;
    for (int i = 0; i < count; ++i) seeds.push_back(1000u + unsigned(i));
    return seeds;
}

// Random arguments: ordinary values most of the time, extreme ones, raw bits and odd texts
// now and then. How far the ordinary values spread is the run's own.
struct RandomArguments {
    struct Spread {
        int int_kinds; // 4: ordinary integers half the time, 3: a third of the time
        int int_count; // ordinary integers are int_low .. int_low + int_count - 1
        int int_low;
        double real_span; // ordinary reals lie within half of this either side of 0
    };

    explicit RandomArguments(Spread s) : spread(s) {}

    // A seed replays the same run only while the draws keep their number and order, so adding or
    // removing one draw changes everything after it. The helpers below derive their values from
    // the raw output themselves, because the results of the standard distributions differ between
    // library implementations.
    std::mt19937 rng;
    Spread spread;

    // Gives 0 to n - 1. n must be positive, since 0 would divide by zero; callers check for empty
    // lists first.
    int below(int n) { return int(rng() % unsigned(n)); }

    // With int_kinds 4, a quarter of the values are extreme, a quarter are raw 16-bit patterns and
    // half are ordinary; with 3, each sort gets a third.
    std::int16_t any_int() {
        switch (below(spread.int_kinds)) {
        case 0:
            return extreme_ints[below(int(std::size(extreme_ints)))];
        case 1:
            return std::int16_t(std::uint16_t(rng()));
        default:
            return std::int16_t(below(spread.int_count) + spread.int_low);
        }
    }
    // Both ends are included: small_int(-80, 80) adds 0 to 160 to -80.
    std::int16_t small_int(int low, int high) { return std::int16_t(low + below(high - low + 1)); }
    // Two times in three a plain 0 or 1, otherwise any 16-bit pattern.
    std::uint16_t any_word() { return below(3) ? std::uint16_t(below(2)) : std::uint16_t(rng()); }
    // One time in four the top byte is filled as well, beyond the 24 bits of an ordinary colour.
    VZCOLOR any_color() { return below(4) ? VZCOLOR(rng() & 0xFFFFFF) : VZCOLOR(rng()); }
    double any_real() {
        switch (below(4)) {
        case 0:
            return extreme_reals[below(int(std::size(extreme_reals)))];
        case 1:
            // Exponents run from -1074 to 1025, applied to a signed 32-bit integer. The results
            // reach from subnormal numbers (1 * 2^-1074 is the smallest double above 0) to
            // infinity when a large integer meets a large exponent.
            return std::ldexp(double(std::int32_t(rng())), below(2100) - 1074);
        default:
            // The quotient lies in 0 up to but not including 1, so a span of 2000 gives -1000 up
            // to just under 1000.
            return (double(rng()) / 4294967296.0 - 0.5) * spread.real_span;
        }
    }
    // A text from the odd ones, or random bytes of random length.
    std::string any_text() {
        if (below(3) == 0) return odd_texts()[std::size_t(below(int(odd_texts().size())))];
        std::string text(std::size_t(below(300)), ' ');
        // Bytes run from 1 to 255. Without a zero byte, c_str() hands over the full random length,
        // which may also be 0.
        for (char& c : text) c = char(1 + below(255));
        return text;
    }
};

// Keeps a list of live handles beside the library and draws arguments from it, so calls mostly
// meet real graphs and images. The lists must follow each close and clear at once, or a later call
// would be given a handle that is gone.
class RandomCalls : public LiveGraph, protected RandomArguments {
protected:
    // Ordinary integers run from -20 to 319, so with a graph 200 wide they fall inside it, just
    // before it and beyond it.
    RandomCalls() : RandomArguments({4, 340, -20, 2000.0}) {}

    // The graphs calls go to: the fixture's graph, up to three more, and sometimes NULL.
    std::vector<VZGRAPH> graphs;
    // The graph each one was opened inside (NULL: on the parent window); a graph closes
    // with the graphs inside it.
    std::vector<VZGRAPH> insides;
    // Handles this test must clear itself. They are kept apart from the graphs, since an image
    // stays usable after its graph has closed.
    std::vector<VZIMAGE> images;

    // The list must not be empty here. run_seed puts m_graph at index 0, and the close entry does
    // not pick that index.
    VZGRAPH target() {
        if (below(50) == 0) return nullptr;
        return graphs[std::size_t(below(int(graphs.size())))];
    }

    // The name appears in the trace and in failure messages, so a failing call can be found again
    // from its seed and number.
    struct Call {
        const char* name;
        std::function<void()> run;
    };

    // The lambdas draw their arguments when they run, not when the table is built. run_seed picks
    // entries by index, so adding, removing or moving one changes what each seed does.
    std::vector<Call> calls() {
        return {
            {"VZSETDRAWINGMODE",
             [this] { VZSETDRAWINGMODE(target(), below(4) ? small_int(0, 5) : any_int()); }},
            {"VZTEXTCOLOR", [this] { VZTEXTCOLOR(target(), any_color()); }},
            {"VZFONT",
             [this] {
                 VZFONT(target(), any_int(), any_int(), below(3) ? small_int(-80, 80) : any_int());
             }},
            {"VZFONT2",
             [this] {
                 VZFONT2(target(), any_int(), small_int(0, 5), small_int(-60, 60), any_int());
             }},
            {"VZBACKCOLOR", [this] { VZBACKCOLOR(target(), any_color()); }},
            {"VZGRAPHCOLOR", [this] { VZGRAPHCOLOR(target(), any_color()); }},
            {"VZWRITEMODE",
             [this] { VZWRITEMODE(target(), below(2) ? small_int(0, 6) : any_int()); }},
            {"VZPEN",
             [this] {
                 VZPEN(target(), any_color(), any_int(), below(2) ? small_int(-5, 40) : any_int());
             }},
            {"VZDEFAULTS", [this] { VZDEFAULTS(target()); }},
            {"VZCLEARWINDOW", [this] { VZCLEARWINDOW(target()); }},
            {"VZSKORPSTYLE", [this] { VZSKORPSTYLE(target(), any_int()); }},
            {"VZGPFILL",
             [this] {
                 VZGPFILL(target(), any_int(), any_int(), any_int(), any_int(), any_color(),
                          any_int());
             }},
            {"VZGPPIXEL", [this] { VZGPPIXEL(target(), any_int(), any_int()); }},
            {"VZGPCOLORPIXEL",
             [this] { VZGPCOLORPIXEL(target(), any_int(), any_int(), any_color()); }},
            {"VZGPLINE",
             [this] { VZGPLINE(target(), any_int(), any_int(), any_int(), any_int()); }},
            {"VZGPRECTANGLE",
             [this] {
                 VZGPRECTANGLE(target(), any_int(), any_int(), any_int(), any_int(), any_word());
             }},
            {"VZGPCIRCLE",
             [this] {
                 VZGPCIRCLE(target(), any_int(), any_int(),
                            below(2) ? small_int(-300, 300) : any_int(), any_word());
             }},
            {"VZGPPOLY",
             [this] {
                 // Two thirds of the polygons have under 40 points, the rest up to 2999.
                 const int count = below(3) ? below(40) : below(3000);
                 // Two coordinates per point and one spare pair, so data() points to real storage
                 // even for 0 points.
                 std::vector<std::int16_t> points(std::size_t(2 * count + 2));
                 for (auto& p : points) p = any_int();
                 // One time in ten the sign of another draw decides whether the count is passed
                 // negated; the buffer still has the size of the positive count.
                 VZGPPOLY(target(),
                          below(10)       ? std::int16_t(count)
                          : any_int() < 0 ? std::int16_t(-count)
                                          : std::int16_t(count),
                          points.data(), any_word());
             }},
            {"VZGPTEXT", [this] { VZGPTEXT(target(), any_int(), any_int(), any_text().c_str()); }},
            {"VZTEXTJUSTIFIED", [this] { VZTEXTJUSTIFIED(target(), any_int()); }},
            {"VZGETIMAGE",
             [this] {
                 // The first corner is drawn once and reused, so the second lies 0 to 119 further
                 // on. Near the upper end the sum wraps in 16 bits: 32767 + 1 becomes -32768,
                 // which gives corners in reversed order.
                 const std::int16_t x = any_int(), y = any_int();
                 VZIMAGE image = VZGETIMAGE(target(), x, y, std::int16_t(x + below(120)),
                                            std::int16_t(y + below(120)));
                 // A refused image comes back null and is left out, so the list holds only images
                 // that must be cleared.
                 if (image) images.push_back(image);
             }},
            {"VZPUTIMAGE",
             [this] {
                 // Null while no image exists, and one time in eight otherwise. The emptiness test
                 // has to come first, because below(0) would divide by zero.
                 VZIMAGE image = images.empty() || below(8) == 0
                                     ? nullptr
                                     : images[std::size_t(below(int(images.size())))];
                 VZPUTIMAGE(target(), any_int(), any_int(), image, any_int());
             }},
            {"VZCLEARIMAGE",
             [this] {
                 // With nothing to clear, the null case is exercised instead, and the index draw
                 // below is not reached with an empty list.
                 if (images.empty()) return VZCLEARIMAGE(nullptr);
                 const std::size_t i = std::size_t(below(int(images.size())));
                 VZCLEARIMAGE(images[i]);
                 // Forgotten together with the clearing, so that neither VZPUTIMAGE nor the end of
                 // the run uses the handle again.
                 images.erase(images.begin() + std::ptrdiff_t(i));
             }},
            {"VZSCROLLRECT",
             [this] {
                 VZSCROLLRECT(target(), any_int(), any_int(), any_int(), any_int(), any_int(),
                              any_int());
             }},
            {"VZSCROLLWINDOW", [this] { VZSCROLLWINDOW(target(), any_int(), any_int()); }},
            {"VZDISPATCHTOWINDOW", [this] { VZDISPATCHTOWINDOW(target()); }},
            {"VZDISPATCHTORECT",
             [this] { VZDISPATCHTORECT(target(), any_int(), any_int(), any_int(), any_int()); }},
            {"VZREDRAWTOWINDOW", [this] { VZREDRAWTOWINDOW(target()); }},
            {"VZREDRAWTORECT",
             [this] { VZREDRAWTORECT(target(), any_int(), any_int(), any_int(), any_int()); }},
            {"VZRESIZE",
             [this] {
                 // One draw decides for both sizes, so they are extreme together. The ordinary
                 // range of -300 to 300 includes zero and negative sizes.
                 const bool extreme = below(10) == 0;
                 VZRESIZE(target(), any_int(), any_int(),
                          extreme ? any_int() : small_int(-300, 300),
                          extreme ? any_int() : small_int(-300, 300));
             }},
            {"VZSHOWGRAPH", [this] { VZSHOWGRAPH(target()); }},
            {"VZHIDEGRAPH", [this] { VZHIDEGRAPH(target()); }},
            {"VZSETMOUSESHAPE", [this] { VZSETMOUSESHAPE(target(), any_int()); }},
            {"VZSETWAITING", [this] { VZSETWAITING(target(), any_word()); }},
            {"VZGETPAINTINFO",
             [this] {
                 VZPAINTINFO info;
                 VZGETPAINTINFO(target(), below(5) ? &info : nullptr);
             }},
            {"VZGETMOUSEPOS",
             [this] {
                 std::int16_t p[2];
                 VZGETMOUSEPOS(target(), below(5) ? p : nullptr);
             }},
            {"VZCELLWIDTH",
             [this] {
                 // Each of the four calls draws its own target, so one step may touch different
                 // graphs.
                 VZCELLWIDTH(target());
                 VZCELLHEIGHT(target());
                 VZENDTEXTX(target());
                 VZENDTEXTY(target());
             }},
            {"VZSETMESSAGEROUTE",
             [this] { VZSETMESSAGEROUTE(target(), below(2) ? nullptr : m_parent); }},
            {"VZSETRANGES",
             [this] { VZSETRANGES(target(), any_real(), any_real(), any_real(), any_real()); }},
            {"VZSETRANGES3",
             [this] {
                 VZSETRANGES3(target(), any_real(), any_real(), any_real(), any_real(), any_real(),
                              any_real());
             }},
            {"VZSETORIGIN", [this] { VZSETORIGIN(target(), any_real(), any_real()); }},
            {"VZSETORIGIN3",
             [this] { VZSETORIGIN3(target(), any_real(), any_real(), any_real()); }},
            {"VZSETVIEWANGLES", [this] { VZSETVIEWANGLES(target(), any_real(), any_real()); }},
            {"VZSETVIEW2D", [this] { VZSETVIEW2D(target()); }},
            {"VZSETVIEW3D", [this] { VZSETVIEW3D(target()); }},
            {"VZSETCOLORS",
             [this] { VZSETCOLORS(target(), any_color(), any_color(), any_color(), any_color()); }},
            {"VZSETMARGINS",
             [this] { VZSETMARGINS(target(), any_int(), any_int(), any_int(), any_int()); }},
            {"VZSETGRAPHPARAM",
             [this] {
                 VZSETGRAPHPARAM(target(), below(4) ? small_int(-2, 300) : any_int(), any_int());
             }},
            {"VZGETGRAPHPARAM", [this] { VZGETGRAPHPARAM(target(), any_int()); }},
            {"VZSETSCALES", [this] { VZSETSCALES(target()); }},
            {"VZSETSCALESABS", [this] { VZSETSCALESABS(target()); }},
            {"VZUSERTOWINDOWX",
             [this] {
                 VZUSERTOWINDOWX(target(), any_real(), any_real());
                 VZUSERTOWINDOWY(target(), any_real(), any_real());
             }},
            {"VZUSERTOWINDOWX3",
             [this] {
                 VZUSERTOWINDOWX3(target(), any_real(), any_real(), any_real());
                 VZUSERTOWINDOWY3(target(), any_real(), any_real(), any_real());
             }},
            {"VZWINDOWTOUSERX",
             [this] {
                 VZWINDOWTOUSERX(target(), any_int(), any_int());
                 VZWINDOWTOUSERY(target(), any_int(), any_int());
             }},
            {"VZWINDOWTOUSERXBYVAR",
             [this] {
                 double r;
                 VZWINDOWTOUSERXBYVAR(target(), any_int(), any_int(), &r);
                 VZWINDOWTOUSERYBYVAR(target(), any_int(), any_int(), below(2) ? &r : nullptr);
             }},
            {"VZSETLABELSETTINGS",
             [this] {
                 // The seventh member takes 32 raw bits, while the others get 16-bit values. The
                 // order of the list must match the order of the members.
                 VZLABELSETTINGS r{any_int(), any_int(),           any_int(), any_int(), any_int(),
                                   any_int(), std::int32_t(rng()), any_int(), any_int(), any_int(),
                                   any_int()};
                 VZSETLABELSETTINGS(target(), below(3) ? small_int(0, 9) : any_int(),
                                    below(10) ? &r : nullptr);
             }},
            {"VZGETLABELSETTINGS",
             [this] {
                 VZLABELSETTINGS r{any_int(), any_int(),           any_int(), any_int(), any_int(),
                                   any_int(), std::int32_t(rng()), any_int(), any_int(), any_int(),
                                   any_int()};
                 VZGETLABELSETTINGS(target(), below(3) ? small_int(0, 9) : any_int(),
                                    below(10) ? &r : nullptr);
             }},
            {"VZSETGRAPHCOLOR",
             [this] {
                 VZSETGRAPHCOLOR(target(), below(20) ? small_int(1, 19) : any_int(), any_color());
             }},
            {"VZGETGRAPHCOLOR",
             [this] { VZGETGRAPHCOLOR(target(), below(20) ? small_int(1, 19) : any_int()); }},
            {"VZGETACTUALZOOM",
             [this] {
                 VZACTUALZOOM z;
                 VZGETACTUALZOOM(target(), below(5) ? &z : nullptr);
             }},
            {"VZADDPARALIST",
             [this] { VZADDPARALIST(target(), below(2) ? "p" : any_text().c_str(), any_real()); }},
            {"VZSETPARAVALUE", [this] { VZSETPARAVALUE(target(), "p", any_real()); }},
            {"VZCLEARPARALIST",
             [this] {
                 // Acts on a quarter of its picks, so the parameter p tends to stay listed long
                 // enough for the expressions that use it.
                 if (below(4) == 0) VZCLEARPARALIST(target());
             }},
            {"VZCOMPILEPARALIST", [this] { VZCOMPILEPARALIST(target()); }},
            {"VZCOMPILEEX0",
             [this] { VZCOMPILEEX0(target(), below(2) ? "p*sin(2)" : any_text().c_str()); }},
            {"VZEVALUATEEX0BYVAR",
             [this] {
                 double r;
                 // The temporary text lives until the end of the full expression, so its c_str()
                 // stays valid throughout the call.
                 VZEVALUATEEX0BYVAR(target(), below(2) ? "p/0+1" : any_text().c_str(),
                                    below(2) ? &r : nullptr);
             }},
            {"input",
             [this] {
                 // All the input goes to the window of one target, and the pump delivers it within
                 // this step instead of leaving it for the periodic pump in run_seed.
                 FwWindow window = VZGETGRAPHHWND(target());
                 fenwin_inject_mouse_move(window, any_int(), any_int());
                 fenwin_inject_mouse_button(window, below(3), below(2), any_int(), any_int());
                 fenwin_invalidate(window);
                 fenwin_pump();
             }},
            {"VZOPENGRAPH",
             [this] {
                 if (graphs.size() >= 5) return;
                 // As with resizing, one draw makes both sizes extreme; otherwise they lie within
                 // -200 to 200.
                 const bool extreme = below(8) == 0;
                 VZGRAPH inside =
                     below(3) == 0 ? graphs[std::size_t(below(int(graphs.size())))] : nullptr;
                 VZGRAPH graph =
                     VZOPENGRAPH(inside ? VZGETGRAPHHWND(inside) : m_parent, any_int(), any_int(),
                                 extreme ? any_int() : small_int(-200, 200),
                                 extreme ? any_int() : small_int(-200, 200), std::uint16_t(rng()));
                 // Both lists grow together, since forget pairs them by index. Appending at the
                 // end also keeps each graph behind the one it was opened in.
                 if (graph) {
                     graphs.push_back(graph);
                     insides.push_back(inside);
                 }
             }},
            {"VZCLOSEGRAPH",
             [this] {
                 // m_graph at index 0 belongs to the fixture. When it is the only one left, the
                 // null case is run instead.
                 if (graphs.size() <= 1) return VZCLOSEGRAPH(nullptr);
                 // With four graphs listed, 1 + below(3) picks index 1, 2 or 3.
                 const std::size_t i = 1 + std::size_t(below(int(graphs.size()) - 1));
                 VZCLOSEGRAPH(graphs[i]);
                 // Must follow directly: closing the graph has also ended the graphs inside it,
                 // and target() would still hand those out.
                 forget(i);
             }},
        };
    }

    // Drops graph i and every graph inside it (opened later, so further on in the list).
    void forget(std::size_t i) {
        // Example: the list is m_graph, A inside m_graph, B inside A, and C on the parent window.
        // Forgetting A puts A in gone, B follows because its outer graph is there, and m_graph and
        // C are kept. The null that marks the parent window is not in gone, so graphs placed there
        // do not match by accident.
        std::vector<VZGRAPH> gone = {graphs[i]};
        std::vector<VZGRAPH> kept_graphs, kept_insides;
        for (std::size_t j = 0; j < graphs.size(); ++j) {
            const bool dead =
                j == i || std::find(gone.begin(), gone.end(), insides[j]) != gone.end();
            if (dead) {
                // Added during the walk, so a graph nested deeper is caught in the same pass; this
                // relies on outer graphs standing earlier in the list.
                gone.push_back(graphs[j]);
            } else {
                kept_graphs.push_back(graphs[j]);
                kept_insides.push_back(insides[j]);
            }
        }
        graphs = kept_graphs;
        insides = kept_insides;
    }

    // Runs count random calls on m_graph and whatever they open, and leaves m_graph open with the
    // lists empty, so it can be called again with another seed.
    void run_seed(unsigned seed, int count) {
        rng.seed(seed);
        // m_graph has to be first, because closing, here and in the table, spares index 0 only.
        graphs = {m_graph};
        insides = {nullptr};
        const bool trace = std::getenv("ABI_STRESS_TRACE") != nullptr;
        const std::vector<Call> table = calls();
        for (int n = 0; n < count; ++n) {
            const Call& call = table[std::size_t(below(int(table.size())))];
            if (trace) std::fprintf(stderr, "seed %u call %d: %s\n", seed, n, call.name);
            // Cleared before each call, so that the check after it speaks for this call alone.
            core::ClearError();
            // Now and then the heap gives out a few allocations from now.
            if (below(40) == 0) fenwin::heap::fail_nth_allocation(std::uint32_t(1 + below(4)));
            call.run();
            // Disarms a failure that the call did not reach; it would otherwise hit a later call
            // and be blamed on that one. reset_limits is unsuitable here, since it would also lift
            // the budget set by the tight heap test.
            fenwin::heap::fail_nth_allocation(0);
            if (!no_internal_failure()) {
                // Does not end the test, so the remaining calls still run and the handles are
                // released.
                ADD_FAILURE() << "seed " << seed << " call " << n << " " << call.name
                              << " let an exception escape: " << core::error_text();
            }
            // Pumping only at every 200th call lets messages pile up and arrive when the graphs
            // have since been changed or closed.
            if (n % 200 == 0) fenwin_pump();
        }
        // Every graph still answers; then everything made is released.
        for (VZGRAPH graph : graphs) {
            // The graphs in the list are those that should still be alive. A nested graph that
            // forget missed would show up here.
            EXPECT_GE(VZWINDOWWIDTH(graph), 0);
            EXPECT_NE(VZGETGRAPHHWND(graph), nullptr);
        }
        for (VZIMAGE image : images) VZCLEARIMAGE(image);
        images.clear();
        // Graphs inside others come later in the list: close from the end.
        for (std::size_t i = graphs.size(); i-- > 1;) VZCLOSEGRAPH(graphs[i]);
        // The loop above stopped before index 0: the fixture still needs m_graph, for its own
        // clean-up and for a further run_seed.
        graphs.clear();
        fenwin_pump();
        core::ClearError();
    }
};

// One test per seed, so that ctest runs the seeds side by side.
class RandomCallsBySeed : public RandomCalls, public ::testing::WithParamInterface<unsigned> {};

// Each seed is a test of its own with a fresh graph from the fixture, so one seed can be replayed
// without running the others.
TEST_P(RandomCallsBySeed, SeededRunsEndCleanly) {
    SETDEBUGMODE(1);
    run_seed(GetParam(), 10000);
}

// The environment variable is read when the tests are registered, so the extra seeds become tests
// of their own. Listing and running them needs the same setting.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomCallsBySeed,
                         ::testing::ValuesIn(stress_seeds({1u, 2u, 3u, 4u, 5u, 20261222u})));

// The same with a heap that has almost nothing left: every allocation may fail.
TEST_F(RandomCalls, SeededRunsUnderATightHeap) {
    // room is the number of bytes allowed beyond what is in use when the round starts. The
    // fixture's graph already exists by then, so even a round with 0 has something to draw on.
    for (std::size_t room : {std::size_t(0), std::size_t(512), std::size_t(8192)}) {
        SCOPED_TRACE(room);
        fenwin::heap::set_budget(fenwin::heap::used_memory() + room);
        // The seed follows from the room, giving 100, 612 and 8292, so each round makes a
        // different series of calls.
        run_seed(unsigned(100 + room), 3000);
        // Lifted before the next round measures the memory in use, and before the fixture cleans
        // up.
        fenwin::heap::reset_limits();
    }
}

// The same over the exports that take no graph: arrays, blocks, expressions, the numerical
// routines, ODE objects and the text utilities.
class RandomNumericCalls : public ::testing::Test, protected RandomArguments {
protected:
    // Ordinary integers run from -5 to 34 and ordinary reals from -10 to just under 10, so sizes
    // are often small enough for arrays to be made and indices often hit them.
    RandomNumericCalls() : RandomArguments({3, 40, -5, 20.0}) {}

    // These three lists hold the live handles. step adds and removes entries, and TearDown
    // releases what is left.
    std::vector<VZARRAY> arrays;
    std::vector<VZODE> odes;
    std::vector<void*> blocks;

    // Expressions made of random tokens: mostly nonsense, sometimes valid.
    std::string any_expression() {
        // Tokens are joined without a separator, so neighbours may merge: 2.5e3 followed by 1
        // reads 2.5e31. 1e400 is beyond the range of double, and 1e-320 is a subnormal number.
        static const char* const tokens[] = {
            "x", "y", "z",    "1",    "2.5e3", "pi",   "(",    ")", "+", "-",
            "*", "/", "^",    "sin(", "sqrt(", "rnd(", "fnH(", "[", "]", "1e400",
            ".", "e", "abs(", ",",    "ln(",   "exp(", "0",    " ", "t", "1e-320"};
        std::string text;
        // From 0 to 29 tokens, so the empty expression occurs too.
        const int count = below(30);
        for (int i = 0; i < count; ++i) text += tokens[below(int(std::size(tokens)))];
        return text;
    }
    // Romberg halvings: up to 12 (2^n + 1 calls each), or outside 1..30.
    std::int16_t any_halvings() {
        // n is drawn even when it is not used. Values from 13 to 30 are replaced, since 30
        // halvings would mean over a thousand million calls: a draw of 20 falls back to 0 to 12,
        // while -1 or 32767 may pass as it is.
        const std::int16_t n = any_int();
        return below(12) == 0 && (n < 1 || n > 30) ? n : std::int16_t(below(13));
    }
    // Null when the list is empty and one time in ten otherwise. The emptiness test comes first,
    // as below(0) would divide by zero.
    template <typename T>
    T pick(const std::vector<T>& list) {
        return list.empty() || below(10) == 0 ? T(nullptr)
                                              : list[std::size_t(below(int(list.size())))];
    }
    // Releases a random handle and takes it off the list, so that it cannot be picked or released
    // a second time. An empty list exercises the release of null.
    template <typename T>
    void drop(std::vector<T>& list, void (*release)(T)) {
        if (list.empty()) return release(nullptr);
        const std::size_t i = std::size_t(below(int(list.size())));
        release(list[i]);
        list.erase(list.begin() + std::ptrdiff_t(i));
    }

    // Makes one random step, with each case equally likely. Most results are dropped: the calls
    // have only to return, whatever they are given.
    void step() {
        double out = 0.0;
        switch (below(20)) {
        case 0: {
            // A third of the arrays have three dimensions; the rest are split evenly, so each
            // number of dimensions gets a third.
            VZARRAY a = below(3) == 0 ? VZNEWARRAY3(any_int(), any_int(), any_int())
                        : below(2)    ? VZNEWARRAY2(any_int(), any_int())
                                      : VZNEWARRAY1(any_int());
            if (a) arrays.push_back(a);
            break;
        }
        case 1:
            drop(arrays, VZDISPOSEARRAY);
            break;
        case 2:
            // The array is picked without regard to how it was made, so three indices also meet
            // arrays of one or two dimensions.
            VZSETARRAY3(pick(arrays), any_int(), any_int(), any_int(), any_real());
            break;
        case 3:
            out = VZGETARRAY2(pick(arrays), any_int(), any_int());
            VZGETARRAY3BYVAR(pick(arrays), any_int(), any_int(), any_int(),
                             below(2) ? &out : nullptr);
            break;
        case 4: {
            VZODE ode = VZNEWODE(any_int(), below(2) ? "t" : any_expression().c_str(), any_real(),
                                 any_real());
            if (ode) odes.push_back(ode);
            break;
        }
        case 5:
            drop(odes, VZDISPOSEODE);
            break;
        case 6: {
            const std::string rhs = any_expression();
            // Line numbers run from -1 to 8, which takes in numbers below the first line and
            // beyond the last line of a small system.
            VZSETODELINE(pick(odes), std::int16_t(below(10) - 1), below(2) ? "y" : "z",
                         rhs.c_str());
            break;
        }
        case 7:
            // Indices run from -4 to 7, so negative ones are tried as well as those of the lines.
            VZSETODEVALUE(pick(odes), std::int16_t(below(12) - 4), any_real());
            break;
        case 8:
            VZODESOLVE(pick(odes));
            // Picks again, so the value may be read from an object that has not been solved.
            VZGETODEVALUEBYVAR(pick(odes), any_int(), &out);
            break;
        case 9: {
            // Valid powers get data of their size; others only powers outside 1..58.
            int m = below(8) == 0 ? any_int() : below(11);
            // Powers from 11 to 58 are brought down to 10, because data of the matching size would
            // be too large to make here; a draw of 34 becomes 10.
            if (m > 10 && m <= 58) m = 10;
            // A transform of power m works on 2 * 2^m doubles, so m = 4 needs 32. Powers outside 1
            // to 10 get just 2, which relies on the export refusing them before it touches the
            // data.
            std::vector<double> data(std::size_t(2) << (m >= 1 && m <= 10 ? m : 0));
            for (double& d : data) d = any_real();
            core::ClearError();
            FFT(data.data(), std::int16_t(m), any_real());
            break;
        }
        case 10: {
            const std::string e = any_expression();
            // Half the time the third variable repeats the name of the first, which tries
            // duplicate names.
            VZEVALUATE3BYVAR(e.c_str(), "x", "y", below(2) ? "z" : "x", any_real(), any_real(),
                             any_real(), &out);
            break;
        }
        case 11: {
            const std::string e = any_expression();
            VZFINDROOTBYVAR(any_real(), any_real(), any_real(), e.c_str(), "x", &out);
            break;
        }
        case 12: {
            const std::string e = any_expression();
            VZFINDMINBYVAR(any_real(), any_real(), any_real(), e.c_str(), "x", &out);
            break;
        }
        case 13: {
            const std::string e = any_expression();
            // Both result pointers lead to the same variable, so the export must cope with one
            // output overwriting the other.
            VZINTEGRATEBYVAR(any_real(), any_real(), any_halvings(), e.c_str(), "x", &out, &out);
            break;
        }
        case 14: {
            char text[300];
            // The filler shows afterwards which bytes were written.
            std::memset(text, '#', sizeof text);
            // Mostly -3 to 256, and one time in six any 16-bit value.
            const std::int16_t width = std::int16_t(below(6) == 0 ? any_int() : below(260) - 3);
            const int code = VZFORMATREAL(any_real(), width, below(20) ? text : nullptr);
            // A width of 10 may use bytes 0 to 10, ten characters and the terminator, so text[11]
            // must still hold the filler. The limit of 299 keeps the index examined within the 300
            // bytes.
            if (code == 0 && width >= 0 && width < 299) {
                EXPECT_EQ(text[std::size_t(width) + 1], '#') << "written past width + 1";
            }
            break;
        }
        case 15: {
            const VZPSTRING text = REALTOSTR(any_real(), any_int());
            EXPECT_LE(text.length, 255);
            VZPSTRING copy = text;
            TRIM(&copy);
            MAKEPCHAR(&copy);
            break;
        }
        case 16:
            RAISE(any_real(), any_real());
            TAN(any_real());
            ARCSIN(any_real());
            INTTOSTR(std::int32_t(rng()));
            break;
        case 17: {
            // Three quarters of the requests are under 100 bytes, 0 included; the others go up to
            // 65535.
            void* block = VZNEWBLOCK(std::uint16_t(below(4) ? below(100) : int(rng() & 0xFFFF)));
            if (block) blocks.push_back(block);
            // Only the newest 20 blocks are kept: the 21st pushes out the oldest, which bounds the
            // memory held over 10000 steps.
            if (blocks.size() > 20) {
                VZDISPOSEBLOCK(blocks.front(), 0);
                blocks.erase(blocks.begin());
            }
            break;
        }
        case 18: {
            const double a = any_real(), b = any_real();
            ZEROIN(a, b, any_real(), below(2) ? TAN : nullptr);
            // Drops an error left by ZEROIN, so that FMIN and ROMB start without one.
            core::ClearError();
            FMIN(a, b, any_real(), ARCSIN);
            ROMB(a, b, any_halvings(), below(5) ? TAN : nullptr, &out);
            break;
        }
        case 19: {
            const std::string e = any_expression();
            // With no graph, the same text is first compiled and then evaluated, so both paths
            // meet the same nonsense.
            VZCOMPILEEX0(nullptr, e.c_str());
            VZEVALUATEEX0BYVAR(nullptr, e.c_str(), &out);
            break;
        }
        }
    }

    // Each handle still listed is live, because step removes those it has released.
    void TearDown() override {
        for (VZARRAY a : arrays) VZDISPOSEARRAY(a);
        for (VZODE o : odes) VZDISPOSEODE(o);
        for (void* b : blocks) VZDISPOSEBLOCK(b, 0);
        core::ClearError();
    }
};

TEST_F(RandomNumericCalls, SeededRunsEndCleanly) {
    const bool trace = std::getenv("ABI_STRESS_TRACE") != nullptr;
    // All seeds share one test, and the handles left by one are still listed for the next. As pick
    // and drop draw differently for an empty list, replaying seed 12 faithfully means running seed
    // 11 before it.
    for (unsigned seed : stress_seeds({11u, 12u, 13u, 14u})) {
        SCOPED_TRACE(seed);
        rng.seed(seed);
        for (int n = 0; n < 10000; ++n) {
            if (trace) std::fprintf(stderr, "numeric seed %u call %d\n", seed, n);
            core::ClearError();
            if (below(40) == 0) fenwin::heap::fail_nth_allocation(std::uint32_t(1 + below(4)));
            step();
            // Disarms a failure the step did not reach, which would otherwise strike in a later
            // step.
            fenwin::heap::fail_nth_allocation(0);
            if (!no_internal_failure()) {
                ADD_FAILURE() << "seed " << seed << " call " << n
                              << " let an exception escape: " << core::error_text();
            }
        }
    }
}

} // namespace
} // namespace fenplot::abi
