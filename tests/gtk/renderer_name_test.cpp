#include "platform/linux/rendering/renderer_name.h"

#include <gtest/gtest.h>

namespace tarnwick::gtk {
namespace {

struct RendererCase {
  const char* renderer;
  bool software;
};

// Names as Mesa's and the vendors' drivers give them.
constexpr RendererCase kRenderers[] = {
    {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
    {"softpipe", true},
    {"Software Rasterizer", true},
    {"SWR (LLVM 11.0.1, 256 bits)", true},
    {"", true},
    {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
    {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
    {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
    {"virgl (Mesa Intel(R) UHD Graphics 620 (KBL GT2))", false},
    {"SVGA3D; build: RELEASE;  LLVM;", false},
};

TEST(RendererName, SoftwareRasterizersAreToldFromGpus) {
  for (const RendererCase& c : kRenderers) {
    EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
  }
}

}  // namespace
}  // namespace tarnwick::gtk
