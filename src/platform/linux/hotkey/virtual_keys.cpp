/*
 * Two lookups translate between Windows virtual-key codes, X keysyms and characters. One turns a
 * virtual-key code into the keysym that X11Hotkey::Grab goes on to look up in the keymap; the
 * other turns a character into a virtual-key code with its shift state. Both try contiguous ranges
 * by arithmetic and scan a constant table for the rest, so they share no mutable state and can be
 * called in any order.
 */
#include "platform/linux/hotkey/virtual_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace tarnwick::gtk {
namespace {

struct KeyName {
  unsigned virtualKey;
  unsigned long keysym;
};

// The named keys; letters, digits, F1..F24 and the number pad's digits go by
// ranges below.
constexpr KeyName kNamedKeys[] = {
    {0x08, XK_BackSpace},  {0x09, XK_Tab},         {0x0C, XK_Clear},     {0x0D, XK_Return},
    {0x10, XK_Shift_L},    {0x11, XK_Control_L},   {0x12, XK_Alt_L},     {0x13, XK_Pause},
    {0x14, XK_Caps_Lock},  {0x1B, XK_Escape},      {0x20, XK_space},     {0x21, XK_Prior},
    {0x22, XK_Next},       {0x23, XK_End},         {0x24, XK_Home},      {0x25, XK_Left},
    {0x26, XK_Up},         {0x27, XK_Right},       {0x28, XK_Down},      {0x2C, XK_Print},
    {0x2D, XK_Insert},     {0x2E, XK_Delete},      {0x5B, XK_Super_L},   {0x5C, XK_Super_R},
    {0x5D, XK_Menu},       {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},    {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide},   {0x90, XK_Num_Lock},  {0x91, XK_Scroll_Lock},
    {0xA0, XK_Shift_L},    {0xA1, XK_Shift_R},     {0xA2, XK_Control_L}, {0xA3, XK_Control_R},
    {0xA4, XK_Alt_L},      {0xA5, XK_Alt_R},       {0xBA, XK_semicolon}, {0xBB, XK_equal},
    {0xBC, XK_comma},      {0xBD, XK_minus},       {0xBE, XK_period},    {0xBF, XK_slash},
    {0xC0, XK_grave},      {0xDB, XK_bracketleft}, {0xDC, XK_backslash}, {0xDD, XK_bracketright},
    {0xDE, XK_apostrophe},
};

// These flags sit above the low byte, so OR-ing one in leaves the key code intact: '!' is 0x100 |
// 0x31 = 0x131.
constexpr std::int16_t kShift = 0x100;
constexpr std::int16_t kControl = 0x200;

// The US layout's printable characters other than letters and digits.
struct CharacterKey {
  char character;
  std::int16_t key;
};

constexpr CharacterKey kCharacterKeys[] = {
    {' ', 0x20},          {'!', kShift | '1'},  {'"', kShift | 0xDE},
    {'#', kShift | '3'},  {'$', kShift | '4'},  {'%', kShift | '5'},
    {'&', kShift | '7'},  {'\'', 0xDE},         {'(', kShift | '9'},
    {')', kShift | '0'},  {'*', kShift | '8'},  {'+', kShift | 0xBB},
    {',', 0xBC},          {'-', 0xBD},          {'.', 0xBE},
    {'/', 0xBF},          {':', kShift | 0xBA}, {';', 0xBA},
    {'<', kShift | 0xBC}, {'=', 0xBB},          {'>', kShift | 0xBE},
    {'?', kShift | 0xBF}, {'@', kShift | '2'},  {'[', 0xDB},
    {'\\', 0xDC},         {']', 0xDD},          {'^', kShift | '6'},
    {'_', kShift | 0xBD}, {'`', 0xC0},          {'{', kShift | 0xDB},
    {'|', kShift | 0xDC}, {'}', kShift | 0xDD}, {'~', kShift | 0xC0},
    {'\b', 0x08},         {'\t', 0x09},         {'\n', kControl | 0x0D},
    {'\r', 0x0D},         {'\x1B', 0x1B},       {'\x7F', kControl | 0x08},
};

}  // namespace

unsigned long KeysymOfVirtualKey(unsigned virtualKey) {
  // Letters give the lower-case keysym because X11Hotkey accepts only keycodes that yield the
  // keysym at shift level 0.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
  if (virtualKey >= 0x60 && virtualKey <= 0x69) return XK_KP_0 + (virtualKey - 0x60);
  // The range ends at F24: 0x87 - 0x70 = 23, and XK_F1 + 23 is XK_F24.
  if (virtualKey >= 0x70 && virtualKey <= 0x87) return XK_F1 + (virtualKey - 0x70);
  for (const KeyName& name : kNamedKeys) {
    if (name.virtualKey == virtualKey) return name.keysym;
  }
  // X11Hotkey::Grab tests for this value and returns before it creates an object or grabs
  // anything.
  return NoSymbol;
}

std::int16_t VirtualKeyOfCharacterUs(char character) {
  if (character >= 'a' && character <= 'z') return static_cast<std::int16_t>(character - 'a' + 'A');
  // An upper-case letter is its own virtual-key code, so only Shift is added: 'A' gives 0x141, 'a'
  // plain 0x41.
  if (character >= 'A' && character <= 'Z') return static_cast<std::int16_t>(kShift | character);
  if (character >= '0' && character <= '9') return static_cast<std::int16_t>(character);
  // The table must be searched before the control range below: tab is character 9, which would
  // otherwise come out as Ctrl+I.
  for (const CharacterKey& entry : kCharacterKeys) {
    if (entry.character == character) return entry.key;
  }
  // The other control characters are Ctrl with a letter: 1 is Ctrl+A.
  if (character >= 1 && character <= 26) return static_cast<std::int16_t>(kControl | (character - 1 + 'A'));
  // Reached by 0, 28 to 31 and everything outside ASCII. Test for -1 before splitting the result
  // into bytes, since all its bits are set.
  return -1;
}

}  // namespace tarnwick::gtk
