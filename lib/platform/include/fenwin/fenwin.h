#ifndef FENWIN_FENWIN_H
#define FENWIN_FENWIN_H

/* fenwin's small C API for programs that embed graphs: a top-level window with a window
   procedure of the program's own, the message loop, injected input, and reading back (or
   saving as PNG) what a window shows. Compiles as C99 and C++.

   The window handle is the one libfenplot takes as a graph's parent:

       static intptr_t procedure(FwWindow w, uint32_t message, uintptr_t wp, intptr_t lp)
       {
           if (message == FENWIN_WM_DESTROY) fenwin_post_quit(0);
           return fenwin_default_procedure(w, message, wp, lp);
       }
       ...
       FwWindow main = fenwin_create_main_window("Plot", 640, 480, procedure);
       VZGRAPH graph = VZOPENGRAPH(main, 0, 0, 400, 300, 3);
       ... draw ...
       fenwin_save_png(main, "plot.png");
       return fenwin_run();

   Threads: fenwin runs on one thread, the thread that makes the windows and runs their
   messages (fenwin_run, fenwin_pump); every call comes from it.

   Every call accepts NULL and stale handles and then fails cleanly (0, -1 or NULL); nothing
   thrown inside (a failed allocation, a C++ procedure that throws) reaches the caller: the
   call returns its failure value instead (fenwin_run -1). Pixels
   read back are colours 0x00BBGGRR (red in the low byte), rows top to bottom. */

#include <fenwin/handles.h>
#include <fenwin/window_handles.h>

#include <stddef.h>
#include <stdint.h>

#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Message numbers a procedure commonly needs (the full list is in <fenwin/messages.h>). */
#define FENWIN_WM_CREATE 1u
#define FENWIN_WM_DESTROY 2u
#define FENWIN_WM_SIZE 5u
#define FENWIN_WM_PAINT 15u
#define FENWIN_WM_CLOSE 16u
#define FENWIN_WM_COMMAND 273u
#define FENWIN_WM_MOUSEMOVE 512u
#define FENWIN_WM_LBUTTONDOWN 513u
#define FENWIN_WM_LBUTTONUP 514u
#define FENWIN_WM_LBUTTONDBLCLK 515u
#define FENWIN_WM_RBUTTONDOWN 516u
#define FENWIN_WM_RBUTTONUP 517u
#define FENWIN_WM_RBUTTONDBLCLK 518u
#define FENWIN_WM_MBUTTONDOWN 519u
#define FENWIN_WM_MBUTTONUP 520u
#define FENWIN_WM_MBUTTONDBLCLK 521u
#define FENWIN_WM_USER 1024u

typedef intptr_t (*fenwin_procedure)(FwWindow window, uint32_t message, uintptr_t wparam,
                                     intptr_t lparam);

/* Chooses the headless backend (before the first window); 1 on success. */
int fenwin_use_headless(void);
/* "headless" or "sdl". */
const char* fenwin_backend_name(void);

/* A visible top-level window with a caption, a frame and the given client size, whose
   messages go to `procedure`. NULL on failure (no procedure, absurd size). */
FwWindow fenwin_create_main_window(const char* caption, int client_width, int client_height,
                                   fenwin_procedure procedure);
/* The same window created hidden, for off-screen figures: graphs inside draw into their
   memory pictures and recordings (and save through fenplot_output.h), while the window
   shows nothing (reads back as outside) until fenwin_show_window paints it. */
FwWindow fenwin_create_hidden_main_window(const char* caption, int client_width,
                                          int client_height, fenwin_procedure procedure);
/* Shows (nonzero) or hides a window; 1, or 0 for a bad handle. */
int fenwin_show_window(FwWindow window, int shown);
/* Destroys a window (and its children); 0 for a bad handle. */
int fenwin_destroy_window(FwWindow window);
int fenwin_is_window(FwWindow window);
intptr_t fenwin_default_procedure(FwWindow window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam);
intptr_t fenwin_send_message(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam);
/* Queues a message for a window; 1, or 0 for a NULL or stale window. */
int fenwin_post_message(FwWindow window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void fenwin_post_quit(int exit_code);

/* Runs the message loop and returns:
   - the code of a quit message (fenwin_post_quit);
   - when the last top-level window is gone (closed by the user, or destroyed by the
     program): 0, or the code of a quit posted meanwhile (by WM_DESTROY, say);
   - on SIGINT or SIGTERM (Ctrl+C, kill): 128 + the signal's number. For its time the loop
     catches the two signals where the program left their default action; it puts that
     back on return (and at once when one arrives, so a second Ctrl+C ends the program);
   - headless, when nothing is left to do (no input can come): 0 or the quit code.
   The program may then end with windows and graphs still open: fenwin closes them at exit.
   -1 for a failure inside (a procedure that throws). */
int fenwin_run(void);
/* Handles everything queued now without waiting; returns the number of messages. */
int fenwin_pump(void);

/* Injected input, in client coordinates of `window`. button: 0 left, 1 right, 2 middle. */
int fenwin_inject_mouse_move(FwWindow window, int x, int y);
int fenwin_inject_mouse_button(FwWindow window, int button, int pressed, int x, int y);
int fenwin_inject_click(FwWindow window, int x, int y);
int fenwin_inject_key(int virtual_key, int pressed);
int fenwin_inject_text(const char* text);
/* The client area resized (top-level windows). */
int fenwin_inject_client_size(FwWindow window, int client_width, int client_height);
int fenwin_inject_close(FwWindow window);

/* Client size; 0 for a bad handle (outputs untouched). */
int fenwin_client_size(FwWindow window, int* width, int* height);
/* Copies the client area into `pixels` (`width` x `height`, which must be the client size);
   returns 1, or 0 for a bad handle or size. */
int fenwin_read_pixels(FwWindow window, uint32_t* pixels, int width, int height);
/* The colour of one client pixel, 0xFFFFFFFF outside. */
uint32_t fenwin_pixel(FwWindow window, int x, int y);
/* Writes the client area as a PNG file; 1 on success. */
int fenwin_save_png(FwWindow window, const char* path);
/* Marks the whole client area for repainting. */
int fenwin_invalidate(FwWindow window);

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop

#endif
