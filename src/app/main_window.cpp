#include "app/main_window.h"

#include <algorithm>

#include "app/design.h"
#include "app/keys.h"

namespace tarnwick {

bool MainWindow::Create() {
  const WindowHandle handle = windows_.CreateMainWindow(kMainWindowDesignRect, Text(kMainWindowDesignCaption));
  if (handle == 0) return false;
  Attach(handle);
  const Rect created = OuterRect();
  if (created.Width() != kMainWindowDesignRect.Width() || created.Height() != kMainWindowDesignRect.Height()) {
    windows_.MoveWindow(handle, {created.left, created.top, created.left + kMainWindowDesignRect.Width(),
                                 created.top + kMainWindowDesignRect.Height()});
  }
  return true;
}

void MainWindow::Destroy() {
  if (Exists()) windows_.DestroyWindow(NativeHandle());
}

void MainWindow::SetCaption(const Text& caption) { windows_.SetCaption(NativeHandle(), caption); }

std::int32_t MainWindow::State() const {
  if (windows_.IsMinimised(NativeHandle())) return kStateMinimised;
  if (windows_.IsMaximised(NativeHandle())) return kStateMaximised;
  return kStateNormal;
}

void MainWindow::SetState(std::int32_t state) {
  state_ = std::clamp<std::int32_t>(state, kStateNormal, kStateMaximised);
  const WindowHandle handle = NativeHandle();
  if (!windows_.IsVisible(handle)) return;
  switch (state_) {
    case kStateNormal: windows_.ShowWindow(handle, WindowShowing::kNormal); break;
    case kStateCentred: CentreOnPrimaryScreen(); break;
    case kStateMinimised: windows_.ShowWindow(handle, WindowShowing::kMinimised); break;
    case kStateMaximised: windows_.ShowWindow(handle, WindowShowing::kMaximised); break;
  }
}

void MainWindow::CentreOnPrimaryScreen() {
  const WindowHandle handle = NativeHandle();
  if (windows_.IsMinimised(handle) || windows_.IsMaximised(handle)) {
    windows_.ShowWindow(handle, WindowShowing::kRestored);
  }
  const Size screen = windows_.PrimaryScreenSize();
  const Rect window = OuterRect();
  // Computed in 64 bits so that no window size can overflow; the divisions
  // truncate toward zero.
  const auto x = static_cast<std::int32_t>((std::int64_t{screen.width} - window.Width()) / 2);
  const auto y = static_cast<std::int32_t>((std::int64_t{screen.height} - window.Height()) / 2);
  if (x != window.left || y != window.top) windows_.SetWindowPosition(handle, x, y);
}

void MainWindow::ShowFirstTime() {
  switch (state_) {
    case kStateMinimised: windows_.ShowWindow(NativeHandle(), WindowShowing::kMinimisedActive); break;
    case kStateMaximised: windows_.ShowWindow(NativeHandle(), WindowShowing::kMaximised); break;
    default: windows_.ShowWindow(NativeHandle(), WindowShowing::kAsItStands); break;
  }
}

void OnMainWindowFirstActivated(Keyboard& keyboard) { TapKeys(keyboard, kVirtualKeyShift); }

}  // namespace tarnwick
