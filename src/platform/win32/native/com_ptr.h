// ComPtr<T>: the one owner of a COM interface reference.
//
// The backend holds every COM pointer it keeps (the browser's IOleObject,
// IWebBrowser2, the in-place object, our own site and event sink) in one of
// these. It releases on reset, on put() (before the pointer is filled again)
// and on destruction, and it cannot be copied, so no reference is released
// twice or forgotten.
#pragma once

#include <unknwn.h>

#include <utility>

namespace tarnwick::win32 {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already holds.
  explicit ComPtr(T* adopted) : pointer_(adopted) {}
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }

  // Adds a reference of its own to a pointer somebody else owns.
  static ComPtr Retain(T* pointer) {
    if (pointer != nullptr) pointer->AddRef();
    return ComPtr(pointer);
  }

  void reset() {
    if (T* pointer = std::exchange(pointer_, nullptr)) pointer->Release();
  }
  // For functions that fill in an interface pointer: the old one goes first.
  T** put() {
    reset();
    return &pointer_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // Asks for another interface of the same object; empty when it has none.
  template <typename U>
  ComPtr<U> As() const {
    ComPtr<U> result;
    if (pointer_ != nullptr) pointer_->QueryInterface(__uuidof(U), result.put_void());
    return result;
  }

 private:
  T* pointer_ = nullptr;
};

}  // namespace tarnwick::win32
