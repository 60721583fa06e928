/*
 * Runs tables of plain strings through CompleteAddress and IsWebAddress, comparing each result
 * with the expected one. The first function turns what someone typed into an address with a
 * scheme; the second tells from an address whether the browser shows it itself. The two treat ftp
 * differently: completion leaves such an address as it is, yet it does not count as a web address.
 */
#include "platform/linux/webview/address_completion.h"

#include <gtest/gtest.h>

namespace tarnwick::gtk {
namespace {

TEST(AddressCompletion, CompletesAsAnAddressBar) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "about:blank"},
      {"   ", "about:blank"},
      {"http://example.com/", "http://example.com/"},
      {"HTTPS://example.com", "HTTPS://example.com"},
      {"about:blank", "about:blank"},
      {"file:///home/me/game.html", "file:///home/me/game.html"},
      // Each scheme that the view loads as it is.
      {"data:text/html,<p>1</p>", "data:text/html,<p>1</p>"},
      {"ftp://example.com/game", "ftp://example.com/game"},
      {"example.com", "http://example.com"},
      {"127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
      {"localhost:8761/x", "http://localhost:8761/x"},
      {" example.com/a b ", "http://example.com/a b"},
      {"/home/me/my game.html", "file:///home/me/my%20game.html"},
      {"/home/me/设置.html", "file:///home/me/%E8%AE%BE%E7%BD%AE.html"},
      // The prompt's escape of a character that GBK cannot hold stays one.
      {"/home/me/%ED%95%9C.html", "file:///home/me/%ED%95%9C.html"},
      {"/home/me/100%.html", "file:///home/me/100%25.html"},
      {"/home/me/%zz%4", "file:///home/me/%25zz%254"},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(CompleteAddress(typed), expected) << typed;
}

TEST(AddressCompletion, TellsTheSchemesTheBrowserShowsItself) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com/", true},
      {"HTTPS://example.com/", true},
      {"file:///home/me/game.html", true},
      {"data:text/html,<p>game</p>", true},
      {"blob:http://example.com/0f8e", true},
      {"about:blank", true},
      {"mailto:me@example.com", false},
      {"tel:+861012345678", false},
      {"irc://irc.example.com/game", false},
      {"steam://run/42", false},
      {"tarnwick-made-up:thing", false},
      {"ftp://example.com/game.swf", false},
      {"javascript:void(0)", false},
      {"", false},
      {"example.com", false},
  };
  for (const auto& [uri, web] : cases) EXPECT_EQ(IsWebAddress(uri), web) << uri;
}

}  // namespace
}  // namespace tarnwick::gtk
