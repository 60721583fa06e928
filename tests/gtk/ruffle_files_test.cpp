#include "platform/linux/flash/ruffle_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarnwick::gtk {
namespace {

// The folder as installed, with what else a folder could hold.
const RuffleFiles kFolder({"ruffle.js", "core.ruffle.c80159b526e567babaf5.js", "72a20ef1c0b8ceb37720.wasm",
                           "LICENSE_MIT", "README.md", ".integrity", "ruffle.js.map", ".hidden.js"});

TEST(RuffleFiles, ServeOnlyTheFolderOwnScriptsAndWebAssembly) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"/ruffle.js", "ruffle.js"},
      {"/core.ruffle.c80159b526e567babaf5.js", "core.ruffle.c80159b526e567babaf5.js"},
      {"/72a20ef1c0b8ceb37720.wasm", "72a20ef1c0b8ceb37720.wasm"},
      // No listing, nothing but the served files.
      {"", std::nullopt},
      {"/", std::nullopt},
      {"/LICENSE_MIT", std::nullopt},
      {"/README.md", std::nullopt},
      {"/.integrity", std::nullopt},
      {"/ruffle.js.map", std::nullopt},
      {"/.hidden.js", std::nullopt},
      {"/missing.js", std::nullopt},
      // Nothing outside the folder, however it is spelt.
      {"/../ruffle.js", std::nullopt},
      {"/./ruffle.js", std::nullopt},
      {"//ruffle.js", std::nullopt},
      {"/%2e%2e/ruffle.js", std::nullopt},
      {"/..%2fruffle.js", std::nullopt},
      {"/%72uffle.js", std::nullopt},
      {"/../../etc/passwd", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"ruffle.js", std::nullopt},
      {"/ruffle.js/", std::nullopt},
      {"/sub/ruffle.js", std::nullopt},
      {"/ruffle.js\\..\\x", std::nullopt},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(kFolder.FileFor(path), expected) << path;
}

TEST(RuffleFiles, ContentTypesLetWebAssemblyStream) {
  EXPECT_EQ(RuffleContentType("ruffle.js"), "text/javascript");
  EXPECT_EQ(RuffleContentType("826bb0938097485a2c9d.wasm"), "application/wasm");
  EXPECT_EQ(RuffleContentType(".js"), std::nullopt);
  EXPECT_EQ(RuffleContentType("LICENSE_APACHE"), std::nullopt);
  EXPECT_EQ(RuffleContentType("a/b.js"), std::nullopt);
}

}  // namespace
}  // namespace tarnwick::gtk
