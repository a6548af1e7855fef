#ifndef FENPLOT_WINDOW_H
#define FENPLOT_WINDOW_H

/* libfenplot plot window: a graph window to work in.

   Switched on per graph (fenplot_window_enable), a graph window
   - shows the mouse position in user coordinates (plane views) or the view angles (space
     views) in a status line in a corner where the graph drew nothing, so it hides no
     title or number: the top right, else the top left, bottom right or bottom left (not in
     Foreground mode, which keeps no copy to restore the picture under it from;
     fenplot_window_status gives it there too);
   - saves the graph through a file dialog on Ctrl+S (.svg, .pdf or .png);
   - closes its top-level window on q or Ctrl+W;
   - lets Escape interrupt a plot that is being drawn into it;
   - with a redraw function (fenplot_window_set_redraw): zooms about the cursor with the
     wheel (and + / - about the middle); in a plane view pans with a left drag and zooms
     into a box drawn with a right drag; in a space view rotates with a left drag and zooms
     with a right drag (up: in, down: out; 40 pixels as one notch of the wheel) about the
     point it started on. A space view zooms about the point under the cursor on the plane
     through its x-y axes (taken into the box): the x and y ranges narrow about it, the z
     range stays. Home or a double click goes back to the first view. Each change of view
     asks the redraw function to draw the graph for the new ranges and angles, so axes and
     numbers are drawn anew, not scaled as pixels. Without one these are off.
   Smooth rendering (fenplot_window_set_smooth) shows the picture drawn anti-aliased from
   the graph's recording, as the anti-aliased PNG output draws it; a picture the recording
   cannot show (a visible xor or mask step) shows its exact pixels.

   High DPI: a window can be presented at a whole-number screen scale s (set by
   fenplot_window_set_screen_scale, by FENWIN_SCALE=s in the environment, or the display's
   own): it takes s times its size on the display and looks like the same layout. Every
   coordinate stays in window pixels (graph sizes, mouse positions, the readout, the
   messages to the parent); exact pixels show s by s, and a graph in smooth rendering is
   drawn at s times the resolution (pens, fonts and symbols with it), as the anti-aliased
   PNG at scale s. At scale 1 nothing changes. Headless windows take the same scale.

   Off, a graph window is what it always was: the same pixels, and the same messages to
   the parent (1039 after a repaint, 1536 to 1545 for the mouse). On, those messages are
   still sent, before the window acts on the input itself.

   These functions are not in the export table; they live in version node FENPLOT_WINDOW_1.
   The header is not yet released: its angles changed from radians to degrees before its
   first release (fenplot_view), to agree with fenplot_plot.h and the Python package.
   Results: FENPLOT_WINDOW_OK (0) or a negative FENPLOT_WINDOW_* code. All of them run on
   the thread of the message loop. */

#include <fenplot.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FENPLOT_WINDOW_OK 0
#define FENPLOT_WINDOW_NO_GRAPH (-1)     /* NULL, or a closed graph */
#define FENPLOT_WINDOW_BAD_ARGUMENT (-2) /* a NULL pointer, a range or number out of bounds */
#define FENPLOT_WINDOW_NO_REDRAW (-3)    /* the view cannot change: no redraw function */
#define FENPLOT_WINDOW_FAILED (-4)       /* out of memory or an internal failure */

/* A view: the x, y and z ranges and the view angles a redraw draws for, in DEGREES, as
   fenplot_set_view takes them (elevation 90 looks straight down; VZSETVIEWANGLES takes
   radians). `space` is nonzero for a space view. `first` is nonzero when the view is the
   first one (Home): the redraw may then draw exactly the picture it drew at first. */
typedef struct fenplot_view {
    double x_low, x_high;
    double y_low, y_high;
    double z_low, z_high;
    double elevation, azimuth;
    int space;
    int first;
} fenplot_view;

