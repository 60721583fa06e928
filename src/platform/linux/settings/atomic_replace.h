// Replacing a file so that a crash, a kill or a full disk never leaves a
// half-written one: the new content goes into a temporary file beside it,
// named "<name>.tmp-<process id>-<number>" and created with the file's final
// mode (never readable by more than the file will be), is flushed to the
// disk and renamed over the file; then the folder is flushed, so that the
// rename itself is on disk. Temporary files of that pattern whose process no
// longer runs were left by a kill; each replace that succeeds removes them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::gtk {

// Replaces the file at `path` (not a link) with `contents`, the new file
// having `mode`, or a new file's mode (0666 less the umask) when there is
// none. False when it cannot be done; the file is then as it was.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents, std::optional<mode_t> mode);

// The same with the new content written by `write`, a piece at a time, into
// the sink it is given; false from `write` or from the sink leaves the file
// as it was.
bool ReplaceFileAtomically(const std::string& path,
                           const std::function<bool(const std::function<bool(std::string_view)>& sink)>& write,
                           std::optional<mode_t> mode);

// A new temporary file beside `path`, open for writing, with exactly `mode`
// (or a new file's) from its creation on; its path goes into
// `temporaryPath`. -1 on failure.
int CreateTemporaryFileBeside(const std::string& path, std::optional<mode_t> mode, std::string& temporaryPath);

}  // namespace tarnwick::gtk
