// The monitors as GDK reports them, in the terms of geometry/placement.h.
#pragma once

#include <gdk/gdk.h>

#include <vector>

#include "geometry/placement.h"
#include "platform/platform.h"

namespace tarnwick::gtk {

// Each monitor's rectangle and work area in screen coordinates.
std::vector<Monitor> MonitorAreas(GdkDisplay* display);

// The primary monitor's size in device pixels (the first monitor's when
// none is primary; nothing without monitors).
Size PrimaryScreenSize(GdkDisplay* display);

}  // namespace tarnwick::gtk
