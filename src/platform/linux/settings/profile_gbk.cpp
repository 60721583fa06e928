// The profile code's crossing between GBK and UTF-8 (profile/profile_gbk.h)
// on Linux: the backend's own, through iconv.
#include "profile/profile_gbk.h"

#include "platform/linux/glib/gbk_text.h"

namespace tarnwick::profile {

std::string Utf8FromGbk(std::string_view gbk) { return gtk::Utf8FromGbk(gbk); }

std::string GbkFromUtf8(std::string_view utf8) { return gtk::GbkFromUtf8(utf8); }

}  // namespace tarnwick::profile
