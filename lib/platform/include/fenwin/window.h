#pragma once

// The window half of fenwin: window classes, windows, messages, painting, mouse and
// cursors, menus, dialogs and message boxes, modules and resources, system services, and
// the display (backends, injected input, reading pixels back). Includes the raster half.

#include <fenwin/cursor.h>
#include <fenwin/dialog.h>
#include <fenwin/display.h>
#include <fenwin/menu.h>
#include <fenwin/messages.h>
#include <fenwin/module.h>
#include <fenwin/raster.h>
#include <fenwin/system.h>
#include <fenwin/window_handles.h>
#include <fenwin/window_manager.h>
