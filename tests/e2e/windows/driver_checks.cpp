#include "driver_checks.h"

#include <windows.h>

#include <cstdio>

namespace tarnwick::e2e {
namespace {

int failures = 0;

std::string Hex(const Text& text) {
  std::string out;
  char byte[4];
  for (unsigned char c : text) {
    std::snprintf(byte, sizeof byte, "%02x", c);
    out += byte;
  }
  return out;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace

int Failures() { return failures; }

void Check(const char* name, const Text& actual, const Text& expected) {
  if (actual == expected) {
    std::printf("ok %s\n", name);
  } else {
    ++failures;
    std::printf("FAIL %s: got %s, expected %s\n", name, Hex(actual).c_str(), Hex(expected).c_str());
  }
  std::fflush(stdout);
}

void CheckTrue(const char* name, bool condition) { Check(name, condition ? "true" : "false", "true"); }

void CheckWide(const char* name, const std::wstring& actual, const std::wstring& expected) {
  Check(name, Utf8(actual), Utf8(expected));
}

}  // namespace tarnwick::e2e
