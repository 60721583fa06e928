// Whether the display's OpenGL is drawn by the processor.
//
// WebKit composites pages with OpenGL. With a software renderer (Mesa's
// llvmpipe or softpipe, as on a virtual X server or a machine without a GPU)
// that compositing costs several times the CPU of plain painting, so the
// program turns hardware acceleration off there and leaves WebKit's default
// everywhere else. The renderer is read from a throw-away GL context on a
// throw-away window that is never shown (a GL context on the main window
// itself would change how GTK paints it).
#pragma once

#include <gdk/gdk.h>

namespace tarnwick::gtk {

// True when GL is drawn in software, or when there is no GL at all.
bool RendersInSoftware(GdkDisplay* display);

}  // namespace tarnwick::gtk
