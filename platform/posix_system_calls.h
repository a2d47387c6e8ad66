// The two system calls the dialogue makes most, write and fstat. On 64-bit
// x86 Linux they are made directly: a run makes 33 writes and 3 fstats, and
// the C library's wrappers (a cancellation point, the error number through
// the thread pointer) cost 30 (write) and 90 (fstat) instructions a call.
// Elsewhere the C library's. Both fail as the C library's do: -1 and
// errno set.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

#if defined(__linux__) && defined(__x86_64__) && !defined(__ILP32__)

namespace detail {

inline long system_call3(long number, long a, long b, long c) {
  long result;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(number), "D"(a), "S"(b), "d"(c)
                   : "rcx", "r11", "memory");
  return result;
}

// A kernel result from -4095 to -1 is an error number.
inline long failed_with(long result) {
  if (result < 0 && result > -4096) {
    errno = static_cast<int>(-result);
    return -1;
  }
  return result;
}

}  // namespace detail

inline ssize_t system_write(int descriptor, const void* bytes, std::size_t count) {
  constexpr long write_call = 1;
  return detail::failed_with(detail::system_call3(
      write_call, descriptor, reinterpret_cast<long>(bytes), static_cast<long>(count)));
}

// x86-64's struct stat is the kernel's own.
inline int system_fstat(int descriptor, struct stat* status) {
  constexpr long fstat_call = 5;
  return static_cast<int>(detail::failed_with(
      detail::system_call3(fstat_call, descriptor, reinterpret_cast<long>(status), 0)));
}

#else

inline ssize_t system_write(int descriptor, const void* bytes, std::size_t count) {
  return ::write(descriptor, bytes, count);
}

inline int system_fstat(int descriptor, struct stat* status) {
  return ::fstat(descriptor, status);
}

#endif

}  // namespace platform
