// The text of the fatal error message box, and the exit after it.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace tarnwick {

inline constexpr char kFatalErrorTitle[] = "错误";
inline constexpr char kWindowCreationFailure[] = "载入启动窗口失败";

// "运行时出错!", two CR LF, "错误信息：", the error, CR LF.
Text FatalErrorText(const Text& error);
// The error of an allocation that failed: "分配 %d 字节内存失败!".
Text AllocationFailureError(std::size_t bytes);

// Whoever shows the fatal message box for a failed allocation; without one
// the text goes to standard error.
class FatalErrorReporter {
 public:
  virtual void ReportFatalError(const Text& text) = 0;

 protected:
  ~FatalErrorReporter() = default;
};
void SetFatalErrorReporter(FatalErrorReporter* reporter);
// Shows the fatal message box for a failed allocation and ends the process
// with exit code -1.
[[noreturn]] void FailAllocation(std::size_t bytes);

}  // namespace tarnwick
