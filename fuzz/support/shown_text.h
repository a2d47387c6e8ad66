// A text as a failure message shows it: printable ASCII as it is, every
// other byte (and the backslash) as \xHH.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace fuzz_support {

inline std::string shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '\\') {
      out += c;
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
      out += buffer;
    }
  }
  return out;
}

}  // namespace fuzz_support
