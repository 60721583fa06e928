#include "platform/linux/window/fullscreen_state.h"

namespace tarnwick::gtk {

void FullscreenState::Requested(const Window& now) {
  if (!before_) before_ = now;
}

void FullscreenState::Reported(bool fullscreen, const Window& now) {
  if (fullscreen) {
    if (!before_) before_ = now;
    confirmed_ = true;
  } else if (confirmed_) {
    before_.reset();
    confirmed_ = false;
  }
}

}  // namespace tarnwick::gtk
