// The writing half of profile_text.h: a change planned in one pass over the
// file, and made in a second.
#include "profile/profile_text.h"

#include <algorithm>

#include "profile/profile_lines.h"
#include "profile/profile_utf16.h"

namespace tarnwick::profile {

std::optional<ProfileChange> PlanProfileChange(const ProfileSource& source, std::string_view section,
                                               std::string_view key, std::string_view value) {
  LineReader reader(source);
  const auto scan = ScanProfile(reader, section, key, false);
  if (!scan) return std::nullopt;
  const ProfileEncoding encoding = scan->encoding;
  const std::string_view lineEnd = reader.LineEnd();
  const std::string fileKey = ToFileText(encoding, key);
  const std::string fileValue = ToFileText(encoding, value);
  ProfileChange change;
  std::string text;
  if (!scan->sectionFound) {
    // A new section goes at the end of the text, on a line of its own.
    change.begin = change.end = reader.Offset();
    const std::size_t textBegin = IsUtf16(encoding) ? 2 : 0;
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
  change.bytes = IsUtf16(encoding) ? Utf16BytesOfUtf8(text, IsBigEndian(encoding)) : text;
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

}  // namespace tarnwick::profile
