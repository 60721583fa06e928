#include "platform/win32/browser/browser_site.h"

namespace tarnwick::win32 {

void BrowserSite::Detach() {
  activeObject_.reset();
  view_ = nullptr;
}

HRESULT STDMETHODCALLTYPE BrowserSite::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite)) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame)) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE BrowserSite::AddRef() { return ++references_; }

ULONG STDMETHODCALLTYPE BrowserSite::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// IOleClientSite: the object is never saved, has no moniker and lives in no
// container document.
HRESULT STDMETHODCALLTYPE BrowserSite::SaveObject() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker != nullptr) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserSite::GetContainer(IOleContainer** container) {
  if (container != nullptr) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE BrowserSite::ShowObject() { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::OnShowWindow(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// IOleWindow: the object draws in GameView's window.
HRESULT STDMETHODCALLTYPE BrowserSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = view_;
  return view_ != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE BrowserSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// IOleInPlaceSite: activation is always welcome; the object covers the
// view's whole client area.
HRESULT STDMETHODCALLTYPE BrowserSite::CanInPlaceActivate() { return view_ != nullptr ? S_OK : S_FALSE; }
HRESULT STDMETHODCALLTYPE BrowserSite::OnInPlaceActivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::OnUIActivate() { return S_OK; }

HRESULT STDMETHODCALLTYPE BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                        LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || info == nullptr) {
    return E_POINTER;
  }
  *frame = static_cast<IOleInPlaceFrame*>(this);
  AddRef();
  *document = nullptr;
  RECT client{};
  if (view_ != nullptr) GetClientRect(view_, &client);
  *position = client;
  *clip = client;
  info->cb = sizeof(OLEINPLACEFRAMEINFO);
  info->fMDIApp = FALSE;
  info->hwndFrame = view_ != nullptr ? GetAncestor(view_, GA_ROOT) : nullptr;
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserSite::Scroll(SIZE) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE BrowserSite::OnUIDeactivate(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::OnInPlaceDeactivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::DiscardUndoState() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE BrowserSite::DeactivateAndUndo() { return E_NOTIMPL; }
// The object's size is the view's business (WebBrowserHost::Resize).
HRESULT STDMETHODCALLTYPE BrowserSite::OnPosRectChange(LPCRECT) { return S_OK; }

// IOleInPlaceUIWindow: no toolbars, so no border space to give.
HRESULT STDMETHODCALLTYPE BrowserSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE BrowserSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE BrowserSite::SetBorderSpace(LPCBORDERWIDTHS) { return OLE_E_INVALIDRECT; }

HRESULT STDMETHODCALLTYPE BrowserSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
  activeObject_ = ComPtr<IOleInPlaceActiveObject>::Retain(object);
  return S_OK;
}

// IOleInPlaceFrame: no menus, no status bar, no accelerators of our own.
HRESULT STDMETHODCALLTYPE BrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE BrowserSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE BrowserSite::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::EnableModeless(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE BrowserSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

}  // namespace tarnwick::win32
