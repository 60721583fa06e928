// Synthesized key taps: every key pressed in order, then released in the
// same order.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/platform.h"

namespace tarnwick {

inline constexpr int kVirtualKeyShift = 16;  // VK_SHIFT

// A key given as a virtual-key code, as a text (its first character under
// the keyboard layout), or omitted.
using Key = std::variant<std::monostate, std::int32_t, Text>;

void TapKeys(Keyboard& keyboard, const Key& key1, const Key& key2 = {}, const Key& key3 = {});

}  // namespace tarnwick
