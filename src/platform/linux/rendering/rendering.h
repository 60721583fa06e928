// How the program renders, chosen from what the machine's OpenGL really is.
//
// WebKit composites pages with OpenGL. Where that OpenGL is drawn in
// software (Mesa's llvmpipe: no GPU, or a GPU device without a 3D driver,
// such as a virtual GPU), compositing costs several cores for a simple
// canvas, against a fraction of one for plain painting. There the program
// paints without compositing; WebGL still works, drawn in software.
//
// Without a GPU render device OpenGL can only be software, which the device
// nodes tell at no cost. With one, the renderer's own name decides; asking
// for it loads the driver, some tens of milliseconds, so it is asked on a
// thread of its own while GTK starts and the window is made.
#pragma once

#include <thread>

namespace tarnwick::gtk {

class RenderingChoice {
 public:
  // Decides at once from the device nodes, and then sets up the process for
  // software rendering, or starts asking the driver on a thread of its own.
  // Before GTK is initialised, and after the last change to the environment
  // but for its own.
  RenderingChoice();
  ~RenderingChoice();
  RenderingChoice(const RenderingChoice&) = delete;
  RenderingChoice& operator=(const RenderingChoice&) = delete;

  // Whether OpenGL is drawn in software; waits for the driver's answer.
  bool Software();

 private:
  std::thread probe_;
  bool software_ = false;
};

}  // namespace tarnwick::gtk
