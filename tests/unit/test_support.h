// Shared pieces of the core's tests: a program on the in-memory platform.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "program/application.h"

#include "memory_platform.h"

namespace tarnwick::testing {

// The program created on the in-memory platform, up to its message loop.
struct Program {
  MemoryPlatform platform;
  std::unique_ptr<Application> app;

  // Creates MainWindow as start-up does; the calls made so far are cleared
  // when `clearCalls` is set, so that a test sees only what follows.
  void Start(bool clearCalls = true) {
    app = std::make_unique<Application>(platform);
    app->CreateMainWindow();
    if (clearCalls) platform.calls.clear();
  }
  void Store(const Text& key, const Text& value) {
    platform.settings.WriteItem("Tarnwick", key, value);
    platform.calls.clear();
  }
  const Text* Stored(const Text& key) const { return platform.StoredValue("Tarnwick", key); }
};

inline std::string MainRect(const std::string& geometry) { return "MoveWindow 0x101 " + geometry; }
inline std::string ViewRect(const std::string& geometry) { return "MoveWindow 0x103 " + geometry; }

}  // namespace tarnwick::testing

namespace tarnwick::testing {

// Names a parameterised case by its `name` field.
struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& testInfo) const {
    return testInfo.param.name;
  }
};

}  // namespace tarnwick::testing
