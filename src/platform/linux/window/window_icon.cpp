#include "platform/linux/window/window_icon.h"

#include <string>

namespace tarnwick::gtk {

GObjectPtr<GdkPixbuf> LoadWindowIcon(int size) {
  const std::string path = "/org/tarnwick/icons/tarnwick-" + std::to_string(size) + ".png";
  return GObjectPtr<GdkPixbuf>::Adopt(gdk_pixbuf_new_from_resource(path.c_str(), nullptr));
}

}  // namespace tarnwick::gtk
