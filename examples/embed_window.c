/* Embedding a graph in a program's own window with fenwin's C API: a main window whose
   client area is one graph, redrawn when the window is resized; a click is injected and
   its position read back through the graph; what the window shows is saved as a PNG.

   embed_window [out.png] [--wait]
   Without a display (or with FENWIN_BACKEND=headless) it runs headless and exits; with
   --wait on a display the window stays open until it is closed. */

#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <stdio.h>
#include <string.h>

static VZGRAPH graph = NULL;

static void draw(void) {
    VZCOLOR colors[16];
    int16_t i, width, height;
    if (!graph) return;
    VZGETCOLORSET(colors);
    width = VZWINDOWWIDTH(graph);
    height = VZWINDOWHEIGHT(graph);
    VZCLEARWINDOW(graph);
    for (i = 0; i < 16; ++i) {
        VZPEN(graph, colors[i], 1, 1);
        VZGPLINE(graph, 0, (int16_t)(i * height / 16), (int16_t)(width - 1), (int16_t)(height / 2));
    }
    VZPEN(graph, colors[4], 1, 3);
    VZGPCIRCLE(graph, (int16_t)(width / 2), (int16_t)(height / 2), (int16_t)(height / 4), 0);
    VZGPTEXT(graph, 10, 10, "A graph inside a fenwin window");
    VZDISPATCHTOWINDOW(graph);
}

static intptr_t procedure(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
    case FENWIN_WM_SIZE:
        /* The client size is in the low and high words. */
        if (graph && wparam != 1) {
            VZRESIZE(graph, 0, 0, (int16_t)(lparam & 0xFFFF), (int16_t)((lparam >> 16) & 0xFFFF));
            draw();
        }
        break;
    case FENWIN_WM_USER + 513: /* the graph's left-button notification */
        printf("the graph was clicked\n");
        break;
    case FENWIN_WM_DESTROY:
        fenwin_post_quit(0);
        break;
    default:
        break;
    }
    return fenwin_default_procedure(window, message, wparam, lparam);
}

int main(int argc, char** argv) {
    const char* out = "embed_window.png";
    int wait = 0, i, width = 0, height = 0;
    int16_t position[2] = {0, 0};
    FwWindow main_window;
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--wait") == 0)
            wait = 1;
        else
            out = argv[i];
    }
    main_window = fenwin_create_main_window("Embedded graph", 480, 320, procedure);
    if (!main_window) {
        fprintf(stderr, "embed_window: no window\n");
        return 1;
    }
    fenwin_client_size(main_window, &width, &height);
    graph = VZOPENGRAPH(main_window, 0, 0, (int16_t)width, (int16_t)height, 2);
    if (!graph) {
        fprintf(stderr, "embed_window: no graph\n");
        fenwin_destroy_window(main_window);
        return 1;
    }
    draw();
    fenwin_pump();

    fenwin_inject_click(main_window, 100, 80);
    fenwin_pump();
    VZGETMOUSEPOS(graph, position);
    printf("click at %d, %d on the %s backend\n", position[0], position[1], fenwin_backend_name());

    if (!fenwin_save_png(main_window, out)) {
        fprintf(stderr, "embed_window: cannot write %s\n", out);
        fenwin_destroy_window(main_window);
        return 1;
    }
    printf("wrote %s\n", out);
    if (wait) return fenwin_run();
    fenwin_destroy_window(main_window);
    return 0;
}
