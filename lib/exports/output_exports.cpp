// The publication output entries (fenplot_output.h): outside the export table, in a version
// node of their own.

#include "exports/guard.h"
#include "window/graph_output.h"

#include <fenplot_output.h>

#include <cstring>

namespace {

using fenplot::exports::on_graph;
using fenwin::PictureFormat;
using fenwin::PictureResult;

// Folds the picture writer's outcomes into the public codes. Vector and exact output both count as
// plain success, while the two image results stay apart because they give different reasons for
// the fallback. The switch has no default, so the return after it serves a value outside the
// enumeration.
int result_code(PictureResult result) {
    switch (result) {
    case PictureResult::Vector:
    case PictureResult::Exact:
        return FENPLOT_OUTPUT_OK;
    case PictureResult::ImageCombining:
        return FENPLOT_OUTPUT_AS_IMAGE;
    case PictureResult::ImageUnrecorded:
        return FENPLOT_OUTPUT_UNRECORDED;
    case PictureResult::BadPath:
        return FENPLOT_OUTPUT_BAD_PATH;
    case PictureResult::BadSize:
        return FENPLOT_OUTPUT_BAD_SCALE;
    case PictureResult::CannotWrite:
        return FENPLOT_OUTPUT_CANNOT_WRITE;
    case PictureResult::OutOfMemory:
        return FENPLOT_OUTPUT_FAILED;
    }
    return FENPLOT_OUTPUT_FAILED;
}

} // namespace

extern "C" {

int fenplot_save_graph_scaled(VZGRAPH graph, const char* path, int format, double scale) {
    // Tested here because on_graph would answer a dead graph with its failure value,
    // FENPLOT_OUTPUT_FAILED, and the caller could not tell a closed graph from an internal
    // failure.
    if (!fenplot::exports::record_of(graph)) return FENPLOT_OUTPUT_NO_GRAPH; // NULL or closed
    return on_graph(graph, FENPLOT_OUTPUT_FAILED, [&](fenplot::core::GraphRecord& record) {
        // The arguments are checked in the order path, format, scale, and the first bad one
        // decides the code. An empty path counts as none.
        if (!path || !*path) return FENPLOT_OUTPUT_BAD_PATH;
        PictureFormat picture_format;
        switch (format) {
        case FENPLOT_FORMAT_SVG:
            picture_format = PictureFormat::Svg;
            break;
        case FENPLOT_FORMAT_PDF:
            picture_format = PictureFormat::Pdf;
            break;
        case FENPLOT_FORMAT_PNG:
            picture_format = PictureFormat::PngAntialiased;
            break;
        case FENPLOT_FORMAT_PNG_EXACT:
            picture_format = PictureFormat::PngExact;
            break;
        default:
            return FENPLOT_OUTPUT_BAD_FORMAT;
        }
        // The upper bound also refuses infinity, which passes the first test.
        if (!(scale > 0) || scale > 1e9) return FENPLOT_OUTPUT_BAD_SCALE; // NaN fails too
        return result_code(fenplot::window::save_picture(record, path, picture_format, scale));
    });
}

int fenplot_save_graph(VZGRAPH graph, const char* path, int format) {
    return fenplot_save_graph_scaled(graph, path, format, 1.0);
}

int fenplot_set_recording(VZGRAPH graph, int on) {
    if (!fenplot::exports::record_of(graph)) return FENPLOT_OUTPUT_NO_GRAPH; // NULL or closed
    // Any nonzero `on` switches recording on. The 1 or 0 returned is the answer of set_recording.
    return on_graph(graph, FENPLOT_OUTPUT_FAILED, [&](fenplot::core::GraphRecord& record) {
        return fenplot::window::set_recording(record, on != 0) ? 1 : 0;
    });
}

int fenplot_set_recording_default(int on) {
    // This setting belongs to no graph, so the call goes straight through without on_graph.
    return fenplot::window::set_recording_default(on != 0) ? 1 : 0;
}

// Gives string literals, so the result is never null, stays valid as long as the library is loaded
// and must not be freed by the caller.
const char* fenplot_output_message(int result) {
    switch (result) {
    case FENPLOT_OUTPUT_OK:
        return "written";
    case FENPLOT_OUTPUT_AS_IMAGE:
        return "written as an image: the picture shows a combining raster mode";
    case FENPLOT_OUTPUT_UNRECORDED:
        return "written as an image: the picture was not recorded";
    case FENPLOT_OUTPUT_NO_GRAPH:
        return "no graph";
    case FENPLOT_OUTPUT_BAD_PATH:
        return "no file name, or it names a folder";
    case FENPLOT_OUTPUT_BAD_FORMAT:
        return "unknown format";
    case FENPLOT_OUTPUT_BAD_SCALE:
        return "the scale is not finite and positive, or the picture would be too large";
    case FENPLOT_OUTPUT_CANNOT_WRITE:
        return "the file cannot be written";
    case FENPLOT_OUTPUT_FAILED:
        return "out of memory or an internal failure";
    default:
        return "unknown result";
    }
}

} // extern "C"
