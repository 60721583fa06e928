// The lines of a profile (INI) file as Windows' profile functions read them:
// "[section]" headers and "key=value" lines, each ending in CR LF, LF or CR
// alone, read from a source a buffer at a time, and the one pass over them
// that finds a section and a key (profile_text.h says the rules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "profile/profile_encoding.h"
#include "profile/profile_text.h"

namespace tarnwick::profile {

// --- Names and entries -------------------------------------------------------

std::string_view TrimBlanks(std::string_view text);
// Names compare ignoring ASCII case; in the ANSI code page a GBK lead byte
// and its trail byte compare exactly.
bool SameName(std::string_view a, std::string_view b, ProfileEncoding encoding);
// The name of a "[section]" line, blanks removed; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view text);

struct Entry {
  std::string_view key;
  std::string_view value;
};
// The key and value of a "key=value" line; nothing for other lines.
std::optional<Entry> EntryOf(std::string_view text);
// A value in matching single or double quotes, without them.
std::string_view Unquoted(std::string_view value);

// --- Reading the file line by line ---------------------------------------------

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
  ProfileEncoding encoding();
  // The next line; false at the end of the file or when it cannot be read.
  bool Next(Line& line);

  bool failed() const { return failed_; }
  // Where the text ends once every line has been read: the file's end, or
  // its last byte when that makes no UTF-16 code unit.
  std::size_t Offset() const { return consumed_ + position_; }
  bool EndsWithLineEnd() const { return lastWasLineEnd_; }
  // The line end of new and changed lines, once every line has been read:
  // the file's own when all its lines end alike, in CR alone or in LF
  // alone; CR LF otherwise, and in a new file.
  std::string_view LineEnd() const;

 private:
  static constexpr std::size_t kMaxKeptUnits = std::size_t{64} * 1024;
  static constexpr std::size_t kBufferSize = 8192;

  // Up to `count` bytes from the current place on, reading more when the
  // buffer holds fewer; fewer only at the end of the file.
  std::string_view Available(std::size_t count);
  // The code unit at the current place: a byte of an ANSI file, two bytes
  // of a UTF-16 one; none at the end, nor for a last odd byte.
  bool PeekUnit(std::uint32_t& unit);
  void AppendUnitBytes(std::string& units, std::uint32_t unit) const;

  const ProfileSource& source_;
  std::string buffer_;
  std::size_t position_ = 0;
  std::size_t consumed_ = 0;  // bytes dropped from the buffer's front
  bool started_ = false;
  bool ended_ = false;
  bool failed_ = false;
  ProfileEncoding encoding_ = ProfileEncoding::kAnsi;
  std::size_t unitSize_ = 1;
  bool lastWasLineEnd_ = false;
  bool carriageReturn_ = false;
  bool lineFeed_ = false;
  bool both_ = false;
};

// --- One pass over the file ------------------------------------------------------

// What one pass over the file finds of a section and a key: the first
// section of that name, the first line of the key in it, and the place
// after the section's last line that is not blank.
struct Scan {
  ProfileEncoding encoding = ProfileEncoding::kAnsi;
  bool sectionFound = false;
  std::optional<Line> keyLine;
  Line lastInSection;  // its header when every line in it is blank
};

// Reads the file through, or (for `untilKey`) until the key is found;
// nothing when the file cannot be read.
std::optional<Scan> ScanProfile(LineReader& reader, std::string_view section, std::string_view key, bool untilKey);

}  // namespace tarnwick::profile
