// The reading of lines from a pipe, FIFO or socket: lines cut from a copy of
// the descriptor's head, what was handed over taken later in one read.
#include "platform/posix_input_copy.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix_read.h"
#include "platform/posix_wait.h"

namespace platform {

namespace {

// As much as a pipe holds by default; a message longer than this (only a
// socket's can be) is refused rather than cut.
constexpr std::size_t copy_size = 65536;

// The copy's storage, mapped when a pipe or socket is first read: storage
// of this size in the program's image would be a mapping of its own at every
// start, also of the runs that never read one.
char* copy_bytes = nullptr;

// Whether the storage is there (mapped now if it was not). Without it a
// stream is read a byte at a time, as when no copy can be made, and input in
// messages is refused: a read of part of a message would lose the rest.
bool have_copy_storage() {
  if (copy_bytes != nullptr) return true;
  void* room =
      ::mmap(nullptr, copy_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return false;
  copy_bytes = static_cast<char*>(room);
  return true;
}

// The byte count through the last LF among the first n bytes (through the
// first when `first`), or n when none is there.
std::size_t through_lf(const char* bytes, std::size_t n, bool first) {
  if (first) {
    const void* lf = std::memchr(bytes, '\n', n);
    return lf == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) + 1;
  }
  for (std::size_t i = n; i > 0; --i) {
    if (bytes[i - 1] == '\n') return i;
  }
  return n;
}

bool same_file(const struct stat& st, dev_t device, ino_t inode) {
  return st.st_dev == device && st.st_ino == inode;
}

}  // namespace

void posix_input_copy::forget() {
  for (int& end : copy_pipe_) {
    if (end >= 0) ::close(end);
    end = -1;
  }
  copy_refused_ = false;
  descriptor_ = -1;
  start_ = end_ = 0;
  taken_ = false;
}

transfer_result posix_input_copy::read_lines(int descriptor, void* buffer, std::size_t count,
                                             bool one_line) {
  if (count == 0) return posix_read(descriptor, buffer, 0);
  if (descriptor != descriptor_ || start_ == end_) {
    switch (refresh(descriptor)) {
      case refresh_result::held:
        break;
      case refresh_result::end_of_input:
        return {0, transfer_error::end_of_input};
      case refresh_result::failed:
        return {-1, transfer_error::read_failed};
      case refresh_result::cannot:
        // Nothing can be looked at without taking it: one byte at a time.
        return posix_read(descriptor, buffer, 1);
    }
  }
  const char* next = copy_bytes + start_;
  const std::size_t n = through_lf(next, std::min(end_ - start_, count), one_line);
  std::memcpy(buffer, next, n);
  start_ += n;
  return {static_cast<long>(n), transfer_error::none};
}

void posix_input_copy::unread(int descriptor, std::size_t count) {
  if (descriptor == descriptor_ && count <= start_) start_ -= count;
}

void posix_input_copy::take_used() {
  struct stat st;
  settle(descriptor_ >= 0 && ::fstat(descriptor_, &st) == 0 && same_file(st, device_, inode_));
}

void posix_input_copy::settle(bool still_there) {
  if (still_there && !taken_ && start_ > 0) {
    if (source_ == copy_source::stream_pipe && start_ < end_ && head_is_one_message(descriptor_)) {
      // Part of one message was used: the message is taken whole.
      posix_read(descriptor_, copy_bytes, copy_size);
    } else {
      // Exactly what was handed over, in one read: the bytes are there,
      // unless another reader took them, and then no more is taken.
      posix_read(descriptor_, copy_bytes, start_);
    }
  }
  descriptor_ = -1;
  start_ = end_ = 0;
  taken_ = false;
}

posix_input_copy::refresh_result posix_input_copy::refresh(int descriptor) {
  struct stat st;
  const bool known = ::fstat(descriptor, &st) == 0;
  if (descriptor == descriptor_) {
    // Nothing is owed to another file put on the descriptor since (dup2).
    settle(known && same_file(st, device_, inode_));
  } else {
    take_used();
  }
  if (!known) return refresh_result::cannot;
  descriptor_ = descriptor;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  refresh_result got = refresh_result::cannot;
  if (S_ISFIFO(st.st_mode)) {
    got = copy_pipe(descriptor);
  } else if (S_ISSOCK(st.st_mode)) {
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &length) == 0) {
      if (type == SOCK_STREAM) got = peek_socket(descriptor);
      if (type == SOCK_DGRAM || type == SOCK_SEQPACKET) got = take_message(descriptor);
    }
  }
  if (got != refresh_result::held) descriptor_ = -1;
  return got;
}

