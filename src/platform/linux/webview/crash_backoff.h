// When to load the page again after its web process died.
//
// A crash after a long good run is reloaded at once, as a browser does. A
// page that keeps killing its web process is reloaded later each time, and
// after a few crashes in a row the page is not reloaded any more: the view
// then shows that the game stopped, and loads again only when the player
// asks. Crashes are in a row while each comes less than a good run after the
// one before it. A pure policy: times are given to it in milliseconds of a
// monotonic clock.
#pragma once

#include <cstdint>

namespace tarnwick::gtk {

struct CrashResponse {
  bool reload;  // false: stop, show that the game stopped
  int delayMs;  // when reloading: how long to wait first
};

class CrashBackoff {
 public:
  CrashResponse OnCrash(std::int64_t nowMs);

 private:
  int crashesInARow_ = 0;
  std::int64_t lastCrashMs_ = 0;
};

}  // namespace tarnwick::gtk
