#include "profile/profile_encoding.h"

#include "profile/profile_gbk.h"

namespace tarnwick::profile {
namespace {

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

}  // namespace

EncodingMark DetectEncoding(std::string_view firstBytes) {
  const std::string_view mark = firstBytes.substr(0, 2);
  if (mark == kUtf16LittleEndianMark) return {ProfileEncoding::kUtf16LittleEndian, mark.size()};
  if (mark == kUtf16BigEndianMark) return {ProfileEncoding::kUtf16BigEndian, mark.size()};
  return {};
}

std::string ToFileText(ProfileEncoding encoding, std::string_view gbk) {
  return IsUtf16(encoding) ? Utf8FromGbk(gbk) : std::string(gbk);
}

std::string FromFileText(ProfileEncoding encoding, std::string_view text) {
  return IsUtf16(encoding) ? GbkFromUtf8(text) : std::string(text);
}

}  // namespace tarnwick::profile
