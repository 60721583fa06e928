// The Linux program's command line, and what it says on the terminal. The
// program runs without arguments; --help and --version answer in the user's
// language, Chinese or English, and end the program before any display is
// opened; --prompt asks the running copy to open its prompt and says so
// when none runs (exit code 1); any other argument is refused with one line
// on standard error and exit code 2. An answer that cannot be written ends
// with a line saying why and exit code 1. Without a display, a line in the
// same language says so, and so does a desktop that gives the hotkey
// no key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::gtk {

enum class MessageLanguage { kEnglish, kChinese };

// The language that gettext would choose for texts that exist in English and
// Chinese. `messagesLocale` is LC_MESSAGES as setlocale(LC_ALL, "") left it
// ("C" when the environment names no installed locale); `languages` is
// $LANGUAGE, the list that gettext reads first unless that locale is C.
MessageLanguage ChooseMessageLanguage(std::string_view messagesLocale, std::string_view languages);

// ChooseMessageLanguage for this process's environment (it sets the locale
// from the environment first).
MessageLanguage PlayersLanguage();

// What the program prints for its arguments (UTF-8), and its exit code.
struct CommandLineAnswer {
  int exitCode = 0;
  std::string standardOutput;
  std::string standardError;
};
// `runningCopyPrompted` is whether the running copy took the request of
// --prompt.
CommandLineAnswer AnswerArguments(const std::vector<std::string_view>& arguments, MessageLanguage language,
                                  bool runningCopyPrompted = false);

// The line that says that no display could be opened and that DISPLAY names
// it (UTF-8); `display` is DISPLAY's value, null when it is not set.
std::string NoDisplayText(MessageLanguage language, const char* display);

// Writes NoDisplayText to standard error in the player's language and the
// locale's character set (English where that set holds no Chinese).
void TellNoDisplay();

// The lines that say that the desktop's global shortcut has no key and what
// the player can do instead (UTF-8).
std::string ShortcutUnboundText(MessageLanguage language);

// Writes ShortcutUnboundText to standard error in `language` and the locale's
// character set (English where that set holds no Chinese).
void TellShortcutUnbound(MessageLanguage language);

// Answers a command line that has arguments: prints in the locale's character
// set (English where that set holds no Chinese) and gives the exit code.
// `askRunningCopy` asks the running copy for its prompt, for --prompt.
int RunCommandLine(int argc, char** argv, bool (*askRunningCopy)());

}  // namespace tarnwick::gtk
