#include "platform/gtk/profile_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gtk/gbk_text.h"

namespace tarnwick::gtk {
namespace {

// --- The file's encoding ---------------------------------------------------

enum class Encoding { kAnsi, kUtf16LittleEndian, kUtf16BigEndian };

// A profile file as text: the ANSI bytes as they are, or a UTF-16 file as
// UTF-8, where an unpaired surrogate stays a three-byte sequence of its own
// so that the file's code units come back unchanged.
struct DecodedProfile {
  Encoding encoding = Encoding::kAnsi;
  std::string text;
  std::string oddByte;  // a last byte that makes no UTF-16 code unit, kept as it was
};

constexpr char kUtf16LittleEndianMark[] = "\xFF\xFE";
constexpr char kUtf16BigEndianMark[] = "\xFE\xFF";

void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUnit(std::string& out, std::uint32_t unit, bool bigEndian) {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

std::string Utf8OfUtf16(std::string_view bytes, bool bigEndian) {
  const auto unitAt = [&](std::size_t i) -> std::uint32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  const std::size_t count = bytes.size() / 2;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t c = unitAt(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
      const std::uint32_t next = unitAt(i + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      }
    }
    AppendUtf8(text, c);
  }
  return text;
}

std::string Utf16OfUtf8(std::string_view text, bool bigEndian) {
  std::string bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::uint32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : length == 2 ? lead & 0x1F : lead;
    std::size_t taken = 1;
    while (taken < length && i + taken < text.size() &&
           (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
      c = c << 6 | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
      ++taken;
    }
    if (taken != length || lead >= 0xF8 || (lead & 0xC0) == 0x80) c = 0xFFFD;  // not UTF-8: the replacement character
    i += taken;
    if (c >= 0x10000) {
      AppendUnit(bytes, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
      AppendUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
    } else {
      AppendUnit(bytes, c, bigEndian);
    }
  }
  return bytes;
}

DecodedProfile Decode(std::string_view bytes) {
  for (const Encoding encoding : {Encoding::kUtf16LittleEndian, Encoding::kUtf16BigEndian}) {
    const bool bigEndian = encoding == Encoding::kUtf16BigEndian;
    if (!bytes.starts_with(bigEndian ? kUtf16BigEndianMark : kUtf16LittleEndianMark)) continue;
    const std::string_view units = bytes.substr(2);
    return DecodedProfile{encoding, Utf8OfUtf16(units, bigEndian), std::string(units.substr(units.size() & ~std::size_t{1}))};
  }
  return DecodedProfile{Encoding::kAnsi, std::string(bytes), {}};
}

std::string Encode(const DecodedProfile& profile) {
  if (profile.encoding == Encoding::kAnsi) return profile.text;
  const bool bigEndian = profile.encoding == Encoding::kUtf16BigEndian;
  return (bigEndian ? kUtf16BigEndianMark : kUtf16LittleEndianMark) + Utf16OfUtf8(profile.text, bigEndian) +
         profile.oddByte;
}

// A GBK name or value as the file's text holds it, and back.
std::string ToFileText(Encoding encoding, std::string_view gbk) {
  return encoding == Encoding::kAnsi ? std::string(gbk) : Utf8FromGbk(gbk);
}

std::string FromFileText(Encoding encoding, std::string_view text) {
  return encoding == Encoding::kAnsi ? std::string(text) : GbkFromUtf8(text);
}

// --- Lines, sections and keys ----------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare ignoring ASCII case. In GBK a lead byte and its trail byte
// are one character and compare exactly, so that a trail byte that happens
// to be a letter is not folded; in UTF-8 a letter is always a character of
// its own.
bool SameName(std::string_view a, std::string_view b, Encoding encoding) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lead = static_cast<unsigned char>(a[i]);
    if (encoding == Encoding::kAnsi && lead >= 0x81 && lead <= 0xFE && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// One line of the profile: where it starts, its text without the line end,
// and where the next line starts.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;   // end of the text, before its CR LF, LF or CR
  std::size_t next = 0;  // after the line end
};

std::vector<Line> SplitLines(std::string_view contents) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < contents.size()) {
    Line line;
    line.begin = begin;
    line.end = std::min(contents.find_first_of("\r\n", begin), contents.size());
    line.next = line.end;
    if (line.next < contents.size() && contents[line.next++] == '\r' && line.next < contents.size() &&
        contents[line.next] == '\n') {
      ++line.next;
    }
    lines.push_back(line);
    begin = line.next;
  }
  return lines;
}

// The line end of new and changed lines: the file's own when all its lines
// end alike, in CR alone or in LF alone; CR LF otherwise, and in a new file.
std::string_view LineEndOf(std::string_view contents) {
  bool carriageReturn = false;
  bool lineFeed = false;
  bool both = false;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    if (contents[i] == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') {
      both = true;
      ++i;
    } else if (contents[i] == '\r') {
      carriageReturn = true;
    } else if (contents[i] == '\n') {
      lineFeed = true;
    }
  }
  if (carriageReturn && !lineFeed && !both) return "\r";
  if (lineFeed && !carriageReturn && !both) return "\n";
  return "\r\n";
}

