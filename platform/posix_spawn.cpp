// Starting a child process on POSIX and waiting for it, the way system()
// does (fork and exec): SIGINT and SIGQUIT ignored and SIGCHLD blocked in the parent while it
// waits, the child started with the parent's signal mask and those signals
// back at their defaults.
#include "platform/posix_spawn.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <initializer_list>

extern char** environ;

namespace platform {

namespace {

spawn_error classify(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return spawn_error::not_found;
    case EACCES:
    case EPERM:
      return spawn_error::access_denied;
    default:
      return spawn_error::other;
  }
}

}  // namespace

spawn_result posix_spawn_and_wait(const char* program, const char* const argv[]) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {};
  struct sigaction old_quit {};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  sigset_t block;
  sigset_t old_mask;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  sigprocmask(SIG_BLOCK, &block, &old_mask);

  // The child gets the parent's original mask. SIGINT and SIGQUIT return to
  // their defaults unless the parent itself had them ignored; SIGPIPE, which
  // the run-time ignores for its own writes, is reset as well, so that the
  // command's pipelines behave as they would from a shell.
  sigset_t defaults;
  sigemptyset(&defaults);
  if (old_int.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);

  spawn_result result{-1, spawn_error::other};
  // The child reports a failed exec through a pipe that closes on a
  // successful one, so that a missing or refused program is told apart from
  // a program that ran and failed.
  int report[2];
  if (pipe2(report, O_CLOEXEC) == 0) {
    const pid_t child = fork();
    if (child == 0) {
      close(report[0]);
      struct sigaction default_action {};
      default_action.sa_handler = SIG_DFL;
      sigemptyset(&default_action.sa_mask);
      for (const int signal_number : {SIGINT, SIGQUIT, SIGPIPE}) {
        if (sigismember(&defaults, signal_number) == 1) {
          sigaction(signal_number, &default_action, nullptr);
        }
      }
      sigprocmask(SIG_SETMASK, &old_mask, nullptr);
      // execve takes the vector without const, but does not change it.
      execve(program, const_cast<char* const*>(argv), environ);
      const int exec_error = errno;
      ssize_t ignored = write(report[1], &exec_error, sizeof exec_error);
      (void)ignored;
      _exit(127);
    }
    close(report[1]);
    if (child > 0) {
      int exec_error = 0;
      ssize_t got;
      do {
        got = read(report[0], &exec_error, sizeof exec_error);
      } while (got < 0 && errno == EINTR);
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(child, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (got == static_cast<ssize_t>(sizeof exec_error)) {
        result.error = classify(exec_error);
      } else if (waited == child) {
        result.error = spawn_error::none;
        if (WIFEXITED(status)) {
          result.exit_code = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
          result.exit_code = 128 + WTERMSIG(status);  // as a shell reports it
        } else {
          result.exit_code = 0;
        }
      }
    }
    close(report[0]);
  }

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return result;
}

}  // namespace platform
