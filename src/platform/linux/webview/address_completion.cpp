#include "platform/linux/webview/address_completion.h"

#include <array>
#include <cctype>

namespace tarnwick::gtk {
namespace {

constexpr std::array<std::string_view, 6> kSchemes = {"about", "data", "file", "ftp", "http", "https"};
// The schemes whose pages the browser itself shows.
constexpr std::array<std::string_view, 6> kWebSchemes = {"about", "blob", "data", "file", "http", "https"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The scheme of `address` in lower case, when it starts with one
// (ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"); empty otherwise.
std::string SchemeOf(std::string_view address) {
  std::string scheme;
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c == ':') return i == 0 ? std::string() : scheme;
    const bool allowed = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!allowed) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return {};
}

// A file path as the path of a file URI: bytes outside the unreserved set
// and "/" are percent-encoded. A percent sign with two hex digits is an
// escape already, as the prompt writes a character that GBK cannot hold,
// and stays one.
std::string FileUri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  const auto isHex = [&](std::size_t i) {
    return i < path.size() && std::isxdigit(static_cast<unsigned char>(path[i]));
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    const bool escape = c == '%' && isHex(i + 1) && isHex(i + 2);
    if (escape || std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += path[i];
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    }
  }
  return uri;
}

bool IsOneOf(std::string_view scheme, const std::array<std::string_view, 6>& schemes) {
  for (std::string_view known : schemes) {
    if (scheme == known) return true;
  }
  return false;
}

}  // namespace

std::string CompleteAddress(std::string_view typed) {
  const std::string_view address = Trim(typed);
  if (address.empty()) return "about:blank";
  if (IsOneOf(SchemeOf(address), kSchemes)) return std::string(address);
  if (address.front() == '/') return FileUri(address);
  return "http://" + std::string(address);
}

bool IsWebAddress(std::string_view uri) { return IsOneOf(SchemeOf(uri), kWebSchemes); }

}  // namespace tarnwick::gtk
