#include "platform/linux/hotkey/virtual_keys.h"

#include <gtest/gtest.h>
// After gtest: X.h defines None, which gtest uses as a name.
#include <X11/X.h>
#include <X11/keysym.h>

namespace tarnwick::gtk {
namespace {

TEST(VirtualKeys, NamesTheXKeys) {
  const std::pair<unsigned, unsigned long> cases[] = {
      {16, XK_Shift_L}, {0x70, XK_F1},     {0x87, XK_F24},    {'A', XK_a},   {'Z', XK_z},
      {'0', XK_0},      {0x0D, XK_Return}, {0x1B, XK_Escape}, {0, NoSymbol}, {0xFF, NoSymbol},
  };
  for (const auto& [virtualKey, keysym] : cases) EXPECT_EQ(KeysymOfVirtualKey(virtualKey), keysym) << virtualKey;
}

TEST(VirtualKeys, ScansCharactersOnAUsLayout) {
  const std::pair<char, std::int16_t> cases[] = {
      {'a', 0x41}, {'A', 0x141}, {'7', 0x37},  {' ', 0x20},     {'!', 0x131},
      {'/', 0xBF}, {'?', 0x1BF}, {'\r', 0x0D}, {'\x01', 0x241}, {'\x80', -1},
  };
  for (const auto& [character, key] : cases) EXPECT_EQ(VirtualKeyOfCharacterUs(character), key) << int(character);
}

}  // namespace
}  // namespace tarnwick::gtk
