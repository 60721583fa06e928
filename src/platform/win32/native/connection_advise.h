// ConnectionAdvise: an event sink connected to one connection point of a COM
// object (IConnectionPointContainer::FindConnectionPoint, then
// IConnectionPoint::Advise), owning the advise cookie. Going away it calls
// IConnectionPoint::Unadvise, so the object stops calling the sink.
#pragma once

#include <ocidl.h>

#include <utility>

#include "platform/win32/native/com_ptr.h"
#include "platform/win32/native/debug_log.h"

namespace tarnwick::win32 {

class ConnectionAdvise {
 public:
  ConnectionAdvise() = default;
  ~ConnectionAdvise() { reset(); }
  ConnectionAdvise(const ConnectionAdvise&) = delete;
  ConnectionAdvise& operator=(const ConnectionAdvise&) = delete;
  ConnectionAdvise(ConnectionAdvise&& other) noexcept
      : point_(std::move(other.point_)), cookie_(std::exchange(other.cookie_, 0)) {}
  ConnectionAdvise& operator=(ConnectionAdvise&& other) noexcept {
    if (this != &other) {
      reset();
      point_ = std::move(other.point_);
      cookie_ = std::exchange(other.cookie_, 0);
    }
    return *this;
  }

  // Connects `sink` to the `events` connection point of `source`; false when
  // the object has no such point or refuses.
  bool Connect(IUnknown* source, REFIID events, IUnknown* sink) {
    reset();
    ComPtr<IConnectionPointContainer> container;
    if (Failed("QueryInterface(IConnectionPointContainer)",
               source->QueryInterface(__uuidof(IConnectionPointContainer), container.put_void()))) {
      return false;
    }
    ComPtr<IConnectionPoint> point;
    if (Failed("IConnectionPointContainer::FindConnectionPoint", container->FindConnectionPoint(events, point.put()))) {
      return false;
    }
    DWORD cookie = 0;
    if (Failed("IConnectionPoint::Advise", point->Advise(sink, &cookie))) return false;
    point_ = std::move(point);
    cookie_ = cookie;
    return true;
  }

  void reset() {
    if (point_ && cookie_ != 0) point_->Unadvise(cookie_);
    cookie_ = 0;
    point_.reset();
  }

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

}  // namespace tarnwick::win32
