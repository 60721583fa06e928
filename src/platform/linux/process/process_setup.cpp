#include "platform/linux/process/process_setup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/linux/glib/failure_log.h"

namespace tarnwick::gtk {

std::string ProgramFolder() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string program(path, static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : program.substr(0, slash);
}

void ChangeToProgramFolder() {
  const std::string folder = ProgramFolder();
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) DebugErrno("chdir", folder.c_str(), errno);
}

void KeepAccessibilityOff() {
  // Before any thread starts (GtkPlatform::SetUpProcess).
  setenv("NO_AT_BRIDGE", "1", 0);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace tarnwick::gtk
