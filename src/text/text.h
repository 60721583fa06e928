// Text: a byte string in the ANSI code page (GBK on Linux), the form of
// every text the program keeps, shows and stores. An absent text is the
// empty string.
#pragma once

#include <string>

namespace tarnwick {

using Text = std::string;

}  // namespace tarnwick
