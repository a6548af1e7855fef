#pragma once

// The raster half of fenwin: bitmaps, device contexts, pens, brushes, regions, fonts,
// block transfers and PNG files.

#include <fenwin/bitmap.h>
#include <fenwin/color.h>
#include <fenwin/device_context.h>
#include <fenwin/font.h>
#include <fenwin/gdi_objects.h>
#include <fenwin/geometry.h>
#include <fenwin/graphics.h>
#include <fenwin/handles.h>
#include <fenwin/png.h>
#include <fenwin/region.h>
