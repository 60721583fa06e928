#include "platform/gtk/address_completion.h"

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
      {"example.com", "http://example.com"},
      {"127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
      {"localhost:8761/x", "http://localhost:8761/x"},
      {" example.com/a b ", "http://example.com/a b"},
      {"/home/me/my game.html", "file:///home/me/my%20game.html"},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(CompleteAddress(typed), expected) << typed;
}

}  // namespace
}  // namespace tarnwick::gtk
