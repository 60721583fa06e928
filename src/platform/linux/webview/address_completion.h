// What the address bar of a browser makes of a typed address.
//
// The program hands its stored address to the browser unchanged, and the
// browser decides what to show: an empty address is a blank page, an address
// with a known scheme goes as it is, an absolute file path becomes a file
// URI, and anything else (example.com, 127.0.0.1:8080/game, localhost:8761)
// is taken for a web address. Schemes are recognised from a fixed list, not
// by the presence of a colon: "localhost:8761/x" has the syntax of a URI with
// the scheme "localhost".
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::gtk {

// The URI to load for a typed address (UTF-8).
std::string CompleteAddress(std::string_view typed);

// Whether the browser shows `uri` itself: http, https, file, data, blob and
// about. A browser hands any other scheme (mailto:, tel:, irc:, a made-up
// one) to another program, or shows that it cannot; the program has neither
// to offer, so such an address never replaces a page.
bool IsWebAddress(std::string_view uri);

}  // namespace tarnwick::gtk
