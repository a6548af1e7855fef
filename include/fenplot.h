#ifndef FENPLOT_H
#define FENPLOT_H

/* libfenplot: scientific graphics and numerics in graph windows of fenwin.

   Every export is a C function named in upper case; the number in the trailing comment is
   its number in the library's export table. Nothing is ever thrown across this boundary.
   A NULL graph, array, ODE or image handle is always safe: the export does nothing, or
   returns 0 / NULL, unless its comment says otherwise. Texts are read up to their zero;
   length-prefixed texts (VZPSTRING) never beyond their length byte's count.

   Threads: the library, fenwin and every header beside this one run on one thread, the
   thread that makes the windows and runs their messages; call everything from it, one call
   at a time. One exception: fenplot_eval_* evaluations (fenplot_eval.h) of separate
   expression handles may run on separate threads at once, each thread with its own
   last-error state, while that one thread compiles and frees handles only when none is
   being evaluated.

   Needs nothing but the C standard headers and fenwin's two handle headers beside it. */

#include <stddef.h>
#include <stdint.h>

#include <fenwin/handles.h>
#include <fenwin/window_handles.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Layout checks that compile as C99 and as C++. */
#ifdef __cplusplus
#define VZ_ASSERT_LAYOUT(condition, name) static_assert(condition, #name)
#else
#define VZ_ASSERT_LAYOUT(condition, name) typedef char vz_layout_##name[(condition) ? 1 : -1]
#endif

/* ---- types ---- */

/* Colour: red in the low byte, then green, then blue; top byte 0. */
typedef uint32_t VZCOLOR;

/* Length-prefixed text: a length byte and up to 255 characters, 256 bytes. */
typedef struct VZPSTRING {
    uint8_t length;
    char chars[255];
} VZPSTRING;
VZ_ASSERT_LAYOUT(sizeof(VZPSTRING) == 256, pstring_size);
VZ_ASSERT_LAYOUT(offsetof(VZPSTRING, chars) == 1, pstring_chars);

/* Opaque handles; NULL is none. */
typedef struct VzGraphTag* VZGRAPH;
typedef struct VzArrayTag* VZARRAY;
typedef struct VzOdeTag* VZODE;

/* Handles of the platform layer: a window, an image (a bitmap the caller owns) and a
   module (NULL in SHOWABOUTBOX is the library itself). */
typedef FwWindow VZWINDOW;
typedef FwBitmap VZIMAGE;
typedef FwModule VZMODULE;

/* Caller functions: of one real, and of no argument (ODE derivatives). */
typedef double (*VZREALFUNC)(double);
typedef double (*VZREALFUNC0)(void);

/* Label settings record (VZSETLABELSETTINGS, VZGETLABELSETTINGS), 24 bytes. */
typedef struct VZLABELSETTINGS {
    int16_t automatic;         /*  0: nonzero lets the drawing choose placement */
    int16_t face;              /*  2: font face 1, 2, 4, 5, other = "terminal" */
    int16_t style;             /*  4: 1 plain, 2 bold, 3 italic, 4 bold italic */
    int16_t size;              /*  6: points */
    int16_t orientation;       /*  8: 1..4 */
    int16_t justification;     /* 10: 1..3 */
    int32_t color;             /* 12: colour as VZCOLOR */
    int16_t x_offset;          /* 16: percent of the cell width */
    int16_t y_offset;          /* 18: percent of the cell height */
    int16_t title_reference;   /* 20: 1 start, 2 middle, 3 end */
    int16_t moved_number_rule; /* 22: 1 draws numbers that had to be moved */
} VZLABELSETTINGS;
VZ_ASSERT_LAYOUT(sizeof(VZLABELSETTINGS) == 24, label_settings_size);
VZ_ASSERT_LAYOUT(offsetof(VZLABELSETTINGS, face) == 2, label_settings_face);
VZ_ASSERT_LAYOUT(offsetof(VZLABELSETTINGS, orientation) == 8, label_settings_orientation);
VZ_ASSERT_LAYOUT(offsetof(VZLABELSETTINGS, color) == 12, label_settings_color);
VZ_ASSERT_LAYOUT(offsetof(VZLABELSETTINGS, x_offset) == 16, label_settings_x_offset);
VZ_ASSERT_LAYOUT(offsetof(VZLABELSETTINGS, moved_number_rule) == 22, label_settings_moved);

/* Actual-zoom record (VZGETACTUALZOOM), eleven doubles, 88 bytes. */
typedef struct VZACTUALZOOM {
    double x_low, x_high, x_crossing;
    double y_low, y_high, y_crossing;
    double z_low, z_high, z_crossing;
    double elevation, azimuth;
} VZACTUALZOOM;
VZ_ASSERT_LAYOUT(sizeof(VZACTUALZOOM) == 88, actual_zoom_size);
VZ_ASSERT_LAYOUT(offsetof(VZACTUALZOOM, y_low) == 24, actual_zoom_y_low);
VZ_ASSERT_LAYOUT(offsetof(VZACTUALZOOM, azimuth) == 80, actual_zoom_azimuth);

/* Paint record of the last repaint (VZGETPAINTINFO), 32 bytes, as the window system
   hands it to a repaint. The update rectangle is four int16_t at offset 4 in client
   coordinates; right and bottom are the first column and row past it. */
typedef struct VZPAINTINFO {
    uint16_t serial;             /*  0: which repaint this was (a counter) */
    uint16_t erase;              /*  2: nonzero when the background needed erasing */
    int16_t left;                /*  4 */
    int16_t top;                 /*  6 */
    int16_t right;               /*  8 */
    int16_t bottom;              /* 10 */
    uint16_t restore;            /* 12 */
    uint16_t incremental_update; /* 14 */
    uint8_t reserved[16];        /* 16 */
} VZPAINTINFO;
VZ_ASSERT_LAYOUT(sizeof(VZPAINTINFO) == 32, paint_info_size);
VZ_ASSERT_LAYOUT(offsetof(VZPAINTINFO, left) == 4, paint_info_left);
VZ_ASSERT_LAYOUT(offsetof(VZPAINTINFO, bottom) == 10, paint_info_bottom);

