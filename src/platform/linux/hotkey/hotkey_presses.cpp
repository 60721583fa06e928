#include "platform/linux/hotkey/hotkey_presses.h"

namespace tarnwick::gtk {

struct HotkeyPresses::PostedPress {
  HotkeyPresses* presses;
  guint source;
  std::uint32_t id;
};

HotkeyPresses::~HotkeyPresses() = default;

void HotkeyPresses::Post(std::uint32_t id) {
  auto* posted = new PostedPress{this, 0, id};
  posted->source = g_idle_add_full(G_PRIORITY_DEFAULT, &HotkeyPresses::OnPressDue, posted,
                                   [](gpointer data) { delete static_cast<PostedPress*>(data); });
  posted_.emplace_back(posted->source);
}

gboolean HotkeyPresses::OnPressDue(gpointer data) noexcept {
  const PostedPress& posted = *static_cast<PostedPress*>(data);
  HotkeyPresses* presses = posted.presses;
  // This source ends as the callback returns: its owner only forgets it.
  for (GlibSource& source : presses->posted_) {
    if (source.id() == posted.source) source.Finished();
  }
  std::erase_if(presses->posted_, [](const GlibSource& source) { return !source; });
  presses->report_(posted.id);
  return G_SOURCE_REMOVE;
}

}  // namespace tarnwick::gtk
