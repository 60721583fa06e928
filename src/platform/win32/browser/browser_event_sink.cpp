#include "platform/win32/browser/browser_event_sink.h"

#include <exdispid.h>
#include <oleauto.h>

#include "platform/win32/native/com_ptr.h"
#include "platform/win32/native/no_throw.h"
#include "platform/win32/text/ansi_text.h"
#include "platform/win32/win32_platform.h"

namespace tarnwick::win32 {
namespace {

// The event's argument in its declared position: the control passes them in
// reverse order in rgvarg. By-reference variants are followed to the value.
const VARIANT* Argument(const DISPPARAMS& parameters, UINT position) {
  if (parameters.rgvarg == nullptr || position >= parameters.cArgs) return nullptr;
  const VARIANT* argument = &parameters.rgvarg[parameters.cArgs - 1 - position];
  while (argument != nullptr && V_VT(argument) == (VT_BYREF | VT_VARIANT)) argument = V_VARIANTREF(argument);
  return argument;
}

// The BSTR of an argument; null when it has none.
BSTR BstrArgument(const DISPPARAMS& parameters, UINT position) {
  const VARIANT* argument = Argument(parameters, position);
  if (argument == nullptr) return nullptr;
  if (V_VT(argument) == VT_BSTR) return V_BSTR(argument);
  if (V_VT(argument) == (VT_BYREF | VT_BSTR) && V_BSTRREF(argument) != nullptr) return *V_BSTRREF(argument);
  return nullptr;
}

// A page's text (its title, its status) in the ANSI code page.
Text TextArgument(const DISPPARAMS& parameters, UINT position) {
  return BstrToAnsi(BstrArgument(parameters, position));
}

// An address, in GBK like every address of the program.
Text AddressArgument(const DISPPARAMS& parameters, UINT position) {
  return BstrToGbk(BstrArgument(parameters, position));
}

VARIANT_BOOL* CancelArgument(const DISPPARAMS& parameters, UINT position) {
  const VARIANT* argument = Argument(parameters, position);
  if (argument == nullptr || V_VT(argument) != (VT_BYREF | VT_BOOL)) return nullptr;
  return V_BOOLREF(argument);
}

// Declared positions of the arguments the program reads.
constexpr UINT kBeforeNavigateUrl = 1;  // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
constexpr UINT kBeforeNavigateCancel = 6;
constexpr UINT kCompleteUrl = 1;      // NavigateComplete2 and DocumentComplete: (pDisp, URL)
constexpr UINT kTextOfChange = 0;     // StatusTextChange and TitleChange: (Text)
constexpr UINT kNewWindowCancel = 1;  // NewWindow2: (ppDisp, Cancel)

}  // namespace

HRESULT STDMETHODCALLTYPE BrowserEventSink::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID_DWebBrowserEvents2)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE BrowserEventSink::AddRef() { return ++references_; }

ULONG STDMETHODCALLTYPE BrowserEventSink::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE BrowserEventSink::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE BrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                                   EXCEPINFO*, UINT*) {
  if (parameters == nullptr) return S_OK;
  // A handler may close the window, and the teardown releases this sink;
  // it stays alive until the event is over.
  ComPtr<BrowserEventSink> self = ComPtr<BrowserEventSink>::Retain(this);
  return CallWithoutThrowing(E_FAIL, [&] {
    Dispatch(id, *parameters);
    return S_OK;
  });
}

void BrowserEventSink::Dispatch(DISPID id, const DISPPARAMS& parameters) {
  BrowserViewEvents* events = platform_ != nullptr ? platform_->viewEvents() : nullptr;
  if (events == nullptr) return;
  switch (id) {
    case DISPID_BEFORENAVIGATE2: {
      const bool goAhead = events->OnGameViewBeforeNavigate(AddressArgument(parameters, kBeforeNavigateUrl));
      VARIANT_BOOL* cancel = CancelArgument(parameters, kBeforeNavigateCancel);
      if (!goAhead && cancel != nullptr) *cancel = VARIANT_TRUE;
      break;
    }
    case DISPID_NAVIGATECOMPLETE2: events->OnGameViewNavigateComplete(AddressArgument(parameters, kCompleteUrl)); break;
    case DISPID_DOCUMENTCOMPLETE: events->OnGameViewDocumentComplete(AddressArgument(parameters, kCompleteUrl)); break;
    case DISPID_STATUSTEXTCHANGE: events->OnGameViewStatusTextChanged(TextArgument(parameters, kTextOfChange)); break;
    case DISPID_TITLECHANGE: events->OnGameViewTitleChanged(TextArgument(parameters, kTextOfChange)); break;
    case DISPID_NEWWINDOW2: {
      // Allowed, and no browser is supplied: ppDisp is left as it came.
      const bool allowed = events->OnGameViewNewWindow();
      VARIANT_BOOL* cancel = CancelArgument(parameters, kNewWindowCancel);
      if (!allowed && cancel != nullptr) *cancel = VARIANT_TRUE;
      break;
    }
    default: break;
  }
}

}  // namespace tarnwick::win32
