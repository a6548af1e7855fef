// Calls that come back into the library while it is busy: a parent window that draws,
// resizes and closes graphs from inside their notifications, caller functions of the
// numerical routines that run numerical routines themselves, and objects whose results
// must not bleed into each other. Also the one documented way out: No in the debug box.

#include "abi_support.h"

#include <fenwin/dialog.h>

#include <cstdlib>
#include <random>

namespace fenplot::abi {
namespace {

// The graph the parent's procedure plays with, and how it plays.
struct Meddler {
    // Null means hands off: the procedure then passes messages on without acting, and the test
    // loop stops stepping.
    VZGRAPH graph = nullptr;
    // The fixed seed makes a run repeatable. It is not reseeded between rounds, so each round
    // draws a later part of the same sequence.
    std::mt19937 rng{7};
    // Actions now on the stack. At 3 the procedure stops meddling, so actions that raise further
    // notifications cannot recurse without end.
    int depth = 0;
    int calls = 0;
    bool may_close = false;
};
Meddler meddler;

// Answers a notification with one randomly picked action on the graph, which may raise
// notifications of its own and land here again. Whether or not it acted, the message goes on to
// fenwin_default_procedure.
std::intptr_t meddling_procedure(FwWindow window, std::uint32_t message, std::uintptr_t wparam,
                                 std::intptr_t lparam) {
    const bool notification = message == 1039 || message == 15 ||
                              (message >= 512 && message <= 521) ||
                              (message >= 1536 && message <= 1545);
    if (notification && meddler.graph && meddler.depth < 3) {
        ++meddler.depth;
        ++meddler.calls;
        // The handle is copied because a nested notification may close the graph and null
        // meddler.graph while this action is under way. If that happens during VZHIDEGRAPH in case
        // 8, VZSHOWGRAPH still gets the old handle.
        VZGRAPH g = meddler.graph;
        // Gives -100 to 299, so points fall both inside and outside a graph opened at 200 by 150.
        const auto pick = [] { return std::int16_t(int(meddler.rng() % 400) - 100); };
        switch (meddler.rng() % 14) {
        case 0:
            VZGPLINE(g, pick(), pick(), pick(), pick());
            break;
        case 1:
            VZRESIZE(g, 0, 0, std::int16_t(20 + meddler.rng() % 200),
                     std::int16_t(20 + meddler.rng() % 150));
            break;
        case 2:
            VZSETDRAWINGMODE(g, std::int16_t(1 + meddler.rng() % 4));
            break;
        case 3:
            VZREDRAWTOWINDOW(g);
            break;
        case 4:
            VZDISPATCHTOWINDOW(g);
            break;
        case 5:
            VZCLEARWINDOW(g);
            break;
        case 6:
            VZSCROLLWINDOW(g, pick(), pick());
            break;
        case 7:
            VZGPTEXT(g, pick(), pick(), "from inside");
            break;
        case 8:
            VZHIDEGRAPH(g);
            VZSHOWGRAPH(g);
            break;
        case 9:
            VZSETSCALES(g);
            break;
        case 10:
            fenwin_pump();
            break;
        case 12:
            VZSETGRAPHCOLOR(g, 99, 0); // misuse: the debug box, a modal loop, from inside
            break;
        case 13: {
            VZIMAGE image = VZGETIMAGE(g, 0, 0, 40, 40);
            VZPUTIMAGE(g, 5, 5, image, 5);
            VZCLEARIMAGE(image);
            break;
        }
        case 11:
            // Possible only in odd rounds, and then for 1 in 8 draws of this case, about 1 in 112
            // actions.
            if (meddler.may_close && meddler.rng() % 8 == 0) {
                // Nulled before the close, so that notifications raised by VZCLOSEGRAPH itself
                // find no graph and start no new action.
                meddler.graph = nullptr;
                VZCLOSEGRAPH(g);
            }
            break;
        }
        --meddler.depth;
    }
    return fenwin_default_procedure(window, message, wparam, lparam);
}

TEST(Reentry, ParentCallsExportsFromNotifications) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        FwWindow parent = fenwin_create_main_window("meddler", 320, 240, meddling_procedure);
        ASSERT_NE(parent, nullptr);
        meddler.may_close = round % 2 == 1;
        // The last argument runs through 1, 2, 3, 4. Since closing is allowed in odd rounds, it is
        // combined with the values 2 and 4 only.
        VZGRAPH graph = VZOPENGRAPH(parent, 5, 5, 200, 150, std::uint16_t(1 + round % 4));
        ASSERT_NE(graph, nullptr);
        // Set only once VZOPENGRAPH has returned, so notifications raised during opening are not
        // meddled with.
        meddler.graph = graph;
        VZSETMESSAGEROUTE(graph, parent);
        for (int step = 0; step < 60 && meddler.graph; ++step) {
            FwWindow window = VZGETGRAPHHWND(meddler.graph);
            fenwin_inject_mouse_move(window, step, step);
            fenwin_inject_click(window, step * 3, step * 2);
            fenwin_invalidate(window);
            fenwin_pump();
            // The handle is tested again before each call, because the pump or the redraw may have
            // let the procedure close the graph.
            if (meddler.graph) VZREDRAWTORECT(meddler.graph, 0, 0, 50, 50);
            if (meddler.graph) VZRESIZE(meddler.graph, 0, 0, std::int16_t(100 + step), 90);
        }
        if (meddler.graph) {
            EXPECT_GT(VZWINDOWWIDTH(meddler.graph), 0);
            VZCLOSEGRAPH(meddler.graph);
        }
        // Must be null before the parent is destroyed: messages sent to it on the way out still
        // pass through the procedure and would act on a closed graph.
        meddler.graph = nullptr;
        fenwin_destroy_window(parent);
        fenwin_pump();
        EXPECT_TRUE(no_internal_failure()) << core::error_text();
        core::ClearError();
    }
    // Guards against an empty pass: without notifications the rounds above would succeed and prove
    // nothing.
    EXPECT_GT(meddler.calls, 100) << "the notifications never came";
}

