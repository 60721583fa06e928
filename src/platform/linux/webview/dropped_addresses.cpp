/*
 * Matches a load against the remembered addresses, but only after a drop and while its window is
 * open.
 */
#include "platform/linux/webview/dropped_addresses.h"

namespace tarnwick::gtk {
namespace {

std::string_view WithoutTrailingSlash(std::string_view uri) {
  if (!uri.empty() && uri.back() == '/') uri.remove_suffix(1);
  return uri;
}

}  // namespace

bool DroppedAddresses::IsDropLoad(std::string_view uri, std::int64_t nowUs) const {
  // A load exactly 2,000,000 us after the drop still counts.
  if (!dropped_ || nowUs - droppedAtUs_ > kDropLoadWithinUs) return false;
  for (const std::string& address : addresses_) {
    if (WithoutTrailingSlash(address) == WithoutTrailingSlash(uri)) return true;
  }
  return false;
}

}  // namespace tarnwick::gtk
