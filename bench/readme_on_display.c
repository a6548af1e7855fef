/* The README's C example with its window on the display: the example itself, with its one
   call that keeps it off the screen taken out. */
#include <fenwin/fenwin.h>

static int on_the_display(void) {
    return 0;
}
#define fenwin_use_headless on_the_display
#include "readme.c"