bool posix_input_copy::make_copy_pipe() {
  if (copy_pipe_[0] >= 0) return true;
  if (copy_refused_) return false;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    copy_refused_ = true;
    return false;
  }
  // The standard descriptors' numbers stay free for what they mean: an end
  // given one of them (standard output closed, say) moves above them.
  for (int& end : ends) {
    if (end > 2) continue;
    const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, 3);
    ::close(end);
    end = moved;
  }
  if (ends[0] < 0 || ends[1] < 0) {
    for (int end : ends) {
      if (end >= 0) ::close(end);
    }
    copy_refused_ = true;
    return false;
  }
  copy_pipe_[0] = ends[0];
  copy_pipe_[1] = ends[1];
  return true;
}

void posix_input_copy::drain_copy_pipe() {
  while (::read(copy_pipe_[0], copy_bytes, copy_size) > 0 || errno == EINTR) {
  }
}

#if defined(__linux__)
posix_input_copy::refresh_result posix_input_copy::copy_pipe(int descriptor) {
  if (!have_copy_storage() || !make_copy_pipe()) return refresh_result::cannot;
  for (;;) {
    const ssize_t n = ::tee(descriptor, copy_pipe_[1], copy_size, 0);
    if (n > 0) {
      const ssize_t copied = ::read(copy_pipe_[0], copy_bytes, static_cast<std::size_t>(n));
      if (copied == n) {
        source_ = copy_source::stream_pipe;
        start_ = 0;
        end_ = static_cast<std::size_t>(n);
        taken_ = false;
        return refresh_result::held;
      }
      drain_copy_pipe();
      if (copied <= 0) return refresh_result::cannot;
      // A read of the copy ends at the end of a message: the pipe is written
      // in packet mode, and a read takes exactly one message, whole.
      const transfer_result message = posix_read(descriptor, copy_bytes, copy_size);
      if (message.count <= 0) {
        return message.error == transfer_error::end_of_input ? refresh_result::end_of_input
                                                             : refresh_result::failed;
      }
      source_ = copy_source::messages;
      start_ = 0;
      end_ = static_cast<std::size_t>(message.count);
      taken_ = true;
      return refresh_result::held;
    }
    if (n == 0) return refresh_result::end_of_input;
    if (retry_after_failure(descriptor, false)) continue;
    return refresh_result::cannot;
  }
}

// Whether the pipe's head is one message of end_ bytes, the whole copy: a
// copy of it read but for its last byte leaves nothing (the kernel drops the
// rest of a message), where bytes written as a stream leave that byte.
bool posix_input_copy::head_is_one_message(int descriptor) {
  if (end_ < 2 || copy_pipe_[0] < 0) return false;
  const ssize_t n = ::tee(descriptor, copy_pipe_[1], end_, SPLICE_F_NONBLOCK);
  if (n < 2) {
    drain_copy_pipe();
    return false;
  }
  const ssize_t got = ::read(copy_pipe_[0], copy_bytes, static_cast<std::size_t>(n - 1));
  int left = 0;
  const bool message = got < n - 1 || (::ioctl(copy_pipe_[0], FIONREAD, &left) == 0 && left == 0);
  drain_copy_pipe();
  return message;
}
#else
// Without tee a pipe cannot be looked at without taking it.
posix_input_copy::refresh_result posix_input_copy::copy_pipe(int) {
  return refresh_result::cannot;
}
bool posix_input_copy::head_is_one_message(int) {
  return false;
}
#endif

posix_input_copy::refresh_result posix_input_copy::peek_socket(int descriptor) {
  if (!have_copy_storage()) return refresh_result::cannot;
  for (;;) {
    const ssize_t n = ::recv(descriptor, copy_bytes, copy_size, MSG_PEEK);
    if (n > 0) {
      source_ = copy_source::stream_socket;
      start_ = 0;
      end_ = static_cast<std::size_t>(n);
      taken_ = false;
      return refresh_result::held;
    }
    if (n == 0) return refresh_result::end_of_input;
    if (retry_after_failure(descriptor, false)) continue;
    return refresh_result::cannot;
  }
}

// A datagram or sequenced-packet socket: the next message, whole; its size
// is learned without taking it.
posix_input_copy::refresh_result posix_input_copy::take_message(int descriptor) {
  if (!have_copy_storage()) return refresh_result::failed;
  for (;;) {
    const ssize_t size = ::recv(descriptor, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    if (size > 0) {
      if (static_cast<std::size_t>(size) > copy_size) return refresh_result::failed;
      const ssize_t n = ::recv(descriptor, copy_bytes, static_cast<std::size_t>(size), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n != size) return refresh_result::failed;
      source_ = copy_source::messages;
      start_ = 0;
      end_ = static_cast<std::size_t>(n);
      taken_ = true;
      return refresh_result::held;
    }
    if (size == 0) return refresh_result::end_of_input;
    if (retry_after_failure(descriptor, false)) continue;
    return refresh_result::cannot;
  }
}

}  // namespace platform
