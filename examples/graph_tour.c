/* A tour of the graph window: opens a graph in a window, draws lines, shapes and text in
   every face and orientation, moves a sprite with xor in Background mode and saves what
   the window shows as a PNG file.

   graph_tour [out.png] [--wait]
   With --wait the window stays open until it is closed (on a display). */

#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <stdio.h>
#include <string.h>

static intptr_t procedure(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == FENWIN_WM_DESTROY) fenwin_post_quit(0);
    return fenwin_default_procedure(window, message, wparam, lparam);
}

/* A fan of lines in the 16 standard colours and the five pen styles. */
static void draw_lines(VZGRAPH graph, const VZCOLOR* colors) {
    int i;
    for (i = 0; i < 16; ++i) {
        VZPEN(graph, colors[i], 1, 1);
        VZGPLINE(graph, 20, 20, (int16_t)(20 + 12 * i), 150);
    }
    for (i = 1; i <= 5; ++i) {
        VZPEN(graph, colors[1], (int16_t)i, 1);
        VZGPLINE(graph, 230, (int16_t)(20 + 12 * i), 400, (int16_t)(20 + 12 * i));
    }
    VZPEN(graph, colors[4], 1, 3);
    VZGPLINE(graph, 230, 110, 400, 150);
}

static void draw_shapes(VZGRAPH graph, const VZCOLOR* colors) {
    static const int16_t star[] = {500, 20,  515, 60,  555, 60, 522, 85, 535, 125,
                                   500, 100, 465, 125, 478, 85, 445, 60, 485, 60};
    VZPEN(graph, colors[2], 1, 1);
    VZGPRECTANGLE(graph, 420, 20, 440, 140, 0);
    VZGRAPHCOLOR(graph, colors[12]);
    VZGPRECTANGLE(graph, 560, 20, 620, 60, 1);
    VZGRAPHCOLOR(graph, colors[14]);
    VZGPPOLY(graph, 10, star, 1);
    VZGRAPHCOLOR(graph, colors[9]);
    VZGPCIRCLE(graph, 590, 110, 25, 1);
    VZGRAPHCOLOR(graph, colors[0]);
    VZGPCIRCLE(graph, 590, 110, 30, 0);
    VZGPFILL(graph, 420, 150, 620, 160, colors[7], 1);
}

/* Each face with its number, then the four orientations around one point. */
static void draw_text(VZGRAPH graph, const VZCOLOR* colors) {
    static const int16_t faces[] = {1, 2, 4, 5, 3};
    static const char* names[] = {"1 Times-Roman", "2 Helvetica", "4 Symbol abc", "5 Courier New",
                                  "3 terminal"};
    int i;
    VZTEXTCOLOR(graph, colors[0]);
    for (i = 0; i < 5; ++i) {
        VZFONT(graph, faces[i], (int16_t)(1 + i % 4), 14);
        VZGPTEXT(graph, 20, (int16_t)(190 + 28 * i), names[i]);
    }
    VZTEXTCOLOR(graph, colors[4]);
    for (i = 1; i <= 4; ++i) {
        VZFONT2(graph, 2, 1, 12, (int16_t)i);
        VZTEXTJUSTIFIED(graph, 1);
        VZGPTEXT(graph, 400, 290, "  orientation");
    }
    VZTEXTJUSTIFIED(graph, 1);
    VZPEN(graph, colors[4], 1, 1);
    VZGPCIRCLE(graph, 400, 290, 2, 1);
}

/* A sprite captured from the picture and moved across it with xor: put, show its
   rectangle, put again to erase. The last put stays. */
static void move_sprite(VZGRAPH graph, const VZCOLOR* colors) {
    VZIMAGE sprite;
    int step;
    /* Drawn on black, which xor leaves alone: only the sprite itself shows. */
    VZGPFILL(graph, 18, 428, 42, 452, colors[0], 1);
    VZGRAPHCOLOR(graph, colors[10]);
    VZGPCIRCLE(graph, 30, 440, 12, 1);
    VZGRAPHCOLOR(graph, colors[13]);
    VZGPRECTANGLE(graph, 24, 434, 36, 446, 1);
    sprite = VZGETIMAGE(graph, 18, 428, 42, 452);
    VZGPFILL(graph, 18, 428, 42, 452, colors[15], 1);
    if (!sprite) return;
    for (step = 0; step < 40; ++step) {
        int16_t x = (int16_t)(60 + 13 * step), y = (int16_t)(400 + (step % 10) * 3);
        VZPUTIMAGE(graph, x, y, sprite, 5);
        VZDISPATCHTORECT(graph, x, y, (int16_t)(x + 24), (int16_t)(y + 24));
        if (step < 39) {
            VZPUTIMAGE(graph, x, y, sprite, 5);
            VZDISPATCHTORECT(graph, x, y, (int16_t)(x + 24), (int16_t)(y + 24));
        }
    }
    VZCLEARIMAGE(sprite);
}

int main(int argc, char** argv) {
    const char* out = "graph_tour.png";
    int wait = 0, i;
    VZCOLOR colors[16];
    FwWindow main_window;
    VZGRAPH graph;
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--wait") == 0)
            wait = 1;
        else
            out = argv[i];
    }
    main_window = fenwin_create_main_window("Graph tour", 640, 480, procedure);
    if (!main_window) {
        fprintf(stderr, "graph_tour: no window\n");
        return 1;
    }
    graph = VZOPENGRAPH(main_window, 0, 0, 640, 480, 3);
    if (!graph) {
        fprintf(stderr, "graph_tour: no graph\n");
        return 1;
    }
    VZGETCOLORSET(colors);
    VZSKORPSTYLE(graph, 1);
    VZCLEARWINDOW(graph);
    draw_lines(graph, colors);
    draw_shapes(graph, colors);
    draw_text(graph, colors);
    VZDISPATCHTOWINDOW(graph);
    move_sprite(graph, colors);
    fenwin_pump();
    if (!fenwin_save_png(main_window, out)) {
        fprintf(stderr, "graph_tour: cannot write %s\n", out);
        return 1;
    }
    printf("graph_tour: %s (%s)\n", out, fenwin_backend_name());
    if (wait) return fenwin_run();
    fenwin_destroy_window(main_window);
    return 0;
}
