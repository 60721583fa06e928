#include "app/fatal_error.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick {
namespace {

FatalErrorReporter* fatalErrorReporter = nullptr;

}  // namespace

Text FatalErrorText(const Text& error) { return Text("运行时出错!\r\n\r\n错误信息：") + error + "\r\n"; }

Text AllocationFailureError(std::size_t bytes) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "分配 %d 字节内存失败!", static_cast<int>(bytes));
  return buffer;
}

void SetFatalErrorReporter(FatalErrorReporter* reporter) { fatalErrorReporter = reporter; }

void FailAllocation(std::size_t bytes) {
  // Whatever memory is left goes to telling the user; the process ends here.
  static bool failing = false;
  if (!failing) {
    failing = true;
    try {
      const Text text = FatalErrorText(AllocationFailureError(bytes));
      if (fatalErrorReporter != nullptr) {
        fatalErrorReporter->ReportFatalError(text);
      } else {
        std::fputs(text.c_str(), stderr);
      }
    } catch (...) {
      std::fputs("out of memory\n", stderr);
    }
  }
  std::_Exit(-1);
}

}  // namespace tarnwick
