// The reading of lines from a pipe, FIFO or socket on POSIX
// (posix_input_copy.cpp).
//
// Lines are cut from a copy of the bytes at the head of the descriptor that
// the program holds, made without taking them (tee(2) into a pipe of the
// program's own, or a peek of a socket); what was handed over is taken from
// the descriptor later, in one read of exactly its count, when the copy is
// used up and before a command starts or the process ends (take_used). So a
// later reader of the descriptor sees exactly the bytes after the last line
// handed over, whatever the writer's split, at the cost of a few system
// calls per copy instead of per line. Input in messages (a pipe written in
// packet mode, a datagram or sequenced-packet socket) is taken a whole
// message at a time, as the kernel drops what a read leaves of a message.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "platform/platform.h"

namespace platform {

class posix_input_copy {
 public:
  // As a new process has it: nothing held, the copy pipe closed, the copy to
  // be tried again.
  void forget();

  // Up to `count` bytes of the descriptor's next lines: whole lines through
  // the last LF within `count` of what is held, or through the first LF when
  // `one_line`; a part of the first line when it does not end within them.
  // Where no copy can be had, one byte, taken at once.
  transfer_result read_lines(int descriptor, void* buffer, std::size_t count, bool one_line);

  // The last `count` bytes handed over were not used: the next read hands
  // them over again, and a later reader of the descriptor gets them.
  void unread(int descriptor, std::size_t count);

  // Takes from the descriptor what was handed over and not yet taken, and
  // drops the copy.
  void take_used();

 private:
  enum class copy_source : unsigned char { stream_pipe, stream_socket, messages };
  enum class refresh_result : unsigned char { held, end_of_input, failed, cannot };

  // Takes what was handed over when the descriptor still holds the file the
  // copy was made of (`still_there`), and drops the copy.
  void settle(bool still_there);
  refresh_result refresh(int descriptor);
  refresh_result copy_pipe(int descriptor);
  refresh_result peek_socket(int descriptor);
  refresh_result take_message(int descriptor);
  bool make_copy_pipe();
  void drain_copy_pipe();
  bool head_is_one_message(int descriptor);

  // The descriptor held, and the file behind it when the copy was made: a
  // different file on the same descriptor (dup2) is not the one the copy is
  // of, and nothing is taken from it.
  int descriptor_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  copy_source source_ = copy_source::stream_pipe;
  // bytes_[start_, end_) is held and not yet handed over. For a copy,
  // bytes_[0, start_) was handed over and is still in the descriptor; for
  // messages everything held was taken already.
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool taken_ = false;
  int copy_pipe_[2] = {-1, -1};  // the program's own pipe, made at the first copy
  bool copy_refused_ = false;    // it could not be made: lines are read a byte at a time
};

}  // namespace platform
