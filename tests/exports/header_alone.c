/* Built as strict C99 with -DDEBUG and nothing but include/ on its include path: the public
   header needs nothing else, and the debug export is still reached (as fenplot_debug). */
#include <fenplot.h>

#include <string.h>

int main(void) {
    VZPSTRING message;
    message.length = 5;
    memcpy(message.chars, "hello", 5);
    SETDEBUGMODE(0);
    fenplot_debug(&message); /* debug mode is off: no box */
    return VZGETVERSION() == 130 && DEBUG == 1 ? 0 : 1;
}
