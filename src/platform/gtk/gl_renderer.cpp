#include "platform/gtk/gl_renderer.h"

#include <epoxy/gl.h>

#include <cstring>
#include <memory>

#include "platform/gtk/gobject_ptr.h"

namespace tarnwick::gtk {
namespace {

constexpr const char* kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};

struct WindowDestroyer {
  void operator()(GdkWindow* window) const { gdk_window_destroy(window); }
};

// A small hidden window of the screen, only to hold the context.
std::unique_ptr<GdkWindow, WindowDestroyer> ProbeWindow(GdkDisplay* display) {
  GdkWindowAttr attributes{};
  attributes.width = 1;
  attributes.height = 1;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.window_type = GDK_WINDOW_TOPLEVEL;
  attributes.override_redirect = TRUE;
  GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
  return std::unique_ptr<GdkWindow, WindowDestroyer>(gdk_window_new(root, &attributes, GDK_WA_NOREDIR));
}

}  // namespace

bool RendersInSoftware(GdkDisplay* display) {
  const auto window = ProbeWindow(display);
  if (!window) return true;
  GError* error = nullptr;
  auto context = GObjectPtr<GdkGLContext>::Adopt(gdk_window_create_gl_context(window.get(), &error));
  if (!context || !gdk_gl_context_realize(context.get(), &error)) {
    g_clear_error(&error);
    return true;
  }
  gdk_gl_context_make_current(context.get());
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  bool software = renderer == nullptr;
  for (const char* name : kSoftwareRenderers) {
    if (renderer != nullptr && std::strstr(renderer, name) != nullptr) software = true;
  }
  gdk_gl_context_clear_current();
  context.reset();
  return software;
}

}  // namespace tarnwick::gtk