std::string_view TextOf(std::string_view contents, const Line& line) {
  return contents.substr(line.begin, line.end - line.begin);
}

// The name of a "[section]" line, blanks removed; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  text.remove_prefix(1);
  const std::size_t close = text.find(']');
  if (close != std::string_view::npos) text = text.substr(0, close);
  return Trim(text);
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

// The key and value of a "key=value" line; nothing for other lines.
std::optional<Entry> EntryOf(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || SectionName(text)) return std::nullopt;
  return Entry{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

// The lines of the first section named `section`: from its header to the
// line before the next header. Nothing when there is no such section.
struct SectionRange {
  std::size_t header = 0;
  std::size_t end = 0;  // one past its last line
};

std::optional<SectionRange> FindSection(std::string_view contents, const std::vector<Line>& lines,
                                        std::string_view section, Encoding encoding) {
  const std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(TextOf(contents, lines[i]));
    if (!name || !SameName(*name, wanted, encoding)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(TextOf(contents, lines[end]))) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(std::string_view contents, const std::vector<Line>& lines,
                                   const SectionRange& range, std::string_view key, Encoding encoding) {
  const std::string_view wanted = Trim(key);
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const auto entry = EntryOf(TextOf(contents, lines[i]));
    if (entry && SameName(entry->key, wanted, encoding)) return i;
  }
  return std::nullopt;
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// `contents` with `key` in `section` set to `value`, all in the file's text.
std::string SetValue(std::string_view contents, std::string_view section, std::string_view key,
                     std::string_view value, Encoding encoding) {
  const std::vector<Line> lines = SplitLines(contents);
  const std::string_view lineEnd = LineEndOf(contents);
  const auto range = FindSection(contents, lines, section, encoding);
  std::string result;
  if (!range) {
    result = contents;
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') result += lineEnd;
    result.append("[").append(section).append("]").append(lineEnd);
    result.append(key).append("=").append(value).append(lineEnd);
    return result;
  }
  if (const auto index = FindKey(contents, lines, *range, key, encoding)) {
    // The line keeps the key as the file spells it and gets the new value.
    const Line& line = lines[*index];
    result = contents.substr(0, line.begin);
    result.append(EntryOf(TextOf(contents, line))->key).append("=").append(value).append(lineEnd);
    result.append(contents.substr(line.next));
    return result;
  }
  // A new key follows the section's last line that is not blank.
  std::size_t last = range->header;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (!Trim(TextOf(contents, lines[i])).empty()) last = i;
  }
  const Line& after = lines[last];
  result = contents.substr(0, after.next);
  if (after.next == after.end) result += lineEnd;  // the file's last line had no line end
  result.append(key).append("=").append(value).append(lineEnd);
  result.append(contents.substr(after.next));
  return result;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key) {
  const DecodedProfile profile = Decode(contents);
  const std::string_view text = profile.text;
  const std::vector<Line> lines = SplitLines(text);
  const auto range = FindSection(text, lines, ToFileText(profile.encoding, section), profile.encoding);
  if (!range) return std::nullopt;
  const auto index = FindKey(text, lines, *range, ToFileText(profile.encoding, key), profile.encoding);
  if (!index) return std::nullopt;
  return FromFileText(profile.encoding, Unquoted(EntryOf(TextOf(text, lines[*index]))->value));
}

std::string SetProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                            std::string_view value) {
  DecodedProfile profile = Decode(contents);
  const Encoding encoding = profile.encoding;
  profile.text = SetValue(profile.text, ToFileText(encoding, section), ToFileText(encoding, key),
                          ToFileText(encoding, value), encoding);
  return Encode(profile);
}

}  // namespace tarnwick::gtk