// Caller functions that run the numerical routines again.
double inner_linear(double x) {
    return x - 1.0;
}
// The inner root is 1, so this is x * x - 2 with its root at sqrt(2). ZEROIN runs inside ZEROIN
// here, and an interval or function pointer kept in shared storage would be overwritten.
double root_with_inner_root(double x) {
    const double one = ZEROIN(0.0, 3.0, 1e-13, inner_linear);
    return x * x - 2.0 * one;
}
// The integral of x - 1 over 0 to 1 is -0.5, so half is 0.5 and the result is (x - 0.5) squared,
// smallest at 0.5.
double minimum_with_inner_integral(double x) {
    const double half = ROMB(0.0, 1.0, 6, inner_linear, nullptr) + 1.0; // 0.5
    double evaluated = 0.0;
    VZEVALUATE1BYVAR("w*w", "w", x - half, &evaluated);
    return evaluated;
}

TEST(Reentry, NumericsInsideCallerFunctions) {
    core::ClearError();
    EXPECT_NEAR(ZEROIN(0.0, 2.0, 1e-12, root_with_inner_root), std::sqrt(2.0), 1e-10);
    EXPECT_FALSE(core::error_flag()) << core::error_code();
    // The tolerance is wider than for the root because a function is flat around its minimum:
    // rounding hides differences in x long before 1e-10.
    EXPECT_NEAR(FMIN(-3.0, 3.0, 1e-10, minimum_with_inner_integral), 0.5, 1e-6);
    EXPECT_FALSE(core::error_flag()) << core::error_code();
    EXPECT_NEAR(ROMB(0.0, 1.0, 8, root_with_inner_root, nullptr), 1.0 / 3.0 - 2.0, 1e-9);
    EXPECT_FALSE(core::error_flag()) << core::error_code();
}

