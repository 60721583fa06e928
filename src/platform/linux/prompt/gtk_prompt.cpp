#include "platform/linux/prompt/gtk_prompt.h"

#include <gdk/gdkx.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/linux/glib/failure_log.h"
#include "platform/linux/glib/gbk_text.h"
#include "platform/linux/window/x11_window_manager.h"

namespace tarnwick::gtk {
namespace {

// A dialog unit of the 9-point template font at the normal text scale (96
// dots per inch), in pixels.
constexpr double kPixelsPerUnit = 1.5;
// The font resolution of the normal text scale.
constexpr double kNormalResolution = 96.0;

// The template's margins and gaps, in dialog units.
constexpr int kMarginUnits = 7;             // around the controls
constexpr int kPromptInsetUnits = 4;        // the prompt text inside its frame
constexpr int kPromptLeftInsetUnits = 5;    // ... at the left
constexpr int kRowGapUnits = 3;             // between the frame, the entry and the buttons
constexpr int kButtonGapUnits = 16;         // between the two buttons
constexpr Size kTemplateUnits = {252, 92};  // the whole prompt
constexpr int kEntryHeightUnits = 12;
constexpr Size kButtonUnits = {55, 19};

// Where the entry names the prompt that owns it, for a paste that comes
// back after the prompt is gone.
constexpr char kPromptKey[] = "tarnwick-prompt";

constexpr char kStyleClass[] = "tarnwick-prompt";
constexpr char kStyle[] = ".tarnwick-prompt, .tarnwick-prompt * { font-size: 9pt; }";

void InstallStyleOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  GError* error = nullptr;
  gtk_css_provider_load_from_data(provider, kStyle, -1, &error);
  DebugFailure("gtk_css_provider_load_from_data", &error);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// Dialog units in pixels of the prompt's text: a unit grows with the text
// scale (the font resolution), as Windows' dialog units follow the font.
class DialogUnits {
 public:
  explicit DialogUnits(GtkWidget* widget) {
    const double resolution = pango_cairo_context_get_resolution(gtk_widget_get_pango_context(widget));
    pixelsPerUnit_ = kPixelsPerUnit * (resolution > 0 ? resolution / kNormalResolution : 1.0);
  }
  int Pixels(int units) const { return static_cast<int>(std::lround(units * pixelsPerUnit_)); }

  // The margins of the template around `widget`.
  void SetMargins(GtkWidget* widget, int start, int top, int end, int bottom) const {
    gtk_widget_set_margin_start(widget, Pixels(start));
    gtk_widget_set_margin_top(widget, Pixels(top));
    gtk_widget_set_margin_end(widget, Pixels(end));
    gtk_widget_set_margin_bottom(widget, Pixels(bottom));
  }
  // At least the template's size; more where the contents need it.
  void SetLeastSize(GtkWidget* widget, const Size& units) const {
    gtk_widget_set_size_request(widget, Pixels(units.width), Pixels(units.height));
  }

 private:
  double pixelsPerUnit_ = kPixelsPerUnit;
};

// The window of this program that is the active window, if any.
GtkWindow* ActiveWindowOfProgram() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* active = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (!gtk_widget_get_mapped(GTK_WIDGET(window))) continue;
    if (IsActiveWindow(gtk_widget_get_window(GTK_WIDGET(window)), gtk_window_is_active(window) != FALSE)) {
      active = window;
    }
  }
  g_list_free(toplevels);
  return active;
}

// Puts the frame of the realized, not yet mapped `window` in the middle of
// the work area of the monitor that holds `owner`, or of the primary one.
void CentreOnScreen(GtkWindow* window, GtkWindow* owner) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  GdkDisplay* display = gdk_window_get_display(native);
  GdkMonitor* monitor = nullptr;
  if (owner != nullptr) monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(owner)));
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  GtkRequisition size{};
  gtk_widget_get_preferred_size(GTK_WIDGET(window), nullptr, &size);
  const FrameExtents frame = RequestFrameExtents(native);
  const int width = size.width + frame.left + frame.right;
  const int height = size.height + frame.top + frame.bottom;
  gtk_window_move(window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

}  // namespace

