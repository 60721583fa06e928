// How the program renders, chosen from what the machine offers before GTK
// and WebKit start.
//
// WebKit composites pages with OpenGL. Without a GPU, Mesa draws that
// OpenGL in software (llvmpipe), and compositing then costs several cores
// for a simple canvas, against a fraction of one for plain painting. So
// where the machine has no GPU render device, the program paints without
// compositing (WebGL still works, drawn in software) and keeps GTK from
// setting up OpenGL it would never use; with a GPU it leaves WebKit's
// default. The machine is read from its device nodes: no GL context is made,
// which would load the whole software renderer just to ask its name.
#pragma once

namespace tarnwick::gtk {

// True when no GPU render device exists, so that OpenGL can only be drawn in
// software.
bool RendersInSoftware();

// Sets up the process for that choice; before GTK is initialised.
void PrepareRendering(bool software);

}  // namespace tarnwick::gtk
