// One row of a command-interpreter table: what the fake platform holds
// (environment, files, failing programs) and what the runner must do with it
// (attribute queries, programs started, the last command line and argument
// vector, the result).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "rt/process_state.h"
#include "tests/support/fake_os.h"

namespace test_support {

using strings = std::vector<std::string>;

struct command_case {
  const char* name;
  std::optional<std::string> comspec;
  std::optional<std::string> path;
  std::uint16_t version_info;
  std::set<std::string> existing;  // files the attribute query finds: windows, or posix PATH search
  std::set<std::string> denied;    // starting these fails with access denied
  std::set<std::string> other;     // starting these fails for another reason
  std::map<std::string, int> exit;  // exit codes other than 0
  strings queries;                  // attribute queries, in order (windows)
  strings started;                  // programs handed to the platform, in order
  std::string command_line;         // of the last program started
  strings argv;                     // of the last program started
  int result;
  std::set<std::string> plain = {};  // files that exist but are no program files (posix)
};

inline std::ostream& operator<<(std::ostream& out, const command_case& c) {
  return out << c.name;
}

// Sets up the fake for one case; the spawn hook answers from the case's sets.
inline void prepare(fake_os& fake, const command_case& c, platform::command_family family) {
  fake.commands = family;
  if (c.comspec) fake.environment["ComSpec"] = *c.comspec;  // the name is matched without case
  if (c.path) fake.environment["PATH"] = *c.path;
  fake.existing_files = c.existing;
  fake.plain_files = c.plain;
  fake.spawn_hook = [&c, family](const fake_os::spawn_call& call) -> platform::spawn_result {
    if (c.denied.count(call.program)) return {-1, platform::spawn_error::access_denied};
    if (c.other.count(call.program)) return {-1, platform::spawn_error::other};
    if (family == platform::command_family::posix && !c.existing.count(call.program)) {
      return {-1, platform::spawn_error::not_found};
    }
    const auto code = c.exit.find(call.program);
    return {code == c.exit.end() ? 0 : code->second, platform::spawn_error::none};
  };
  rt::process_globals().os_version_info = c.version_info;
}

inline void check(const fake_os& fake, const command_case& c, int result, bool windows) {
  EXPECT_EQ(result, c.result);
  if (windows) {
    EXPECT_EQ(fake.attribute_queries, c.queries);
  }
  strings started;
  for (const auto& call : fake.spawns) started.push_back(call.program);
  EXPECT_EQ(started, c.started);
  if (!fake.spawns.empty()) {
    EXPECT_EQ(fake.spawns.back().command_line, c.command_line);
    EXPECT_EQ(fake.spawns.back().argv, c.argv);
  }
}

inline std::string case_name(const testing::TestParamInfo<command_case>& row) {
  return row.param.name;
}
}  // namespace test_support
