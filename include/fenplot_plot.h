#ifndef FENPLOT_PLOT_H
#define FENPLOT_PLOT_H

/* libfenplot plots of the caller's own arrays, of any size.

   Data stays where the caller has it: `const double *` arrays with `size_t` counts (and,
   in the _strided forms, a stride in elements), read in place and never copied into the
   library's arrays. There is no cap but memory: working memory comes from the system
   allocator, every size is checked for overflow first, and a plot that cannot get its
   memory draws nothing and says so.

   Grids are row-major: z[j * nx + i] = f(x[i], y[j]), for i < nx along x and j < ny along
   y. This is the layout of a C array z[ny][nx] and of numpy's default meshgrid
   (indexing="xy"): Z[j, i] belongs to X[j, i] = x[i] and Y[j, i] = y[j]. x and y hold the
   nx and ny axis values, non-decreasing; NULL stands for 0, 1, 2, ...

   A fresh graph needs no set-up: the first plot of this header on a graph fits the ranges
   to its data with nice ends, draws a box with numbers on two sides, fills the frame (no
   forced equal scales) and makes margins for the numbers and the titles set so far.
   Whatever the caller set through fenplot.h before (ranges, axis position, equal scales,
   margins) is kept: only settings still at their defaults are chosen here. Later plots on
   the same graph draw into that frame, until fenplot_clear. Set titles before the first
   plot, so that the frame makes room for them. The numbered exports of fenplot.h behave
   exactly as before, also on a graph these plots have drawn on.

   Threads: the library's one thread only (fenplot.h).

   Angles are in DEGREES everywhere in this header (the numbered exports take radians);
   the Python package takes the same degrees.

   Results: 0 for success, else an error code that is also recorded in the last-error
   state of fenplot_eval.h (fenplot_last_error_code, fenplot_last_error_message):
     the FENPLOT_PLOT_* codes below for a call refused before anything is drawn;
     20802 not enough data (a grid below 2 x 2, fewer than 2 edges), 20803 a bad range,
     20804 non-finite grid values, 20805 a bad number of contours, 20806 axis values that
     decrease, the codes of the plots of fenplot.h;
     10400 + n an expression error of the expression forms;
     1 a heap shortage, -1 an internal failure (neither should happen).

   These names live in version node FENPLOT_PLOT_1, outside the export table. Like the rest
   of the library they are called from one thread.

   How to add a plot to this header:
     1. declare it here: graph first, then the data (pointer, counts), then the plot's own
        numbers, then `const fenplot_style *style` (NULL = defaults); result int as above.
        New style or colour-map settings go into the record's reserved room (zero must keep
        meaning "as before") or into a record of their own with a leading size field;
     2. add the name to lib/exports/fenplot_plot.version;
     3. define it in lib/exports/plot_exports.cpp: check the arguments (checked_count,
        refuse), then call a function of lib/draw/plain_plots.h inside plain_plot(), which
        frames a fresh graph, sets the style's pen and puts the pen back;
     4. add it to the bad-input table and the heap-fault sweep (tests/abi), to
        fuzz/fuzz_plain_plots.cpp, and test its pixels against the numbered export that
        draws the same picture where there is one (tests/exports/plain_plots_test.cpp). */

#include <stddef.h>
#include <stdint.h>

#include <fenplot.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FENPLOT_PLOT_VERSION 1

/* ---- result codes of this header ---- */

/* NULL or closed graph. */
#define FENPLOT_PLOT_NO_GRAPH (-4)
/* NULL data with a count, NULL text, a non-finite range or angle, a style field out of
   range or reserved room not zero (= FENPLOT_EVAL_BAD_ARGUMENT). */
#define FENPLOT_PLOT_BAD_ARGUMENT (-2)
/* Sizes whose memory would overflow a size_t (nx * ny beyond SIZE_MAX / 8, a count or
   stride beyond the address space): nothing allocated, nothing read. */
#define FENPLOT_PLOT_TOO_LARGE (-5)
/* The system allocator refused the plot's working memory: nothing drawn. */
#define FENPLOT_PLOT_NO_MEMORY (-6)
#define FENPLOT_PLOT_OK 0

/* ---- style ---- */

/* An explicit colour: bit 24 tells it from 0, which is "automatic". */
#define FENPLOT_RGB(r, g, b)                                                                       \
    ((uint32_t)0x01000000u | (uint32_t)((r)&0xff) | ((uint32_t)((g)&0xff) << 8) |                  \
     ((uint32_t)((b)&0xff) << 16))

/* Line kinds: the pen styles of VZPEN. */
#define FENPLOT_LINE_SOLID 1
#define FENPLOT_LINE_DOTTED 2
#define FENPLOT_LINE_DASHED 3
#define FENPLOT_LINE_NONE 4 /* curves: marks only */
#define FENPLOT_LINE_DASH_DOT 5

