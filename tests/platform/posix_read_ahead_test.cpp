// The POSIX reading of lines from pipes and sockets, cut from a copy of the
// descriptor's head: what a later reader gets, input in messages, another
// pipe put on the descriptor, the copy's own pipe refused, and the state the
// process preparation sets afresh.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"

namespace {

#if defined(__linux__)
platform::os_interface& os() {
  return platform::posix_os();
}

struct descriptor_pair {
  int ends[2] = {-1, -1};
  ~descriptor_pair() {
    for (int end : ends) {
      if (end >= 0) ::close(end);
    }
  }
};

std::string line_part(int descriptor, std::size_t room = 64) {
  char got[64];
  const auto part = os().read_line_part(descriptor, got, room);
  return part.count > 0 ? std::string(got, static_cast<std::size_t>(part.count)) : "<none>";
}

std::string lines(int descriptor, std::size_t room = 64) {
  char got[64];
  const auto part = os().read_lines(descriptor, got, room);
  return part.count > 0 ? std::string(got, static_cast<std::size_t>(part.count)) : "<none>";
}

// What is left in a pipe or socket: everything it holds now.
std::string left_in(int descriptor) {
  char got[256];
  const int flags = ::fcntl(descriptor, F_GETFL);
  ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
  std::string all;
  for (ssize_t n; (n = ::read(descriptor, got, sizeof got)) > 0;) {
    all.append(got, static_cast<std::size_t>(n));
  }
  ::fcntl(descriptor, F_SETFL, flags);
  return all;
}

class PosixReadAhead : public testing::Test {
 protected:
  void SetUp() override { os().prepare_process(); }
  void TearDown() override { os().prepare_process(); }
};

TEST_F(PosixReadAhead, LinesThroughTheLastLineEndThatFitsAndNoPartOfALineAfterThem) {
  descriptor_pair p;
  ASSERT_EQ(::pipe2(p.ends, O_CLOEXEC), 0);
  ASSERT_EQ(::write(p.ends[1], "ab\ncd\nef", 8), 8);
  EXPECT_EQ(lines(p.ends[0], 5), "ab\n");  // "cd\n" does not fit
  EXPECT_EQ(lines(p.ends[0]), "cd\n");     // "ef" has no line end yet
  EXPECT_EQ(lines(p.ends[0]), "ef");       // a line that goes on: its part
  ASSERT_EQ(::write(p.ends[1], "gh\nij\n", 6), 6);
  EXPECT_EQ(lines(p.ends[0]), "gh\nij\n");
}

TEST_F(PosixReadAhead, WhatIsGivenBackIsReadAgainAndStaysForTheNextReader) {
  descriptor_pair p;
  ASSERT_EQ(::pipe2(p.ends, O_CLOEXEC), 0);
  ASSERT_EQ(::write(p.ends[1], "a\nbb\nccc\n", 9), 9);
  EXPECT_EQ(lines(p.ends[0]), "a\nbb\nccc\n");
  os().unread_input(p.ends[0], 7);  // only "a\n" was used
  EXPECT_EQ(lines(p.ends[0], 3), "bb\n");
  os().unread_input(p.ends[0], 3);  // nor "bb\n"
  os().take_used_input();
  EXPECT_EQ(left_in(p.ends[0]), "bb\nccc\n");
}

TEST_F(PosixReadAhead, NothingIsTakenBeforeItIsUsedUp) {
  descriptor_pair p;
  ASSERT_EQ(::pipe2(p.ends, O_CLOEXEC), 0);
  ASSERT_EQ(::write(p.ends[1], "a\nb\n", 4), 4);
  EXPECT_EQ(line_part(p.ends[0]), "a\n");
  // The copy is used up: the next line needs a new one, and what was handed
  // over is taken first, so the new copy starts after it.
  EXPECT_EQ(line_part(p.ends[0]), "b\n");
  ASSERT_EQ(::write(p.ends[1], "c\n", 2), 2);
  EXPECT_EQ(line_part(p.ends[0]), "c\n");
  os().take_used_input();
  ASSERT_EQ(::write(p.ends[1], "d\n", 2), 2);
  EXPECT_EQ(left_in(p.ends[0]), "d\n");
}

// A pipe written in packet mode: a read that takes part of a message drops
// the rest of it. No byte is lost: a message is taken whole and its lines
// handed over from the copy.
TEST_F(PosixReadAhead, PacketPipeMessagesAreTakenWhole) {
  descriptor_pair p;
  ASSERT_EQ(::pipe2(p.ends, O_CLOEXEC | O_DIRECT), 0);
  ASSERT_EQ(::write(p.ends[1], "3,4,90\n2,3,60\n", 14), 14);
  ASSERT_EQ(::write(p.ends[1], "x\ny\n", 4), 4);
  EXPECT_EQ(line_part(p.ends[0]), "3,4,90\n");
  EXPECT_EQ(line_part(p.ends[0]), "2,3,60\n");
  EXPECT_EQ(line_part(p.ends[0]), "x\n");
  EXPECT_EQ(line_part(p.ends[0]), "y\n");
}

// One message alone in the pipe, of which a line was used: taking what was
// used takes the whole message, and the next message is whole.
TEST_F(PosixReadAhead, PacketPipePartlyUsedMessageIsTakenWhole) {
  descriptor_pair p;
  ASSERT_EQ(::pipe2(p.ends, O_CLOEXEC | O_DIRECT), 0);
  ASSERT_EQ(::write(p.ends[1], "a\nb\n", 4), 4);
  EXPECT_EQ(line_part(p.ends[0]), "a\n");
  os().take_used_input();
  ASSERT_EQ(::write(p.ends[1], "cc\n", 3), 3);
  EXPECT_EQ(line_part(p.ends[0]), "cc\n");
}

TEST_F(PosixReadAhead, SequencedPacketMessagesAreTakenWhole) {
  descriptor_pair p;
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, p.ends), 0);
  ASSERT_EQ(::send(p.ends[1], "a\nbb\n", 5, 0), 5);
  ASSERT_EQ(::send(p.ends[1], "c\n", 2, 0), 2);
  EXPECT_EQ(line_part(p.ends[0]), "a\n");
  EXPECT_EQ(line_part(p.ends[0]), "bb\n");
  EXPECT_EQ(line_part(p.ends[0]), "c\n");
  ::close(p.ends[1]);
  p.ends[1] = -1;
  char got[4];
  EXPECT_EQ(os().read_line_part(p.ends[0], got, sizeof got).error,
            platform::transfer_error::end_of_input);
}

