#include "view/game_view.h"

#include <limits>

#include "app/design.h"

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
  const WindowHandle handle = browser_.CreateWebView(parent, kGameViewDesignRect);
  if (handle == 0) return false;
  Attach(handle);
  browser_.SetWebViewOffline(handle, kGameViewDesignOffline);
  browser_.SetWebViewSilent(handle, kGameViewDesignSilent);
  browser_.SetWebViewTextSize(handle, kGameViewDesignTextSize);
  return true;
}

void GameView::Navigate(const Text& address) { browser_.Navigate(NativeHandle(), address); }

Text GameView::Address() const {
  if (eventAddress_) return *eventAddress_;
  return browser_.PageAddress(NativeHandle());
}

Text GameView::Title() const {
  if (eventTitle_) return *eventTitle_;
  return browser_.PageTitle(NativeHandle());
}

void GameView::RaiseWithAddress(int event, const Text& address) {
  // Nested navigation events each see their own address; the outer one's
  // comes back when the inner one is over.
  std::optional<Text> outer = std::move(eventAddress_);
  eventAddress_ = address;
  events_.Raise(UnitId::kGameView, event);
  if (Exists()) eventAddress_ = std::move(outer);
}

bool GameView::OnBeforeNavigate(const Text& address) {
  RaiseWithAddress(kEventBeforeNavigate, address);
  return true;
}

void GameView::OnNavigateComplete(const Text& address) { RaiseWithAddress(kEventNavigateComplete, address); }

void GameView::OnDocumentComplete(const Text& address) { RaiseWithAddress(kEventDocumentComplete, address); }

void GameView::OnStatusTextChanged() { events_.Raise(UnitId::kGameView, kEventStatusTextChanged); }

void GameView::OnTitleChanged(const Text& title) {
  std::optional<Text> outer = std::move(eventTitle_);
  eventTitle_ = title;
  events_.Raise(UnitId::kGameView, kEventTitleChanged);
  // The handler may have closed the window; then nothing of the view is touched.
  if (Exists()) eventTitle_ = std::move(outer);
}

bool GameView::OnNewWindow() {
  events_.Raise(UnitId::kGameView, kEventNewWindow);
  return true;
}

void OnGameTitleChanged(const GameView& gameView, MainWindow& mainWindow) {
  const Text title = gameView.Title();
  mainWindow.SetCaption(title + Text(kCaptionSuffix));
}

void OnMainWindowResized(const MainWindow& mainWindow, GameView& gameView) {
  // The frame allowance is what the window system's frame takes from the
  // outer size, so that the view fills the client area exactly.
  const Size frame = mainWindow.FrameAllowance();
  const double w = mainWindow.Width() - static_cast<double>(frame.width);
  const double h = mainWindow.Height() - static_cast<double>(frame.height);
  const std::int32_t height = TruncateToInt32(h);
  const std::int32_t width = TruncateToInt32(w);
  gameView.Move({}, {}, width, height);
}

}  // namespace tarnwick