/* Symbols: the codes of VZPLOTSYMBOL. */
#define FENPLOT_SYMBOL_NONE (-1)
#define FENPLOT_SYMBOL_DOT 1
#define FENPLOT_SYMBOL_PLUS 2
#define FENPLOT_SYMBOL_CROSS 3
#define FENPLOT_SYMBOL_SQUARE 4
#define FENPLOT_SYMBOL_TRIANGLE 5
#define FENPLOT_SYMBOL_CIRCLE 6
#define FENPLOT_SYMBOL_FILLED_SQUARE 7
#define FENPLOT_SYMBOL_FILLED_TRIANGLE 8
#define FENPLOT_SYMBOL_FILLED_CIRCLE 9

/* How one plot looks. Every field's zero means its default, so a zeroed record (or NULL)
   is a good style: the next colour of a palette that reads on the graph's background,
   solid lines one pixel wide, no marks on curves, filled circles for points. */
typedef struct fenplot_style {
    uint32_t color;        /* 0: the next palette colour; else FENPLOT_RGB(r, g, b) */
    uint32_t second_color; /* surfaces: the underside (0: a darker shade of color);
                              histograms: the outline (0: the graph's pen colour) */
    double line_width;     /* pixels, rounded; 0 = 1 */
    int32_t line;          /* FENPLOT_LINE_*; 0 = solid */
    int32_t symbol;        /* FENPLOT_SYMBOL_*; 0 = none on curves, filled circle on points */
    const char* label;     /* for a legend; NULL or "" = none */
    uint32_t reserved[8];  /* zero: room for later fields */
} fenplot_style;

/* ---- the graph ---- */

/* Titles: stored and drawn with the frame (and drawn at once on a graph already framed).
   NULL or "" clears. Texts longer than 255 bytes are cut. */
int fenplot_set_title(VZGRAPH graph, const char* text);
int fenplot_set_x_title(VZGRAPH graph, const char* text);
int fenplot_set_y_title(VZGRAPH graph, const char* text);
int fenplot_set_z_title(VZGRAPH graph, const char* text);

/* The view of surfaces, in degrees: the elevation tilts the view from straight down on the
   x-y plane (0, a plane view) to along it (90); the azimuth turns the picture about z (-90
   puts x from left to right, y going away). Takes effect at the next frame. */
int fenplot_set_view(VZGRAPH graph, double elevation_degrees, double azimuth_degrees);

/* Clears the picture (as VZCLEARWINDOW) and forgets the frame and the palette position:
   the next plot frames the graph afresh. */
int fenplot_clear(VZGRAPH graph);

/* ---- plots of arrays ---- */

/* A curve through (x[k], y[k]), k < n. A NaN or infinite coordinate breaks the line: the
   curve goes on at the next finite point. A curve with many more points than pixel columns
   is drawn column by column from the lowest and highest point in each (the same pixels as
   every segment, at the cost of one pass). x NULL: 0, 1, ..., n - 1. n = 0 draws nothing. */
int fenplot_plot_curve(VZGRAPH graph, const double* x, const double* y, size_t n,
                       const fenplot_style* style);
/* The same with strides in elements (x[k * x_stride]; 0 repeats the first value). */
int fenplot_plot_curve_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride, const double* y,
                               ptrdiff_t y_stride, size_t n, const fenplot_style* style);

/* A symbol at each (x[k], y[k]) with both finite (style symbol, filled circle by default). */
int fenplot_plot_points(VZGRAPH graph, const double* x, const double* y, size_t n,
                        const fenplot_style* style);
int fenplot_plot_points_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride, const double* y,
                                ptrdiff_t y_stride, size_t n, const fenplot_style* style);

/* Contour lines of the grid (layout above): `levels` levels between low and high, at
   low + k (high - low) / (levels + 1) for k = 1..levels (the bounds are not levels); low ==
   high takes the grid's own range; levels from 1 to 100000 (else 20805). Values must be
   finite. */
int fenplot_plot_contour(VZGRAPH graph, const double* x, const double* y, const double* z,
                         size_t nx, size_t ny, int levels, double low, double high,
                         const fenplot_style* style);

/* The grid as a wire-frame surface with hidden lines removed, in the graph's space view
   (the default one, elevation 60 and azimuth -75 degrees, on a graph in a plane view). */
int fenplot_plot_surface(VZGRAPH graph, const double* x, const double* y, const double* z,
                         size_t nx, size_t ny, const fenplot_style* style);