TEST_F(PosixReadAhead, MessageLongerThanTheCopyIsRefusedNotCut) {
  descriptor_pair p;
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, p.ends), 0);
  const int room = 1 << 20;
  ASSERT_EQ(::setsockopt(p.ends[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room), 0);
  const std::string big(70000, 'x');
  ASSERT_EQ(::send(p.ends[1], big.data(), big.size(), 0), static_cast<ssize_t>(big.size()));
  char got[64];
  EXPECT_EQ(os().read_line_part(p.ends[0], got, sizeof got).error,
            platform::transfer_error::read_failed);
}

// Another pipe put on the descriptor between two reads: the copy and what is
// owed are of the pipe that was there, and nothing is taken from the new one.
TEST_F(PosixReadAhead, AnotherPipeOnTheDescriptorIsReadAfresh) {
  descriptor_pair first, second;
  ASSERT_EQ(::pipe2(first.ends, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(second.ends, O_CLOEXEC), 0);
  ASSERT_EQ(::write(first.ends[1], "a\n", 2), 2);
  EXPECT_EQ(line_part(first.ends[0]), "a\n");
  ASSERT_EQ(::write(second.ends[1], "cc\n", 3), 3);
  ASSERT_GE(::dup3(second.ends[0], first.ends[0], O_CLOEXEC), 0);
  EXPECT_EQ(line_part(first.ends[0]), "cc\n");
}

// The copy's own pipe cannot be made (no descriptor left): lines are read a
// byte at a time, and a fresh start tries the copy again.
TEST_F(PosixReadAhead, RefusedCopyPipeIsTriedAgainAfterAFreshStart) {
  descriptor_pair p;
  ASSERT_EQ(::pipe2(p.ends, O_CLOEXEC), 0);
  ASSERT_EQ(::write(p.ends[1], "ab\ncd\n", 6), 6);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowest_free = ::dup(0) >= 0 ? ::fcntl(0, F_DUPFD, 0) : -1;
  ASSERT_GE(lowest_free, 0);
  ::close(lowest_free);
  ::close(lowest_free - 1);  // the dup(0) just above: the lowest free again
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest_free - 1);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  const std::string refused = line_part(p.ends[0]);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(refused, "a");
  os().prepare_process();
  EXPECT_EQ(line_part(p.ends[0]), "b\n");  // a whole line again
  EXPECT_EQ(line_part(p.ends[0]), "cd\n");
}

// The preparation drops the copy: a copy kept from before would hand over a
// line that another reader has taken since.
TEST_F(PosixReadAhead, ProcessPreparationDropsTheCopyOfAPipe) {
  descriptor_pair p;
  ASSERT_EQ(::pipe2(p.ends, O_CLOEXEC), 0);
  ASSERT_EQ(::write(p.ends[1], "a\nb\n", 4), 4);
  EXPECT_EQ(line_part(p.ends[0]), "a\n");
  EXPECT_EQ(left_in(p.ends[0]), "a\nb\n");  // nothing was taken yet
  ASSERT_EQ(::write(p.ends[1], "ccc\n", 4), 4);
  os().prepare_process();
  EXPECT_EQ(line_part(p.ends[0]), "ccc\n");
  // The copy pipe, closed by the preparation, is made again when needed.
  ASSERT_EQ(::write(p.ends[1], "d\ne", 3), 3);
  EXPECT_EQ(line_part(p.ends[0]), "d\n");
}
#endif

}  // namespace
