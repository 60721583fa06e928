// HotkeyLabel (标签1): a label that is never shown and exists only to own a
// window that receives the hotkey's feedback.
#pragma once

#include "app/unit.h"

namespace tarnwick {

class HotkeyLabel : public Unit {
 public:
  using Unit::Unit;

  // Creates the label's window inside `parent` at its design rectangle;
  // false when it cannot be had.
  bool Create(WindowHandle parent);
  void Forget() { Detach(); }
};

}  // namespace tarnwick
