// Waiting for a descriptor that does not block: poll, and select where poll
// cannot be used.
#include "platform/posix_wait.h"

#include <poll.h>
#include <sys/select.h>

#include <cerrno>

namespace platform {

namespace {

// Waits with select, for when poll refuses the call. A descriptor beyond
// what a select set holds cannot be waited for.
wait_result select_until_ready(int descriptor, bool for_writing) {
  if (descriptor < 0 || descriptor >= FD_SETSIZE) return wait_result::failed;
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(descriptor, &set);
    const int n = for_writing ? ::select(descriptor + 1, nullptr, &set, nullptr, nullptr)
                              : ::select(descriptor + 1, &set, nullptr, nullptr, nullptr);
    if (n > 0) return wait_result::ready;
    if (n < 0 && errno != EINTR) return wait_result::failed;
  }
}

}  // namespace

bool would_block(int error_number) {
  return error_number == EAGAIN || error_number == EWOULDBLOCK;
}

wait_result wait_until_ready(int descriptor, bool for_writing) {
  const short events = for_writing ? POLLOUT : POLLIN;
  pollfd entry{descriptor, events, 0};
  for (;;) {
    if (::poll(&entry, 1, -1) >= 0) {
      if ((entry.revents & events) != 0) return wait_result::ready;
      if ((entry.revents & (POLLHUP | POLLERR)) != 0) return wait_result::hung_up;
      return wait_result::failed;  // POLLNVAL
    }
    if (errno == EINVAL) return select_until_ready(descriptor, for_writing);
    if (errno != EINTR) return wait_result::failed;
  }
}

bool retry_after_failure(int descriptor, bool for_writing) {
  if (errno == EINTR) return true;
  return would_block(errno) && wait_until_ready(descriptor, for_writing) != wait_result::failed;
}

}  // namespace platform
