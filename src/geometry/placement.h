// Where the main window goes on the monitors when it is first shown, on
// every platform. The stored rectangle reaches the window unchanged; only
// one that would put the window on no monitor at all, where the player
// could neither see nor reach it, is brought inside the work area of the
// nearest monitor, moved just far enough (to the area's top-left corner when
// it is larger). A window with any part on a monitor, its title bar
// included, stays where it is. The size never changes here; the platform's
// own floor (Windows' minimum tracking size) has applied already.
#pragma once

#include <span>

#include "geometry/rect.h"

namespace tarnwick {

struct Monitor {
  Rect bounds;
  Rect workArea;
};

Rect OnSomeMonitor(const Rect& window, std::span<const Monitor> monitors);

}  // namespace tarnwick