GtkPrompt::GtkPrompt(const PromptRequest& request)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), entry_(gtk_entry_new()), loop_(g_main_loop_new(nullptr, FALSE)) {
  InstallStyleOnce();
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_style_context_add_class(gtk_widget_get_style_context(window_), kStyleClass);
  gtk_window_set_title(window, Utf8FromGbk(request.caption).c_str());
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_resizable(window, FALSE);
  GtkWindow* owner = ActiveWindowOfProgram();
  if (owner != nullptr) {
    gtk_window_set_transient_for(window, owner);
    gtk_window_set_modal(window, TRUE);
  }

  // The controls stand in the template's order, from the top, each at
  // least at its template size and never over another: where the text
  // needs more room than the template gives, the prompt grows. Room to
  // spare goes to the frame with the prompt text.
  const DialogUnits units(window_);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, units.Pixels(kRowGapUnits));
  units.SetMargins(column, kMarginUnits, kMarginUnits, kMarginUnits, kMarginUnits);
  gtk_widget_set_size_request(column, units.Pixels(kTemplateUnits.width) - 2 * units.Pixels(kMarginUnits),
                              units.Pixels(kTemplateUnits.height) - 2 * units.Pixels(kMarginUnits));
  gtk_container_add(GTK_CONTAINER(window_), column);

  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
  gtk_widget_set_vexpand(frame, TRUE);
  gtk_box_pack_start(GTK_BOX(column), frame, TRUE, TRUE, 0);

  GtkWidget* prompt = gtk_label_new(Utf8FromGbk(request.prompt).c_str());
  gtk_label_set_line_wrap(GTK_LABEL(prompt), TRUE);
  gtk_label_set_xalign(GTK_LABEL(prompt), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(prompt), 0.0f);
  gtk_label_set_max_width_chars(GTK_LABEL(prompt), 1);  // wrap at the frame's width, not at the text's
  units.SetMargins(prompt, kPromptLeftInsetUnits, kPromptInsetUnits, kPromptInsetUnits, kPromptInsetUnits);
  gtk_container_add(GTK_CONTAINER(frame), prompt);

  gtk_entry_set_text(GTK_ENTRY(entry_), Utf8FromGbk(request.initialText).c_str());
  gtk_entry_set_visibility(GTK_ENTRY(entry_), request.masked ? FALSE : TRUE);
  // As wide as the column, the frame's width.
  gtk_widget_set_size_request(entry_, -1, units.Pixels(kEntryHeightUnits));
  gtk_box_pack_start(GTK_BOX(column), entry_, FALSE, FALSE, 0);

  // The buttons, alike in size, side by side in the middle.
  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, units.Pixels(kButtonGapUnits));
  gtk_box_set_homogeneous(GTK_BOX(buttons), TRUE);
  gtk_widget_set_halign(buttons, GTK_ALIGN_CENTER);
  gtk_box_pack_start(GTK_BOX(column), buttons, FALSE, FALSE, 0);
  GtkWidget* ok = gtk_button_new_with_mnemonic("确认输入(_O)");
  gtk_widget_set_can_default(ok, TRUE);
  units.SetLeastSize(ok, kButtonUnits);
  gtk_box_pack_start(GTK_BOX(buttons), ok, TRUE, TRUE, 0);
  GtkWidget* cancel = gtk_button_new_with_mnemonic("取消(_C)");
  units.SetLeastSize(cancel, kButtonUnits);
  gtk_box_pack_start(GTK_BOX(buttons), cancel, TRUE, TRUE, 0);

  gtk_window_set_default(window, ok);
  g_signal_connect(ok, "clicked", G_CALLBACK(&GtkPrompt::OnOkClicked), this);
  g_signal_connect(cancel, "clicked", G_CALLBACK(&GtkPrompt::OnCancelClicked), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkPrompt::OnDeleteEvent), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(&GtkPrompt::OnKeyPress), this);
  g_signal_connect(entry_, "insert-text", G_CALLBACK(&GtkPrompt::OnInsertText), this);
  // Enter in the entry confirms at once: through the default button, GTK
  // would hold the click back for the button's pressed look first.
  g_signal_connect(entry_, "activate", G_CALLBACK(&GtkPrompt::OnEntryActivated), this);
  g_object_set_data(G_OBJECT(entry_), kPromptKey, this);
  g_signal_connect(entry_, "paste-clipboard", G_CALLBACK(&GtkPrompt::OnPasteClipboard), this);

  gtk_widget_show_all(column);
  gtk_widget_realize(window_);
  CentreOnScreen(window, owner);
}

GtkPrompt::~GtkPrompt() {
  // Our handlers go before the window does, so none of them sees a
  // half-destroyed prompt.
  g_signal_handlers_disconnect_by_data(entry_, this);
  g_object_set_data(G_OBJECT(entry_), kPromptKey, nullptr);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
}

