#include "platform/gtk/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tarnwick::gtk {
namespace {

// Windows' minimum tracking size for a window with a caption, a sizable
// frame and both buttons (SM_CXMINTRACK, SM_CYMINTRACK at 96 dpi).
constexpr Size kMinimumTrackingSize = {136, 39};
// A line of the page below the caption: a button or a line of text.
constexpr std::int32_t kMinimumClientHeight = 24;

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

Rect OnSomeMonitor(const Rect& window, std::span<const Rect> monitors) {
  // An empty window still has a place: it counts as one pixel.
  const Area area = AreaOf(window, 1);
  std::optional<Area> nearest;
  std::int64_t nearestDistance = 0;
  for (const Rect& monitor : monitors) {
    const Area screen = AreaOf(monitor, 0);
    if (Overlap(area, screen)) return window;
    const std::int64_t distance =
        Gap(area.x, area.width, screen.x, screen.width) + Gap(area.y, area.height, screen.y, screen.height);
    if (!nearest || distance < nearestDistance) {
      nearest = screen;
      nearestDistance = distance;
    }
  }
  if (!nearest) return window;
  const auto left = static_cast<std::int32_t>(Inside(area.x, area.width, nearest->x, nearest->width));
  const auto top = static_cast<std::int32_t>(Inside(area.y, area.height, nearest->y, nearest->height));
  return {left, top, static_cast<std::int32_t>(std::uint32_t(left) + std::uint32_t(window.Width())),
          static_cast<std::int32_t>(std::uint32_t(top) + std::uint32_t(window.Height()))};
}

Size MinimumOuterSize(const Size& frame) {
  return {std::max(kMinimumTrackingSize.width, frame.width + 1),
          std::max(kMinimumTrackingSize.height, frame.height + kMinimumClientHeight)};
}

Rect WithMinimumSize(const Rect& outer, const Size& frame) {
  const Size minimum = MinimumOuterSize(frame);
  const std::int32_t width = std::max(outer.Width(), minimum.width);
  const std::int32_t height = std::max(outer.Height(), minimum.height);
  return {outer.left, outer.top, static_cast<std::int32_t>(std::uint32_t(outer.left) + std::uint32_t(width)),
          static_cast<std::int32_t>(std::uint32_t(outer.top) + std::uint32_t(height))};
}

Size ClientSizeOf(const Rect& outer, const Size& frame) {
  const auto client = [](std::int32_t outerLength, std::int32_t frameLength) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{outerLength} - frameLength, 1));
  };
  return {client(outer.Width(), frame.width), client(outer.Height(), frame.height)};
}

}  // namespace tarnwick::gtk