// Two ODE objects stepped in turn give the same values as each one stepped alone.
TEST(Reentry, OdeObjectsKeepTheirOwnState) {
    // Builds a one-equation object with y set to 1. Both members of a pair get identical settings,
    // so their results can be compared exactly.
    const auto make = [](const char* rhs) {
        VZODE ode = VZNEWODE(1, "t", 1e-9, 1e-9);
        VZSETODELINE(ode, 1, "y", rhs);
        VZSETODEVALUE(ode, 1, 1.0);
        VZSETODEVALUE(ode, -3, 1e-12);
        return ode;
    };
    const auto value = [](VZODE ode) {
        double v = 0.0;
        VZGETODEVALUEBYVAR(ode, 1, &v);
        return v;
    };
    VZODE alone_a = make("-y"), alone_b = make("2*y*t+1");
    for (int i = 0; i < 20; ++i) ASSERT_EQ(VZODESOLVE(alone_a), 0);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(VZODESOLVE(alone_b), 0);
    VZODE a = make("-y"), b = make("2*y*t+1");
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(VZODESOLVE(a), 0);
        double ignored = 0.0;
        // Uses the name y with another value, which would disturb the next step if expressions and
        // ODE objects shared their variables.
        VZEVALUATE1BYVAR("y*3", "y", 2.0, &ignored); // another expression in between
        ASSERT_EQ(VZODESOLVE(b), 0);
    }
    // Exact equality is intended: the same operations in the same order give the same bits, so
    // even a tiny influence from the other object shows.
    EXPECT_EQ(value(a), value(alone_a));
    EXPECT_EQ(value(b), value(alone_b));
    for (VZODE ode : {alone_a, alone_b, a, b}) VZDISPOSEODE(ode);
}

// Two graphs' parameter lists used in turn.
TEST(Reentry, ParameterListsPerGraph) {
    FwWindow parent = fenwin_create_main_window("lists", 320, 240, fenwin_default_procedure);
    VZGRAPH first = VZOPENGRAPH(parent, 0, 0, 50, 50, 1);
    VZGRAPH second = VZOPENGRAPH(parent, 60, 0, 50, 50, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    VZADDPARALIST(first, "k", 2.0);
    // Both lists are filled before either is read. With one shared list, k would be the same for
    // both graphs and one of the results 20 and 50 would be wrong.
    VZADDPARALIST(second, "k", 5.0);
    double r1 = 0.0, r2 = 0.0;
    EXPECT_EQ(VZEVALUATEEX0BYVAR(first, "k*10", &r1), 0);
    EXPECT_EQ(VZEVALUATEEX0BYVAR(second, "k*10", &r2), 0);
    EXPECT_EQ(r1, 20.0);
    EXPECT_EQ(r2, 50.0);
    EXPECT_NE(VZCOMPILEEX0(nullptr, "k"), 0) << "no graph, no parameters";
    // Closing one graph must leave the other's list alone: k is still 2, so k+1 gives 3.
    VZCLOSEGRAPH(second);
    EXPECT_EQ(VZEVALUATEEX0BYVAR(first, "k+1", &r1), 0);
    EXPECT_EQ(r1, 3.0);
    VZCLOSEGRAPH(first);
    fenwin_destroy_window(parent);
    fenwin_pump();
}

// The responder answers the box with IDNO, and the child process must then end with code 255. If
// DEBUG returned instead, std::exit(0) would give the wrong code and fail the test.
TEST(ReentryDeathTest, NoInTheDebugBoxEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fenwin::set_modal_responder([](const fenwin::ModalRequest&) {
                fenwin::ModalAnswer answer;
                answer.button = fenwin::IDNO;
                return answer;
            });
            SETDEBUGMODE(1);
            VZPSTRING message = pstring("stop here");
            DEBUG(&message);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "");
}

} // namespace
} // namespace fenplot::abi
