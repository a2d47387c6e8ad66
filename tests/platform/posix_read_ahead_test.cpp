// The POSIX platform's own state: what the line reading of a pipe copies
// ahead is dropped by the process preparation at start-up, so that a run in
// the same process does not take a line by what an earlier run saw.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"

namespace {

#if defined(__linux__)
TEST(PosixReadAhead, ProcessPreparationDropsTheCopyOfAPipe) {
  platform::os_interface& os = platform::posix_os();
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  char got[16] = {};

  // The first line is taken; the copy made for it holds the second.
  ASSERT_EQ(::write(ends[1], "a\nb\n", 4), 4);
  auto part = os.read_line_part(ends[0], got, sizeof got);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(part.count)), "a\n");

  // Another reader takes the second line, and a longer one follows. A copy
  // kept from before would measure the next line by the line taken away.
  ASSERT_EQ(::read(ends[0], got, 2), 2);
  ASSERT_EQ(::write(ends[1], "ccc\n", 4), 4);
  os.prepare_process();
  part = os.read_line_part(ends[0], got, sizeof got);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(part.count)), "ccc\n");

  // The copy pipe, closed by the preparation, is made again when needed.
  ASSERT_EQ(::write(ends[1], "d\ne", 3), 3);
  part = os.read_line_part(ends[0], got, sizeof got);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(part.count)), "d\n");
  ::close(ends[0]);
  ::close(ends[1]);
}
#endif

}  // namespace
