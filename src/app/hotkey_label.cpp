#include "app/hotkey_label.h"

#include "app/design.h"

namespace tarnwick {

bool HotkeyLabel::Create(WindowHandle parent) {
  const WindowHandle handle = windows_.CreateHotkeyLabel(parent, kHotkeyLabelDesignRect);
  Attach(handle);
  return handle != 0;
}

}  // namespace tarnwick
