/* A program that ends in the way its argument names, with a window (real on a display,
   else headless) and a graph in it:

     return          return from main with the window and the graph still open
     close-graph     VZCLOSEGRAPH, then return with the window open
     destroy-window  fenwin_destroy_window, then return
     exit-procedure  exit(0) from inside the window procedure
     exit-function   exit(0) from inside the caller function a curve plot calls
     exit-debug-box  exit(0) from the window procedure while a debug box is up
     run-closed      fenwin_run, the program closes the window meanwhile (WM_CLOSE)
     run-wait        fenwin_run until the user closes the window or a signal comes; then
                     the default SIGINT and SIGTERM actions must be back (exit code 3 if not)

   The exit status is the ending's own: 0, or fenwin_run's result for run-wait. */
#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXIT_NOW (FENWIN_WM_USER + 7)

static VZGRAPH graph;
static int calls;

static intptr_t procedure(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == EXIT_NOW) exit(0);
    return fenwin_default_procedure(window, message, wparam, lparam);
}

static double exit_in_function(double x) {
    if (++calls == 10) exit(0);
    return x * x;
}

static int default_action(int signal_number) {
    struct sigaction current;
    return sigaction(signal_number, NULL, &current) == 0 && current.sa_handler == SIG_DFL;
}

int main(int argc, char** argv) {
    const char* how = argc > 1 ? argv[1] : "return";
    FwWindow window = fenwin_create_main_window("fenplot ending", 320, 240, procedure);
    if (!window) return 10;
    graph = VZOPENGRAPH(window, 0, 0, 320, 240, 3);
    if (!graph) return 11;
    VZCLEARWINDOW(graph);
    if (VZDRAWCURVE1(graph, "sin(x)", "x", -3, 3, 50, VZRGB(0, 0, 255, 0), 3) != 0) return 12;
    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();

    if (strcmp(how, "return") == 0) return 0;
    if (strcmp(how, "close-graph") == 0) {
        VZCLOSEGRAPH(graph);
        fenwin_pump();
        return 0;
    }
    if (strcmp(how, "destroy-window") == 0) return fenwin_destroy_window(window) ? 0 : 13;
    if (strcmp(how, "exit-procedure") == 0) {
        fenwin_send_message(window, EXIT_NOW, 0, 0);
        return 14;
    }
    if (strcmp(how, "exit-function") == 0) {
        VZDRAWCURVEFUNC1(graph, exit_in_function, -1, 1, 40, VZRGB(255, 0, 0, 0), 0);
        return 15;
    }
    if (strcmp(how, "exit-debug-box") == 0) {
        VZPSTRING text = {5, "ended"};
        /* Taken by the box's own message loop, with the box up. */
        fenwin_post_message(window, EXIT_NOW, 0, 0);
        SETDEBUGMODE(1);
        DEBUG(&text);
        return 16;
    }
    if (strcmp(how, "run-closed") == 0) {
        fenwin_post_message(window, FENWIN_WM_CLOSE, 0, 0);
        return fenwin_run();
    }
    if (strcmp(how, "run-wait") == 0) {
        int code;
        printf("waiting\n");
        fflush(stdout);
        code = fenwin_run();
        if (!default_action(SIGINT) || !default_action(SIGTERM)) return 3;
        return code;
    }
    fprintf(stderr, "ending_program: unknown ending %s\n", how);
    return 2;
}
