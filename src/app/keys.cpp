#include "app/keys.h"

#include <array>

namespace tarnwick {
namespace {

std::uint8_t VirtualKeyOf(Keyboard& keyboard, const Key& key) {
  if (const auto* code = std::get_if<std::int32_t>(&key)) return static_cast<std::uint8_t>(*code & 0xFF);
  if (const auto* text = std::get_if<Text>(&key)) {
    const char first = text->empty() ? '\0' : text->front();
    return static_cast<std::uint8_t>(keyboard.KeyCodeOfCharacter(first) & 0xFF);
  }
  return 0;
}

}  // namespace

void TapKeys(Keyboard& keyboard, const Key& key1, const Key& key2, const Key& key3) {
  const std::array keys{VirtualKeyOf(keyboard, key1), VirtualKeyOf(keyboard, key2), VirtualKeyOf(keyboard, key3)};
  // key1 goes out even when it is 0; the others only when given.
  for (bool release : {false, true}) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i == 0 || keys[i] != 0) keyboard.SendKeyEvent(keys[i], release);
    }
  }
}

}  // namespace tarnwick
