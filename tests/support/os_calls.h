// The calls of the process harness and the platform tests that POSIX leaves
// to each system: a pseudo-terminal, pipes made close-on-exec in one step, a
// pipe's buffer size, a device that is always full, and closing every
// descriptor above standard error in a child. The rest of the harness and those tests use POSIX
// calls only; each system has these in a file of its own (os_calls_linux.cpp).
#pragma once

#include <termios.h>

namespace test_support::os_calls {

// Opens a pseudo-terminal in `mode` with a window of `rows` by `columns`;
// both ends are close-on-exec. False, with errno set, on failure.
bool open_terminal(int& master, int& slave, const termios& mode, int rows, int columns);

// The same in the system's default mode and window size.
bool open_terminal(int& master, int& slave);

// A pipe whose two ends are close-on-exec. False, with errno set, on failure.
bool open_pipe(int ends[2]);

// A pipe in packet mode (each write one message, a read takes at most one)
// whose two ends are close-on-exec. False, with errno set, on failure.
bool open_message_pipe(int ends[2]);

// Shrinks the buffer of the pipe whose writing end is `writer` to its
// smallest size; the size it has then in bytes, or -1 when it is unknown.
int shrink_pipe(int writer);

// The buffer size in bytes of the pipe whose writing end is `writer`, or -1
// when it is unknown.
int pipe_size(int writer);

// A character device to which every write fails for want of room (Linux's
// full device).
const char* full_device();

// Closes every descriptor from `lowest` up. Safe between fork and exec.
void close_descriptors_from(int lowest);

}  // namespace test_support::os_calls
