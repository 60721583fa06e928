// The one-line prompt as a GTK window, laid out by its dialog template and
// by its contents.
//
// The template is 252 x 92 dialog units in 9-point type; with that type at
// the normal text scale a dialog unit is 1.5 pixels each way, and a unit
// grows with the text scale (the font resolution: GDK_DPI_SCALE, a
// desktop's "large text"), as Windows' dialog units follow the dialog's
// font. From the top: the sunken frame with the prompt text, the entry with
// the initial text all selected, and the buttons "确认输入(_O)" (the default:
// Enter in the entry confirms, at once) and "取消(_C)". Each control gets at
// least its template size and what its contents need (GTK's entries and
// buttons are taller than the template's, and text grows), none stands over
// another, and the prompt is at least the template's size: at the normal
// text scale 378 x 138 pixels inside its frame. Esc, the close box and Alt+F4
// cancel.
//
// The entry is one line, like a Windows one-line edit control: text that
// comes in with a line break (a paste, a drop) keeps only what stands before
// the first break. A paste is in the entry before Enter confirms, as on
// Windows, where it is at once: Ctrl+V and Enter at once confirm the pasted
// text. What the program asks for is the game's address, so the
// entered text comes back as an address: characters that GBK cannot hold are
// percent-encoded rather than lost (gbk_text.h).
//
// The prompt is owned by the window of this program that is active when it
// opens (the main window, or an earlier prompt), modal to it and kept above
// it; when the program is in the background it has no owner and leaves every
// window usable. Its frame opens centred in the work area of the screen (of
// the owner's monitor). It runs its own nested main loop, so every other
// source keeps running meanwhile: page titles, the layout and a further
// hotkey press, which opens a further prompt. (gtk_dialog_run would make
// even an ownerless prompt modal to the whole program.)
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tarnwick::gtk {

class GtkPrompt {
 public:
  explicit GtkPrompt(const PromptRequest& request);
  ~GtkPrompt();
  GtkPrompt(const GtkPrompt&) = delete;
  GtkPrompt& operator=(const GtkPrompt&) = delete;

  // Shows the prompt as the answer to the user's action at `userTime` (an X
  // server time; 0 for none known) and waits for it: the entry's text as a
  // GBK address after OK, nothing after a cancel.
  std::optional<Text> Run(std::uint32_t userTime);
  // Ends a running prompt as if it were cancelled.
  void Cancel();

 private:
  enum class Outcome { kOpen, kConfirmed, kCancelled };
  void Finish(Outcome outcome);

  static void OnOkClicked(GtkButton*, gpointer self) noexcept;
  static void OnEntryActivated(GtkEntry*, gpointer self) noexcept;
  static void OnPasteClipboard(GtkEntry* entry, gpointer self) noexcept;
  static void OnPasteReceived(GtkClipboard*, const gchar* text, gpointer entry) noexcept;
  void Pasted(const gchar* text);
  static void OnCancelClicked(GtkButton*, gpointer self) noexcept;
  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept;
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) noexcept;
  static void OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position,
                           gpointer self) noexcept;

  GtkWidget* window_;  // owned by GTK as a toplevel; destroyed with this object
  GtkWidget* entry_;
  struct MainLoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
  };
  std::unique_ptr<GMainLoop, MainLoopUnref> loop_;  // the prompt's own nested loop
  Outcome outcome_ = Outcome::kOpen;
  int pastesPending_ = 0;           // pastes whose text has not come yet
  bool confirmAfterPaste_ = false;  // Enter came before a pasted text
};

}  // namespace tarnwick::gtk
