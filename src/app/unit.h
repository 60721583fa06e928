// A window of the program with a fixed design: MainWindow or one of its
// units. Gives the numbered geometry properties and the move operation.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace tarnwick {

using Coordinate = std::optional<std::int32_t>;

class Unit {
 public:
  explicit Unit(WindowSystem& windows) : windows_(windows) {}
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  bool Exists() const { return handle_ != 0; }
  WindowHandle NativeHandle() const { return handle_; }

  // The outer rectangle: screen coordinates for MainWindow, MainWindow's
  // client coordinates for a unit.
  Rect OuterRect() const { return windows_.WindowRect(handle_); }
  std::int32_t Left() const { return OuterRect().left; }
  std::int32_t Top() const { return OuterRect().top; }
  std::int32_t Width() const { return OuterRect().Width(); }
  std::int32_t Height() const { return OuterRect().Height(); }

  // Omitted values, and a width or height of exactly -1, keep the current
  // value; a move to the current rectangle does nothing at all.
  void Move(Coordinate left = {}, Coordinate top = {}, Coordinate width = {}, Coordinate height = {});

 protected:
  void Attach(WindowHandle handle) { handle_ = handle; }
  void Detach() { handle_ = 0; }
  WindowSystem& windows_;

 private:
  WindowHandle handle_ = 0;
};

}  // namespace tarnwick
