// Runs a program as a child process with its standard descriptors set up as
// a test asks, and captures its output bytes and its exit status.
//
// The child's descriptors are always things the harness made: temporary
// files, pipes, device files, a directory or a pseudo-terminal. Pipes and the
// terminal are serviced in one poll loop, so standard output and standard
// error are read together and input is written as the child takes it.
#include "tests/support/process_harness.h"

#include "tests/support/os_calls.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace test_support {

namespace {

using clock_type = std::chrono::steady_clock;

// Pause between the pieces of a piecewise pipe input, long enough for the
// child to take each piece in a read of its own.
constexpr auto piece_pause = std::chrono::milliseconds(100);
// How long to keep draining output after the child has ended (a grandchild
// may still hold a descriptor).
constexpr auto drain_after_exit = std::chrono::seconds(2);

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("process harness: " + what + ": " + std::strerror(errno));
}

void close_descriptor(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

void set_nonblocking(int descriptor) {
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

// A temporary folder for the files of one run, removed afterwards.
class scratch_folder {
 public:
  scratch_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/alan_harness_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
    path_ = pattern;
  }
  ~scratch_folder() {
    for (const std::string& file : files_) ::unlink(file.c_str());
    ::rmdir((path_ + "/dir").c_str());
    ::rmdir(path_.c_str());
  }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  std::string file(const std::string& name) {
    files_.push_back(path_ + "/" + name);
    return files_.back();
  }
  std::string directory() {
    const std::string dir = path_ + "/dir";
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) fail("mkdir");
    return dir;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

std::string read_whole_file(const std::string& path) {
  std::string content;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return content;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(descriptor);
  return content;
}

void write_whole_file(const std::string& path, const std::string& content) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) fail("create " + path);
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(descriptor, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("write " + path);
    done += static_cast<std::size_t>(n);
  }
  ::close(descriptor);
}

int open_or_fail(const std::string& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
  if (descriptor < 0) fail("open " + path);
  return descriptor;
}

// The pseudo-terminal: echo and output processing off, no signal keys, no
// flow control, no erase or kill keys. In line mode line input is on and CR
// passes as it is; cbreak turns line input off and CR into LF; raw turns
// line input off and passes every byte.
termios terminal_settings(terminal_mode line_discipline, int polling_time) {
  struct termios mode;
  std::memset(&mode, 0, sizeof mode);
  mode.c_iflag = line_discipline == terminal_mode::cbreak ? ICRNL : 0;
  mode.c_oflag = 0;
  mode.c_cflag = CS8 | CREAD | CLOCAL;
  mode.c_lflag = line_discipline == terminal_mode::line ? ICANON : 0;
  for (cc_t& c : mode.c_cc) c = _POSIX_VDISABLE;
  mode.c_cc[VEOF] = 4;
  mode.c_cc[VMIN] = static_cast<cc_t>(polling_time < 0 ? 1 : 0);
  mode.c_cc[VTIME] = static_cast<cc_t>(polling_time < 0 ? 0 : polling_time);
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);
  return mode;
}

void open_terminal(int& master, int& slave, terminal_mode line_discipline, int polling_time) {
  const termios mode = terminal_settings(line_discipline, polling_time);
  if (!os_calls::open_terminal(master, slave, mode, 25, 80)) fail("open a pseudo-terminal");
}

// Shrinks a pipe to its smallest size and fills it; the bytes written.
std::size_t fill_pipe(int writer) {
  const int size = os_calls::shrink_pipe(writer);
  if (size <= 0) fail("pipe size");
  const std::string filler(static_cast<std::size_t>(size), 'f');
  set_nonblocking(writer);
  std::size_t done = 0;
  for (;;) {
    const ssize_t n = ::write(writer, filler.data(), filler.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == 0) fail("fill pipe");
  return done;
}

// One captured output channel of the poll loop.
struct capture {
  int descriptor = -1;
  std::string* into = nullptr;
  long limit = -1;  // close after this many bytes; -1 reads to the end
};

// The environment of the child: the test's own, with the run's changes.
std::vector<std::string> child_environment(const process_request& request) {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool dropped = request.set_environment.count(name) != 0;
    for (const std::string& unset : request.unset_environment) dropped = dropped || unset == name;
    if (!dropped) env.push_back(text);
  }
  for (const auto& [name, value] : request.set_environment) env.push_back(name + "=" + value);
  return env;
}

