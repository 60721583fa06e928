// Window procedures, dialog procedures and COM methods are called by the
// system, which knows nothing of C++ exceptions: none may leave them. Each
// such entry point runs its body through CallWithoutThrowing, which turns an
// escaping exception into the entry point's "failed" answer.
#pragma once

#include <utility>

namespace tarnwick::win32 {

template <typename Result, typename Body>
Result CallWithoutThrowing(Result failed, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return failed;
  }
}

}  // namespace tarnwick::win32
