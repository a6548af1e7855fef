/* Opens a hidden graph headless on a main window of fenwin's C API, draws a line and checks
   that the window shows it. */
#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <stdio.h>

static intptr_t procedure(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return fenwin_default_procedure(window, message, wparam, lparam);
}

int main(void) {
    FwWindow main_window;
    VZGRAPH graph;
    if (!fenwin_use_headless()) return 1;
    main_window = fenwin_create_main_window("uses fenplot", 100, 80, procedure);
    graph = VZOPENGRAPH(main_window, 0, 0, 100, 80, 1);
    if (!graph) return 2;
    VZPEN(graph, VZRGB(255, 0, 0, 0), 1, 1);
    VZGPLINE(graph, 10, 40, 90, 40);
    fenwin_pump();
    if (fenwin_pixel(main_window, 50, 40) != 0x0000FF) return 3;
    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(main_window);
    printf("uses_fenplot: version %d, line drawn\n", VZGETVERSION());
    return 0;
}