// SIGPIPE ignored in the test process while a run lasts, so that input
// written to a child that has stopped reading fails instead of killing the test.
class sigpipe_ignored {
 public:
  sigpipe_ignored() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~sigpipe_ignored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  sigpipe_ignored(const sigpipe_ignored&) = delete;
  sigpipe_ignored& operator=(const sigpipe_ignored&) = delete;

 private:
  struct sigaction previous_ = {};
};

// ALAN_TEST_WRAPPER, when set, is a command (its first word an absolute
// path) that every program is run under, e.g. a memory checker.
std::vector<std::string> wrapper_words() {
  std::vector<std::string> words;
  const char* wrapper = std::getenv("ALAN_TEST_WRAPPER");
  if (wrapper == nullptr) return words;
  std::string word;
  for (const char* p = wrapper;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return words;
}

// ALAN_TEST_PROGRAM, when set, is run in place of the built program (a file
// named alan_hesabi) wherever a request names it: as the program, or as an
// argument of a shell that runs it. The same tests then check another build.
std::string tested_program(const std::string& word) {
  const char* other = std::getenv("ALAN_TEST_PROGRAM");
  const std::size_t name = word.rfind('/') + 1;  // 0 when there is no slash
  if (other == nullptr || *other == '\0' ||
      word.compare(name, std::string::npos, "alan_hesabi") != 0) {
    return word;
  }
  return other;
}

}  // namespace

