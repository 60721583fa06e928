// The program's window icon at each size the window needs (16 and 32 pixels,
// with alpha), rendered from the one artwork in packaging/ and compiled into
// the program as GResources, so the window has it before anything is installed.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/linux/glib/gobject_ptr.h"

namespace tarnwick::gtk {

GObjectPtr<GdkPixbuf> LoadWindowIcon(int size);

}  // namespace tarnwick::gtk
