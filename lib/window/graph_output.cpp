/*
 * Keeps a recorder on the surface that holds a graph's picture and writes that picture out, with
 * the recording when one is attached. attach_recorder does the central work: it takes the first
 * drawing target as the picture and moves, keeps or drops the recorder accordingly. The graph owns
 * the recorder while the surface is handed a plain pointer to it, so detaching has to come before
 * freeing.
 */
#include "window/graph_output.h"

#include "window/surfaces.h"

#include <new>
#include <utility>

namespace fenplot::window {

namespace {

// Library-wide: whether new graphs record.
bool record_new_graphs = true;

} // namespace

bool set_recording_default(bool on) {
    return std::exchange(record_new_graphs, on);
}

void start_recording(core::GraphRecord& graph) {
    // Set before attach_recorder, which reads it. The default is copied here, so changing it later
    // leaves open graphs as they are.
    graph.recording_off = !record_new_graphs;
    attach_recorder(graph);
}

void detach_recorder(core::GraphRecord& graph) {
    if (graph.recorded_surface) graph.recorded_surface->set_recorder(nullptr);
    graph.recorded_surface = nullptr;
}

void attach_recorder(core::GraphRecord& graph) {
    const DrawingTargets targets = drawing_targets(graph);
    fenwin::DeviceContext* target = targets.empty() ? nullptr : targets.items[0].dc;
    if (graph.recording_off || !target) {
        detach_recorder(graph);
        return;
    }
    const fenwin::Rect picture{0, 0, graph.client_width, graph.client_height};
    if (target == graph.recorded_surface) {
        // Same surface as before: the recorder stays attached and just its area follows the client
        // size.
        graph.recorder->set_area(picture);
        return;
    }
    detach_recorder(graph);
    if (!graph.recorder) graph.recorder.reset(new (std::nothrow) fenwin::Recorder);
    if (!graph.recorder) return; // saved as pixels then
    graph.recorder->set_area(picture);
    target->set_recorder(graph.recorder.get());
    graph.recorded_surface = target;
}

bool set_recording(core::GraphRecord& graph, bool on) {
    const bool was_on = !graph.recording_off;
    graph.recording_off = !on;
    if (!on) {
        // Detach first; freeing the recorder while the surface still had its pointer would leave
        // that pointer dangling.
        detach_recorder(graph);
        graph.recorder.reset();
    } else if (!was_on) {
        attach_recorder(graph);
    }
    return was_on;
}

fenwin::PictureResult save_picture(core::GraphRecord& graph, const std::string& path,
                                   fenwin::PictureFormat format, double scale) {
    const DrawingTargets targets = drawing_targets(graph);
    const fenwin::DeviceContext* target = targets.empty() ? nullptr : targets.items[0].dc;
    if (!target || !target->surface()) return fenwin::PictureResult::CannotWrite;
    // A recording belongs to the picture only while it is attached to the picture's surface.
    const fenwin::Recorder* recording =
        graph.recorded_surface == target ? graph.recorder.get() : nullptr;
    return fenwin::write_picture(recording, *target->surface(), target->origin(),
                                 {graph.client_width, graph.client_height}, scale, format, path);
}

} // namespace fenplot::window
