#include "platform/linux/settings/profile_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/linux/glib/gbk_text.h"

namespace tarnwick::gtk {
namespace {

// --- The file's encoding ---------------------------------------------------

enum class Encoding { kAnsi, kUtf16LittleEndian, kUtf16BigEndian };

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
    while (taken < length && i + taken < text.size() && (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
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

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// --- Reading the file line by line ------------------------------------------

// One line of the profile as the file's text (UTF-8 for a UTF-16 file), and
// where it lies in the file's bytes: where it starts, where its text ends
// (before its CR LF, LF or CR) and where the next line starts.
struct Line {
  std::string text;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
};

// The lines of a profile as its bytes come from a source, a buffer at a
// time, so that a file of any size is read in bounded memory. A line's text
// is kept up to kMaxKeptUnits code units; the rest of a longer line counts
// for its place in the file but is not looked at.
class LineReader {
 public:
  explicit LineReader(const ProfileSource& source) : source_(source) {}

  // The encoding, from the byte-order mark, which is no part of any line.
  Encoding encoding() {
    if (!started_) {
      started_ = true;
      const std::string_view mark = Available(2);
      if (mark == kUtf16LittleEndianMark || mark == kUtf16BigEndianMark) {
        encoding_ = mark == kUtf16BigEndianMark ? Encoding::kUtf16BigEndian : Encoding::kUtf16LittleEndian;
        unitSize_ = 2;
        position_ += 2;
      }
    }
    return encoding_;
  }

  // The next line; false at the end of the file or when it cannot be read.
  bool Next(Line& line) {
    encoding();
    std::string units;  // the line's text as the file's code units, up to the limit
    line.begin = Offset();
    std::uint32_t unit = 0;
    for (;;) {
      if (!PeekUnit(unit)) {
        if (Offset() == line.begin) return false;
        line.end = line.next = Offset();
        lastWasLineEnd_ = false;
        break;
      }
      position_ += unitSize_;
      if (unit == '\r' || unit == '\n') {
        line.end = Offset() - unitSize_;
        std::uint32_t following = 0;
        const bool pair = unit == '\r' && PeekUnit(following) && following == '\n';
        if (pair) position_ += unitSize_;
        line.next = Offset();
        lastWasLineEnd_ = true;
        (pair ? both_ : unit == '\n' ? lineFeed_ : carriageReturn_) = true;
        break;
      }
      if (units.size() < kMaxKeptUnits * unitSize_) AppendUnitBytes(units, unit);
    }
    line.text =
        encoding_ == Encoding::kAnsi ? std::move(units) : Utf8OfUtf16(units, encoding_ == Encoding::kUtf16BigEndian);
    return true;
  }

  bool failed() const { return failed_; }
  // Where the text ends once every line has been read: the file's end, or
  // its last byte when that makes no UTF-16 code unit.
  std::size_t Offset() const { return consumed_ + position_; }
  bool EndsWithLineEnd() const { return lastWasLineEnd_; }
  // The line end of new and changed lines, once every line has been read:
  // the file's own when all its lines end alike, in CR alone or in LF
  // alone; CR LF otherwise, and in a new file.
  std::string_view LineEnd() const {
    if (carriageReturn_ && !lineFeed_ && !both_) return "\r";
    if (lineFeed_ && !carriageReturn_ && !both_) return "\n";
    return "\r\n";
  }

 private:
  static constexpr std::size_t kMaxKeptUnits = std::size_t{64} * 1024;
  static constexpr std::size_t kBufferSize = 8192;

  // Up to `count` bytes from the current place on, reading more when the
  // buffer holds fewer; fewer only at the end of the file.
  std::string_view Available(std::size_t count) {
    while (buffer_.size() - position_ < count && !ended_) {
      consumed_ += position_;
      buffer_.erase(0, position_);
      position_ = 0;
      const std::size_t kept = buffer_.size();
      buffer_.resize(kept + kBufferSize);
      const std::ptrdiff_t read = source_(buffer_.data() + kept, kBufferSize);
      buffer_.resize(kept + static_cast<std::size_t>(read > 0 ? read : 0));
      if (read <= 0) {
        failed_ = read < 0;
        ended_ = true;
      }
    }
    return std::string_view(buffer_).substr(position_, count);
  }

  // The code unit at the current place: a byte of an ANSI file, two bytes
  // of a UTF-16 one; none at the end, nor for a last odd byte.
  bool PeekUnit(std::uint32_t& unit) {
    const std::string_view bytes = Available(unitSize_);
    if (bytes.size() < unitSize_) return false;
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (unitSize_ == 1) {
      unit = first;
    } else {
      const auto second = static_cast<unsigned char>(bytes[1]);
      unit = encoding_ == Encoding::kUtf16BigEndian ? (first << 8 | second) : (second << 8 | first);
    }
    return true;
  }

  void AppendUnitBytes(std::string& units, std::uint32_t unit) const {
    if (encoding_ == Encoding::kAnsi) {
      units += static_cast<char>(unit);
    } else {
      AppendUnit(units, unit, encoding_ == Encoding::kUtf16BigEndian);
    }
  }

  const ProfileSource& source_;
  std::string buffer_;
  std::size_t position_ = 0;
  std::size_t consumed_ = 0;  // bytes dropped from the buffer's front
  bool started_ = false;
  bool ended_ = false;
  bool failed_ = false;
  Encoding encoding_ = Encoding::kAnsi;
  std::size_t unitSize_ = 1;
  bool lastWasLineEnd_ = false;
  bool carriageReturn_ = false;
  bool lineFeed_ = false;
  bool both_ = false;
};

// What one pass over the file finds of a section and a key: the first
// section of that name, the first line of the key in it, and the place
// after the section's last line that is not blank.
struct Scan {
  Encoding encoding = Encoding::kAnsi;
  bool sectionFound = false;
  std::optional<Line> keyLine;
  Line lastInSection;  // its header when every line in it is blank
};

// Reads the file through, or (for `untilKey`) until the key is found.
std::optional<Scan> ScanProfile(LineReader& reader, std::string_view section, std::string_view key, bool untilKey) {
  Scan scan;
  scan.encoding = reader.encoding();
  const std::string wantedSection(Trim(ToFileText(scan.encoding, section)));
  const std::string wantedKey(Trim(ToFileText(scan.encoding, key)));
  bool inSection = false;
  Line line;
  while (reader.Next(line)) {
    if (const auto name = SectionName(line.text)) {
      inSection = !scan.sectionFound && SameName(*name, wantedSection, scan.encoding);
      if (inSection) {
        scan.sectionFound = true;
        scan.lastInSection = line;
      }
      continue;
    }
    if (!inSection) continue;
    const auto entry = EntryOf(line.text);
    if (!scan.keyLine && entry && SameName(entry->key, wantedKey, scan.encoding)) {
      scan.keyLine = line;
      if (untilKey) break;
    }
    if (!Trim(line.text).empty()) scan.lastInSection = line;
  }
  if (reader.failed()) return std::nullopt;
  return scan;
}

}  // namespace

std::optional<std::string> FindProfileValueIn(const ProfileSource& source, std::string_view section,
                                              std::string_view key) {
  LineReader reader(source);
  const auto scan = ScanProfile(reader, section, key, true);
  if (!scan || !scan->keyLine) return std::nullopt;
  return FromFileText(scan->encoding, Unquoted(EntryOf(scan->keyLine->text)->value));
}

std::optional<ProfileChange> PlanProfileChange(const ProfileSource& source, std::string_view section,
                                               std::string_view key, std::string_view value) {
  LineReader reader(source);
  const auto scan = ScanProfile(reader, section, key, false);
  if (!scan) return std::nullopt;
  const Encoding encoding = scan->encoding;
  const std::string_view lineEnd = reader.LineEnd();
  const std::string fileKey = ToFileText(encoding, key);
  const std::string fileValue = ToFileText(encoding, value);
  ProfileChange change;
  std::string text;
  if (!scan->sectionFound) {
    // A new section goes at the end of the text, on a line of its own.
    change.begin = change.end = reader.Offset();
    const std::size_t textBegin = encoding == Encoding::kAnsi ? 0 : 2;
    if (reader.Offset() > textBegin && !reader.EndsWithLineEnd()) text += lineEnd;
    text.append("[").append(ToFileText(encoding, section)).append("]").append(lineEnd);
    text.append(fileKey).append("=").append(fileValue).append(lineEnd);
  } else if (scan->keyLine) {
    // The line keeps the key as the file spells it and gets the new value.
    change.begin = scan->keyLine->begin;
    change.end = scan->keyLine->next;
    text.append(EntryOf(scan->keyLine->text)->key).append("=").append(fileValue).append(lineEnd);
  } else {
    // A new key follows the section's last line that is not blank.
    const Line& after = scan->lastInSection;
    change.begin = change.end = after.next;
    if (after.next == after.end) text += lineEnd;  // the file's last line had no line end
    text.append(fileKey).append("=").append(fileValue).append(lineEnd);
  }
  change.bytes = encoding == Encoding::kAnsi ? text : Utf16OfUtf8(text, encoding == Encoding::kUtf16BigEndian);
  return change;
}

bool ApplyProfileChange(const ProfileChange& change, const ProfileSource& source, const ProfileSink& sink) {
  const auto emit = [&](std::string_view bytes) { return bytes.empty() || sink(bytes); };
  char buffer[8192];
  std::size_t offset = 0;
  bool changed = false;
  for (;;) {
    const std::ptrdiff_t count = source(buffer, sizeof buffer);
    if (count < 0) return false;
    if (count == 0) break;
    std::string_view chunk(buffer, static_cast<std::size_t>(count));
    while (!chunk.empty()) {
      std::size_t taken = chunk.size();
      if (offset < change.begin) {
        taken = std::min(taken, change.begin - offset);
        if (!emit(chunk.substr(0, taken))) return false;
      } else {
        if (!changed && !emit(change.bytes)) return false;
        changed = true;
        if (offset < change.end) {
          taken = std::min(taken, change.end - offset);  // the old line, left out
        } else if (!emit(chunk)) {
          return false;
        }
      }
      chunk.remove_prefix(taken);
      offset += taken;
    }
  }
  // A file that is shorter now than when it was planned is not guessed at.
  if (offset < change.end) return false;
  return changed || emit(change.bytes);
}

std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section, std::string_view key) {
  return FindProfileValueIn(MemorySource(contents), section, key);
}

std::string SetProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                            std::string_view value) {
  const auto change = PlanProfileChange(MemorySource(contents), section, key, value);
  std::string result;
  ApplyProfileChange(*change, MemorySource(contents), [&result](std::string_view bytes) {
    result.append(bytes);
    return true;
  });
  return result;
}

ProfileSource MemorySource(std::string_view contents) {
  return [contents](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
    const std::size_t count = std::min(size, contents.size());
    std::copy_n(contents.data(), count, buffer);
    contents.remove_prefix(count);
    return static_cast<std::ptrdiff_t>(count);
  };
}

}  // namespace tarnwick::gtk
