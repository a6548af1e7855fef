#pragma once

// Saving a graph's picture as SVG, PDF or PNG. Every graph records what is drawn into the
// surface that holds its picture (the drawing bitmap in the modes that have one, else the
// window), so that the picture can be written as vectors at any time.

#include "core/graph_record.h"

#include <fenwin/picture_output.h>

#include <string>

namespace fenplot::window {

// Whether graphs opened from now on record; returns the previous setting.
bool set_recording_default(bool on);
// At opening: recording as the default says, attached to the picture's surface.
void start_recording(core::GraphRecord& graph);

// Puts the graph's recorder on the surface that now holds its picture (made when recording
// is on); a recorder that moves starts empty.
void attach_recorder(core::GraphRecord& graph);
void detach_recorder(core::GraphRecord& graph);
// Recording on or off (off drops what was recorded); returns whether it was on.
bool set_recording(core::GraphRecord& graph, bool on);

// Writes the graph's picture (its client size, times `scale`).
fenwin::PictureResult save_picture(core::GraphRecord& graph, const std::string& path,
                                   fenwin::PictureFormat format, double scale);

} // namespace fenplot::window
