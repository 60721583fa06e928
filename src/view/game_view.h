// GameView (超文本浏览框1): the embedded browser that shows the game page,
// and the two handlers that keep the caption and the layout in step with it.
#pragma once

#include <optional>

#include "app/events.h"
#include "app/main_window.h"
#include "app/unit.h"

namespace tarnwick {

class GameView : public Unit {
 public:
  // The view's events go to `events`.
  GameView(WindowSystem& windows, BrowserView& browser, EventRaiser& events)
      : Unit(windows), browser_(browser), events_(events) {}

  // Creates the view's window with its browser inside `parent` and applies
  // the design's browser settings; false when the browser cannot be had.
  bool Create(WindowHandle parent);
  void Forget() { Detach(); }

  // Sends the view to the address as it stands: nothing is checked, and the
  // empty text is an empty address.
  void Navigate(const Text& address);

  // 地址: the address of the navigation event in progress, else the
  // browser's present address.
  Text Address() const;
  // 标题: the title of the title event in progress, else the browser's.
  Text Title() const;

  // The browser's notifications, turned into GameView's events.
  bool OnBeforeNavigate(const Text& address);
  void OnNavigateComplete(const Text& address);
  void OnDocumentComplete(const Text& address);
  void OnStatusTextChanged();
  void OnTitleChanged(const Text& title);
  bool OnNewWindow();

 private:
  void RaiseWithAddress(int event, const Text& address);

  BrowserView& browser_;
  EventRaiser& events_;
  std::optional<Text> eventAddress_;
  std::optional<Text> eventTitle_;
};

// Writes the page title, followed by the product's suffix, as the caption.
void OnGameTitleChanged(const GameView& gameView, MainWindow& mainWindow);
// Makes GameView fill MainWindow's client area.
void OnMainWindowResized(const MainWindow& mainWindow, GameView& gameView);

}  // namespace tarnwick
