#include "platform/linux/process/command_line.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "version.h"

namespace tarnwick::gtk {
namespace {

constexpr int kUsageError = 2;
// As GNU programs end when their output could not be written.
constexpr int kWriteError = 1;
constexpr int kNoRunningCopy = 1;

struct Texts {
  const char* help;
  const char* version;
  const char* unknownOption;  // the option follows, then `closing`
  const char* unexpectedArgument;
  const char* closing;
  const char* writeError;  // the system's reason follows
  const char* displayUnset;
  const char* displayFailed;  // DISPLAY's value follows, then `displayClosing`
  const char* displayClosing;
  const char* noRunningCopy;
  const char* shortcutUnbound;
};

// The texts stand as the player reads them, one line of output a line.
// clang-format off
// How to bind Ctrl+F1 to `tarnwick --prompt` on GNOME, as a player types it.
// The first line replaces the list of the player's own shortcuts.
#define TARNWICK_GNOME_BINDING \
    "  gsettings set org.gnome.settings-daemon.plugins.media-keys custom-keybindings \\\n" \
    "    \"['/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tarnwick/']\"\n" \
    "  gsettings set org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tarnwick/ \\\n" \
    "    name Tarnwick\n" \
    "  gsettings set org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tarnwick/ \\\n" \
    "    command \"tarnwick --prompt\"\n" \
    "  gsettings set org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tarnwick/ \\\n" \
    "    binding \"<Control>F1\"\n"


// The English texts are plain ASCII, so that every character set holds them.
constexpr Texts kEnglish = {
    "Usage: tarnwick [--help | --version | --prompt]\n"
    "Plays any browser game in a window of its own.\n"
    "\n"
    "Press Ctrl+F1 anywhere to type the game's address. The window comes back\n"
    "where and how it was left; the settings are kept in\n"
    "$XDG_CONFIG_HOME/tarnwick/trnwk.dll (by default ~/.config/tarnwick/trnwk.dll).\n"
    "\n"
    "On a Wayland desktop with global shortcuts (KDE Plasma, GNOME 48 and later)\n"
    "Ctrl+F1 is one of them; the desktop may ask you first. On other desktops,\n"
    "bind Ctrl+F1 to the command \"tarnwick --prompt\" in the keyboard settings;\n"
    "on GNOME these lines do it (the first replaces your own custom shortcuts:\n"
    "if you have some, add the path to that list instead):\n"
    "\n"
    TARNWICK_GNOME_BINDING
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --prompt   open the running Tarnwick's address prompt\n",
    "Tarnwick " TARNWICK_VERSION "\n"
    "Copyright (c) 2026 The Tarnwick developers\n"
    "This is free software under the MIT License.\n",
    "tarnwick: unknown option '",
    "tarnwick: takes no arguments: '",
    "' (see tarnwick --help)\n",
    "tarnwick: write error: ",
    "tarnwick: no display could be opened: DISPLAY is not set (it names the X display, e.g. DISPLAY=:0)\n",
    "tarnwick: no display could be opened at '",
    "' (DISPLAY names the X display)\n",
    "tarnwick: no Tarnwick is running in this session to open its prompt\n",
    "tarnwick: the desktop gave Tarnwick's shortcut no key. To open the prompt from any window,\n"
    "bind Ctrl+F1 to the command \"tarnwick --prompt\" in the desktop's keyboard settings, or give\n"
    "Tarnwick a key in the desktop's shortcut settings\n",
};

constexpr Texts kChinese = {
    "用法：tarnwick [--help | --version | --prompt]\n"
    "在自己的窗口中运行任意网页游戏。\n"
    "\n"
    "在任何地方按 Ctrl+F1，输入游戏网页地址。下次启动时窗口按上次的位置、大小和状态恢复；\n"
    "设置保存在 $XDG_CONFIG_HOME/tarnwick/trnwk.dll（默认为 ~/.config/tarnwick/trnwk.dll）。\n"
    "\n"
    "在提供全局快捷键的 Wayland 桌面上（KDE Plasma、GNOME 48 及以后），Ctrl+F1 是其中之一；\n"
    "桌面可能先询问你。在其他桌面上，请在键盘设置中把 Ctrl+F1 绑定到命令“tarnwick --prompt”；\n"
    "在 GNOME 上用下面几行（第一行会替换你自己的自定义快捷键：如果已有，请把路径加入那个列表）：\n"
    "\n"
    TARNWICK_GNOME_BINDING
    "\n"
    "  --help     显示本帮助并退出\n"
    "  --version  显示版本并退出\n"
    "  --prompt   打开正在运行的 Tarnwick 的地址输入框\n",
    "Tarnwick " TARNWICK_VERSION "\n"
    "版权所有 (c) 2026 The Tarnwick developers\n"
    "本程序是自由软件，以 MIT 许可证发布。\n",
    "tarnwick：未知选项“",
    "tarnwick：不接受参数：“",
    "”（参见 tarnwick --help）\n",
    "tarnwick：写入出错：",
    "tarnwick：无法打开显示器：未设置 DISPLAY（它指定 X 显示器，例如 DISPLAY=:0）\n",
    "tarnwick：无法打开显示器“",
    "”（DISPLAY 指定 X 显示器）\n",
    "tarnwick：本会话中没有正在运行的 Tarnwick，无法打开输入框\n",
    "tarnwick：桌面没有给 Tarnwick 的快捷键分配按键。要在任何窗口中打开输入框，\n"
    "请在桌面的键盘设置中把 Ctrl+F1 绑定到命令“tarnwick --prompt”，或在桌面的快捷键设置中为 Tarnwick 指定一个按键\n",
};
// clang-format on

const Texts& TextsIn(MessageLanguage language) { return language == MessageLanguage::kChinese ? kChinese : kEnglish; }

bool IsCLocale(std::string_view locale) { return locale == "C" || locale == "POSIX" || locale.starts_with("C."); }

// The language of one locale or $LANGUAGE entry, when we have texts in it.
std::optional<MessageLanguage> LanguageOf(std::string_view name) {
  if (name.starts_with("zh")) return MessageLanguage::kChinese;
  if (name.starts_with("en")) return MessageLanguage::kEnglish;
  return std::nullopt;
}

// `utf8` in the locale's character set, if that set holds every character.
std::optional<std::string> InLocaleCharset(const std::string& utf8) {
  const std::string_view charset = nl_langinfo(CODESET);
  if (charset == "UTF-8") return utf8;
  const iconv_t converter = iconv_open(nl_langinfo(CODESET), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string output(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!converted) return std::nullopt;
  output.resize(output.size() - outLeft);
  return output;
}

}  // namespace

MessageLanguage PlayersLanguage() {
  // At start-up, before any thread: the locale may be set.
  std::setlocale(LC_ALL, "");                                         // NOLINT(concurrency-mt-unsafe)
  const char* messagesLocale = std::setlocale(LC_MESSAGES, nullptr);  // NOLINT(concurrency-mt-unsafe)
  const char* languages = std::getenv("LANGUAGE");
  return ChooseMessageLanguage(messagesLocale != nullptr ? messagesLocale : "C", languages != nullptr ? languages : "");
}

MessageLanguage ChooseMessageLanguage(std::string_view messagesLocale, std::string_view languages) {
  if (IsCLocale(messagesLocale)) return MessageLanguage::kEnglish;
  // The first entry of $LANGUAGE in which there are texts wins.
  while (!languages.empty()) {
    const std::size_t colon = languages.find(':');
    if (const auto language = LanguageOf(languages.substr(0, colon))) return *language;
    languages = colon == std::string_view::npos ? std::string_view() : languages.substr(colon + 1);
  }
  return LanguageOf(messagesLocale).value_or(MessageLanguage::kEnglish);
}

namespace {

bool AsksRunningCopy(const std::vector<std::string_view>& arguments) {
  return !arguments.empty() && arguments.front() == "--prompt";
}

}  // namespace

CommandLineAnswer AnswerArguments(const std::vector<std::string_view>& arguments, MessageLanguage language,
                                  bool runningCopyPrompted) {
  const Texts& texts = TextsIn(language);
  // The first argument decides: --help, --version and --prompt end the
  // program at once, whatever follows, and anything else is the one thing
  // refused.
  const std::string_view first = arguments.empty() ? std::string_view() : arguments.front();
  if (first == "--help") return {0, texts.help, {}};
  if (first == "--version") return {0, texts.version, {}};
  if (first == "--prompt")
    return runningCopyPrompted ? CommandLineAnswer{} : CommandLineAnswer{kNoRunningCopy, {}, texts.noRunningCopy};
  const char* opening = first.starts_with("-") ? texts.unknownOption : texts.unexpectedArgument;
  return {kUsageError, {}, std::string(opening).append(first).append(texts.closing)};
}

std::string NoDisplayText(MessageLanguage language, const char* display) {
  const Texts& texts = TextsIn(language);
  if (display == nullptr || *display == '\0') return texts.displayUnset;
  return std::string(texts.displayFailed).append(display).append(texts.displayClosing);
}

std::string ShortcutUnboundText(MessageLanguage language) { return TextsIn(language).shortcutUnbound; }

void TellShortcutUnbound(MessageLanguage language) {
  const auto text = InLocaleCharset(ShortcutUnboundText(language));
  std::fputs(text ? text->c_str() : kEnglish.shortcutUnbound, stderr);
}

void TellNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  const auto text = InLocaleCharset(NoDisplayText(PlayersLanguage(), display));
  std::fputs(text ? text->c_str() : NoDisplayText(MessageLanguage::kEnglish, display).c_str(), stderr);
}

int RunCommandLine(int argc, char** argv, bool (*askRunningCopy)()) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  MessageLanguage language = PlayersLanguage();
  // The running copy is asked once, before the answer is worded.
  const bool prompted = AsksRunningCopy(arguments) && askRunningCopy();
  CommandLineAnswer answer = AnswerArguments(arguments, language, prompted);
  auto output = InLocaleCharset(answer.standardOutput);
  auto error = InLocaleCharset(answer.standardError);
  if (!output || !error) {
    // English passes unchanged: ASCII, and the argument as it was given.
    language = MessageLanguage::kEnglish;
    answer = AnswerArguments(arguments, language, prompted);
    output = answer.standardOutput;
    error = answer.standardError;
  }
  // Text that never reached its file (a full disk, a closed or broken
  // output) is a failure, not an answer given: say so and why.
  const bool written = std::fputs(output->c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  const int reason = errno;
  std::fputs(error->c_str(), stderr);
  if (!written) {
    const Texts& texts = TextsIn(language);
    std::fputs(InLocaleCharset(texts.writeError).value_or(kEnglish.writeError).c_str(), stderr);
    std::fputs(std::strerror(reason), stderr);  // NOLINT(concurrency-mt-unsafe): before any thread
    std::fputs("\n", stderr);
    return kWriteError;
  }
  return answer.exitCode;
}

}  // namespace tarnwick::gtk
