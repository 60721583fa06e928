// One DWebBrowserEvents2 event as the WebBrowser control sends it: its
// DISPID and its arguments, given in declared order and handed to the sink's
// IDispatch::Invoke reversed, as the control passes them. The event owns the
// BSTRs and the VARIANTs that its by-reference arguments point to.
#pragma once

#include <oleauto.h>
#include <windows.h>

#include <string>
#include <vector>

namespace tarnwick::e2e {

// The arguments of one event in declared order; Invoke gets them reversed,
// as the control passes them.
class Event {
 public:
  explicit Event(DISPID id) : id_(id) {}
  ~Event() {
    for (BSTR text : texts_) SysFreeString(text);
    for (VARIANT* held : heldVariants_) delete held;
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event& Bstr(const std::wstring& text) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = Keep(text);
    arguments_.push_back(v);
    return *this;
  }
  // A VARIANT* holding a BSTR, as the URL of the navigation events comes.
  Event& BstrByReference(const std::wstring& text) {
    VARIANT* held = new VARIANT;
    VariantInit(held);
    V_VT(held) = VT_BSTR;
    V_BSTR(held) = Keep(text);
    heldVariants_.push_back(held);
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = held;
    arguments_.push_back(v);
    return *this;
  }
  Event& Dispatch(IDispatch* dispatch) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = dispatch;
    arguments_.push_back(v);
    return *this;
  }
  Event& DispatchOut(IDispatch** dispatch) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_DISPATCH;
    V_DISPATCHREF(&v) = dispatch;
    arguments_.push_back(v);
    return *this;
  }
  Event& BoolOut(VARIANT_BOOL* value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&v) = value;
    arguments_.push_back(v);
    return *this;
  }
  Event& Empty() {
    VARIANT v;
    VariantInit(&v);
    arguments_.push_back(v);
    return *this;
  }
  HRESULT SendTo(IDispatch* sink) {
    std::vector<VARIANT> reversed(arguments_.rbegin(), arguments_.rend());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return sink->Invoke(id_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
  }

 private:
  BSTR Keep(const std::wstring& text) {
    BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    texts_.push_back(b);
    return b;
  }
  DISPID id_;
  std::vector<VARIANT> arguments_;
  std::vector<BSTR> texts_;
  std::vector<VARIANT*> heldVariants_;
};

}  // namespace tarnwick::e2e
