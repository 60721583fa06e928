// The event driver's checks: each prints one line, "ok NAME" or "FAIL NAME:
// got ..., expected ..." with the texts' bytes in hex, and counts the
// failures for the driver's exit code.
#pragma once

#include <string>

#include "text/text.h"

namespace tarnwick::e2e {

// The failures so far.
int Failures();

void Check(const char* name, const Text& actual, const Text& expected);
void CheckTrue(const char* name, bool condition);
// Wide texts, compared and shown as UTF-8.
void CheckWide(const char* name, const std::wstring& actual, const std::wstring& expected);

}  // namespace tarnwick::e2e