/* ---- error codes ----
   Exports that report errors return a code (0 for success) and keep it, with its message,
   in the last-error state. The codes by source:
   1            "Not enough memory on heap" (any subsystem)
   10200 + n    real-number formatting
   10400 + n    expression compiler and evaluator
   10425        name already defined in a parameter list or variable list
   10600 + n    user coordinates and axes
   20800 + n    scientific plots
   20900 + n    numerical methods
   22010        no ODE step made
   24006, 24007 transposed working copy of a value array
   ---- end error codes ---- */

/* ---- library frame (21-23, 30; colours 11, 31, 35; message route 33) ---- */

/* Debug mode on (low byte nonzero) or off; on at load. */
void SETDEBUGMODE(uint16_t on); /* 23 */
/* Shows the message in a stop box "debugging ... Continue?" with Yes and No while debug
   mode is on; No ends the program with exit code 255. A NULL message shows an empty text.
   In a program built with -DDEBUG the macro hides this name: call fenplot_debug, the same
   export under a second name in the header only. */
#ifndef DEBUG
void DEBUG(const VZPSTRING* message); /* 22 */
#endif
void fenplot_debug(const VZPSTRING* message) __asm__("DEBUG");
/* 130 (version 1.30). */
int16_t VZGETVERSION(void); /* 30 */
/* 1 when less than 8192 bytes of heap are available, else 0. */
uint16_t VZLOWMEMORY(void); /* 21 */
/* red + 256 green + 65536 blue (each cut to 0..255); nearest = 1 gives the nearest colour
   the screen shows. */
VZCOLOR VZRGB(int16_t red, int16_t green, int16_t blue, int16_t nearest); /* 11 */
/* Copies the 16 standard colours to colors[16]; NULL does nothing. */
void VZGETCOLORSET(VZCOLOR* colors); /* 35 */

/* Colour style 1 light, 2 dark, other numbers colourful: sets pen, font, colours, write
   mode and justification and the user-coordinate defaults; the window is not cleared. */
void VZSKORPSTYLE(VZGRAPH graph, int16_t style); /* 31 */
/* A second window that receives the graph window's paint and mouse messages unchanged;
   NULL stops the routing. Leaves the current graph alone. */
void VZSETMESSAGEROUTE(VZGRAPH graph, VZWINDOW window); /* 33 */

/* ---- end library frame ---- */

/* ---- utility exports and about box (12-20, 29, 135) ---- */

/* Every real result is finite: 1.7e308 stands for an infinite one, NaN input gives 0. */

/* x to the power y, exact for exact powers (RAISE(2, 10) = 1024). 0^y: 0 for y > 0, 1 for
   y = 0, 1.7e308 for y < 0. A y within 1.2e-16 of an integer counts as that integer; a
   negative x with any other y has no real power and gives 0. */
double RAISE(double x, double y); /* 12 */
/* 1 for x > 0, 0 for x = 0 (and NaN), -1 otherwise. */
int16_t SGN(double x); /* 13 */
/* sin x / cos x; +-1.7e308 where cos x is exactly 0. */
double TAN(double x); /* 14 */
/* Arc cosine in 0..pi and arc sine in -pi/2..pi/2; arguments beyond +-1 count as +-1. */
double ARCCOS(double x); /* 15 */
double ARCSIN(double x); /* 16 */
/* Writes a zero after the text's last character and returns text->chars. A text of 255
   characters is first cut to 254, so the zero stays inside its 256 bytes. NULL gives NULL. */
char* MAKEPCHAR(VZPSTRING* text); /* 17 */
/* Removes leading and trailing spaces in place; NULL does nothing. */
void TRIM(VZPSTRING* text); /* 18 */
/* The decimal form of n, "-" before negative numbers. */
VZPSTRING INTTOSTR(int32_t n); /* 19 */
/* decimals >= 0: fixed point with that many decimals ("3.14"); decimals < 0: 23 characters
   " d.ddddddddddddddE+dddd" ("-" for the space when negative). A fixed form longer than 255
   characters comes in the scientific form. NaN and infinities give "NaN", "Inf", "-Inf". */
VZPSTRING REALTOSTR(double x, int16_t decimals); /* 20 */
/* Hundredths of a second since local midnight. */
int32_t TIMER(void); /* 29 */
/* Shows the named dialog of the module (NULL: the library's "ABOUTBOX") as a modal about
   box owned by the current graph's window, until OK or Cancel closes it. A NULL or unknown
   name shows nothing. */
void SHOWABOUTBOX(VZMODULE instance, const char* name); /* 135 */

/* ---- end utility exports and about box ---- */

/* ---- arrays and blocks (1-10, 24-28, 32) ---- */

/* Arrays of doubles of one to three dimensions, indices from 1, last index fastest, at most
   6550 elements, every element 0.0 at first. Sizes are taken as absolute values. NULL for a
   zero size, more than 6550 elements or too little heap (last error 1 "Not enough memory on
   heap"). */
VZARRAY VZNEWARRAY1(int16_t a);                       /* 1 */
VZARRAY VZNEWARRAY2(int16_t a, int16_t b);            /* 2 */
VZARRAY VZNEWARRAY3(int16_t a, int16_t b, int16_t c); /* 3 */
/* Frees the array; NULL does nothing. */
void VZDISPOSEARRAY(VZARRAY array); /* 4 */
/* Element (i, j, k), numbered by the array's own dimensions (VZGETARRAY1 on a 2 by n array
   reads element (i, 1)); 0.0 for a NULL array or an index outside its range. */
double VZGETARRAY1(VZARRAY array, int16_t i);                       /* 5 */
double VZGETARRAY2(VZARRAY array, int16_t i, int16_t j);            /* 6 */
double VZGETARRAY3(VZARRAY array, int16_t i, int16_t j, int16_t k); /* 7 */
/* Writes element (i, j, k); a NULL array or an index outside its range writes nothing. */
void VZSETARRAY1(VZARRAY array, int16_t i, double value);                       /* 8 */
void VZSETARRAY2(VZARRAY array, int16_t i, int16_t j, double value);            /* 9 */
void VZSETARRAY3(VZARRAY array, int16_t i, int16_t j, int16_t k, double value); /* 10 */
/* As VZGETARRAYn, the element stored through destination (0.0 where VZGETARRAYn reads 0.0);
   a NULL destination does nothing. */
