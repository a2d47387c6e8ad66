// Facts of a POSIX system that the POSIX command rules use
// (rt/posix_command_family.cpp): the shell that runs a command, and the
// bound on the length of a path that its system calls take.
#pragma once

#include <limits.h>

#include <cstddef>

namespace platform {

// The shell run as "sh -c command" when no other interpreter is used.
inline constexpr char posix_shell[] = "/bin/sh";

// A path of this many bytes or more, its zero included, no system call takes.
#if defined(PATH_MAX)
inline constexpr std::size_t posix_path_limit = PATH_MAX;
#else
inline constexpr std::size_t posix_path_limit = 4096;
#endif

}  // namespace platform
