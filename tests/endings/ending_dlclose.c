/* libfenplot loaded with dlopen, a graph opened in a window of the program's own, and the
   library unloaded while the window (and the graph) is still open. The window must go on
   working after the unload; the program then returns with it open. Exit status 0. */
#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <dlfcn.h>
#include <stdio.h>

typedef VZGRAPH (*open_graph_fn)(VZWINDOW, int16_t, int16_t, int16_t, int16_t, uint16_t);
typedef void (*graph_fn)(VZGRAPH);

int main(int argc, char** argv) {
    FwWindow window;
    void* library;
    open_graph_fn open_graph;
    graph_fn clear_window, dispatch;
    VZGRAPH graph;
    if (argc < 2) {
        fprintf(stderr, "usage: ending_dlclose path/to/libfenplot.so\n");
        return 2;
    }
    window = fenwin_create_main_window("fenplot unloaded", 200, 150, fenwin_default_procedure);
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!window || !library) {
        fprintf(stderr, "ending_dlclose: %s\n", library ? "no window" : dlerror());
        return 1;
    }
    *(void**)(&open_graph) = dlsym(library, "VZOPENGRAPH");
    *(void**)(&clear_window) = dlsym(library, "VZCLEARWINDOW");
    *(void**)(&dispatch) = dlsym(library, "VZDISPATCHTOWINDOW");
    if (!open_graph || !clear_window || !dispatch) return 1;
    graph = open_graph(window, 10, 10, 100, 80, 3);
    if (!graph) return 1;
    clear_window(graph);
    dispatch(graph);
    fenwin_pump();
    dlclose(library);
    /* The window still takes messages (a repaint, a resize) without the library. */
    fenwin_invalidate(window);
    fenwin_inject_client_size(window, 220, 160);
    fenwin_pump();
    return fenwin_is_window(window) ? 0 : 1;
}
