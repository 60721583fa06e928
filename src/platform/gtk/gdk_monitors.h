// The monitors as GDK reports them, in the terms of window_placement.h.
#pragma once

#include <gdk/gdk.h>

#include <vector>

#include "platform/platform.h"

namespace tarnwick::gtk {

// Each monitor's rectangle in screen coordinates.
std::vector<Rect> MonitorAreas(GdkDisplay* display);

// The primary monitor's size in device pixels (the first monitor's when
// none is primary; nothing without monitors).
Size PrimaryScreenSize(GdkDisplay* display);

}  // namespace tarnwick::gtk
