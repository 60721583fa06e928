#include "platform/linux/rendering/renderer_name.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tarnwick::gtk {
namespace {

// Parts of the names Mesa's software rasterizers give. A GPU's name may
// mention LLVM too (radeonsi compiles its shaders with it), so "llvm" alone
// says nothing.
constexpr std::string_view kSoftwareNames[] = {"llvmpipe", "softpipe", "swr", "software"};

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
  if (renderer.empty()) return true;
  const std::string name = Lowercase(renderer);
  return std::any_of(std::begin(kSoftwareNames), std::end(kSoftwareNames),
                     [&](std::string_view part) { return name.find(part) != std::string::npos; });
}

}  // namespace tarnwick::gtk
