// Failures the program goes on without, told to a debugger. The program's
// own rule for each stays as it is (a default, an ignored result, nothing
// at all); beside it one line through OutputDebugStringW says which call
// failed and the system's words for why ("tarnwick: RegisterHotKey: 1409
// Hot key is already registered."). Without a debugger attached, or
// DebugView running, the lines go nowhere and cost next to nothing.
#pragma once

#include <windows.h>

namespace tarnwick::win32 {

// Tells `call` and the system's words for `result`, an HRESULT that failed.
void DebugHresult(const char* call, HRESULT result);

// Whether `result` failed; a failure is told as DebugHresult tells it.
inline bool Failed(const char* call, HRESULT result) {
  if (SUCCEEDED(result)) return false;
  DebugHresult(call, result);
  return true;
}

// Tells `call` and the system's words for `error`, a GetLastError code or a
// registry call's result.
void DebugError(const char* call, DWORD error);

}  // namespace tarnwick::win32
