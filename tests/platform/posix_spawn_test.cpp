// Starting a child process on POSIX and waiting for it, with real children:
// exit codes, the reasons a program cannot start, and the signal
// dispositions the child starts with.
#include "platform/posix_spawn.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/row_name.h"

namespace {

using platform::spawn_error;

struct spawn_case {
  const char* name;
  std::vector<const char*> argv;
  int exit_code;
  spawn_error error;
};

class ExitCodeOrStartFailure : public testing::TestWithParam<spawn_case> {};

TEST_P(ExitCodeOrStartFailure, Reported) {
  const spawn_case& r = GetParam();
  std::vector<const char*> argv = r.argv;
  argv.push_back(nullptr);
  const platform::spawn_result result = platform::posix_spawn_and_wait(argv[0], argv.data());
  EXPECT_EQ(result.exit_code, r.exit_code);
  EXPECT_EQ(result.error, r.error);
}

INSTANTIATE_TEST_SUITE_P(
    PosixSpawn, ExitCodeOrStartFailure,
    testing::Values(spawn_case{"Success", {"/bin/sh", "-c", "exit 0"}, 0, spawn_error::none},
                    spawn_case{"NonZeroExit", {"/bin/sh", "-c", "exit 3"}, 3, spawn_error::none},
                    spawn_case{"KilledBySignal",
                               {"/bin/sh", "-c", "kill -TERM $$"},
                               128 + SIGTERM,
                               spawn_error::none},
                    spawn_case{"Missing", {"/nonexistent/program"}, -1, spawn_error::not_found},
                    spawn_case{"NotADirectory", {"/bin/sh/x"}, -1, spawn_error::not_found},
                    spawn_case{"Directory", {"/"}, -1, spawn_error::access_denied}),
    test_support::row_name());

// The run-time ignores SIGPIPE for its own writes; the command must not
// inherit that, nor the SIGINT and SIGQUIT ignored during the wait.
TEST(PosixSpawn, ChildStartsWithDefaultSignals) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_pipe {};
  sigaction(SIGPIPE, &ignore, &old_pipe);
  char name[] = "/tmp/spawn_sigignXXXXXX";
  const int descriptor = mkstemp(name);
  ASSERT_GE(descriptor, 0);
  close(descriptor);
  // The probe writes the dispositions it started with; exec keeps them as
  // the shell got them.
  const std::string command =
      std::string("exec ") + TEST_PROGRAMS_DIR + "/signal_state_probe > " + name;
  const char* const argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  const platform::spawn_result result = platform::posix_spawn_and_wait("/bin/sh", argv);
  sigaction(SIGPIPE, &old_pipe, nullptr);

  std::ifstream in(name);
  std::string blocked_label, blocked, ignored_label, mask;
  in >> blocked_label >> blocked >> ignored_label >> mask;
  std::remove(name);
  EXPECT_EQ(result.error, spawn_error::none);
  ASSERT_EQ(ignored_label, "ignored");
  const unsigned long long ignored = std::stoull(mask, nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u);
  EXPECT_EQ(ignored & (1ull << (SIGINT - 1)), 0u);
  EXPECT_EQ(ignored & (1ull << (SIGQUIT - 1)), 0u);
  // The parent's own dispositions are back after the wait.
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);
}

// A parent that ignores SIGCHLD: the system would reap the child before the
// wait could take its status. The status is still taken, and the parent's
// own disposition is back afterwards.
TEST(PosixSpawn, ExitCodeTakenWhenTheParentIgnoresChildSignals) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_child {};
  sigaction(SIGCHLD, &ignore, &old_child);
  const char* const argv[] = {"/bin/sh", "-c", "exit 3", nullptr};
  const platform::spawn_result result = platform::posix_spawn_and_wait("/bin/sh", argv);
  struct sigaction now {};
  sigaction(SIGCHLD, nullptr, &now);
  sigaction(SIGCHLD, &old_child, nullptr);
  EXPECT_EQ(result.error, spawn_error::none);
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

// The parent blocks SIGCHLD only while it waits: its own mask, whatever it
// held, is back after the spawn.
TEST(PosixSpawn, ParentMaskRestoredAfterTheWait) {
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &usr1, &before);
  const char* const argv[] = {"/bin/sh", "-c", "exit 0", nullptr};
  const platform::spawn_result result = platform::posix_spawn_and_wait("/bin/sh", argv);
  sigset_t after;
  sigprocmask(SIG_SETMASK, &before, &after);
  EXPECT_EQ(result.error, spawn_error::none);
  EXPECT_EQ(sigismember(&after, SIGCHLD), 0);
  EXPECT_EQ(sigismember(&after, SIGUSR1), 1);
}

}  // namespace
