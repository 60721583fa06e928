// PromptDialog: the modal one-line prompt, from the dialog template
// kDialogPrompt built into the program (宋体 9 pt, 252 × 92 dialog units).
//
// DialogBoxParamW runs it with the program's active window of this thread
// as owner (none when the program is in the background); its modal loop
// serves every message of the thread meanwhile. On WM_INITDIALOG the
// caption, the prompt and the initial text are set, the entry's text is all
// selected with the caret scrolled into view and the focus is put in the
// entry. OK (Enter, Alt+O) reads the entry's text, of any length, as wide
// text and keeps every character of it (ansi_text.h); Cancel,
// Esc, the close box and Alt+F4 end it with nothing.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/platform.h"

namespace tarnwick::win32 {

class PromptDialog {
 public:
  explicit PromptDialog(const PromptRequest& request) : request_(request) {}
  PromptDialog(const PromptDialog&) = delete;
  PromptDialog& operator=(const PromptDialog&) = delete;

  // Shows the prompt and waits until it ends.
  std::optional<Text> Run();

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam);
  void Initialize(HWND dialog);
  int EntryId() const;

  const PromptRequest& request_;
  std::optional<Text> entered_;
};

}  // namespace tarnwick::win32
