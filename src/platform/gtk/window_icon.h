// The program's icon, drawn with cairo at each size the window needs (16 and
// 32 pixels, with alpha): a rounded tile in deep teal with a white play
// triangle and an amber spark, Tarnwick's mark.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/gtk/gobject_ptr.h"

namespace tarnwick::gtk {

GObjectPtr<GdkPixbuf> DrawWindowIcon(int size);

}  // namespace tarnwick::gtk
