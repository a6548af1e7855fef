/* Built as strict C99 against the shared library: the output header serves C callers, and
   its entries are reached from their own version node. */
#include <fenplot_output.h>

#include <string.h>

int main(void) {
    int refused = fenplot_save_graph(NULL, "x.svg", FENPLOT_FORMAT_SVG);
    int scaled = fenplot_save_graph_scaled(NULL, "x.pdf", FENPLOT_FORMAT_PDF, 2.0);
    const char* text = fenplot_output_message(FENPLOT_OUTPUT_AS_IMAGE);
    return refused == FENPLOT_OUTPUT_NO_GRAPH && scaled == FENPLOT_OUTPUT_NO_GRAPH &&
                   fenplot_set_recording(NULL, 1) == FENPLOT_OUTPUT_NO_GRAPH &&
                   strstr(text, "image") != NULL
               ? 0
               : 1;
}
