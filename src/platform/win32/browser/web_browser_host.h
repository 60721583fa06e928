// WebBrowserHost: the WebBrowser control embedded in GameView's window.
//
// Creates the control ({8856F961-340A-11D0-A96B-00C04FD705A2}) as an OLE
// object, gives it our BrowserSite as client site, activates it in place in
// the view's window and keeps its IWebBrowser2 for the view's life. Its
// DWebBrowserEvents2 reach the core through a BrowserEventSink connected at
// the control's connection point. The destructor takes it all down in the
// order the control wants: in-place deactivation, UI deactivation, the sink
// disconnected, the object closed, its client site cleared, then released.
#pragma once

#include <exdisp.h>
#include <oleidl.h>

#include <memory>

#include "platform/platform.h"
#include "platform/win32/browser/browser_event_sink.h"
#include "platform/win32/browser/browser_site.h"
#include "platform/win32/native/com_ptr.h"
#include "platform/win32/native/connection_advise.h"

namespace tarnwick::win32 {

class Win32Platform;

class WebBrowserHost {
 public:
  // Embeds the control in `view`, filling its client area; null when the
  // control cannot be created, activated or gives no IWebBrowser2.
  static std::unique_ptr<WebBrowserHost> Create(HWND view, Win32Platform& platform);
  ~WebBrowserHost();
  WebBrowserHost(const WebBrowserHost&) = delete;
  WebBrowserHost& operator=(const WebBrowserHost&) = delete;

  void SetOffline(bool offline);
  void SetSilent(bool silent);
  // The text-size command (OLECMDID_ZOOM) with the size 0..4.
  void SetTextSize(int size);
  void Navigate(const Text& address);
  Text LocationUrl() const;
  Text LocationName() const;

  // Makes the control fill `client` without activating or restacking it.
  void Resize(const RECT& client);
  // Passes the keyboard focus on to the control.
  void Focus();
  // The first pass at a keyboard message: true when the control took it.
  bool TranslateAccelerator(MSG& message);

  // The sink through which the control's events reach the core.
  IDispatch* EventSink() const { return eventSink_.get(); }

 private:
  explicit WebBrowserHost(HWND view) : view_(view) {}

  HWND view_;
  ComPtr<BrowserSite> site_;
  ComPtr<IOleObject> object_;
  ComPtr<IOleInPlaceObject> inPlaceObject_;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<BrowserEventSink> eventSink_;
  ConnectionAdvise advise_;
};

}  // namespace tarnwick::win32
