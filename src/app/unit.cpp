#include "app/unit.h"

namespace tarnwick {
namespace {

// Edges are computed in 32-bit arithmetic that wraps, as the native window
// system does, so that any stored geometry gives a defined rectangle.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void Unit::Move(Coordinate left, Coordinate top, Coordinate width, Coordinate height) {
  const Rect current = OuterRect();
  Rect moved = current;
  if (left) {
    moved.left = *left;
    moved.right = WrappingAdd(*left, current.Width());
  }
  if (top) {
    moved.top = *top;
    moved.bottom = WrappingAdd(*top, current.Height());
  }
  if (width && *width != -1) moved.right = WrappingAdd(moved.left, *width);
  if (height && *height != -1) moved.bottom = WrappingAdd(moved.top, *height);
  if (moved == current) return;
  windows_.MoveWindow(handle_, moved);
}

}  // namespace tarnwick
