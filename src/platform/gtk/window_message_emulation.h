// Window messages as the core speaks them, emulated on Linux.
//
// The core delivers a hotkey press the way Windows does: the hotkey posts
// WM_HOTKEY to the main window, whose procedure was replaced by a
// forwarding one, and the label is sent its feedback message. Here each
// window's "procedure" is a token: the main window's own procedure handles
// nothing of what reaches it, and once replaced the forwarding procedure
// hands every message to the core (PlatformEvents::OnForwardedMessage); the
// label hands its messages to PlatformEvents::OnLabelMessage. A posted
// message becomes an idle source of its own, so a press that comes while a
// prompt runs its nested loop is delivered too; sources still waiting are
// removed with this object.
#pragma once

#include <glib.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tarnwick::gtk {

class GtkPlatform;

class WindowMessageEmulation {
 public:
  explicit WindowMessageEmulation(GtkPlatform& platform) : platform_(platform) {}
  ~WindowMessageEmulation();
  WindowMessageEmulation(const WindowMessageEmulation&) = delete;
  WindowMessageEmulation& operator=(const WindowMessageEmulation&) = delete;

  SavedProcedure ReplaceProcedure(WindowHandle window);
  std::intptr_t CallProcedure(SavedProcedure procedure, WindowHandle window, std::uint32_t message,
                              std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t Send(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  // The main window is gone, and with it its replaced procedure.
  void MainWindowDestroyed() { forwarding_ = false; }

 private:
  struct PostedMessage;
  static gboolean DeliverPosted(gpointer message) noexcept;

  GtkPlatform& platform_;
  bool forwarding_ = false;
  std::vector<guint> postedSources_;
};

}  // namespace tarnwick::gtk
