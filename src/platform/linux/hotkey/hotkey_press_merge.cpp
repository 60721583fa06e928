#include "platform/linux/hotkey/hotkey_press_merge.h"

namespace tarnwick::gtk {

bool HotkeyPressMerge::IsNewPress(HotkeyRoad road, std::int64_t nowMicroseconds) {
  const bool samePress = last_ && last_->road != road && nowMicroseconds - last_->time < kSamePressWindowMicroseconds;
  if (samePress) return false;
  last_ = Press{road, nowMicroseconds};
  return true;
}

}  // namespace tarnwick::gtk
