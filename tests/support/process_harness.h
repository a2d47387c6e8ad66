// Runs a built program as a child process with its standard descriptors
// connected as a test asks, and captures what it writes and how it ends.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test_support {

enum class stream_kind {
  file,       // a regular file (stdin: holding `input`; stdout/stderr: captured)
  pipe,       // a pipe (stdin: `input` written by the harness; stdout/stderr: captured)
  dev_null,   // /dev/null
  dev_full,   // a device that is always full (os_calls::full_device)
  read_only,  // stdout/stderr: a file opened for reading only
  directory,  // stdin: a directory opened for reading
  closed,     // the descriptor is not open in the child
  terminal,   // a pseudo-terminal made by the harness (stdin and stdout share it)
  // stdin only: input in messages, each piece (or the whole input) one
  // message: a pipe written in packet mode, a sequenced-packet socket.
  message_pipe,
  seqpacket_socket,
};

// How the pseudo-terminal hands typed bytes to the child.
enum class terminal_mode {
  line,    // line input on: each typed line arrives in one read
  cbreak,  // line input off, CR typed arrives as LF: keys arrive as typed
  raw,     // line input off, bytes as typed (CR stays CR)
};

struct process_request {
  std::string program;  // path of the executable
  std::vector<std::string> arguments;
  stream_kind stdin_kind = stream_kind::file;
  stream_kind stdout_kind = stream_kind::pipe;
  stream_kind stderr_kind = stream_kind::pipe;

  // Standard input. For a file or pipe, the content; for a terminal, the
  // bytes typed (in line mode each typed line arrives as one read and "\x04"
  // at the start of a line is the end-of-file key; signal keys are off, so
  // every other byte arrives as it is).
  std::string input;
  // For a pipe or a terminal: when not empty, written piece by piece instead
  // of `input`, with a short pause between pieces so that each can arrive in
  // its own read.
  std::vector<std::string> input_pieces;
  terminal_mode terminal = terminal_mode::line;
  // With line input off: -1 keeps VMIN 1 (a read waits for a key); 0 or more
  // sets VMIN 0 and VTIME to that many tenths of a second (a read may return
  // no byte).
  int terminal_polling_time = -1;
  // For a terminal: before this piece is typed, line input is switched off
  // (the raw mode) by the harness, as a caller would mid-dialogue; -1: never.
  int raw_from_piece = -1;

  // For a stdin pipe: the child's end does not block (O_NONBLOCK).
  bool nonblocking_stdin = false;
  // For a stdout pipe: the child's end does not block, and the harness is a
  // slow reader: the pipe is shrunk to its smallest size and filled before
  // the child starts, and the harness reads nothing for this long. The
  // filler is not part of `out`.
  double stdout_full_for_seconds = 0;
  // With stdout_full_for_seconds: after that time the harness closes its
  // reading end instead of reading (the child's writes then find the reader
  // gone while they wait for room).
  bool stdout_reader_closes = false;

  // Limits set in the child before it starts (-1: inherited). With a file-size
  // limit, SIGXFSZ is ignored, so that a write past it fails with EFBIG.
  long file_size_limit = -1;
  long open_files_limit = -1;

  // For a stdout pipe: the harness closes its reading end after this many
  // bytes (-1: reads to the end; 0: before the child starts).
  long close_stdout_after = -1;

  // Signals the child starts with ignored; all others are at their defaults.
  std::vector<int> ignored_signals;
  // Signals the child starts with blocked; none else is.
  std::vector<int> blocked_signals;

  std::map<std::string, std::string> set_environment;
  std::vector<std::string> unset_environment;
  std::string working_directory;  // empty: the test's own

  // When not empty: once this text has been captured from standard output
  // or standard error, SIGINT goes to the child's process group, as Ctrl-C
  // at a terminal sends it.
  std::string interrupt_when_seen;

  double timeout_seconds = 30;  // the child is killed after this
};

struct process_result {
  std::string out;  // bytes written to standard output (captured kinds only)
  std::string err;  // bytes written to standard error (captured kinds only)
  int status = -1;  // exit status, or -1 when the child did not exit normally
  bool timed_out = false;
  int signal = 0;  // the signal that ended the child, if any
};

// Runs the program as `request` says; never reads the test's own standard input.
process_result run_program(const process_request& request);

}  // namespace test_support