void VZGETARRAY1BYVAR(VZARRAY array, int16_t i, double* destination);                       /* 24 */
void VZGETARRAY2BYVAR(VZARRAY array, int16_t i, int16_t j, double* destination);            /* 25 */
void VZGETARRAY3BYVAR(VZARRAY array, int16_t i, int16_t j, int16_t k, double* destination); /* 26 */
/* The element block (element 1 first, in the numbering above); NULL for a NULL array. */
double* VZGETARRAYADDRESS(VZARRAY array); /* 32 */
/* A heap block of size bytes; NULL (last error 1) when the heap cannot give it. */
void* VZNEWBLOCK(uint16_t size); /* 27 */
/* Frees a block of VZNEWBLOCK (the heap knows its size; size is not used); NULL does
   nothing. */
void VZDISPOSEBLOCK(void* block, uint16_t size); /* 28 */

/* ---- end arrays and blocks ---- */

/* ---- graph window and pixel primitives (101-146) ---- */

/* Graph window: a child of `parent` at x, y with a client area of |width| x |height|.
   flags bits 0-2: default drawing mode 1 Foreground, 2 AutoRedraw, 3 Background,
   4 DelayRedraw (0, 5-7 give 1); bit 6 (64) a thin border; bit 7 (128) created hidden.
   The new graph becomes current. NULL when the window or its memory bitmaps cannot be
   made (a NULL parent included). */
VZGRAPH VZOPENGRAPH(VZWINDOW parent, int16_t x, int16_t y, int16_t width, int16_t height,
                    uint16_t flags); /* 101 */
/* Destroys the window (and graphs opened inside it); the handle is invalid afterwards. */
void VZCLOSEGRAPH(VZGRAPH graph); /* 102 */
/* Mode 1-4 if the graph's bitmaps allow it (else the mode stays); resets pen, font and
   colours to the style, clears the window. Returns the mode in force, 0 for NULL. */
int16_t VZSETDRAWINGMODE(VZGRAPH graph, int16_t mode); /* 103 */
int16_t VZWINDOWWIDTH(VZGRAPH graph);                  /* 104: client width, 0 for NULL */
int16_t VZWINDOWHEIGHT(VZGRAPH graph);                 /* 105: client height, 0 for NULL */
int16_t VZCELLWIDTH(VZGRAPH graph);                    /* 106: width of "0" in the current font */
int16_t VZCELLHEIGHT(VZGRAPH graph);                   /* 107: character height plus leading */
int16_t VZENDTEXTX(VZGRAPH graph);                     /* 108: text cursor x after the last text */
int16_t VZENDTEXTY(VZGRAPH graph);                     /* 109: text cursor y */
void VZTEXTCOLOR(VZGRAPH graph, VZCOLOR color);        /* 110 */
/* Face 1 "Times-Roman", 2 "Helvetica", 4 "Symbol", 5 "Courier New", other "terminal";
   style 1 plain, 2 bold, 3 italic, 4 bold italic; size in points (sign ignored); fonts
   above 1000 pixels are refused. VZFONT2 adds the orientation 1-4 (other values 1):
   1 normal, 2 upwards, 3 upside down, 4 downwards. */
void VZFONT(VZGRAPH graph, int16_t face, int16_t style, int16_t size); /* 111 */
void VZBACKCOLOR(VZGRAPH graph, VZCOLOR color);                        /* 112 */
void VZGRAPHCOLOR(VZGRAPH graph, VZCOLOR color); /* 113: pen and fill colour */
/* 1 copy, 2 inverse, 3 and, 4 or, 5 xor; other modes change nothing. */
void VZWRITEMODE(VZGRAPH graph, int16_t mode); /* 114 */
/* Style 1 solid, 2 dotted, 3 dashed, 4 none, 5 dash-dot (others ignored). */
void VZPEN(VZGRAPH graph, VZCOLOR color, int16_t style, int16_t width); /* 115 */
/* Back to the graph's colour style and the user-coordinate defaults; no clearing. */
void VZDEFAULTS(VZGRAPH graph);    /* 116 */
void VZCLEARWINDOW(VZGRAPH graph); /* 117: background colour, text cursor to 0, 0 */
/* Pixel primitives; rectangles name two corner pixels, both included. */
void VZGPFILL(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2, VZCOLOR color,
              int16_t mode);                                                  /* 118 */
void VZGPPIXEL(VZGRAPH graph, int16_t x, int16_t y);                          /* 119 */
void VZGPCOLORPIXEL(VZGRAPH graph, int16_t x, int16_t y, VZCOLOR color);      /* 120 */
void VZGPLINE(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2); /* 121 */
void VZGPRECTANGLE(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   uint16_t filled); /* 122 */
/* count points x, y, x, y, ... ; NULL points or count < 1 draw nothing. */
void VZGPPOLY(VZGRAPH graph, int16_t count, const int16_t* points, uint16_t filled);   /* 123 */
void VZGPCIRCLE(VZGRAPH graph, int16_t x, int16_t y, int16_t radius, uint16_t filled); /* 124 */
/* The first 255 characters of the text at x, y; NULL draws nothing. */
void VZGPTEXT(VZGRAPH graph, int16_t x, int16_t y, const char* text); /* 125 */
/* A copy of the rectangle as a new image the caller frees with VZCLEARIMAGE; NULL for an
   inverted rectangle or without memory. */
VZIMAGE VZGETIMAGE(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2); /* 126 */
/* Mode 1 copy, 2 inverse, 3 and, 4 or, 5 xor; other modes or a NULL image: nothing. */
void VZPUTIMAGE(VZGRAPH graph, int16_t x, int16_t y, VZIMAGE image, int16_t mode); /* 127 */
void VZCLEARIMAGE(VZIMAGE image);                                                  /* 128 */
void VZSCROLLRECT(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dx,
                  int16_t dy);                              /* 129 */
