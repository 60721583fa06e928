#include "settings/settings_file.h"

#include <cstdio>

namespace tarnwick {
namespace {

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads one character of GBK text at `pos`, advancing past it. A full-width
// form (A3 A1..FE) reads as its single-byte equivalent and the ideographic
// space (A1 A1) as a space; any other double-byte character reads as 0x80,
// which is neither blank, sign nor digit.
unsigned char NextCharacter(const Text& text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x81 || lead == 0xFF || pos == text.size()) return lead;
  const auto trail = static_cast<unsigned char>(text[pos++]);
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) return static_cast<unsigned char>(trail - 0x80);
  if (lead == 0xA1 && trail == 0xA1) return ' ';
  return 0x80;
}

}  // namespace

Text ReadSettingsItem(SettingsStore& settings, const Text& section, const Text& key, const Text& defaultText) {
  return settings.ReadItem(section, key, defaultText, kSettingsValueLimit);
}

bool WriteSettingsItem(SettingsStore& settings, const Text& section, const Text& key, const Text& value) {
  return settings.WriteItem(section, key, value);
}

std::int32_t TextToInteger(const Text& text) {
  std::size_t pos = 0;
  unsigned char c = 0;
  auto next = [&] { c = pos < text.size() ? NextCharacter(text, pos) : '\0'; };
  next();
  while (IsBlank(c)) next();
  const bool negative = c == '-';
  if (c == '-' || c == '+') next();
  std::uint32_t value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
    next();
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

Text IntegerToText(std::int32_t value) {
  char buffer[16];
  const int length = std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
  return Text(buffer, static_cast<std::size_t>(length));
}

Text ReadSetting(SettingsStore& settings, const SettingsKey& key) {
  return ReadSettingsItem(settings, kSettingsSection, key.name, key.defaultText);
}

std::int32_t ReadIntegerSetting(SettingsStore& settings, const SettingsKey& key) {
  return TextToInteger(ReadSetting(settings, key));
}

void WriteSetting(SettingsStore& settings, const SettingsKey& key, const Text& value) {
  WriteSettingsItem(settings, kSettingsSection, key.name, value);
}

}  // namespace tarnwick
