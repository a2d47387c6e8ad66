// The name of a row of a parameterised test: the row's `name`, so that one
// row can be run alone with --gtest_filter=*/Name.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace test_support {

struct row_name {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

// A name spelt from a row's text, as names take letters and digits only:
// "-1.5E+3" is Minus1Point5EPlus3, other bytes are written in hexadecimal.
inline std::string spelt_name(std::string_view text) {
  std::string name;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
      name += c;
    } else if (c == '-') {
      name += "Minus";
    } else if (c == '+') {
      name += "Plus";
    } else if (c == '.') {
      name += "Point";
    } else if (c == ' ') {
      name += "Blank";
    } else if (c == ',') {
      name += "Comma";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "Byte%02X", u);
      name += hex;
    }
  }
  return name.empty() ? "Empty" : name;
}

// Rows named by their `text`.
struct text_row_name {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return spelt_name(row.param.text);
  }
};

}  // namespace test_support
