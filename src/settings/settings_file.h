// SettingsFile: the file "trnwk.dll" that the platform's settings store keeps,
// and the operations through which the program reads and writes its items.
// Nothing is cached: every access goes to the store and touches one item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace tarnwick {

inline constexpr char kSettingsSection[] = "Tarnwick";
// The most a value can hold when it is read: the 10,239 bytes of a read
// buffer of 10,240 with its terminating NUL. A longer value is cut.
inline constexpr std::size_t kSettingsValueLimit = 10239;

// A key of the section with the text its reader is given when it is missing.
struct SettingsKey {
  const char* name;
  const char* defaultText;
};

inline constexpr SettingsKey kLeftKey{"左边", "50"};
inline constexpr SettingsKey kTopKey{"顶边", "50"};
inline constexpr SettingsKey kWidthKey{"宽度", "800"};
inline constexpr SettingsKey kHeightKey{"高度", "600"};
inline constexpr SettingsKey kAddressKey{"地址", ""};
inline constexpr SettingsKey kStateKey{"位置", "0"};

// The stored value; the empty text for a key with an empty value; the
// default when the file, the section or the key is missing. At most
// kSettingsValueLimit bytes come back.
Text ReadSettingsItem(SettingsStore& settings, const Text& section, const Text& key, const Text& defaultText = {});
// Creates the file and the section as needed; an empty value keeps the key.
bool WriteSettingsItem(SettingsStore& settings, const Text& section, const Text& key, const Text& value);

// Any text gives an integer: leading blanks, one sign, digits modulo 2^32;
// GBK full-width digits, signs and the ideographic space count as ASCII.
std::int32_t TextToInteger(const Text& text);
// The signed decimal form, as "%d" writes it.
Text IntegerToText(std::int32_t value);

// The reads and writes of the handlers: one key of the program's section.
Text ReadSetting(SettingsStore& settings, const SettingsKey& key);
std::int32_t ReadIntegerSetting(SettingsStore& settings, const SettingsKey& key);
void WriteSetting(SettingsStore& settings, const SettingsKey& key, const Text& value);

}  // namespace tarnwick