void VZSCROLLWINDOW(VZGRAPH graph, int16_t dx, int16_t dy); /* 130 */
/* Memory picture to the window (nothing in Foreground mode). */
void VZDISPATCHTOWINDOW(VZGRAPH graph);                                               /* 131 */
void VZDISPATCHTORECT(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2); /* 132 */
/* Repaint source to the window. */
void VZREDRAWTOWINDOW(VZGRAPH graph);                                               /* 133 */
void VZREDRAWTORECT(VZGRAPH graph, int16_t x1, int16_t y1, int16_t x2, int16_t y2); /* 134 */
/* 1 start, 2 end, 3 centre (others 1); returns the previous one, 0 for NULL. */
int16_t VZTEXTJUSTIFIED(VZGRAPH graph, int16_t justification); /* 137 */
void VZFONT2(VZGRAPH graph, int16_t face, int16_t style, int16_t size,
             int16_t orientation); /* 138 */
/* Moves and resizes; the window is cleared. 0 if a memory bitmap could not be made. */
uint16_t VZRESIZE(VZGRAPH graph, int16_t x, int16_t y, int16_t width, int16_t height); /* 139 */
void VZSHOWGRAPH(VZGRAPH graph);                                                       /* 140 */
void VZHIDEGRAPH(VZGRAPH graph);                                                       /* 141 */
VZWINDOW VZGETGRAPHHWND(VZGRAPH graph); /* 142: NULL for NULL */
/* 1 arrow, 2 hourglass, 3 cross, 4 hand, 5 I-beam, 6 = 1; others change nothing.
   Returns the previous shape, 0 for NULL. */
int16_t VZSETMOUSESHAPE(VZGRAPH graph, int16_t shape);        /* 143 */
void VZSETWAITING(VZGRAPH graph, uint16_t waiting);           /* 144: hourglass or arrow */
void VZGETPAINTINFO(VZGRAPH graph, VZPAINTINFO* destination); /* 145 */
/* destination[0] = x, destination[1] = y of the last mouse message. */
void VZGETMOUSEPOS(VZGRAPH graph, int16_t* destination); /* 146 */

/* ---- end graph window and pixel primitives ---- */

/* ---- user coordinates, axes and titles (201-252, 34, 420) ---- */

/* Setters store values for the next VZSETSCALES; a NULL graph does nothing. */
void VZSETRANGES(VZGRAPH graph, double x_low, double x_high, double y_low, double y_high); /* 201 */
void VZSETRANGES3(VZGRAPH graph, double x_low, double x_high, double y_low, double y_high,
                  double z_low, double z_high); /* 202 */
/* Requested crossing point of the axes. */
void VZSETORIGIN(VZGRAPH graph, double x, double y);            /* 203 */
void VZSETORIGIN3(VZGRAPH graph, double x, double y, double z); /* 204 */
/* Radians; the view becomes spatial when |elevation| > 0.0001. */
void VZSETVIEWANGLES(VZGRAPH graph, double elevation, double azimuth); /* 205 */
/* Plane view: elevation 0, azimuth -pi/2, plane height 0. */
void VZSETVIEW2D(VZGRAPH graph); /* 206 */
/* Space view: elevation 60 degrees, azimuth -75 degrees. */
void VZSETVIEW3D(VZGRAPH graph); /* 207 */
/* Axis and pip colour, colour of the axis numbers, and the pen colour (at once). */
void VZSETCOLORS(VZGRAPH graph, VZCOLOR axis, VZCOLOR pip, VZCOLOR number, VZCOLOR pen); /* 208 */
/* Margins in pixels around the plot area (note the order). */
void VZSETMARGINS(VZGRAPH graph, int16_t left, int16_t top, int16_t right,
                  int16_t bottom); /* 209 */
/* Numbered graph parameter; unknown indices are ignored. Not range-checked. */
void VZSETGRAPHPARAM(VZGRAPH graph, int16_t index, int16_t value); /* 210 */
/* Computes the scale state from the settings. Repaired problems leave 10602, 10603 or
   10604 in the last-error state; an unusable range leaves the previous scale state. */
void VZSETSCALES(VZGRAPH graph); /* 211 */
/* User point to window pixel, clamped to +-30000; 0 for a NULL graph. The 2D forms use
   the plane height as z. */
int16_t VZUSERTOWINDOWX(VZGRAPH graph, double x, double y); /* 217 */
int16_t VZUSERTOWINDOWY(VZGRAPH graph, double x, double y); /* 218 */
/* Window pixel to user x or y on the plane z = crossing z; 0 for a NULL graph. Leaves the
   current graph alone. */
double VZWINDOWTOUSERX(VZGRAPH graph, int16_t window_x, int16_t window_y); /* 219 */
double VZWINDOWTOUSERY(VZGRAPH graph, int16_t window_x, int16_t window_y); /* 220 */
int16_t VZUSERTOWINDOWX3(VZGRAPH graph, double x, double y, double z);     /* 221 */
int16_t VZUSERTOWINDOWY3(VZGRAPH graph, double x, double y, double z);     /* 222 */
/* As VZWINDOWTOUSERX/Y, stored through result; a NULL graph or result does nothing. */
void VZWINDOWTOUSERXBYVAR(VZGRAPH graph, int16_t window_x, int16_t window_y,
                          double* result); /* 241 */
void VZWINDOWTOUSERYBYVAR(VZGRAPH graph, int16_t window_x, int16_t window_y,
                          double* result); /* 242 */
/* VZSETSCALES with independent scales on the three axes from now on (parameter 130 = 2). */
void VZSETSCALESABS(VZGRAPH graph); /* 243 */
/* Label settings 1..7, or 8 for the current text settings; other numbers and a NULL
   record do nothing. Setting 8 with automatic placement rewrites the record first. */
