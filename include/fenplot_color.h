#ifndef FENPLOT_COLOR_H
#define FENPLOT_COLOR_H

/* libfenplot colour that carries data: colour maps, filled contour maps, labelled level
   lines, heat maps, colour bars, legends and shaded surfaces, of the caller's own arrays.

   These names live in version node FENPLOT_COLOR_1, beside the numbered exports. Nothing
   is thrown across this boundary; every call checks its arguments first and a refused call
   draws nothing.

   Grids: z holds ny rows of nx values, z[i * nx + j] at x[j], y[i]. x and y are
   non-decreasing with x[0] < x[nx - 1] (and the same for y); a NULL x (or y) stands for
   1, 2, ..., nx. A value that is not finite (NaN) leaves its cells out (a heat map paints
   them in the map's bad colour). The plots draw through the graph's scales; with
   FENPLOT_COLOR_FIT they fit the graph's ranges to the data first. */

#include <fenplot.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results. */
#define FENPLOT_COLOR_OK 0
#define FENPLOT_COLOR_NO_GRAPH (-1)     /* NULL, or a closed graph */
#define FENPLOT_COLOR_BAD_MAP (-2)      /* NULL map, freed or never handed out */
#define FENPLOT_COLOR_BAD_ARGUMENT (-3) /* NULL array, count out of range, x or y decreasing */
#define FENPLOT_COLOR_BAD_LEVELS (-4)   /* fewer than two, not increasing, or not finite */
#define FENPLOT_COLOR_BAD_RANGE (-5)    /* no finite value, or a range that is not one */
#define FENPLOT_COLOR_FAILED (-6)       /* out of memory or an internal failure */

/* Options of the plots (or them together). */
#define FENPLOT_COLOR_FIT 1           /* fit the graph's ranges to the data, set the scales */
#define FENPLOT_COLOR_AXES 2          /* draw and label the axes (after the data) */
#define FENPLOT_COLOR_BAR 4           /* colour bar right of the plot, its room made */
#define FENPLOT_COLOR_LINES 8         /* filled contours: level lines; surface: the mesh */
#define FENPLOT_COLOR_LABELS 16       /* the levels' values along their lines */
#define FENPLOT_COLOR_EXTEND_BELOW 32 /* filled contours: fill below the lowest level */
#define FENPLOT_COLOR_EXTEND_ABOVE 64 /* filled contours: fill above the highest level */
#define FENPLOT_COLOR_SMOOTH 128      /* heat map: an image interpolated between nodes */
#define FENPLOT_COLOR_LIGHT 256       /* surface: shaded by a light */

/* ---- colour maps ---- */

/* A colour map, owned by the caller until fenplot_colormap_free. */
typedef struct fenplot_colormap fenplot_colormap;

/* A built-in map: "viridis", "magma", "inferno", "plasma", "cividis", "coolwarm"
   (diverging: blue, light grey, red), "greys" (black to white); letter case ignored.
   NULL for another name, a NULL name, or without memory. */
fenplot_colormap* fenplot_colormap_named(const char* name);
/* A map through count colours at positions (NULL: evenly spaced) that rise from 0 to 1;
   two equal positions make a sharp step. NULL for count < 2 or above 65536, a NULL
   colour list, or positions not finite, not non-decreasing, or not from 0 to 1. */
fenplot_colormap* fenplot_colormap_from_stops(const VZCOLOR* colors, const double* positions,
                                              int count);
/* 0; NULL does nothing and gives 0; a freed or unknown map: FENPLOT_COLOR_BAD_MAP. */
int fenplot_colormap_free(fenplot_colormap* map);
/* The values that map to the two ends (logarithmic: nonzero, low above 0). A map without
   a range takes each plot's data range. FENPLOT_COLOR_BAD_RANGE for NaN, infinite or
   unordered ends. */
int fenplot_colormap_set_range(fenplot_colormap* map, double low, double high, int logarithmic);
/* The colour of NaN (and, on a logarithmic range, of values not above 0). */
int fenplot_colormap_set_bad(fenplot_colormap* map, VZCOLOR color);
/* The colour of a value (values beyond the range take the end colours); 0 for a bad map. */
VZCOLOR fenplot_colormap_color(const fenplot_colormap* map, double value);

/* ---- plots ---- */

/* Bands between the levels (levels NULL: about level_count levels at nice numbers over
   the data), each filled in the map's colour at its middle; exact polygons per grid cell
   that meet without gaps. FENPLOT_COLOR_LINES draws the level lines on the band edges in
   line_color, FENPLOT_COLOR_LABELS their values. */
int fenplot_filled_contours(VZGRAPH graph, const double* x, const double* y, const double* z,
                            int nx, int ny, const double* levels, int level_count,
                            const fenplot_colormap* map, VZCOLOR line_color, int options);
/* Level lines in `color` (levels as above); with FENPLOT_COLOR_LABELS the values written
   upright in gaps of the lines, apart from each other and the frame, label_density (0.1
   to 10; 1 about one label per 300 pixels of line) saying how many. */
int fenplot_contour_lines(VZGRAPH graph, const double* x, const double* y, const double* z, int nx,
                          int ny, const double* levels, int level_count, VZCOLOR color,
                          double label_density, int options);
/* One cell per value around its node (nx or ny may be 1), or with FENPLOT_COLOR_SMOOTH an
   image interpolated between the nodes. */
int fenplot_heat_map(VZGRAPH graph, const double* x, const double* y, const double* z, int nx,
                     int ny, const fenplot_colormap* map, int options);
/* The grid's facets in the space view, drawn back to front, coloured by height through the
   map (NULL: all in base_color); FENPLOT_COLOR_LIGHT shades them by a light from the
   direction `light` (x, y, z towards the light in the axes' units; NULL: from the viewer's
   upper left); FENPLOT_COLOR_LINES draws the mesh in mesh_color on top. */
int fenplot_shaded_surface(VZGRAPH graph, const double* x, const double* y, const double* z, int nx,
                           int ny, const fenplot_colormap* map, VZCOLOR base_color,
                           VZCOLOR mesh_color, const double* light, int options);

/* ---- legends ---- */

typedef struct fenplot_legend_entry {
    const char* text; /* NULL or "": an entry without text */
    VZCOLOR color;
    int line_style; /* 0 or 4 no line, 1 solid, 2 dotted, 3 dashed, 5 dash-dot */
    int line_width; /* pixels, 1 to 20 */
    int symbol;     /* 0 none, 1 to 9 the plot symbols */
} fenplot_legend_entry;

/* A framed box with a sample and the text of each entry, in corner 1 (top right), 2 (top
   left), 3 (bottom left) or 4 (bottom right) of the plot area, or 0: the corner where it
   covers the least of what is drawn. count 1 to 1000. */
int fenplot_legend(VZGRAPH graph, const fenplot_legend_entry* entries, int count, int corner);

/* A short English text for a result code (never NULL). */
const char* fenplot_color_message(int result);

#ifdef __cplusplus
}
#endif

#endif
