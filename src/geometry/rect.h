// Rectangles and sizes in pixels, as the window systems give them: a
// rectangle's right and bottom edges lie just outside it.
#pragma once

#include <cstdint>

namespace tarnwick {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  // Differences wrap in 32 bits, as the native window system computes them.
  std::int32_t Width() const { return Wrap(std::uint32_t(right) - std::uint32_t(left)); }
  std::int32_t Height() const { return Wrap(std::uint32_t(bottom) - std::uint32_t(top)); }
  friend bool operator==(const Rect&, const Rect&) = default;

 private:
  static std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
};

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace tarnwick