void VZGETLABELSETTINGS(VZGRAPH graph, int16_t which, VZLABELSETTINGS* record); /* 244 */
void VZSETLABELSETTINGS(VZGRAPH graph, int16_t which, VZLABELSETTINGS* record); /* 245 */
/* Graph colour index 1..19; other indices show the debug box and change nothing (the get
   gives 0). */
void VZSETGRAPHCOLOR(VZGRAPH graph, int16_t index, VZCOLOR color); /* 246 */
VZCOLOR VZGETGRAPHCOLOR(VZGRAPH graph, int16_t index);             /* 247 */
/* Numbered graph parameter; 0 for unknown indices and a NULL graph. */
int16_t VZGETGRAPHPARAM(VZGRAPH graph, int16_t index); /* 250 */
/* Axis ends, crossings and view angles of the last VZSETSCALES; NULL does nothing. */
void VZGETACTUALZOOM(VZGRAPH graph, VZACTUALZOOM* zoom); /* 420 */
/* Writes x in width characters (fixed or exponent form) plus a zero into text, which holds
   width + 1 bytes; at most 15 significant digits are written, so a field wider than 17 can
   come back shorter, never longer. Returns 0, 10201 when x (or NaN, infinity) does not
   fit, 10202 for a width above 254 or a NULL text, or 1 when memory runs out; on error
   text is untouched. */
int16_t VZFORMATREAL(double x, int16_t width, char* text); /* 34 */
/* Drawing in user coordinates through the projection of the last VZSETSCALES, in the
   current pen, colours and font; a NULL graph does nothing. Lines are clipped to window
   coordinates within +-30000; a segment with both ends beyond that is not drawn. */
void VZMOVEABS(VZGRAPH graph, double x, double y); /* 223: z = plane height */
/* Relative moves and draws; the 2D forms keep the pen's own z. */
void VZMOVEREL(VZGRAPH graph, double dx, double dy);             /* 224 */
void VZMOVEABS3(VZGRAPH graph, double x, double y, double z);    /* 225 */
void VZMOVEREL3(VZGRAPH graph, double dx, double dy, double dz); /* 226 */
void VZDRAWABS(VZGRAPH graph, double x, double y);               /* 227 */
void VZDRAWREL(VZGRAPH graph, double dx, double dy);             /* 228 */
void VZDRAWABS3(VZGRAPH graph, double x, double y, double z);    /* 229 */
void VZDRAWREL3(VZGRAPH graph, double dx, double dy, double dz); /* 230 */
/* Text (at most 255 characters) at the point plus the graph-label offsets (parameters 11
   and 12), as VZGPTEXT draws it; nothing when the point is beyond the clip limit or the
   text is NULL. */
void VZGRAPHLABEL(VZGRAPH graph, double x, double y, const char* text);            /* 231 */
void VZGRAPHLABEL3(VZGRAPH graph, double x, double y, double z, const char* text); /* 232 */
/* Symbol 0 none, 1 dot, 2 plus, 3 cross, 4 square, 5 triangle, 6 circle, 7 filled square,
   8 filled triangle, 9 filled circle, of half-size parameter 137; other codes show the
   debug box. The pen is left as it was. */
void VZPLOTSYMBOL(VZGRAPH graph, double x, double y, int16_t symbol);            /* 233 */
void VZPLOTSYMBOL3(VZGRAPH graph, double x, double y, double z, int16_t symbol); /* 234 */
/* Axis-parallel lines through the point, each from its axis' low end to its high end. */
void VZCROSSWIRES(VZGRAPH graph, double x, double y);            /* 235 */
void VZCROSSWIRES3(VZGRAPH graph, double x, double y, double z); /* 236 */
/* Polygons through the first count elements of one-dimensional arrays; vertices beyond
   the clip limit are dropped. The outline is open (repeat the first point to close it).
   The 2D forms return 20804 for an array that is NULL or not one-dimensional, 20802 for
   one shorter than count; the 3D forms 1 for a NULL array, 2 for one not one-dimensional,
   3 for one shorter than count. 10601 when there was no room for the window points;
   0 when drawn (and for a NULL graph). Nothing is drawn on failure. */
int16_t VZDRAWPOLYGON(VZGRAPH graph, VZARRAY xs, VZARRAY ys, int16_t count);              /* 237 */
int16_t VZFILLPOLYGON(VZGRAPH graph, VZARRAY xs, VZARRAY ys, int16_t count);              /* 238 */
int16_t VZDRAWPOLYGON3(VZGRAPH graph, VZARRAY xs, VZARRAY ys, VZARRAY zs, int16_t count); /* 239 */
int16_t VZFILLPOLYGON3(VZGRAPH graph, VZARRAY xs, VZARRAY ys, VZARRAY zs, int16_t count); /* 240 */
/* Symmetric error bars of half-lengths dx and dy with end caps, each drawn only when its
   window half-length exceeds the symbol size, then the symbol. */
void VZERRORBAR(VZGRAPH graph, double x, double y, double dx, double dy, int16_t symbol); /* 248 */
/* The furniture of a graph from the scale state of the last VZSETSCALES; a NULL graph does
   nothing. The outline of the whole window in the current pen. */
void VZDRAWBORDER(VZGRAPH graph); /* 212 */
/* The grid (grid mode 1 or 2), the axis lines by the axis position mode (parameter 131:
   1, 2 through the crossing, 3 the box), the pips, and the stored titles. */
void VZDRAWAXES(VZGRAPH graph); /* 213 */
/* The rectangle of the axis ends, or nine edges of the box in a space view. */
void VZDRAWBOX(VZGRAPH graph); /* 214 */
/* Main grid lines at the steps, fine ones in grid mode 2; nothing in a space view. */
void VZDRAWGRID(VZGRAPH graph); /* 215 */
/* Numbers along the axes in the fonts of label settings 1..3; numbers that crowd each
   other are reduced to the first and last. */
void VZLABELAXES(VZGRAPH graph); /* 216 */
/* Titles: type 4, 5, 6 for the x, y, z axis, 7 for the graph. VZGRAPHTITLE draws a text
   (at most 255 characters) once as a title of the type; other types show the debug box. */
