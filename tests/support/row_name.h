// The name of a row of a parameterised test: the row's `name`, so that one
// row can be run alone with --gtest_filter=*/Name.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

struct row_name {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

}  // namespace test_support
