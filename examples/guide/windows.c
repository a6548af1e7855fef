/* A window, a graph in it, and drawing in pixels: the lowest level of the library. */
#include <fenplot.h>
#include <fenwin/fenwin.h>

int main(void) {
    /* Headless: the window lives in memory. Leave this line out for a real window on a
       display (FENWIN_BACKEND=headless keeps any program off the display). */
    fenwin_use_headless();
    FwWindow window = fenwin_create_main_window("Pixels", 320, 200, fenwin_default_procedure);

    /* A graph filling the window; 3 = Background mode: draw in memory, show on dispatch. */
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 320, 200, 3);
    if (graph == NULL) return 1;
    VZSKORPSTYLE(graph, 1); /* dark on white */
    VZCLEARWINDOW(graph);

    VZPEN(graph, VZRGB(0, 0, 160, 0), 1, 2); /* blue, solid, 2 pixels wide */
    VZGPRECTANGLE(graph, 10, 10, 150, 90, 0);
    VZGRAPHCOLOR(graph, VZRGB(255, 200, 0, 0)); /* pen and fill colour */
    VZGPCIRCLE(graph, 230, 60, 40, 1);
    VZGPFILL(graph, 20, 120, 140, 180, VZRGB(200, 230, 255, 0), 1);
    VZPEN(graph, VZRGB(200, 0, 0, 0), 3, 1); /* red, dashed */
    VZGPLINE(graph, 10, 190, 310, 110);

    VZFONT(graph, 2, 2, 12); /* Helvetica, bold, 12 points */
    VZTEXTCOLOR(graph, VZRGB(0, 0, 0, 0));
    VZGPTEXT(graph, 20, 40, "Pixels");
    VZFONT2(graph, 1, 3, 11, 2); /* Times, italic, upwards */
    VZGPTEXT(graph, 300, 180, "upwards");

    VZDISPATCHTOWINDOW(graph); /* the memory picture to the window */
    fenwin_pump();             /* let the window repaint */
    int saved = fenwin_save_png(window, "windows.png");

    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(window);
    return saved ? 0 : 1;
}
