// The owner of a GLib source by its id: an idle, a timeout, a signal or a
// file-descriptor watch attached to the main context. Every source the
// Linux backend adds has one of these, held beside what its callback uses,
// so that no callback can run after that is gone: the source is removed when
// the owner is reset or destroyed.
//
// A callback that ends its own source by returning G_SOURCE_REMOVE first
// calls Finished(): GLib removes the source itself then, and the owner only
// forgets the id (removing it again would be an error, or remove a later
// source that was given the same id).
#pragma once

#include <glib.h>

#include <utility>

namespace tarnwick::gtk {

class GlibSource {
 public:
  GlibSource() = default;
  explicit GlibSource(guint id) : id_(id) {}
  ~GlibSource() { reset(); }
  GlibSource(const GlibSource&) = delete;
  GlibSource& operator=(const GlibSource&) = delete;
  GlibSource(GlibSource&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlibSource& operator=(GlibSource&& other) noexcept {
    if (this != &other) reset(std::exchange(other.id_, 0));
    return *this;
  }

  // Removes the source held, if any, and holds `id` from then on.
  void reset(guint id = 0) {
    if (id_ != 0) g_source_remove(id_);
    id_ = id;
  }
  // Said by the source's own callback when it returns G_SOURCE_REMOVE.
  void Finished() { id_ = 0; }

  guint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  guint id_ = 0;
};

}  // namespace tarnwick::gtk
