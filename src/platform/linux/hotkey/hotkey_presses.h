// HotkeyPresses: the presses of the grabbed hotkeys, handed to the core.
//
// An X11 grab reports a press from inside GDK's event filter. Each press
// becomes an idle source of its own that hands its id to the platform's
// report (HotkeyEvents::OnHotkeyPressed, once the main window still
// exists), as Windows posts WM_HOTKEY: so a press is handled by whichever
// loop runs next, a prompt's nested loop included, and a second press while
// a prompt is open opens one more. Sources still waiting are removed with
// this object.
#pragma once

#include <glib.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/linux/glib/glib_source.h"

namespace tarnwick::gtk {

class HotkeyPresses {
 public:
  using Report = std::function<void(std::uint32_t id)>;
  explicit HotkeyPresses(Report report) : report_(std::move(report)) {}
  ~HotkeyPresses();
  HotkeyPresses(const HotkeyPresses&) = delete;
  HotkeyPresses& operator=(const HotkeyPresses&) = delete;

  void Post(std::uint32_t id);

 private:
  struct PostedPress;
  static gboolean OnPressDue(gpointer press) noexcept;

  Report report_;
  std::vector<GlibSource> posted_;
};

}  // namespace tarnwick::gtk
