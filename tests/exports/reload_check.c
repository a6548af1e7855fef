/* libfenplot loaded, used and unloaded three times in one program: each load starts the
   library afresh and can open a graph (the graph window class of the previous load is
   replaced, not refused). Exit code 0 on success. */
#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <dlfcn.h>
#include <stdio.h>

typedef VZGRAPH (*open_graph_fn)(VZWINDOW, int16_t, int16_t, int16_t, int16_t, uint16_t);
typedef void (*close_graph_fn)(VZGRAPH);

int main(int argc, char** argv) {
    FwWindow parent;
    int load;
    if (argc < 2) {
        fprintf(stderr, "usage: reload_check path/to/libfenplot.so\n");
        return 2;
    }
    fenwin_use_headless();
    parent = fenwin_create_main_window("reload", 100, 100, fenwin_default_procedure);
    for (load = 0; load < 3; ++load) {
        void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
        open_graph_fn open_graph;
        close_graph_fn close_graph;
        VZGRAPH graph;
        if (!library) {
            fprintf(stderr, "reload_check: %s\n", dlerror());
            return 1;
        }
        *(void**)(&open_graph) = dlsym(library, "VZOPENGRAPH");
        *(void**)(&close_graph) = dlsym(library, "VZCLOSEGRAPH");
        if (!open_graph || !close_graph) return 1;
        graph = open_graph(parent, 0, 0, 50, 50, 3);
        if (!graph) {
            fprintf(stderr, "reload_check: no graph at load %d\n", load + 1);
            return 1;
        }
        close_graph(graph);
        dlclose(library);
    }
    fenwin_destroy_window(parent);
    return 0;
}
