#include "app/main_window.h"

#include <algorithm>

#include "app/design.h"
#include "app/keys.h"

namespace tarnwick {

bool MainWindow::Create() {
  const WindowHandle handle = platform_.CreateMainWindow(kMainWindowDesignRect, Text(kMainWindowDesignCaption));
  if (handle == 0) return false;
  Attach(handle);
  const Rect created = OuterRect();
  if (created.Width() != kMainWindowDesignRect.Width() || created.Height() != kMainWindowDesignRect.Height()) {
    platform_.MoveWindow(handle, {created.left, created.top, created.left + kMainWindowDesignRect.Width(),
                                  created.top + kMainWindowDesignRect.Height()});
  }
  return true;
}

void MainWindow::Destroy() {
  if (Exists()) platform_.DestroyWindow(NativeHandle());
}

void MainWindow::SetCaption(const Text& caption) { platform_.SetCaption(NativeHandle(), caption); }

std::int32_t MainWindow::State() const {
  if (platform_.IsMinimised(NativeHandle())) return kStateMinimised;
  if (platform_.IsMaximised(NativeHandle())) return kStateMaximised;
  return kStateNormal;
}

void MainWindow::SetState(std::int32_t state) {
  state_ = std::clamp<std::int32_t>(state, kStateNormal, kStateMaximised);
  const WindowHandle handle = NativeHandle();
  if (!platform_.IsVisible(handle)) return;
  switch (state_) {
    case kStateNormal: platform_.ShowWindow(handle, ShowCommand::kShowNormal); break;
    case kStateCentred: CentreOnPrimaryScreen(); break;
    case kStateMinimised: platform_.ShowWindow(handle, ShowCommand::kMinimize); break;
    case kStateMaximised: platform_.ShowWindow(handle, ShowCommand::kMaximize); break;
  }
}

void MainWindow::CentreOnPrimaryScreen() {
  const WindowHandle handle = NativeHandle();
  if (platform_.IsMinimised(handle) || platform_.IsMaximised(handle)) {
    platform_.ShowWindow(handle, ShowCommand::kRestore);
  }
  const Size screen = platform_.PrimaryScreenSize();
  const Rect window = OuterRect();
  // Computed in 64 bits so that no window size can overflow; the divisions
  // truncate toward zero.
  const auto x = static_cast<std::int32_t>((std::int64_t{screen.width} - window.Width()) / 2);
  const auto y = static_cast<std::int32_t>((std::int64_t{screen.height} - window.Height()) / 2);
  if (x != window.left || y != window.top) platform_.SetWindowPosition(handle, x, y);
}

void MainWindow::ShowFirstTime() {
  switch (state_) {
    case kStateMinimised: platform_.ShowWindow(NativeHandle(), ShowCommand::kShowMinimized); break;
    case kStateMaximised: platform_.ShowWindow(NativeHandle(), ShowCommand::kMaximize); break;
    default: platform_.ShowWindow(NativeHandle(), ShowCommand::kShow); break;
  }
}

void OnMainWindowFirstActivated(Platform& platform) { TapKeys(platform, kVirtualKeyShift); }

}  // namespace tarnwick
