/* A program of the kind a user writes against an installed fenplot: opens a graph in a
   window (headless unless --window), draws a contour map of an expression with axes, saves
   the window as a PNG file and checks a few of its pixels.

   contour_map OUT.png [--window]
   Exit status 0 when the picture holds what it should. */

#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <stdio.h>
#include <string.h>

#define WIDTH 480
#define HEIGHT 360

static int failures = 0;

static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "contour_map: %s\n", what);
        ++failures;
    }
}

/* Pixels of the rectangle [x0, x1) x [y0, y1) that differ from the background. */
static long inked(FwWindow window, uint32_t background, int x0, int y0, int x1, int y1) {
    long count = 0;
    int x, y;
    for (y = y0; y < y1; ++y)
        for (x = x0; x < x1; ++x)
            if (fenwin_pixel(window, x, y) != background) ++count;
    return count;
}

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "contour_map.png";
    int real_window = argc > 2 && strcmp(argv[2], "--window") == 0;
    FwWindow window;
    VZGRAPH graph;
    VZACTUALZOOM zoom;
    uint32_t background;
    int16_t code, left, right, top, bottom;
    FILE* file;
    unsigned char signature[8] = {0};

    if (!real_window) fenwin_use_headless();
    window = fenwin_create_main_window("Contour map", WIDTH, HEIGHT, fenwin_default_procedure);
    graph = window ? VZOPENGRAPH(window, 0, 0, WIDTH, HEIGHT, 3) : NULL;
    if (!graph) {
        fprintf(stderr, "contour_map: no graph\n");
        return 1;
    }
    VZSKORPSTYLE(graph, 1);
    VZSETMARGINS(graph, 60, 20, 20, 40);
    VZSETGRAPHPARAM(graph, 131, 3); /* axes on a box around the plot area */
    VZCLEARWINDOW(graph);
    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();
    background = fenwin_pixel(window, WIDTH / 2, HEIGHT / 2);

    code = VZDRAWCONTOURS(graph, "10 * (y - x^2)^2 + (1 - x)^2", "x", "y", -2, 2, -1, 3, 40, 40, 12,
                          0, 40, 1, VZRGB(0, 0, 255, 0), 3);
    check(code == 0, "VZDRAWCONTOURS did not return 0");
    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();
    check(fenwin_save_png(window, out) == 1, "the window could not be saved");
    file = fopen(out, "rb");
    check(file && fread(signature, 1, 8, file) == 8 &&
              memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0,
          "the saved file is no PNG file");
    if (file) fclose(file);

    /* The plot area is where the fitted axis ends project to. */
    VZGETACTUALZOOM(graph, &zoom);
    left = VZUSERTOWINDOWX(graph, zoom.x_low, zoom.y_low);
    right = VZUSERTOWINDOWX(graph, zoom.x_high, zoom.y_low);
    bottom = VZUSERTOWINDOWY(graph, zoom.x_low, zoom.y_low);
    top = VZUSERTOWINDOWY(graph, zoom.x_low, zoom.y_high);
    check(zoom.x_low <= -2 && zoom.x_high >= 2 && zoom.y_low <= -1 && zoom.y_high >= 3,
          "the fitted ranges do not hold the data");
    check(left >= 50 && right <= WIDTH - 10 && top >= 10 && bottom <= HEIGHT - 30 && left < right &&
              top < bottom,
          "the plot area is not inside the margins");
    /* Contour lines inside the plot area, numbers below it and left of it, an empty corner. */
    check(inked(window, background, left + 2, top + 2, right - 1, bottom - 1) > 800,
          "too few contour pixels in the plot area");
    check(inked(window, background, left, bottom + 4, right + 1, HEIGHT) > 40,
          "no numbers below the x axis");
    check(inked(window, background, 0, top, left - 4, bottom + 1) > 40,
          "no numbers left of the y axis");
    check(inked(window, background, WIDTH - 8, 0, WIDTH, 8) == 0, "the top right corner is inked");

    printf("contour_map: %s (%s, %d failed checks)\n", out, fenwin_backend_name(), failures);
    fenwin_destroy_window(window);
    return failures == 0 ? 0 : 1;
}
