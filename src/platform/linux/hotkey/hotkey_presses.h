// HotkeyPresses: the presses of the grabbed hotkeys, handed to the core.
//
// An X11 grab reports a press from inside GDK's event filter. Each press
// becomes an idle source of its own that reports it with
// PlatformEvents::OnHotkeyPressed, as Windows posts WM_HOTKEY: so a press is
// handled by whichever loop runs next, a prompt's nested loop included, and
// a second press while a prompt is open opens one more. A press that comes
// after the main window is gone is dropped. Sources still waiting are
// removed with this object.
#pragma once

#include <glib.h>

#include <cstdint>
#include <vector>

#include "platform/linux/glib/glib_source.h"

namespace tarnwick::gtk {

class GtkPlatform;

class HotkeyPresses {
 public:
  explicit HotkeyPresses(GtkPlatform& platform) : platform_(platform) {}
  ~HotkeyPresses();
  HotkeyPresses(const HotkeyPresses&) = delete;
  HotkeyPresses& operator=(const HotkeyPresses&) = delete;

  void Post(std::uint32_t id);

 private:
  struct PostedPress;
  static gboolean Report(gpointer press) noexcept;

  GtkPlatform& platform_;
  std::vector<GlibSource> posted_;
};

}  // namespace tarnwick::gtk
