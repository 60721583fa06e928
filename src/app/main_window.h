// MainWindow: the one top-level window, its caption and its WindowState.
#pragma once

#include <cstdint>

#include "app/unit.h"

namespace tarnwick {

// The integer of MainWindow's 位置 property.
enum WindowState : std::int32_t {
  kStateNormal = 0,
  kStateCentred = 1,  // a request; reads back as normal
  kStateMinimised = 2,
  kStateMaximised = 3,
};

class MainWindow : public Unit {
 public:
  using Unit::Unit;

  // Creates the native window hidden at the design rectangle; false when it
  // cannot be had.
  bool Create();
  void Destroy();
  // The native window is gone (its units with it).
  void Forget() { Detach(); }

  // What the window system's frame takes of the outer size: the outer size
  // minus the client size, of the window in its normal state.
  Size FrameAllowance() const { return windows_.FrameAllowance(NativeHandle()); }

  // 标题: set as the native caption at once, also when unchanged.
  void SetCaption(const Text& caption);

  // 位置: 2 when minimised, else 3 when maximised, else 0.
  std::int32_t State() const;
  // Clamped to 0..3 and kept; acted on only while the window is visible.
  void SetState(std::int32_t state);

  // The first showing, by the kept state.
  void ShowFirstTime();

 private:
  void CentreOnPrimaryScreen();

  std::int32_t state_ = kStateNormal;
};

// Taps Shift once, at the first activation.
void OnMainWindowFirstActivated(Keyboard& keyboard);

}  // namespace tarnwick
