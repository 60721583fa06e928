#include "platform/linux/hotkey/hotkey_presses.h"

#include "platform/linux/gtk_platform.h"

namespace tarnwick::gtk {

struct HotkeyPresses::PostedPress {
  HotkeyPresses* presses;
  guint source;
  std::uint32_t id;
};

HotkeyPresses::~HotkeyPresses() {
  for (guint source : postedSources_) g_source_remove(source);
}

void HotkeyPresses::Post(std::uint32_t id) {
  auto* posted = new PostedPress{this, 0, id};
  posted->source = g_idle_add_full(G_PRIORITY_DEFAULT, &HotkeyPresses::Report, posted,
                                   [](gpointer data) { delete static_cast<PostedPress*>(data); });
  postedSources_.push_back(posted->source);
}

gboolean HotkeyPresses::Report(gpointer data) noexcept {
  const PostedPress& posted = *static_cast<PostedPress*>(data);
  HotkeyPresses* presses = posted.presses;
  std::erase(presses->postedSources_, posted.source);
  PlatformEvents* events = presses->platform_.events();
  if (events != nullptr && presses->platform_.Exists(GtkPlatform::kMainHandle)) events->OnHotkeyPressed(posted.id);
  return G_SOURCE_REMOVE;
}

}  // namespace tarnwick::gtk