void VZGRAPHTITLE(VZGRAPH graph, int16_t type, const char* text); /* 249 */
/* Stores a copy of the text as the title of type 4..7, drawn by every VZDRAWAXES; NULL or
   an empty text clears it; other types change nothing. */
void VZSETTITLESTRING(VZGRAPH graph, int16_t type, const char* text); /* 251 */
/* Copies at most size - 1 characters of the stored title and a terminating zero into
   buffer; returns the number of characters copied. 0 with nothing written for a type
   outside 4..7, a NULL graph or buffer, or a size below 1. */
int16_t VZGETTITLESTRING(VZGRAPH graph, int16_t type, char* buffer, int16_t size); /* 252 */
/* ---- end user coordinates ---- */

/* ---- plots (301-320) ---- */
/* Curves, samplers, point plots and histograms (301-314). Every plot returns 0 or the
   error code: 20802 too few points or a short array, 20803 a bad range, 20804 an array of
   the wrong shape (or a NULL function or variable), 1 or 20801 no memory, a compile or
   evaluation code (10400 + n, 10425). Option bit 0 fits the ranges and recomputes the
   scales, bit 1 draws and labels the axes. A NULL graph draws nothing and returns 0. */
/* y = f(x) for x in from..to (ends nudged inwards), N >= 2 samples refined where steep. */
int16_t VZDRAWCURVE1(VZGRAPH graph, const char* expression, const char* variable, double from,
                     double to, int16_t n, VZCOLOR color, uint8_t option); /* 301 */
/* The plane curve (x(t), y(t)). */
int16_t VZDRAWCURVE2(VZGRAPH graph, const char* x_expression, const char* y_expression,
                     const char* parameter, double from, double to, int16_t n, VZCOLOR color,
                     uint8_t option); /* 302 */
/* The space curve (x(t), y(t), z(t)). */
int16_t VZDRAWCURVE3(VZGRAPH graph, const char* x_expression, const char* y_expression,
                     const char* z_expression, const char* parameter, double from, double to,
                     int16_t n, VZCOLOR color, uint8_t option); /* 303 */
/* y = function(x); a NaN or infinite y is a gap in the line. When caller code closes the
   graph or calls an export on it while it is plotted, the plot stops there and returns -1
   (also for VZDRAWCURVEFUNC2 and 3). */
int16_t VZDRAWCURVEFUNC1(VZGRAPH graph, VZREALFUNC function, double from, double to, int16_t n,
                         VZCOLOR color, uint8_t option); /* 304 */
/* Before each call *x = t and *y = 0; the procedure writes the point there and returns
   nonzero for a point that may be joined (0 breaks the line). */
int16_t VZDRAWCURVEFUNC2(VZGRAPH graph, VZREALFUNC procedure, double* x, double* y, double from,
                         double to, int16_t n, VZCOLOR color, uint8_t option); /* 305 */
/* The same in space; *z starts at the 2D plane height. */
int16_t VZDRAWCURVEFUNC3(VZGRAPH graph, VZREALFUNC procedure, double* x, double* y, double* z,
                         double from, double to, int16_t n, VZCOLOR color,
                         uint8_t option); /* 306 */
/* x[i] = x from + (i - 1) step, value[i] = f(x[i]) for i = 1..n (n = 1: at x from; n <= 0:
   nothing). Returns the array check's code (not recorded), the compile's code, or the code
   of the last failing evaluation (its element is 0). */
int16_t VZSAMPLEFUNCTION1(const char* expression, const char* x_name, double x_from, double x_to,
                          VZARRAY x, VZARRAY values, int16_t n); /* 307 */
/* value[i, j] = f(x[i], y[j]) on an nx by ny grid. */
int16_t VZSAMPLEFUNCTION2(const char* expression, const char* x_name, const char* y_name,
                          double x_from, double x_to, double y_from, double y_to, VZARRAY x,
                          VZARRAY y, VZARRAY values, int16_t nx, int16_t ny); /* 308 */
/* value[i, j, k] = f(x[i], y[j], z[k]) on an nx by ny by nz grid. */
int16_t VZSAMPLEFUNCTION3(const char* expression, const char* x_name, const char* y_name,
                          const char* z_name, double x_from, double x_to, double y_from,
                          double y_to, double z_from, double z_to, VZARRAY x, VZARRAY y, VZARRAY z,
                          VZARRAY values, int16_t nx, int16_t ny, int16_t nz); /* 309 */
/* Symbol (symbol mod 10) at each point (x[i], y[i]); symbol > 9 also joins the points. */
int16_t VZDRAWARRAY1(VZGRAPH graph, VZARRAY x, VZARRAY y, int16_t n, int16_t symbol, VZCOLOR color,
                     uint8_t option); /* 310 */
/* Symbol at (x[j], y[i], value[j, i]); symbol > 9 also draws a stick up from z = 0. */
int16_t VZDRAWARRAY2(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx, int16_t ny,
                     int16_t symbol, VZCOLOR color, uint8_t option); /* 311 */
/* Symbol at each (x[i], y[i], z[i]) for symbol < 10, else a line through the points. */
int16_t VZDRAWARRAY3(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY z, int16_t n, int16_t symbol,
                     VZCOLOR color, uint8_t option); /* 312 */
/* Bars from 0 to y[i] at x[i]: width w times the distance to the neighbour, left edge o
   widths after x[i] (o = -0.5 centres the bar). */
int16_t VZDRAWHISTOGRAM1(VZGRAPH graph, VZARRAY x, VZARRAY y, int16_t n, double width,
                         double offset, VZCOLOR color, uint8_t option); /* 313 */
/* Blocks of height value[j, i] centred on (x[j], y[i]) in the space view; a plane view
   draws nothing. */
int16_t VZDRAWHISTOGRAM2(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx,
                         int16_t ny, double x_width, double y_width, VZCOLOR color,
                         uint8_t option); /* 314 */

