// Whether an OpenGL renderer, known by the name its driver gives
// (GL_RENDERER), draws in software on the CPU.
#pragma once

#include <string_view>

namespace tarnwick::gtk {

// True for Mesa's software rasterizers (llvmpipe, softpipe, swrast, OpenSWR,
// "Software Rasterizer") and for a missing name: where no driver answers,
// WebKit cannot composite with OpenGL either.
bool IsSoftwareRenderer(std::string_view renderer);

}  // namespace tarnwick::gtk
