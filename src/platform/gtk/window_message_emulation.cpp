#include "platform/gtk/window_message_emulation.h"

#include "platform/gtk/gtk_platform.h"

namespace tarnwick::gtk {
namespace {

// The tokens of the main window's procedures.
constexpr SavedProcedure kOwnProcedure = 1;
constexpr SavedProcedure kForwardingProcedure = 2;

}  // namespace

struct WindowMessageEmulation::PostedMessage {
  WindowMessageEmulation* emulation;
  guint source;
  WindowHandle window;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

WindowMessageEmulation::~WindowMessageEmulation() {
  for (guint source : postedSources_) g_source_remove(source);
}

SavedProcedure WindowMessageEmulation::ReplaceProcedure(WindowHandle window) {
  if (window != GtkPlatform::kMainHandle || !platform_.Exists(window)) return 0;
  const SavedProcedure replaced = forwarding_ ? kForwardingProcedure : kOwnProcedure;
  forwarding_ = true;
  return replaced;
}

std::intptr_t WindowMessageEmulation::CallProcedure(SavedProcedure procedure, WindowHandle window,
                                                    std::uint32_t message, std::uintptr_t wParam,
                                                    std::intptr_t lParam) {
  // The main window's own procedure has nothing to do with the messages
  // that reach it here; a hotkey press, for one, means nothing to it.
  PlatformEvents* events = platform_.events();
  if (procedure == kForwardingProcedure && events != nullptr) {
    return events->OnForwardedMessage(window, message, wParam, lParam);
  }
  return 0;
}

std::intptr_t WindowMessageEmulation::Send(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
  PlatformEvents* events = platform_.events();
  if (events == nullptr || !platform_.Exists(window)) return 0;
  if (window == GtkPlatform::kMainHandle) {
    return CallProcedure(forwarding_ ? kForwardingProcedure : kOwnProcedure, window, message, wParam, lParam);
  }
  if (window == GtkPlatform::kLabelHandle) return events->OnLabelMessage(message, wParam, lParam).value_or(0);
  return 0;
}

void WindowMessageEmulation::Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
  auto* posted = new PostedMessage{this, 0, window, message, wParam, lParam};
  posted->source = g_idle_add_full(G_PRIORITY_DEFAULT, &WindowMessageEmulation::DeliverPosted, posted,
                                   [](gpointer data) { delete static_cast<PostedMessage*>(data); });
  postedSources_.push_back(posted->source);
}

gboolean WindowMessageEmulation::DeliverPosted(gpointer data) noexcept {
  const PostedMessage& posted = *static_cast<PostedMessage*>(data);
  WindowMessageEmulation* emulation = posted.emulation;
  std::erase(emulation->postedSources_, posted.source);
  emulation->Send(posted.window, posted.message, posted.wParam, posted.lParam);
  return G_SOURCE_REMOVE;
}

}  // namespace tarnwick::gtk
