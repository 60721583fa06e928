#include "platform/linux/webview/crash_backoff.h"

#include <iterator>

namespace tarnwick::gtk {
namespace {

// A crash this long after the previous one starts a new row.
constexpr std::int64_t kGoodRunMs = 60'000;
// The wait before each reload of a row; a crash beyond them stops the game.
constexpr int kReloadDelaysMs[] = {0, 1'000, 3'000};

}  // namespace

CrashResponse CrashBackoff::OnCrash(std::int64_t nowMs) {
  const bool inARow = crashesInARow_ > 0 && nowMs - lastCrashMs_ < kGoodRunMs;
  crashesInARow_ = inARow ? crashesInARow_ + 1 : 1;
  lastCrashMs_ = nowMs;
  if (crashesInARow_ > static_cast<int>(std::size(kReloadDelaysMs))) return {false, 0};
  return {true, kReloadDelaysMs[crashesInARow_ - 1]};
}

}  // namespace tarnwick::gtk