/* Contours, surfaces and surfaces of revolution. Results are error codes: 0; 20802, 20804
   or 20807 (unrecorded) when the arrays do not fit the counts; 20801 without room; 20802
   for fewer than two values along an axis, 20806 for decreasing axis values; 20804 for a
   NaN or infinite value anywhere in the data; 20807 for an unknown mode; 24006 when the
   working copy of the value array cannot be made. A NULL graph draws nothing and gives 0.
   Option bit 0 fits the ranges to the data and rescales, bit 1 draws and labels the axes. */

/* Contour lines of values[i, j] over x[i], y[j] at `contours` levels spread evenly between
   low and high (the bounds are no levels; one level with low = high lies at low + 0.0005;
   several with low = high spread over the data). Mode 0 keeps the view, 1 plane view, 2 space
   view (with option bit 0). 20805 for fewer than one contour, 20803 for low > high. */
int16_t VZDRAWCONTOURSARRAY(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx,
                            int16_t ny, int16_t contours, double low, double high, uint8_t mode,
                            VZCOLOR color, uint8_t option); /* 315 */
/* The same of an expression in x_name and y_name (compiled with the graph's parameters),
   sampled on nx by ny nodes over the ranges nudged inwards by a few parts in a million.
   Compile and evaluation codes as VZSAMPLEFUNCTION2; 20801 when nx * ny exceeds the 6550
   elements of an array. */
int16_t VZDRAWCONTOURS(VZGRAPH graph, const char* expression, const char* x_name,
                       const char* y_name, double x_from, double x_to, double y_from, double y_to,
                       int16_t nx, int16_t ny, int16_t contours, double low, double high,
                       uint8_t mode, VZCOLOR color, uint8_t option); /* 316 */
/* Wire-frame surface of values[i, j] over x[i], y[j] in the space view: mode 3 every edge,
   colour 1 on the side facing the viewer, colour 2 on the underside; mode 4 hidden lines
   removed (colour 1 above, colour 2 below what was drawn before). */
int16_t VZDRAWSURFACEARRAY(VZGRAPH graph, VZARRAY x, VZARRAY y, VZARRAY values, int16_t nx,
                           int16_t ny, uint8_t mode, VZCOLOR color1, VZCOLOR color2,
                           uint8_t option); /* 317 */
/* The same of an expression, sampled as by VZDRAWCONTOURS. */
int16_t VZDRAWSURFACE(VZGRAPH graph, const char* expression, const char* x_name, const char* y_name,
                      double x_from, double x_to, double y_from, double y_to, int16_t nx,
                      int16_t ny, uint8_t mode, VZCOLOR color1, VZCOLOR color2,
                      uint8_t option); /* 318 */
/* The profile radius[i] at height z[i], i = 1..n, turned about the z axis in `sectors` steps
   (at least 2, else 20804): mode 0 or 2 rings, 3 two-colour mesh, 4 hidden lines, 5 hidden
   lines against the left-hand horizon only; 1 and above 5 give 20807. */
int16_t VZDRAWREVOLUTIONARRAY(VZGRAPH graph, VZARRAY z, VZARRAY radius, int16_t n, int16_t sectors,
                              uint8_t mode, VZCOLOR color1, VZCOLOR color2,
                              uint8_t option); /* 319 */
/* The profile radius = f(z) of an expression in `name` (compiled without the graph's
   parameters), sampled at n points from `from` to `to` nudged inwards. */
int16_t VZDRAWREVOLUTION(VZGRAPH graph, const char* expression, const char* name, double from,
                         double to, int16_t n, int16_t sectors, uint8_t mode, VZCOLOR color1,
                         VZCOLOR color2, uint8_t option); /* 320 */
/* ---- end contours, surfaces, revolutions ---- */
/* ---- end plots ---- */

/* ---- parameter lists and expressions (321-324, 404-406, 418, 419) ---- */

/* Expressions are texts such as "50 * exp(-x) / (x-three) / (x-two)": numbers, + - * / ^,
   parentheses ( ) or [ ], the constant pi, the functions exp log ln sqrt sin cos tan atan
   acos asin cosh sinh tanh abs rnd fnH, a graph's parameters and up to three variables;
   names ignore letter case and count to 8 characters. Results are error codes: 0, 1 (heap),
   10400..10422 (compile and evaluation errors), 10425 (a parameter or variable name that is
   already defined). A NULL text reads as empty, a NULL name as no name. */

/* Empties the graph's parameter list; NULL does nothing. */
void VZCLEARPARALIST(VZGRAPH graph); /* 321 */
/* Appends parameter name (blanks trimmed, cut to 8 characters) = value: its number 1..12;
   0 for a NULL graph or a full list. */
int16_t VZADDPARALIST(VZGRAPH graph, const char* name, double value); /* 322 */
/* Gives the last parameter spelled exactly as name (trimmed) the value: its number, or 0
   when none matches or the graph is NULL. */
int16_t VZSETPARAVALUE(VZGRAPH graph, const char* name, double value); /* 323 */
/* 0 when the list can be used, 10425 when a name repeats or is a built-in name. Leaves the
   last-error state alone. */
int16_t VZCOMPILEPARALIST(VZGRAPH graph); /* 324 */
/* Compiles the expression with the graph's parameters (NULL graph: none) as the current
   expression: the error code. */
int16_t VZCOMPILEEX0(VZGRAPH graph, const char* expression); /* 404 */
/* Compiles and evaluates with the graph's parameters into *result (NULL: not stored):
   the error code. A compile error leaves *result alone; an evaluation error stores 0. */
int16_t VZEVALUATEEX0BYVAR(VZGRAPH graph, const char* expression, double* result); /* 405 */
/* The same without parameters, with variables named x_name (= x), y_name, z_name. */
int16_t VZEVALUATE1BYVAR(const char* expression, const char* x_name, double x,
                         double* result); /* 406 */
int16_t VZEVALUATE2BYVAR(const char* expression, const char* x_name, const char* y_name, double x,
                         double y, double* result); /* 418 */
int16_t VZEVALUATE3BYVAR(const char* expression, const char* x_name, const char* y_name,
                         const char* z_name, double x, double y, double z,
                         double* result); /* 419 */

