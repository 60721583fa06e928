// What was dropped on the view last, and whether a load is WebKit's load of
// it: a pure policy, given times in microseconds of a monotonic clock, so
// that its window is tested on its own (drop_guard.h listens to the view).
//
// WebKit loads what was dropped within milliseconds of the drop once the
// page has not taken it, later on a loaded machine: a load of one of the
// dropped addresses within two seconds of the drop is taken for it. An
// address matches with or without a trailing slash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::gtk {

// How long after a drop WebKit's load of it may come.
inline constexpr std::int64_t kDropLoadWithinUs = std::int64_t{2} * 1000 * 1000;

class DroppedAddresses {
 public:
  // A new drag carries its addresses; the previous drag's are forgotten.
  void NewDrag() { addresses_.clear(); }
  void Add(std::string address) { addresses_.push_back(std::move(address)); }
  // The drag was dropped at `nowUs`.
  void Dropped(std::int64_t nowUs) {
    droppedAtUs_ = nowUs;
    dropped_ = true;
  }

  // Whether a load of `uri` at `nowUs` is the load of what was dropped.
  bool IsDropLoad(std::string_view uri, std::int64_t nowUs) const;

 private:
  std::vector<std::string> addresses_;
  std::int64_t droppedAtUs_ = 0;
  bool dropped_ = false;
};

}  // namespace tarnwick::gtk
