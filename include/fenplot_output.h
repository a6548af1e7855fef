#ifndef FENPLOT_OUTPUT_H
#define FENPLOT_OUTPUT_H

/* libfenplot publication output: any graph saved as SVG, PDF or PNG.

   Every graph records what is drawn into its picture since it was last cleared, so the
   picture can be written as vectors at any time: SVG (text as <text> elements), PDF (text
   stays selectable text in the fonts the window uses) and an anti-aliased PNG, or the
   window's exact pixels as PNG. A picture that still shows a step of a combining raster
   mode (mask, merge, xor, or a combining block transfer) has no vector form: it is written
   as its exact pixels, embedded as an image, and the result says so.

   Threads: the library's one thread only (fenplot.h).

   These functions are not in the export table; they live in version node FENPLOT_OUTPUT_1.
   Files are written under a short temporary name beside the target and renamed when
   whole, so a failed save (every write, flush and close is checked) leaves no file and an
   existing file unchanged; a link keeps pointing at the new file; a device or a pipe
   (/dev/null, /dev/stdout) is written into, never replaced or removed, and a pipe whose
   reader left gives FENPLOT_OUTPUT_CANNOT_WRITE with the program's signal handling left
   as it was (no SIGPIPE). A PNG of more than 2^26 pixels cannot be held in memory:
   FENPLOT_OUTPUT_FAILED. Results: 0 or a positive FENPLOT_OUTPUT_* code when the file was
   written, a negative one when nothing was. */

#include <fenplot.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Formats. */
#define FENPLOT_FORMAT_SVG 1
#define FENPLOT_FORMAT_PDF 2
#define FENPLOT_FORMAT_PNG 3       /* anti-aliased, drawn from the recording */
#define FENPLOT_FORMAT_PNG_EXACT 4 /* the window's pixels */

/* Results. */
#define FENPLOT_OUTPUT_OK 0              /* written */
#define FENPLOT_OUTPUT_AS_IMAGE 1        /* written; a combining step is visible: pixels embedded */
#define FENPLOT_OUTPUT_UNRECORDED 2      /* written as pixels: recording is off or incomplete */
#define FENPLOT_OUTPUT_NO_GRAPH (-1)     /* NULL, or a closed graph */
#define FENPLOT_OUTPUT_BAD_PATH (-2)     /* NULL, empty, or a folder */
#define FENPLOT_OUTPUT_BAD_FORMAT (-3)   /* not one of FENPLOT_FORMAT_* */
#define FENPLOT_OUTPUT_BAD_SCALE (-4)    /* not finite and positive, or beyond 32767 pixels */
#define FENPLOT_OUTPUT_CANNOT_WRITE (-5) /* could not be written; an existing file is kept */
#define FENPLOT_OUTPUT_FAILED (-6)       /* out of memory or an internal failure */

/* Saves the graph's picture at its window's client size. */
int fenplot_save_graph(VZGRAPH graph, const char* path, int format);
/* The same, `scale` times the client size (each side rounded, 1 to 32767 pixels). */
int fenplot_save_graph_scaled(VZGRAPH graph, const char* path, int format, double scale);
/* Recording on (nonzero) or off; off frees the recording and later saves write pixels.
   Returns 1 when it was on, 0 when off, FENPLOT_OUTPUT_NO_GRAPH for a NULL or closed graph. */
int fenplot_set_recording(VZGRAPH graph, int on);
/* Whether graphs opened from now on record (nonzero, the default) or not; graphs that
   never get saved may run without. Returns the previous setting. */
int fenplot_set_recording_default(int on);
/* A short English text for a result code (never NULL). */
const char* fenplot_output_message(int result);

#ifdef __cplusplus
}
#endif

#endif