/* Strided grids: every grid plot has a _strided form that reads x[i * x_stride],
   y[j * y_stride] and z[j * z_row_stride + i * z_stride], strides in elements (0 repeats a
   value; negative ones run backwards from the pointer). A numpy view of any kind passes its
   strides (divided by 8) as they are: Z[j, i] sits at z_row_stride = Z.strides[0] / 8,
   z_stride = Z.strides[1] / 8. Rows with z_stride 1 (any z_row_stride but 0) are read in
   place; other layouts, and strided axes, are gathered once into memory of the system
   allocator (nx * ny doubles for z). Strides whose farthest element lies beyond the
   address space give FENPLOT_PLOT_TOO_LARGE. The contiguous forms are the same as
   x_stride = y_stride = z_stride = 1, z_row_stride = nx. */
int fenplot_plot_contour_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                 const double* y, ptrdiff_t y_stride, const double* z,
                                 ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx, size_t ny,
                                 int levels, double low, double high, const fenplot_style* style);
int fenplot_plot_surface_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                 const double* y, ptrdiff_t y_stride, const double* z,
                                 ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx, size_t ny,
                                 const fenplot_style* style);

/* A histogram of raw samples (NaN and infinities left out): `bins` bins of equal width over
   the samples' range, or with bins 0 as many as the larger of Sturges' rule and Scott's rule
   give (at most 1000). Bars from 0 to each count, filled in the style's colour and outlined
   in its second colour (default: the graph's pen colour). */
int fenplot_plot_histogram(VZGRAPH graph, const double* samples, size_t n, size_t bins,
                           const fenplot_style* style);
/* The same with the bins between consecutive edges (finite, non-decreasing, at least 2): a
   bin holds its lower edge, the last also its upper one; samples outside are left out. */
int fenplot_plot_histogram_edges(VZGRAPH graph, const double* samples, size_t n,
                                 const double* edges, size_t n_edges, const fenplot_style* style);
int fenplot_plot_histogram_strided(VZGRAPH graph, const double* samples, ptrdiff_t stride, size_t n,
                                   size_t bins, const fenplot_style* style);

/* ---- plots of expressions ---- */

/* The expression forms: `text` in the variables named x_name (and y_name) (names as in
   fenplot_expr_compile; the graph's parameters are known), evaluated with the block
   evaluator at n even steps from..to (both ends included), or on an nx by ny grid over
   x_from..x_to and y_from..y_to, of any size. A point where the evaluation fails breaks a
   curve, and counts as 0 in a grid (as in the numbered plots). A compile error, or a
   failure at every point, gives that code with nothing drawn. Then as the array forms. */
int fenplot_plot_curve_expr(VZGRAPH graph, const char* text, const char* x_name, double from,
                            double to, size_t n, const fenplot_style* style);
int fenplot_plot_contour_expr(VZGRAPH graph, const char* text, const char* x_name,
                              const char* y_name, double x_from, double x_to, double y_from,
                              double y_to, size_t nx, size_t ny, int levels, double low,
                              double high, const fenplot_style* style);
int fenplot_plot_surface_expr(VZGRAPH graph, const char* text, const char* x_name,
                              const char* y_name, double x_from, double x_to, double y_from,
                              double y_to, size_t nx, size_t ny, const fenplot_style* style);

/* ---- colour that carries data ---- */

/* A colour map turns a value into a colour: the value's place in the map's range (linear or
   logarithmic) picks a colour between the map's stops; values beyond the range take the
   end colours and NaN (on a logarithmic range also values not above 0) the "bad" colour
   (magenta until set). A map without a range of its own takes each plot's data range.
   Owned by the caller until fenplot_colormap_free. Colours are 0xBBGGRR (VZRGB), or
   FENPLOT_RGB. */
typedef struct fenplot_colormap fenplot_colormap;

#define FENPLOT_PLOT_BAD_MAP (-9)     /* a colour map freed or never handed out */
#define FENPLOT_PLOT_BAD_LEVELS (-10) /* levels not finite, not increasing, or fewer than 2 */

/* A built-in map: "viridis", "magma", "inferno", "plasma", "cividis" (perceptually
   uniform), "coolwarm" (diverging: blue, light grey, red), "greys" (black to white); letter
   case ignored. NULL for another name, a NULL name, or without memory. */
fenplot_colormap* fenplot_colormap_named(const char* name);
/* A map through count colours at positions that rise from 0 to 1 (NULL: evenly spaced);
   two equal positions make a sharp step. NULL for count below 2 or above 65536, NULL
   colours, or positions that are not finite, decrease, or do not run from 0 to 1. */
fenplot_colormap* fenplot_colormap_from_stops(const uint32_t* colors, const double* positions,
                                              size_t count);
/* 0; NULL does nothing and gives 0; a freed or unknown map: FENPLOT_PLOT_BAD_MAP. */
int fenplot_colormap_free(fenplot_colormap* map);
/* The values at the map's two ends; logarithmic (nonzero) needs low above 0.
   FENPLOT_PLOT_BAD_ARGUMENT for ends that are not finite or not increasing. */
