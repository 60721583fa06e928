#include "geometry/placement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tarnwick {
namespace {

// A rectangle as position and extent, with room for any sum of two of them.
struct Area {
  std::int64_t x;
  std::int64_t y;
  std::int64_t width;
  std::int64_t height;
};

Area AreaOf(const Rect& rect, std::int64_t smallest) {
  return {rect.left, rect.top, std::max<std::int64_t>(rect.Width(), smallest),
          std::max<std::int64_t>(rect.Height(), smallest)};
}

bool Overlap(const Area& a, const Area& b) {
  return std::max(a.x, b.x) < std::min(a.x + a.width, b.x + b.width) &&
         std::max(a.y, b.y) < std::min(a.y + a.height, b.y + b.height);
}

// How far apart two areas are along one axis; 0 when they overlap on it.
std::int64_t Gap(std::int64_t start, std::int64_t length, std::int64_t otherStart, std::int64_t otherLength) {
  return std::max({std::int64_t{0}, otherStart - (start + length), start - (otherStart + otherLength)});
}

// The position that brings an extent inside [start, start + length),
// moving it as little as possible; the start when it does not fit.
std::int64_t Inside(std::int64_t position, std::int64_t size, std::int64_t start, std::int64_t length) {
  return std::max(start, std::min(position, start + length - size));
}

}  // namespace

Rect OnSomeMonitor(const Rect& window, std::span<const Monitor> monitors) {
  // An empty window still has a place: it counts as one pixel.
  const Area area = AreaOf(window, 1);
  std::optional<Area> nearest;
  std::int64_t nearestDistance = 0;
  for (const Monitor& monitor : monitors) {
    const Area screen = AreaOf(monitor.bounds, 0);
    if (Overlap(area, screen)) return window;
    const std::int64_t distance =
        Gap(area.x, area.width, screen.x, screen.width) + Gap(area.y, area.height, screen.y, screen.height);
    if (!nearest || distance < nearestDistance) {
      nearest = AreaOf(monitor.workArea, 0);
      nearestDistance = distance;
    }
  }
  if (!nearest) return window;
  const auto left = static_cast<std::int32_t>(Inside(area.x, area.width, nearest->x, nearest->width));
  const auto top = static_cast<std::int32_t>(Inside(area.y, area.height, nearest->y, nearest->height));
  return {left, top, static_cast<std::int32_t>(std::uint32_t(left) + std::uint32_t(window.Width())),
          static_cast<std::int32_t>(std::uint32_t(top) + std::uint32_t(window.Height()))};
}

}  // namespace tarnwick
