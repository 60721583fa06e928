// A page that has locked the pointer stays on the screen when it is painted
// without compositing.
//
// WebKit's X11 pointer lock grabs the pointer on the X window of the view's
// GdkWindow. The view's GdkWindow is a client-side child of the top-level's
// until then; asking for its X window makes GDK give it a native X window of
// its own, for good. From then on, with the hardware-acceleration policy
// "never", WebKit's paint of its backing store (an image drawn with the
// SOURCE operator) leaves nothing on the screen: the view keeps showing the
// last frame before the lock, also after the lock ends and through later
// pages, until the window's size changes. A solid fill or a group drawn
// into the same X window does show.
//
// The view's own draw is therefore drawn into a group, which is then painted
// into the X window; only while the view's GdkWindow is native and the view
// paints without compositing. Views that never locked the pointer keep
// WebKit's paint as it is and cost nothing more.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::gtk {

// Listens to `view`'s draw for the rest of its life.
void KeepDrawingAfterPointerLock(WebKitWebView* view);

}  // namespace tarnwick::gtk
