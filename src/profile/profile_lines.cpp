#include "profile/profile_lines.h"

#include "profile/profile_utf16.h"

namespace tarnwick::profile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// In GBK a lead byte and its trail byte are one character and compare
// exactly, so that a trail byte that happens to be a letter is not folded;
// in UTF-8 a letter is always a character of its own.
bool SameName(std::string_view a, std::string_view b, ProfileEncoding encoding) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lead = static_cast<unsigned char>(a[i]);
    if (encoding == ProfileEncoding::kAnsi && lead >= 0x81 && lead <= 0xFE && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::optional<std::string_view> SectionName(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  text.remove_prefix(1);
  const std::size_t close = text.find(']');
  if (close != std::string_view::npos) text = text.substr(0, close);
  return TrimBlanks(text);
}

std::optional<Entry> EntryOf(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || SectionName(text)) return std::nullopt;
  return Entry{TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1))};
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

ProfileEncoding LineReader::encoding() {
  if (!started_) {
    started_ = true;
    const EncodingMark mark = DetectEncoding(Available(2));
    encoding_ = mark.encoding;
    if (IsUtf16(encoding_)) unitSize_ = 2;
    position_ += mark.size;
  }
  return encoding_;
}

bool LineReader::Next(Line& line) {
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
  line.text = IsUtf16(encoding_) ? Utf8OfUtf16Bytes(units, IsBigEndian(encoding_)) : std::move(units);
  return true;
}

std::string_view LineReader::LineEnd() const {
  if (carriageReturn_ && !lineFeed_ && !both_) return "\r";
  if (lineFeed_ && !carriageReturn_ && !both_) return "\n";
  return "\r\n";
}

std::string_view LineReader::Available(std::size_t count) {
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

bool LineReader::PeekUnit(std::uint32_t& unit) {
  const std::string_view bytes = Available(unitSize_);
  if (bytes.size() < unitSize_) return false;
  unit = unitSize_ == 1 ? static_cast<unsigned char>(bytes[0]) : Utf16UnitOf(bytes, IsBigEndian(encoding_));
  return true;
}

void LineReader::AppendUnitBytes(std::string& units, std::uint32_t unit) const {
  if (IsUtf16(encoding_)) {
    AppendUtf16Unit(units, unit, IsBigEndian(encoding_));
  } else {
    units += static_cast<char>(unit);
  }
}

std::optional<Scan> ScanProfile(LineReader& reader, std::string_view section, std::string_view key, bool untilKey) {
  Scan scan;
  scan.encoding = reader.encoding();
  const std::string wantedSection(TrimBlanks(ToFileText(scan.encoding, section)));
  const std::string wantedKey(TrimBlanks(ToFileText(scan.encoding, key)));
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
    if (!TrimBlanks(line.text).empty()) scan.lastInSection = line;
  }
  if (reader.failed()) return std::nullopt;
  return scan;
}

}  // namespace tarnwick::profile
