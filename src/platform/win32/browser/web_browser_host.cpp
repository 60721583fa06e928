#include "platform/win32/browser/web_browser_host.h"

#include <docobj.h>
#include <oleauto.h>

#include "platform/win32/native/debug_log.h"
#include "platform/win32/text/ansi_text.h"

namespace tarnwick::win32 {
namespace {

// A BSTR with one owner.
class UniqueBstr {
 public:
  UniqueBstr() = default;
  explicit UniqueBstr(const std::wstring& text)
      : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~UniqueBstr() { SysFreeString(text_); }
  UniqueBstr(const UniqueBstr&) = delete;
  UniqueBstr& operator=(const UniqueBstr&) = delete;
  BSTR get() const { return text_; }
  BSTR* put() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
  }

 private:
  BSTR text_ = nullptr;
};

}  // namespace

std::unique_ptr<WebBrowserHost> WebBrowserHost::Create(HWND view, Win32Platform& platform) {
  std::unique_ptr<WebBrowserHost> host(new WebBrowserHost(view));
  host->site_ = ComPtr<BrowserSite>(new BrowserSite(view));
  if (Failed("CoCreateInstance(CLSID_WebBrowser)", CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                                                                    IID_IOleObject, host->object_.put_void()))) {
    return nullptr;
  }
  IOleClientSite* site = static_cast<IOleClientSite*>(host->site_.get());
  if (Failed("IOleObject::SetClientSite", host->object_->SetClientSite(site))) return nullptr;
  RECT client{};
  GetClientRect(view, &client);
  if (Failed("IOleObject::DoVerb(OLEIVERB_INPLACEACTIVATE)",
             host->object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, view, &client))) {
    return nullptr;
  }
  host->browser_ = host->object_.As<IWebBrowser2>();
  if (!host->browser_) {
    DebugHresult("QueryInterface(IWebBrowser2)", E_NOINTERFACE);
    return nullptr;
  }
  host->inPlaceObject_ = host->object_.As<IOleInPlaceObject>();
  host->eventSink_ = ComPtr<BrowserEventSink>(new BrowserEventSink(platform));
  host->advise_.Connect(host->browser_.get(), DIID_DWebBrowserEvents2, host->eventSink_.get());
  return host;
}

WebBrowserHost::~WebBrowserHost() {
  if (inPlaceObject_) {
    inPlaceObject_->InPlaceDeactivate();
    inPlaceObject_->UIDeactivate();
  }
  if (eventSink_) eventSink_->Detach();
  advise_.reset();
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  if (site_) site_->Detach();
  inPlaceObject_.reset();
  browser_.reset();
  object_.reset();
  eventSink_.reset();
  site_.reset();
}

void WebBrowserHost::SetOffline(bool offline) {
  Failed("IWebBrowser2::put_Offline", browser_->put_Offline(offline ? VARIANT_TRUE : VARIANT_FALSE));
}

void WebBrowserHost::SetSilent(bool silent) {
  Failed("IWebBrowser2::put_Silent", browser_->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE));
}

void WebBrowserHost::SetTextSize(int size) {
  VARIANT input;
  VariantInit(&input);
  V_VT(&input) = VT_I4;
  V_I4(&input) = size;
  Failed("IWebBrowser2::ExecWB(OLECMDID_ZOOM)",
         browser_->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &input, nullptr));
}

void WebBrowserHost::Navigate(const Text& address) {
  UniqueBstr url(GbkToWide(address));
  VARIANT flags;
  VariantInit(&flags);
  V_VT(&flags) = VT_I4;
  V_I4(&flags) = 0;
  // No target frame, no post data, no extra headers.
  VARIANT targetFrame;
  VARIANT postData;
  VARIANT headers;
  VariantInit(&targetFrame);
  VariantInit(&postData);
  VariantInit(&headers);
  Failed("IWebBrowser2::Navigate", browser_->Navigate(url.get(), &flags, &targetFrame, &postData, &headers));
}

Text WebBrowserHost::LocationUrl() const {
  UniqueBstr url;
  if (Failed("IWebBrowser2::get_LocationURL", browser_->get_LocationURL(url.put()))) return {};
  return BstrToGbk(url.get());
}

Text WebBrowserHost::LocationName() const {
  UniqueBstr name;
  if (Failed("IWebBrowser2::get_LocationName", browser_->get_LocationName(name.put()))) return {};
  return BstrToAnsi(name.get());
}

void WebBrowserHost::Resize(const RECT& client) {
  if (inPlaceObject_) inPlaceObject_->SetObjectRects(&client, &client);
}

void WebBrowserHost::Focus() {
  if (IOleInPlaceActiveObject* active = site_->ActiveObject()) {
    HWND window = nullptr;
    if (SUCCEEDED(active->GetWindow(&window)) && window != nullptr && window != view_) {
      SetFocus(window);
      return;
    }
  }
  RECT client{};
  GetClientRect(view_, &client);
  Failed("IOleObject::DoVerb(OLEIVERB_UIACTIVATE)",
         object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(site_.get()), 0, view_, &client));
}

bool WebBrowserHost::TranslateAccelerator(MSG& message) {
  IOleInPlaceActiveObject* active = site_->ActiveObject();
  return active != nullptr && active->TranslateAccelerator(&message) == S_OK;
}

}  // namespace tarnwick::win32