std::optional<Text> GtkPrompt::Run(std::uint32_t userTime) {
  // The window's user time is the action's before it is mapped, so that the
  // window manager compares that with the focused window's.
  GdkWindow* window = gtk_widget_get_window(window_);
  if (userTime != GDK_CURRENT_TIME && window != nullptr && GDK_IS_X11_WINDOW(window)) {
    gdk_x11_window_set_user_time(window, userTime);
  }
  gtk_widget_show(window_);
  gtk_widget_grab_focus(entry_);
  gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
  gtk_window_present_with_time(GTK_WINDOW(window_), userTime);
  if (outcome_ == Outcome::kOpen) g_main_loop_run(loop_.get());
  gtk_widget_hide(window_);
  if (outcome_ != Outcome::kConfirmed) return std::nullopt;
  return GbkAddressFromUtf8(gtk_entry_get_text(GTK_ENTRY(entry_)));
}

void GtkPrompt::Cancel() { Finish(Outcome::kCancelled); }

void GtkPrompt::Finish(Outcome outcome) {
  if (outcome_ != Outcome::kOpen) return;
  outcome_ = outcome;
  g_main_loop_quit(loop_.get());
}

void GtkPrompt::OnOkClicked(GtkButton*, gpointer self) noexcept {
  static_cast<GtkPrompt*>(self)->Finish(Outcome::kConfirmed);
}

void GtkPrompt::OnEntryActivated(GtkEntry*, gpointer self) noexcept {
  auto* prompt = static_cast<GtkPrompt*>(self);
  // Ctrl+V and at once Enter: the text pasted first.
  if (prompt->pastesPending_ > 0) {
    prompt->confirmAfterPaste_ = true;
    return;
  }
  prompt->Finish(Outcome::kConfirmed);
}

// GTK's own paste asks for the clipboard's text and inserts it when it comes,
// which on X takes a round trip to the clipboard's owner. The prompt pastes
// the same way, but counts what it is waiting for, so that an Enter that
// comes before the text confirms after it.
void GtkPrompt::OnPasteClipboard(GtkEntry* entry, gpointer self) noexcept {
  g_signal_stop_emission_by_name(entry, "paste-clipboard");
  ++static_cast<GtkPrompt*>(self)->pastesPending_;
  // The entry outlives the prompt until the text has come.
  g_object_ref(entry);
  gtk_clipboard_request_text(gtk_widget_get_clipboard(GTK_WIDGET(entry), GDK_SELECTION_CLIPBOARD),
                             &GtkPrompt::OnPasteReceived, entry);
}

void GtkPrompt::OnPasteReceived(GtkClipboard*, const gchar* text, gpointer data) noexcept {
  auto* entry = static_cast<GtkEntry*>(data);
  if (auto* prompt = static_cast<GtkPrompt*>(g_object_get_data(G_OBJECT(entry), kPromptKey))) prompt->Pasted(text);
  g_object_unref(entry);
}

// As GTK's paste: the text replaces the selection, the caret after it.
void GtkPrompt::Pasted(const gchar* text) {
  --pastesPending_;
  if (text != nullptr) {
    GtkEditable* editable = GTK_EDITABLE(entry_);
    gtk_editable_delete_selection(editable);
    gint position = gtk_editable_get_position(editable);
    gtk_editable_insert_text(editable, text, -1, &position);
    gtk_editable_set_position(editable, position);
  }
  if (pastesPending_ == 0 && confirmAfterPaste_) Finish(Outcome::kConfirmed);
}

void GtkPrompt::OnCancelClicked(GtkButton*, gpointer self) noexcept {
  static_cast<GtkPrompt*>(self)->Finish(Outcome::kCancelled);
}

gboolean GtkPrompt::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  static_cast<GtkPrompt*>(self)->Finish(Outcome::kCancelled);
  return TRUE;
}

gboolean GtkPrompt::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) noexcept {
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  static_cast<GtkPrompt*>(self)->Finish(Outcome::kCancelled);
  return TRUE;
}

void GtkPrompt::OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position,
                             gpointer self) noexcept {
  const std::string_view inserted(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  const std::size_t lineBreak = inserted.find_first_of("\r\n");
  if (lineBreak == std::string_view::npos) return;
  // The text before the break goes in instead, past this handler.
  g_signal_stop_emission_by_name(editable, "insert-text");
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(&GtkPrompt::OnInsertText), self);
  gtk_editable_insert_text(editable, text, static_cast<gint>(lineBreak), position);
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(&GtkPrompt::OnInsertText), self);
}

}  // namespace tarnwick::gtk
