#include "view/game_view.h"

#include "app/application.h"
#include "app/design.h"
#include "app/events.h"

#include <limits>

namespace tarnwick {
namespace {

// Truncation toward zero; a value outside 32 bits gives the integer
// indefinite value, as the processor's conversion does.
std::int32_t TruncateToInt32(double value) {
  constexpr double kLimit = 2147483648.0;
  if (!(value > -kLimit - 1.0 && value < kLimit)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

bool GameView::Create(WindowHandle parent) {
  const WindowHandle handle = platform_.CreateWebView(parent, kGameViewDesignRect);
  if (handle == 0) return false;
  Attach(handle);
  platform_.SetWebViewOffline(handle, kGameViewDesignOffline);
  platform_.SetWebViewSilent(handle, kGameViewDesignSilent);
  platform_.SetWebViewTextSize(handle, kGameViewDesignTextSize);
  return true;
}

void GameView::Navigate(const Text& address) {
  platform_.Navigate(NativeHandle(), address);
}

Text GameView::Address() const {
  if (eventAddress_) return *eventAddress_;
  return platform_.LocationUrl(NativeHandle());
}

Text GameView::Title() const {
  if (eventTitle_) return *eventTitle_;
  return platform_.LocationName(NativeHandle());
}

void GameView::RaiseWithAddress(Application& app, int event, const Text& address) {
  // Nested navigation events each see their own address; the outer one's
  // comes back when the inner one is over.
  std::optional<Text> outer = std::move(eventAddress_);
  eventAddress_ = address;
  app.Raise(UnitId::kGameView, event);
  if (Exists()) eventAddress_ = std::move(outer);
}

bool GameView::OnBeforeNavigate(Application& app, const Text& address) {
  RaiseWithAddress(app, kEventBeforeNavigate, address);
  return true;
}

void GameView::OnNavigateComplete(Application& app, const Text& address) {
  RaiseWithAddress(app, kEventNavigateComplete, address);
}

void GameView::OnDocumentComplete(Application& app, const Text& address) {
  RaiseWithAddress(app, kEventDocumentComplete, address);
}

void GameView::OnStatusTextChanged(Application& app) {
  app.Raise(UnitId::kGameView, kEventStatusTextChanged);
}

void GameView::OnTitleChanged(Application& app, const Text& title) {
  std::optional<Text> outer = std::move(eventTitle_);
  eventTitle_ = title;
  app.Raise(UnitId::kGameView, kEventTitleChanged);
  // The handler may have closed the window; then nothing of the view is touched.
  if (Exists()) eventTitle_ = std::move(outer);
}

bool GameView::OnNewWindow(Application& app) {
  app.Raise(UnitId::kGameView, kEventNewWindow);
  return true;
}

void OnGameTitleChanged(Application& app) {
  const Text title = app.gameView().Title();
  app.mainWindow().SetCaption(title + Text(kCaptionSuffix));
}

void OnMainWindowResized(Application& app) {
  // The frame allowance is what the window system's frame takes from the
  // outer size, so that the view fills the client area exactly.
  const Size frame = app.platform().FrameAllowance(app.mainWindow().NativeHandle());
  const double w = app.mainWindow().Width() - static_cast<double>(frame.width);
  const double h = app.mainWindow().Height() - static_cast<double>(frame.height);
  const std::int32_t height = TruncateToInt32(h);
  const std::int32_t width = TruncateToInt32(w);
  app.gameView().Move({}, {}, width, height);
}

}  // namespace tarnwick