/* ---- end parameter lists and expressions ---- */

/* ---- numerical methods (ZEROIN, FMIN, ROMB, RKF, FFT, 401-403, ODE) ---- */

/* These routines report through the last-error state with code 20900 + m (message m):
   1 "Error in function evaluation" (the function gave NaN or an infinity, left the error
   flag set, or is NULL), 2 "f(a) and f(b) not of opposite sign", 3 "Bad interval: high end
   <= low end", 6 "Must halve interval at least once", 7 "Not enough heap space",
   8 "Tolerance must not be negative", 9 "Order must be >= 1", 10 "Order must be <= 30",
   11 "Time Step must be positive" (h zero or not finite), 12 "Minimum time step must be positive",
   13 "Power of 2 must be >= 1", 14 "No convergence after 100 iterations.". The value that
   comes with messages 1, 2, 3, 6 and 7 is 0; with 14 it is the last estimate. */

/* A root of f in [ax, bx] (f(ax), f(bx) not of the same sign) by Brent's method, to within
   |tol| + 2.4E-16 |root|. Returns 0 at once while the error flag is set. */
double ZEROIN(double ax, double bx, double tol, VZREALFUNC f); /* 407 */
/* The abscissa of a local minimum of f in (ax, bx) by Brent's method, to within about
   2 (1.1E-8 |x| + tol / 3). Returns 0 at once while the error flag is set. */
double FMIN(double ax, double bx, double tol, VZREALFUNC f); /* 408 */
/* The integral of f from a to b by Romberg's method with n halvings (2^n + 1 calls of f;
   n from 1 to 30: message 6 below, 10 above; an end or b - a not finite: message 3, no call
   of f); b < a negates. Clears the error flag first.
   *error_estimate (NULL: not written) = 2E-10 max |f| at inner points + the last change. */
double ROMB(double a, double b, int16_t n, VZREALFUNC f, double* error_estimate); /* 409 */
/* The same on an expression in the variable named variable (no parameters): the error code
   (0, a compile code, or 20900 + m; a point where the expression cannot be evaluated gives
   20901). The result (NULL: not stored) is stored whenever the expression compiled. */
int16_t VZFINDROOTBYVAR(double ax, double bx, double tol, const char* expression,
                        const char* variable, double* root); /* 401 */
int16_t VZFINDMINBYVAR(double ax, double bx, double tol, const char* expression,
                       const char* variable, double* abscissa); /* 402 */
int16_t VZINTEGRATEBYVAR(double a, double b, int16_t n, const char* expression,
                         const char* variable, double* integral, double* error_estimate); /* 403 */

/* One adaptive Runge-Kutta-Fehlberg 4(5) step of n equations from (*t, y[0..n-1]), trying
   *h: derivatives() reads *t and y by its own means and writes y' into dy[0..n-1] (its
   result is ignored). Accepted when each error per unit of t is within
   relative_tolerance |y| + absolute_tolerance; else *h is halved until |*h| < hmin, then *t
   and y are as before. *counter is decremented on acceptance and doubled on each
   rejection; an even *counter and an error below 1/32 of the tolerance double *h for the
   next step. *made = 1 when a step was made. Messages 9, 10, 12, 8, 11 refuse the step;
   message 1 ends it with *t and y at the failed stage (a NULL derivatives function fails
   so). Any other NULL pointer: nothing (with *made = 0 when made is not NULL). */
void RKF(int16_t n, double absolute_tolerance, double relative_tolerance, double* t, double* h,
         double hmin, VZREALFUNC0 derivatives, double* y, double* dy, int16_t* counter,
         uint16_t* made); /* 410 */

/* ODE objects: y_i' = f_i(t, y_1..y_n), n from 1 to 8, each f_i an expression in the names
   of the independent variable and the unknowns (spelled exactly; built-in names in any
   case). Values: index -1 t (0 at first), -2 the step h to try next (0.0001), -3 the
   smallest step hmin (0: set it before solving), 1..n the unknowns (0). */

/* A new object; NULL for an order outside 1..8 (or code 1 when the heap has no room). The
   variable's name is cut to 9 characters; a NULL name reads as empty. */
VZODE VZNEWODE(int16_t order, const char* variable, double absolute_tolerance,
               double relative_tolerance); /* 411 */
/* Frees the object and its compiled lines; NULL does nothing. */
void VZDISPOSEODE(VZODE ode); /* 412 */
/* Line 1..n: the unknown's name (cut to 9 characters) and its right-hand side (cut to 255);
   NULL texts read as empty. 1 when the line was stored, 0 when it was refused (NULL
   object, line out of range; then nothing changes). */
int16_t VZSETODELINE(VZODE ode, int16_t line, const char* name,
                     const char* right_hand_side); /* 413 */
/* Sets value index (see above); any other index, or a NULL object, changes nothing. Keeps
   the compiled lines. */
void VZSETODEVALUE(VZODE ode, int16_t index, double value); /* 414 */
/* *value = value index; any other index, a NULL object or NULL value: nothing written. */
void VZGETODEVALUEBYVAR(VZODE ode, int16_t index, double* value); /* 415 */
/* Compiles the lines if they changed, then makes one RKF step (counter 5): 0 when a step
   was made, a compile code (10406 for an empty line, 10408 for an unknown name), or 22010
   when no step was made (20912 in the last-error state while hmin is 0, 20901 when a line
   could not be evaluated, with t and the unknowns at that stage). NULL: 22010. */
int16_t VZODESOLVE(VZODE ode); /* 416 */

/* In-place radix-2 FFT of 2^m complex numbers interleaved in data (real, imaginary, ...):
   z_k = sum_j z_j exp(s 2 pi i (j-1)(k-1) / 2^m), s = -1 for a negative direction, else +1;
   unscaled. m from 1 to 58, else message 13 with the data untouched. Does nothing while the
   error flag is set, or for NULL data. */
void FFT(double* data, int16_t m, double direction); /* 417 */
/* ---- end numerical methods ---- */

#ifdef __cplusplus
}
#endif

#endif
