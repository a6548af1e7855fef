/* Compiled as strict C99: the public header must serve C callers unchanged. */
#include <fenplot.h>

int fenplot_header_check(void);

int fenplot_header_check(void) {
    VZPSTRING text;
    VZPAINTINFO paint;
    text.length = 0;
    paint.left = 0;
    return text.length + paint.left + (int)sizeof(VZLABELSETTINGS) + (int)sizeof(VZACTUALZOOM);
}
