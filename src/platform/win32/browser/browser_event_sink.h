// BrowserEventSink: hears the WebBrowser control's DWebBrowserEvents2.
//
// Implements IDispatch for the dispinterface DWebBrowserEvents2 (the control
// calls IDispatch::Invoke with the event's DISPID and its arguments in
// reverse order). BeforeNavigate2, NavigateComplete2, DocumentComplete,
// StatusTextChange, TitleChange and NewWindow2 are handed to the core, their
// wide texts converted to the ANSI code page, synchronously inside Invoke.
// Every other event is acknowledged and ignored. The sink is reference
// counted; WebBrowserHost connects it and, at teardown, detaches it, after
// which it hands nothing on.
#pragma once

#include <exdisp.h>

#include "platform/platform.h"

namespace tarnwick::win32 {

class Win32Platform;

class BrowserEventSink final : public IDispatch {
 public:
  explicit BrowserEventSink(Win32Platform& platform) : platform_(&platform) {}
  BrowserEventSink(const BrowserEventSink&) = delete;
  BrowserEventSink& operator=(const BrowserEventSink&) = delete;

  // From now on the events reach nobody.
  void Detach() { platform_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  ~BrowserEventSink() = default;
  void Dispatch(DISPID id, const DISPPARAMS& parameters);

  ULONG references_ = 1;
  Win32Platform* platform_;
};

}  // namespace tarnwick::win32
