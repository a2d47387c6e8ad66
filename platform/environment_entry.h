// Reading one entry of an environment block.
#pragma once

#include <cctype>
#include <cstddef>

namespace platform {

// The value of `entry` ("NAME=value") when its name is `name`, the names
// compared without regard to case; nullptr otherwise.
inline const char* value_if_named(const char* entry, const char* name) {
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    const unsigned char a = static_cast<unsigned char>(entry[i]);
    const unsigned char b = static_cast<unsigned char>(name[i]);
    if (a == '\0' || a == '=' || std::toupper(a) != std::toupper(b)) return nullptr;
  }
  return entry[i] == '=' ? entry + i + 1 : nullptr;
}

}  // namespace platform
