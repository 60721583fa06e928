// HotkeyPressMerge: one press of the hotkey, however many roads bring it.
//
// In a Wayland session a press of Ctrl+F1 can reach the program by more
// than one road: the X grab sees it while an X window has the focus, the
// desktop's GlobalShortcuts portal reports it wherever the focus is, and a
// desktop shortcut bound to `tarnwick --prompt` asks for it over the session
// bus. A compositor that hands the key to both the portal and XWayland would
// otherwise open two prompts for one press. So a press that comes by another
// road than the press before it, less than kSamePressWindow after it, is
// that same press and is dropped. Presses by the same road all count: a held
// key repeats through the X grab, and two quick presses are two presses.
#pragma once

#include <cstdint>
#include <optional>

namespace tarnwick::gtk {

enum class HotkeyRoad { kXGrab, kPortal, kCommand };

class HotkeyPressMerge {
 public:
  // How close in time two reports by different roads must be to count as
  // one press: well above the delay of a D-Bus signal on a busy machine,
  // and no longer than the shortest key repeat delay of the desktops
  // (500 ms), so that the repeats of a held key still come through the grab.
  static constexpr std::int64_t kSamePressWindowMicroseconds = 500'000;

  // Whether a press that `road` reports at `nowMicroseconds` (a monotonic
  // clock) is a new press rather than one already reported by another road.
  bool IsNewPress(HotkeyRoad road, std::int64_t nowMicroseconds);

 private:
  struct Press {
    HotkeyRoad road;
    std::int64_t time;
  };
  std::optional<Press> last_;
};

}  // namespace tarnwick::gtk
