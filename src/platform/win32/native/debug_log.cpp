/*
 * Turns a failure code into one debugger line: both public functions format the number their own
 * way, then Tell adds the system's message if there is one.
 */
#include "platform/win32/native/debug_log.h"

#include <cwchar>
#include <string>

namespace tarnwick::win32 {
namespace {

// Room for the code in hexadecimal or in decimal.
constexpr std::size_t kCodeSize = 16;

// The system's message for `code`, without its closing line break; empty
// when it has none.
std::wstring SystemWords(DWORD code) {
  wchar_t* words = nullptr;
  // ALLOCATE_BUFFER makes the system store the address of its own buffer through this pointer,
  // hence the cast; IGNORE_INSERTS leaves marks like %1 alone, as no arguments are passed.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text(words != nullptr ? words : L"", length);
  if (words != nullptr) LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  return text;
}

void Tell(const char* call, const wchar_t* code, DWORD system) {
  std::wstring line = L"tarnwick: ";
  // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9 instead of 0x00E9.
  for (const char* c = call; *c != '\0'; ++c) line += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  line += L": ";
  line += code;
  const std::wstring words = SystemWords(system);
  if (!words.empty()) line += L" " + words;
  line += L"\n";
  OutputDebugStringW(line.c_str());
}

}  // namespace

void DebugHresult(const char* call, HRESULT result) {
  wchar_t code[kCodeSize];
  std::swprintf(code, kCodeSize, L"0x%08lX", static_cast<unsigned long>(result));
  Tell(call, code, static_cast<DWORD>(result));
}

void DebugError(const char* call, DWORD error) {
  wchar_t code[kCodeSize];
  // At most ten digits (4294967295) and the NUL, so the buffer suffices.
  std::swprintf(code, kCodeSize, L"%lu", static_cast<unsigned long>(error));
  Tell(call, code, error);
}

}  // namespace tarnwick::win32
