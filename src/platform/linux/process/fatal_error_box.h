// The fatal error's message box on Linux: no owner, the error icon beside
// the text, the title and an OK button, run modally.
#pragma once

#include <string>

namespace tarnwick::gtk {

// Shows the box with a UTF-8 title and text and returns when the player
// dismisses it.
void ShowFatalErrorBox(const std::string& title, const std::string& text);

}  // namespace tarnwick::gtk
