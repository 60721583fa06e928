// GameView (超文本浏览框1): the embedded browser that shows the game page,
// and the two handlers that keep the caption and the layout in step with it.
#pragma once

#include <optional>

#include "app/unit.h"

namespace tarnwick {

class Application;

class GameView : public Unit {
 public:
  using Unit::Unit;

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
  bool OnBeforeNavigate(Application& app, const Text& address);
  void OnNavigateComplete(Application& app, const Text& address);
  void OnDocumentComplete(Application& app, const Text& address);
  void OnStatusTextChanged(Application& app);
  void OnTitleChanged(Application& app, const Text& title);
  bool OnNewWindow(Application& app);

 private:
  void RaiseWithAddress(Application& app, int event, const Text& address);

  std::optional<Text> eventAddress_;
  std::optional<Text> eventTitle_;
};

// Writes the page title, followed by the product's suffix, as the caption.
void OnGameTitleChanged(Application& app);
// Makes GameView fill MainWindow's client area.
void OnMainWindowResized(Application& app);

}  // namespace tarnwick
