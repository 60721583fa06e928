#include "platform/gtk/rendering.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tarnwick::gtk {
namespace {

// DRM render nodes (/dev/dri/renderD128, ...) belong to GPUs with a Mesa or
// vendor driver; NVIDIA's own driver may offer only /dev/nvidia0.
bool HasRenderNode() {
  if (access("/dev/nvidia0", F_OK) == 0) return true;
  DIR* devices = opendir("/dev/dri");
  if (devices == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(devices)) {
    if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
      found = true;
      break;
    }
  }
  closedir(devices);
  return found;
}

}  // namespace

bool RendersInSoftware() { return !HasRenderNode(); }

void PrepareRendering(bool software) {
  if (!software) return;
  // GTK's windows here are painted with cairo; GDK's OpenGL set-up would
  // only load the software renderer. Pages painted without compositing need
  // no GPU buffers either: WebKit's DMA-BUF renderer only delays the first
  // page, by some 150 ms here. A setting the user made wins.
  setenv("GDK_GL", "disable", 0);
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}

}  // namespace tarnwick::gtk
