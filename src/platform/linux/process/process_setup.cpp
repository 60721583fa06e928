#include "platform/linux/process/process_setup.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/linux/glib/failure_log.h"

namespace tarnwick::gtk {
namespace {

// How long the program waits at exit for WebKit's processes to end.
constexpr gint64 kChildProcessesGrace = gint64{3} * G_USEC_PER_SEC;
constexpr gulong kChildProcessesPoll = 5000;

// Whether any child process of this one still runs (or awaits reaping).
bool HasChildProcesses() {
  g_autoptr(GDir) tasks = g_dir_open("/proc/self/task", 0, nullptr);
  if (tasks == nullptr) return false;
  while (const gchar* task = g_dir_read_name(tasks)) {
    const std::string path = std::string("/proc/self/task/") + task + "/children";
    g_autofree gchar* children = nullptr;
    if (g_file_get_contents(path.c_str(), &children, nullptr, nullptr) && children[0] != '\0') return true;
  }
  return false;
}

}  // namespace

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

void WaitForChildProcesses() {
  const gint64 deadline = g_get_monotonic_time() + kChildProcessesGrace;
  while (HasChildProcesses() && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(kChildProcessesPoll);
  }
}

}  // namespace tarnwick::gtk
