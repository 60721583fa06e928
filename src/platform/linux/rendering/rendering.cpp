#include "platform/linux/rendering/rendering.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/glib/failure_log.h"
#include "platform/linux/rendering/renderer_name.h"

namespace tarnwick::gtk {
namespace {

// DRM render nodes (/dev/dri/renderD128, ...) belong to GPU devices with a
// kernel driver; NVIDIA's own driver may offer only /dev/nvidia0.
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

// The GL_RENDERER of an OpenGL ES context without a surface, as WebKit would
// get; empty when no driver gives one. The environment (LIBGL_ALWAYS_SOFTWARE,
// GALLIUM_DRIVER) applies here as it does for WebKit. The display stays
// initialised, so that the driver stays loaded for WebKit, which sets up
// OpenGL in this process too.
std::string RendererName() {
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getDisplay == nullptr) return {};
  EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    g_debug("eglInitialize of the surfaceless display: EGL error 0x%x", static_cast<unsigned>(eglGetError()));
    return {};
  }
  std::string name;
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  if (eglBindAPI(EGL_OPENGL_ES_API)) {
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context != EGL_NO_CONTEXT) {
      if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) name = renderer;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      eglDestroyContext(display, context);
    }
  }
  eglReleaseThread();
  return name;
}

// Sets up the process for painting without compositing.
void PrepareSoftwareRendering() {
  // Pages painted without compositing need no GPU buffers: WebKit's DMA-BUF
  // renderer only holds memory then. Nor does the program's own process
  // need OpenGL: GTK paints its windows with cairo, and naming no render
  // device keeps WebKit from loading the software renderer here just to look
  // for one (it stays in the web process, for WebGL). A setting the user made
  // wins.
  // The only thread still: the choice calls this before any other starts.
  setenv("GDK_GL", "disable", 0);                           // NOLINT(concurrency-mt-unsafe)
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);         // NOLINT(concurrency-mt-unsafe)
  setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null", 0);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace

RenderingChoice::RenderingChoice() {
  if (!HasRenderNode()) {
    software_ = true;
    // Still the only thread: the environment may be changed.
    PrepareSoftwareRendering();
    return;
  }
  probe_ = std::thread([this] { software_ = IsSoftwareRenderer(RendererName()); });
}

RenderingChoice::~RenderingChoice() {
  if (probe_.joinable()) probe_.join();
}

bool RenderingChoice::Software() {
  if (probe_.joinable()) probe_.join();
  return software_;
}

}  // namespace tarnwick::gtk