process_result run_program(const process_request& request) {
  process_result result;
  sigpipe_ignored no_sigpipe;
  scratch_folder scratch;

  // Descriptors for the child (index 0, 1, 2) and the parent's ends.
  int child_descriptor[3] = {-1, -1, -1};
  std::string out_file, err_file;
  int stdin_writer = -1;  // pipe input, written by the parent
  int out_reader = -1;    // stdout pipe
  int err_reader = -1;    // stderr pipe
  int master = -1, slave = -1;
  std::size_t filler = 0;  // bytes the harness put into the stdout pipe

  const stream_kind kinds[3] = {request.stdin_kind, request.stdout_kind, request.stderr_kind};
  for (int i = 0; i < 3; ++i) {
    if (kinds[i] == stream_kind::terminal && master < 0) {
      open_terminal(master, slave, request.terminal, request.terminal_polling_time);
    }
  }

  for (int i = 0; i < 3; ++i) {
    const bool input = i == 0;
    switch (kinds[i]) {
      case stream_kind::file:
        if (input) {
          const std::string path = scratch.file("stdin");
          write_whole_file(path, request.input);
          child_descriptor[i] = open_or_fail(path, O_RDONLY);
        } else {
          std::string& path = i == 1 ? out_file : err_file;
          path = scratch.file(i == 1 ? "stdout" : "stderr");
          child_descriptor[i] = open_or_fail(path, O_WRONLY | O_CREAT | O_TRUNC);
        }
        break;
      case stream_kind::pipe: {
        int ends[2];
        if (!os_calls::open_pipe(ends)) fail("pipe");
        if (input) {
          child_descriptor[i] = ends[0];
          stdin_writer = ends[1];
          if (request.nonblocking_stdin) set_nonblocking(ends[0]);
        } else {
          child_descriptor[i] = ends[1];
          (i == 1 ? out_reader : err_reader) = ends[0];
          // A reader gone before the child starts: its first write finds it so.
          if (i == 1 && request.close_stdout_after == 0) close_descriptor(out_reader);
          if (i == 1 && request.stdout_full_for_seconds > 0) {
            filler = fill_pipe(ends[1]);
            set_nonblocking(ends[1]);
          }
        }
        break;
      }
      case stream_kind::message_pipe:
      case stream_kind::seqpacket_socket: {
        if (!input) fail("messages are for standard input only");
        int ends[2];
        const bool made = kinds[i] == stream_kind::message_pipe
                              ? os_calls::open_message_pipe(ends)
                              : ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0;
        if (!made) fail("message pipe");
        child_descriptor[i] = ends[0];
        stdin_writer = ends[1];
        break;
      }
      case stream_kind::dev_null:
        child_descriptor[i] = open_or_fail("/dev/null", input ? O_RDONLY : O_WRONLY);
        break;
      case stream_kind::dev_full:
        child_descriptor[i] = open_or_fail(os_calls::full_device(), input ? O_RDONLY : O_WRONLY);
        break;
      case stream_kind::read_only: {
        const std::string path = scratch.file(i == 0 ? "stdin" : i == 1 ? "stdout" : "stderr");
        write_whole_file(path, input ? request.input : std::string());
        child_descriptor[i] = open_or_fail(path, O_RDONLY);
        break;
      }
      case stream_kind::directory:
        child_descriptor[i] = open_or_fail(scratch.directory(), O_RDONLY | O_DIRECTORY);
        break;
      case stream_kind::closed:
        child_descriptor[i] = -1;
        break;
      case stream_kind::terminal:
        child_descriptor[i] = slave;
        break;
    }
  }

  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are made.
  std::vector<std::string> argument_text = wrapper_words();
  argument_text.push_back(tested_program(request.program));
  for (const std::string& a : request.arguments) argument_text.push_back(tested_program(a));
  std::vector<char*> argv;
  for (std::string& a : argument_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = child_environment(request);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* work_dir =
      request.working_directory.empty() ? nullptr : request.working_directory.c_str();

  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    ::setsid();  // away from the test's own terminal
    // Move the sources out of the way first, in case one of them is 0, 1 or 2.
    int moved[3];
    for (int i = 0; i < 3; ++i) {
      moved[i] = child_descriptor[i] >= 0 ? ::fcntl(child_descriptor[i], F_DUPFD_CLOEXEC, 10) : -1;
    }
    for (int i = 0; i < 3; ++i) {
      if (moved[i] >= 0) {
        ::dup2(moved[i], i);
      } else {
        ::close(i);
      }
    }
    // Nothing else the test process holds reaches the child.
    os_calls::close_descriptors_from(3);
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGCHLD}) ::sigaction(sig, &dfl, nullptr);
    for (int sig : request.ignored_signals) ::signal(sig, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : request.blocked_signals) sigaddset(&blocked, sig);
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    if (request.file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(request.file_size_limit),
                         static_cast<rlim_t>(request.file_size_limit)};
      ::signal(SIGXFSZ, SIG_IGN);
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (request.open_files_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(request.open_files_limit),
                         static_cast<rlim_t>(request.open_files_limit)};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(126);
    }
    if (work_dir != nullptr && ::chdir(work_dir) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }

  // The parent keeps only its own ends.
  for (int i = 0; i < 3; ++i) {
    if (child_descriptor[i] >= 0 && child_descriptor[i] != slave) ::close(child_descriptor[i]);
  }
  close_descriptor(slave);

  // What is to be written to the child: pipe pieces, or typed terminal input.
  std::vector<std::string> pieces;
  int input_descriptor = -1;
  if (stdin_writer >= 0) {
    input_descriptor = stdin_writer;
    if (!request.input_pieces.empty()) {
      pieces = request.input_pieces;
    } else if (!request.input.empty()) {
      pieces.push_back(request.input);
    }
  } else if (request.stdin_kind == stream_kind::terminal) {
    input_descriptor = master;
    if (!request.input_pieces.empty()) {
      pieces = request.input_pieces;
    } else if (!request.input.empty()) {
      pieces.push_back(request.input);
    }
  }
  std::size_t piece = 0, piece_offset = 0;
  auto next_piece_at = clock_type::now();
  if (input_descriptor >= 0) set_nonblocking(input_descriptor);

  std::vector<capture> captures;
  if (out_reader >= 0) captures.push_back({out_reader, &result.out, request.close_stdout_after});
  if (err_reader >= 0) captures.push_back({err_reader, &result.err, -1});
  if (master >= 0) {
    // The terminal's output: what the child wrote to whichever of standard
    // output and standard error is the terminal.
    std::string* into = request.stdout_kind == stream_kind::terminal ? &result.out : &result.err;
    captures.push_back({master, into, -1});
  }
  // Closing the terminal's master also ends the typed input.
  auto close_capture = [&](capture& c) {
    if (c.descriptor == master) {
      if (input_descriptor == master) input_descriptor = -1;
      master = -1;
    }
    close_descriptor(c.descriptor);
  };
  for (capture& c : captures) {
    set_nonblocking(c.descriptor);
    if (c.limit == 0) close_capture(c);
  }

  const auto deadline = clock_type::now() + std::chrono::milliseconds(
                                                static_cast<long>(request.timeout_seconds * 1000));
  // A slow reader of standard output: nothing is read from it until then.
  const auto stdout_read_from =
      clock_type::now() +
      std::chrono::milliseconds(static_cast<long>(request.stdout_full_for_seconds * 1000));
  bool reaped = false;
  bool interrupted = false;
  int wait_status = 0;
  auto reaped_at = clock_type::now();

  for (;;) {
    if (!reaped) {
      const pid_t done = ::waitpid(pid, &wait_status, WNOHANG);
      if (done == pid) {
        reaped = true;
        reaped_at = clock_type::now();
      }
    }
    bool open_captures = false;
    for (const capture& c : captures) open_captures = open_captures || c.descriptor >= 0;
    const auto now = clock_type::now();
    if (reaped && (!open_captures || now - reaped_at > drain_after_exit)) break;
    // SIGINT to the child's process group, as Ctrl-C at its terminal sends
    // it, once the text has shown on either stream.
    if (!reaped && !interrupted && !request.interrupt_when_seen.empty() &&
        (result.out.find(request.interrupt_when_seen) != std::string::npos ||
         result.err.find(request.interrupt_when_seen) != std::string::npos)) {
      ::kill(-pid, SIGINT);
      interrupted = true;
    }
    if (now > deadline) {
      // The whole session the child leads, so that a pipeline it started
      // goes too.
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      result.timed_out = true;
      if (!reaped) {
        while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
        reaped = true;
      }
      break;
    }

    // Input: the current piece, once its time has come.
    const bool input_due = input_descriptor >= 0 && piece < pieces.size() && now >= next_piece_at;
    if (input_descriptor >= 0 && input_descriptor != master && piece >= pieces.size()) {
      close_descriptor(stdin_writer);  // all written: the child sees the end
      input_descriptor = -1;
    }

    // A reader that goes instead of reading: its end is closed once the
    // pipe has been full for its time.
    if (request.stdout_reader_closes && now >= stdout_read_from) {
      for (capture& c : captures) {
        if (c.descriptor >= 0 && c.descriptor == out_reader) close_capture(c);
      }
    }
    std::vector<pollfd> fds;
    for (const capture& c : captures) {
      if (c.descriptor >= 0 && (c.descriptor != out_reader || now >= stdout_read_from)) {
        fds.push_back({c.descriptor, POLLIN, 0});
      }
    }
    const bool input_shares_master = input_due && input_descriptor == master;
    if (input_due && !input_shares_master) fds.push_back({input_descriptor, POLLOUT, 0});
    for (pollfd& p : fds) {
      if (input_shares_master && p.fd == master) p.events |= POLLOUT;
    }
    const int ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), 20);
    if (ready < 0 && errno != EINTR) fail("poll");
    if (ready <= 0) continue;

    for (const pollfd& p : fds) {
      if ((p.revents & POLLOUT) != 0 && input_due && p.fd == input_descriptor) {
        if (input_descriptor == master && static_cast<int>(piece) == request.raw_from_piece &&
            piece_offset == 0) {
          // On a pseudo-terminal's master the mode set is the terminal's own.
          const termios raw = terminal_settings(terminal_mode::raw, -1);
          if (::tcsetattr(master, TCSANOW, &raw) != 0) fail("tcsetattr");
        }
        const std::string& text = pieces[piece];
        const ssize_t n =
            ::write(input_descriptor, text.data() + piece_offset, text.size() - piece_offset);
        if (n > 0) {
          piece_offset += static_cast<std::size_t>(n);
          if (piece_offset == text.size()) {
            ++piece;
            piece_offset = 0;
            next_piece_at = clock_type::now() + piece_pause;
          }
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
          piece = pieces.size();  // the child has gone: drop the rest
        }
      } else if ((p.revents & POLLERR) != 0 && p.fd == input_descriptor &&
                 input_descriptor != master) {
        piece = pieces.size();
      }
      if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      for (capture& c : captures) {
        if (c.descriptor != p.fd || c.descriptor < 0) continue;
        char chunk[4096];
        std::size_t want = sizeof chunk;
        if (c.limit >= 0) {
          want = std::min(want, static_cast<std::size_t>(c.limit) - c.into->size());
        }
        const ssize_t n = ::read(c.descriptor, chunk, want);
        if (n > 0) {
          c.into->append(chunk, static_cast<std::size_t>(n));
          if (c.limit >= 0 && static_cast<long>(c.into->size()) >= c.limit) close_capture(c);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          // End of the pipe, or EIO once the terminal's last user has gone.
          close_capture(c);
        }
      }
    }
  }

  for (capture& c : captures) close_descriptor(c.descriptor);
  close_descriptor(stdin_writer);
  close_descriptor(master);

  if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
  }
  result.out.erase(0, std::min(filler, result.out.size()));
  if (!out_file.empty()) result.out = read_whole_file(out_file);
  if (!err_file.empty()) result.err = read_whole_file(err_file);
  return result;
}

}  // namespace test_support
