#include "platform/linux/glib/gbk_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <optional>

#include "text/typed_address.h"
#include "text/unicode.h"

namespace tarnwick::gtk {
namespace {

// One iconv descriptor for the length of a conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return descriptor_; }

 private:
  iconv_t descriptor_;
};

// A GBK lead byte and a trail byte make one character; anything else is a
// byte of its own.
std::size_t GbkCharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x81 || lead > 0xFE || text.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(text[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

std::string Convert(std::string_view input, const char* to, const char* from,
                    std::size_t (*characterLength)(std::string_view)) {
  std::string output;
  Converter converter(to, from);
  if (!converter.valid()) {
    // Without a converter only plain ASCII can be vouched for.
    for (char c : input) output += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return output;
  }
  output.reserve(input.size() * 2);
  char buffer[256];
  const char* in = input.data();
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter.get(), const_cast<char**>(&in), &inLeft, &out, &outLeft);
    output.append(buffer, sizeof buffer - outLeft);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: one character becomes the code page's default
    // character, and the next one goes on.
    const std::size_t skip = characterLength(std::string_view(in, inLeft));
    output += '?';
    in += skip;
    inLeft -= skip;
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return output;
}

}  // namespace

std::string GbkFromUtf8(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8", Utf8SequenceLength); }

std::string Utf8FromGbk(std::string_view gbk) { return Convert(gbk, "UTF-8", "GBK", GbkCharacterLength); }

std::string GbkAddressFromUtf8(std::string_view utf8) {
  Converter converter("GBK", "UTF-8");
  // One character's GBK bytes, or nothing when GBK cannot hold it.
  const auto gbkCharacter = [&converter](char32_t character) -> std::optional<std::string> {
    if (character < 0x80) return std::string(1, static_cast<char>(character));
    if (!converter.valid()) return std::nullopt;
    const std::string utf8Character = Utf8Of(character);
    char buffer[8];
    const char* in = utf8Character.data();
    std::size_t inLeft = utf8Character.size();
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter.get(), const_cast<char**>(&in), &inLeft, &out, &outLeft);
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
    return std::string(buffer, sizeof buffer - outLeft);
  };
  return TypedAddress(CharactersOfUtf8(utf8), gbkCharacter);
}

}  // namespace tarnwick::gtk
