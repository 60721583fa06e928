#include "platform/linux/process/child_process_end.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/glib/glib_source.h"

namespace tarnwick::gtk {
namespace {

// How long the program waits at exit for WebKit's processes to end.
constexpr guint kGraceMs = 3000;
// How long a killed process may take to be gone: moments, unless the
// kernel holds it in an uninterruptible wait.
constexpr guint kKilledEndMs = 1000;

// One child process, watched through its pidfd.
class Child {
 public:
  explicit Child(pid_t pid) : descriptor_(::pidfd_open(pid, 0)) {}
  ~Child() {
    watch_.reset();
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Whether it still runs, as far as the program can tell; a child that
  // ended before it could be watched has ended.
  bool Running() const { return descriptor_ >= 0 && !ended_; }

  // Watches the child on the main context until it ends or Unwatch().
  void Watch() {
    if (Running()) watch_.reset(g_unix_fd_add(descriptor_, G_IO_IN, &Child::OnEnded, this));
  }
  void Unwatch() { watch_.reset(); }

  // The pidfd names this process alone, whatever pid it had.
  void Kill() {
    if (Running()) ::pidfd_send_signal(descriptor_, SIGKILL, nullptr, 0);
  }

  // Collects the exit of a child that ended, so that no zombie is left.
  void Reap() {
    if (descriptor_ < 0 || !ended_) return;
    siginfo_t info{};
    ::waitid(P_PIDFD, static_cast<id_t>(descriptor_), &info, WEXITED | WNOHANG);
  }

 private:
  static gboolean OnEnded(gint, GIOCondition, gpointer self) noexcept {
    auto* child = static_cast<Child*>(self);
    child->ended_ = true;
    child->watch_.Finished();
    return G_SOURCE_REMOVE;
  }

  int descriptor_;  // -1 when the child had ended already
  bool ended_ = false;
  GlibSource watch_;
};

using Children = std::vector<std::unique_ptr<Child>>;

// The child processes of every thread of this process.
Children ChildProcesses() {
  Children children;
  g_autoptr(GDir) tasks = g_dir_open("/proc/self/task", 0, nullptr);
  if (tasks == nullptr) return children;
  while (const gchar* task = g_dir_read_name(tasks)) {
    const std::string path = std::string("/proc/self/task/") + task + "/children";
    g_autofree gchar* list = nullptr;
    if (!g_file_get_contents(path.c_str(), &list, nullptr, nullptr)) continue;
    g_auto(GStrv) pids = g_strsplit_set(list, " \n", -1);
    for (gchar** pid = pids; *pid != nullptr; ++pid) {
      if (**pid != '\0') children.push_back(std::make_unique<Child>(static_cast<pid_t>(std::atoi(*pid))));
    }
  }
  return children;
}

bool AnyRunning(const Children& children) {
  for (const auto& child : children) {
    if (child->Running()) return true;
  }
  return false;
}

// Runs the main context until every child has ended or `limitMs` has passed.
void WaitForEnd(Children& children, guint limitMs) {
  struct Limit {
    bool reached = false;
    GlibSource source;
  } limit;
  limit.source.reset(g_timeout_add(
      limitMs,
      [](gpointer data) noexcept -> gboolean {
        auto* reached = static_cast<Limit*>(data);
        reached->reached = true;
        reached->source.Finished();
        return G_SOURCE_REMOVE;
      },
      &limit));
  for (auto& child : children) child->Watch();
  while (!limit.reached && AnyRunning(children)) g_main_context_iteration(nullptr, TRUE);
  for (auto& child : children) child->Unwatch();
}

}  // namespace

void EndChildProcesses() {
  Children children = ChildProcesses();
  WaitForEnd(children, kGraceMs);
  if (!AnyRunning(children)) return;
  for (auto& child : children) child->Kill();
  WaitForEnd(children, kKilledEndMs);
  for (auto& child : children) child->Reap();
}

}  // namespace tarnwick::gtk
