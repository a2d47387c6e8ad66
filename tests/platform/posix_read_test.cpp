// The POSIX read loop over scripted system calls: a terminal with line input
// off and VMIN 0 whose wait says a key came, but whose next read finds none
// (another reader took it), ends the input after one wait instead of
// spinning; an interrupted read is made again.
#include "platform/posix_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using platform::transfer_error;
using platform::wait_result;

int reads = 0, waits = 0;

// No byte for the first ten reads, then "x": a loop that waits after every
// empty read would get the "x" at last.
ssize_t empty_reads_then_x(int, void* buffer, std::size_t) {
  if (++reads <= 10) return 0;
  std::memcpy(buffer, "x", 1);
  return 1;
}
bool keys(int) {
  return true;
}
wait_result key_came(int, bool) {
  ++waits;
  return wait_result::ready;
}

TEST(PosixReadLoop, EmptyReadAfterAWaitForAKeyIsTheEnd) {
  reads = waits = 0;
  char buffer[4];
  const platform::posix_read_calls calls{empty_reads_then_x, keys, key_came};
  const platform::transfer_result r =
      platform::posix_read_retrying(0, buffer, sizeof buffer, calls);
  EXPECT_EQ(r.error, transfer_error::end_of_input);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(waits, 1);
}

ssize_t interrupted_then_y(int, void* buffer, std::size_t) {
  if (++reads == 1) {
    errno = EINTR;
    return -1;
  }
  std::memcpy(buffer, "y", 1);
  return 1;
}
bool lines(int) {
  return false;
}

TEST(PosixReadLoop, InterruptedReadIsMadeAgain) {
  reads = waits = 0;
  char buffer[4];
  const platform::posix_read_calls calls{interrupted_then_y, lines, key_came};
  const platform::transfer_result r =
      platform::posix_read_retrying(0, buffer, sizeof buffer, calls);
  EXPECT_EQ(r.error, transfer_error::none);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(buffer[0], 'y');
  EXPECT_EQ(waits, 0);
}

}  // namespace
