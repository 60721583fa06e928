#include "platform/win32/prompt/prompt_dialog.h"

#include "platform/win32/native/no_throw.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/text/ansi_text.h"

namespace tarnwick::win32 {

std::optional<Text> PromptDialog::Run() {
  entered_.reset();
  // GetActiveWindow is per thread: null while another program is active.
  HWND owner = GetActiveWindow();
  // A Unicode dialog: its entry holds every character typed or pasted.
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogPrompt), owner, &PromptDialog::Procedure,
                  reinterpret_cast<LPARAM>(this));
  return std::move(entered_);
}

int PromptDialog::EntryId() const { return request_.masked ? kControlMaskedEntry : kControlEntry; }

INT_PTR CALLBACK PromptDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  auto* prompt = reinterpret_cast<PromptDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (prompt == nullptr) return FALSE;
  return CallWithoutThrowing(INT_PTR{FALSE}, [&] { return prompt->Handle(dialog, message, wParam); });
}

INT_PTR PromptDialog::Handle(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG: Initialize(dialog); return FALSE;  // the focus has been set
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          HWND entry = GetDlgItem(dialog, EntryId());
          const int length = GetWindowTextLengthW(entry);
          std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
          const int copied = GetWindowTextW(entry, text.data(), length + 1);
          text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
          entered_ = GbkAddressFromWide(text);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

void PromptDialog::Initialize(HWND dialog) {
  // The caption and the prompt are the program's own texts, the initial
  // text an address: all GBK.
  SetWindowTextW(dialog, GbkToWide(request_.caption).c_str());
  SetDlgItemTextW(dialog, kControlPromptText, GbkToWide(request_.prompt).c_str());
  // The masked entry serves only the masked mode; the other one is hidden.
  ShowWindow(GetDlgItem(dialog, kControlEntry), request_.masked ? SW_HIDE : SW_SHOW);
  ShowWindow(GetDlgItem(dialog, kControlMaskedEntry), request_.masked ? SW_SHOW : SW_HIDE);
  HWND entry = GetDlgItem(dialog, EntryId());
  SetWindowTextW(entry, GbkToWide(request_.initialText).c_str());
  SendMessageW(entry, EM_SETSEL, 0, -1);
  SendMessageW(entry, EM_SCROLLCARET, 0, 0);
  SetFocus(entry);
}

}  // namespace tarnwick::win32