/* Draws the graph's whole picture for `view` (clear, ranges, angles, plots, dispatch).
   Called with the graph current, from inside the window's message handling. */
typedef void (*fenplot_redraw_function)(VZGRAPH graph, const fenplot_view* view, void* user);

/* The plot window on (nonzero) or off. On, the graph takes the keyboard focus when its
   top-level window has it (and on every click); keys it does not use go on to its parent.
   Returns 1 when it was on, 0 when off, or a negative code. */
int fenplot_window_enable(VZGRAPH graph, int on);
/* Registers the redraw function (NULL: none) with a pointer handed back to it. The picture
   shown now and the coordinates it was drawn in become the first view. */
int fenplot_window_set_redraw(VZGRAPH graph, fenplot_redraw_function redraw, void* user);
/* The view shown now. */
int fenplot_window_get_view(VZGRAPH graph, fenplot_view* view);
/* Shows `view`: the redraw function draws it. Ranges must be finite with low < high, the
   angles finite. A view with `first` nonzero becomes the first view (Home goes back to it).
   FENPLOT_WINDOW_NO_REDRAW without a redraw function. */
int fenplot_window_set_view(VZGRAPH graph, const fenplot_view* view);
/* Back to the first view (Home); and the present view drawn again (after a resize, say). */
int fenplot_window_reset_view(VZGRAPH graph);
int fenplot_window_redraw(VZGRAPH graph);
/* Smooth rendering on (nonzero) or off; returns 1 when it was on, 0 when off, or a code. */
int fenplot_window_set_smooth(VZGRAPH graph, int on);
/* The screen scale of top-level windows made from now on: 1 to 8, or 0 for the
   environment's FENWIN_SCALE or the display's own (see High DPI above). A graph takes the
   scale of its top-level window. FENPLOT_WINDOW_BAD_ARGUMENT for another number. */
int fenplot_window_set_screen_scale(int scale);
/* The device scale for pictures made from the window (a PNG saved with Ctrl+S): 0 takes
   the display's; else 0.25 to 8. fenplot_window_scale gives the scale in force (1 for a
   NULL graph). */
int fenplot_window_set_scale(VZGRAPH graph, double scale);
double fenplot_window_scale(VZGRAPH graph);
/* The status text for the client pixel (x, y), as the status line would show it with the
   mouse there: "x = 0.25  y = -1.5" in a plane view, "elevation 30.0  azimuth -45.0"
   (degrees) in a space view. Writes at most `size` bytes, terminated; returns the length
   of the whole text. A pixel outside the window gives "". */
int fenplot_window_readout(VZGRAPH graph, int x, int y, char* text, size_t size);
/* The status text for the last mouse position. */
int fenplot_window_status(VZGRAPH graph, char* text, size_t size);
/* Asks for a file name (the file dialog) and saves the graph as the name's extension says:
   .svg, .pdf or .png (anti-aliased, at the device scale). 0 when saved, 1 when the user
   cancelled, or a negative code (FENPLOT_WINDOW_FAILED when the file cannot be written;
   the window says why). */
int fenplot_window_save(VZGRAPH graph);
/* Lays the graph out to follow its parent: it fills the fraction (left, top, width,
   height, each 0..1, width and height above 0) of the parent's client area, now and after
   each resize of the parent, and is redrawn (through the redraw function, when it has
   one). A width of 0 stops following. */
int fenplot_window_follow_parent(VZGRAPH graph, double left, double top, double width,
                                 double height);

/* A function asked while any plot draws (after each step, as Escape is): nonzero stops
   the plot, which ends as an interrupted plot ends, with code 20808 ("Escape. Sampled
   array not complete"). NULL removes it. Library-wide. */
typedef int (*fenplot_interrupt_poll)(void* user);
void fenplot_set_interrupt_poll(fenplot_interrupt_poll poll, void* user);

/* A short English text for a result code (never NULL). */
const char* fenplot_window_message(int result);

#ifdef __cplusplus
}
#endif

#endif
