// Program start below both command families, reached through each family: the
// limit of the argument block.
#include "rt/program_start.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "rt/posix_command_family.h"
#include "rt/windows_command_family.h"
#include "tests/support/fake_os.h"

namespace {

using platform::command_family;
using platform::spawn_error;
using test_support::fake_os;

// The argument block (each argument and its zero byte, plus two) must stay
// under 32767 bytes; at the limit nothing is started. Both names take 10 + 1
// bytes, "/c" 3, the command its length + 1, and 2 more: 32749 characters
// make 32766 bytes, 32750 reach the limit.
class ArgumentBlockLimit : public testing::TestWithParam<std::tuple<command_family, std::size_t>> {
};

TEST_P(ArgumentBlockLimit, StartsBelowItOnly) {
  const auto& [family, length] = GetParam();
  fake_os fake;
  test_support::installed_os scope(fake);
  fake.commands = family;
  fake.existing_files = {"C:\\cmd.exe"};
  const std::string command(length, 'a');
  const char* program = family == command_family::windows ? "C:\\cmd.exe" : "/opt/x/csh";
  const char* const arguments[] = {program, "/c", command.c_str(), nullptr};
  spawn_error error = spawn_error::none;
  const int result = family == command_family::windows
                         ? rt::windows_start_program(program, arguments, error)
                         : rt::posix_start_program(program, arguments, error);
  if (length == 32749) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fake.spawns.size(), 1u);
  } else {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, spawn_error::other);
    EXPECT_TRUE(fake.spawns.empty());
  }
}

// Named as Windows_Command32749.
INSTANTIATE_TEST_SUITE_P(
    ProgramStart, ArgumentBlockLimit,
    testing::Combine(testing::Values(command_family::windows, command_family::posix),
                     testing::Values(std::size_t{32749}, std::size_t{32750})),
    [](const testing::TestParamInfo<std::tuple<command_family, std::size_t>>& row) {
      return std::string(std::get<0>(row.param) == command_family::windows ? "Windows" : "Posix") +
             "_Command" + std::to_string(std::get<1>(row.param));
    });

}  // namespace