int fenplot_colormap_set_range(fenplot_colormap* map, double low, double high, int logarithmic);
int fenplot_colormap_set_bad(fenplot_colormap* map, uint32_t color);
/* The colour of a value (0xBBGGRR); 0 for a bad map. */
uint32_t fenplot_colormap_color(const fenplot_colormap* map, double value);

/* Flags of the colour plots (or them together). */
#define FENPLOT_COLOR_BAR 1     /* a colour bar right of the plot (its room made at the frame) */
#define FENPLOT_LEVEL_LINES 2   /* filled contours: level lines on the band edges */
#define FENPLOT_LEVEL_LABELS 4  /* filled contours: the levels' values along the lines */
#define FENPLOT_EXTEND_BELOW 8  /* filled contours: fill below the lowest level too */
#define FENPLOT_EXTEND_ABOVE 16 /* filled contours: fill above the highest level too */
#define FENPLOT_SMOOTH 32       /* heat map: an image interpolated between the nodes */
#define FENPLOT_LIGHT 64        /* shaded surface: shaded by a light */
#define FENPLOT_MESH 128        /* shaded surface: the mesh drawn on top */

/* Filled contours of the grid (layout above): bands between the levels, each filled in the
   map's colour at its middle (map NULL: viridis), each band one shape (its region's
   outline with holes, traced across the cells exactly) that meets its neighbours without
   gaps or seams; levels NULL: about level_count levels at nice numbers over the data (0:
   10). NaN values leave their cells empty. Level lines and labels in the style's colour
   (automatic: the axes' colour). */
int fenplot_plot_filled_contour(VZGRAPH graph, const double* x, const double* y, const double* z,
                                size_t nx, size_t ny, const double* levels, size_t level_count,
                                const fenplot_colormap* map, int flags, const fenplot_style* style);
/* Level lines (levels as above) with their values written upright in gaps of the lines,
   apart from each other and from the frame; label_density says how many (1, or 0 for the
   default: about one label per 300 pixels of line; up to 10). */
int fenplot_plot_contour_labels(VZGRAPH graph, const double* x, const double* y, const double* z,
                                size_t nx, size_t ny, const double* levels, size_t level_count,
                                double label_density, const fenplot_style* style);
/* A heat map: one cell per value around its node (nx or ny may be 1), or with
   FENPLOT_SMOOTH an image interpolated between the nodes. NaN cells take the bad colour. */
int fenplot_plot_heat_map(VZGRAPH graph, const double* x, const double* y, const double* z,
                          size_t nx, size_t ny, const fenplot_colormap* map, int flags,
                          const fenplot_style* style);
/* The grid's facets in the graph's space view, drawn back to front, coloured by height
   through the map (NULL: all in the style's colour); FENPLOT_LIGHT shades them by a light
   from direction light[0..2] (towards the light, in the axes' units; NULL: from the
   viewer's upper left); FENPLOT_MESH draws each facet's edges on top in the style's second
   colour (automatic: black or white, against the background). */
int fenplot_plot_shaded_surface(VZGRAPH graph, const double* x, const double* y, const double* z,
                                size_t nx, size_t ny, const fenplot_colormap* map,
                                const double* light, int flags, const fenplot_style* style);
/* The same four with strided grids (see fenplot_plot_contour_strided). */
int fenplot_plot_filled_contour_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                        const double* y, ptrdiff_t y_stride, const double* z,
                                        ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx,
                                        size_t ny, const double* levels, size_t level_count,
                                        const fenplot_colormap* map, int flags,
                                        const fenplot_style* style);
int fenplot_plot_contour_labels_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                        const double* y, ptrdiff_t y_stride, const double* z,
                                        ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx,
                                        size_t ny, const double* levels, size_t level_count,
                                        double label_density, const fenplot_style* style);
int fenplot_plot_heat_map_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                  const double* y, ptrdiff_t y_stride, const double* z,
                                  ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx, size_t ny,
                                  const fenplot_colormap* map, int flags,
                                  const fenplot_style* style);
int fenplot_plot_shaded_surface_strided(VZGRAPH graph, const double* x, ptrdiff_t x_stride,
                                        const double* y, ptrdiff_t y_stride, const double* z,
                                        ptrdiff_t z_row_stride, ptrdiff_t z_stride, size_t nx,
                                        size_t ny, const fenplot_colormap* map, const double* light,
                                        int flags, const fenplot_style* style);
/* The legend of the curves and point plots drawn since the frame whose style carried a
   label: a framed box with a line or symbol sample and the label of each, in corner 1 (top
   right), 2 (top left), 3 (bottom left) or 4 (bottom right) of the plot, or 0: the corner
   where the box covers the least of what is drawn. No labelled plot: nothing, 0. */
int fenplot_legend(VZGRAPH graph, int corner);

#ifdef __cplusplus
}
#endif

#endif
