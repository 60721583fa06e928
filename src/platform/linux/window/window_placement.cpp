#include "platform/linux/window/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace tarnwick::gtk {
namespace {

// Windows' minimum tracking size for a window with a caption, a sizable
// frame and both buttons (SM_CXMINTRACK, SM_CYMINTRACK at 96 dpi).
constexpr Size kMinimumTrackingSize = {136, 39};
// A line of the page below the caption: a button or a line of text.
constexpr std::int32_t kMinimumClientHeight = 24;

}  // namespace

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

FrameExtents InApplicationPixels(const FrameExtents& screenPixels, int scale) {
  if (scale <= 1) return screenPixels;
  const auto roundedUp = [scale](int length) { return (length + scale - 1) / scale; };
  FrameExtents extents;
  extents.left = screenPixels.left / scale;
  extents.right = roundedUp(screenPixels.left + screenPixels.right) - extents.left;
  extents.top = screenPixels.top / scale;
  extents.bottom = roundedUp(screenPixels.top + screenPixels.bottom) - extents.top;
  return extents;
}

Size ClientSizeOf(const Rect& outer, const Size& frame) {
  const auto client = [](std::int32_t outerLength, std::int32_t frameLength) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{outerLength} - frameLength, 1));
  };
  return {client(outer.Width(), frame.width), client(outer.Height(), frame.height)};
}

}  // namespace tarnwick::gtk
