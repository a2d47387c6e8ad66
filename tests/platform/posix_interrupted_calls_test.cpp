// System calls of the POSIX platform at their rare answers: a read and the
// wait for a child interrupted by a signal whose handler does not ask for
// restarts (no SA_RESTART) go on, and where poll cannot be used a descriptor
// beyond what a select set holds is refused, not written past the set.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/posix_spawn.h"

namespace {

using platform::transfer_error;

volatile sig_atomic_t alarms = 0;

void count_alarm(int) {
  alarms = alarms + 1;
}

// SIGALRM every 20 ms for the scope, caught by a handler installed without
// SA_RESTART, so that a slow system call is interrupted with EINTR.
class interrupting_timer {
 public:
  interrupting_timer() {
    struct sigaction action {};
    action.sa_handler = count_alarm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, &previous_);
    alarms = 0;
    const itimerval every{{0, 20000}, {0, 20000}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~interrupting_timer() {
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous_, nullptr);
  }
  interrupting_timer(const interrupting_timer&) = delete;
  interrupting_timer& operator=(const interrupting_timer&) = delete;

 private:
  struct sigaction previous_ {};
};

TEST(PosixInterrupted, ReadOfAnEmptyPipeGoesOnUntilTheWriterWrites) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  // The writer thread never takes the timer's signal: it starts with SIGALRM
  // blocked, and only the reading thread unblocks it.
  sigset_t alarm_only;
  sigemptyset(&alarm_only);
  sigaddset(&alarm_only, SIGALRM);
  ::pthread_sigmask(SIG_BLOCK, &alarm_only, nullptr);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(::write(ends[1], "x", 1), 1);
  });
  ::pthread_sigmask(SIG_UNBLOCK, &alarm_only, nullptr);
  char got[4] = {};
  platform::transfer_result r{};
  int interruptions = 0;
  {
    interrupting_timer timer;
    r = platform::posix_os().read(ends[0], got, sizeof got);
    interruptions = alarms;
  }
  writer.join();
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_GT(interruptions, 0);
  EXPECT_EQ(r.error, transfer_error::none);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(got[0], 'x');
}

TEST(PosixInterrupted, WaitForTheChildGoesOnAndTakesItsStatus) {
  const char* const argv[] = {"/bin/sh", "-c", "sleep 0.3; exit 3", nullptr};
  platform::spawn_result result{};
  int interruptions = 0;
  {
    interrupting_timer timer;
    result = platform::posix_spawn_and_wait("/bin/sh", argv);
    interruptions = alarms;
  }
  EXPECT_GT(interruptions, 0);
  EXPECT_EQ(result.error, platform::spawn_error::none);
  EXPECT_EQ(result.exit_code, 3);
}

// A descriptor that does not block, numbered FD_SETSIZE, with an open-file
// limit of 0 (poll refuses to look at more descriptors than the limit).
TEST(PosixWait, DescriptorBeyondASelectSetIsRefusedWherePollCannotBeUsed) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max <= FD_SETSIZE) {
    GTEST_SKIP() << "the hard open-file limit leaves no descriptor " << FD_SETSIZE;
  }
  rlimit room = saved;
  room.rlim_cur = FD_SETSIZE + 1;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &room), 0);
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  ASSERT_EQ(::dup3(ends[0], FD_SETSIZE, O_CLOEXEC), FD_SETSIZE);
  // One call before the limit: a sanitizer that checks the object of a
  // virtual call needs a descriptor the first time it sees one.
  EXPECT_EQ(platform::posix_os().kind_of(FD_SETSIZE), platform::descriptor_kind::pipe);
  rlimit none = saved;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  char got[4];
  const platform::transfer_result r = platform::posix_os().read(FD_SETSIZE, got, sizeof got);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  ::close(FD_SETSIZE);
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_EQ(r.error, transfer_error::read_failed);
}

}  // namespace
