// The owner of a GObject: every GObject the Linux backend holds has exactly
// one of these, so nothing leaks and nothing is released twice. (Other GLib
// memory is held by GLib's own g_autoptr and g_autofree.)
//
// GObjectPtr adopts a reference. Widgets and other initially floating
// objects are sunk on adoption (g_object_ref_sink turns the floating
// reference into ours), so the owner's reference is always a real one and
// the toolkit's container references come on top of it.
#pragma once

#include <glib-object.h>

#include <utility>

namespace tarnwick::gtk {

template <typename T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Takes over a full reference, sinking it first if it is floating.
  static GObjectPtr Adopt(T* object) {
    GObjectPtr owner;
    if (object != nullptr) {
      if (g_object_is_floating(object)) g_object_ref_sink(object);
      owner.object_ = object;
    }
    return owner;
  }
  // Adds a reference of our own to an object someone else holds (a floating
  // reference, which nobody holds yet, becomes ours).
  static GObjectPtr Share(T* object) {
    GObjectPtr owner;
    if (object != nullptr) owner.object_ = static_cast<T*>(g_object_ref_sink(object));
    return owner;
  }
  ~GObjectPtr() { reset(); }
  GObjectPtr(const GObjectPtr&) = delete;
  GObjectPtr& operator=(const GObjectPtr&) = delete;
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    if (object_ != nullptr) g_object_unref(std::exchange(object_, nullptr));
  }

 private:
  T* object_ = nullptr;
};

}  // namespace tarnwick::gtk
