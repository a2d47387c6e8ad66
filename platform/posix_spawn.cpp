// Starting a child process on POSIX and waiting for it, the way system()
// does, with posix_spawn: SIGINT and SIGQUIT ignored and SIGCHLD blocked in
// the parent while it waits, SIGCHLD at its default so that the wait takes the
// child's status, the child started with the parent's signal mask and those
// signals (and SIGPIPE) back at their defaults.
#include "platform/posix_spawn.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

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

// The reasons exec would give for a file that cannot be executed, asked of the
// file system before any child exists. posix_spawn reports them as well, but
// not where the spawned child is run as a copy of the process (as a memory
// checker does), whose failed exec then looks like a program that ran.
spawn_error check_program_file(const char* program) {
  struct stat st;
  if (stat(program, &st) != 0) return classify(errno);
  if (S_ISDIR(st.st_mode)) return spawn_error::access_denied;
  if (access(program, X_OK) != 0) return classify(errno);
  return spawn_error::none;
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

  // An ignored SIGCHLD would let the system reap the child, and the wait
  // would then find no status to take: it is at its default while the child
  // runs (the child starts so as well).
  struct sigaction child_default {};
  child_default.sa_handler = SIG_DFL;
  sigemptyset(&child_default.sa_mask);
  struct sigaction old_child {};

  sigset_t block;
  sigset_t old_mask;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  sigprocmask(SIG_BLOCK, &block, &old_mask);
  sigaction(SIGCHLD, &child_default, &old_child);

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
  const spawn_error unusable = check_program_file(program);
  if (unusable != spawn_error::none) {
    result.error = unusable;
  } else if (posix_spawnattr_t attributes; posix_spawnattr_init(&attributes) == 0) {
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &old_mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // posix_spawn reports a failed exec as its result, so a missing or
    // refused program is told apart from one that ran and failed, without
    // a descriptor of its own.
    pid_t child = -1;
    const int start_error =
        posix_spawn(&child, program, nullptr, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (start_error != 0) {
      result.error = classify(start_error);
    } else {
      // The program has started: whatever the wait finds, it ran, and it is
      // never started again.
      result.error = spawn_error::none;
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(child, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited == child) {
        if (WIFEXITED(status)) {
          result.exit_code = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
          result.exit_code = 128 + WTERMSIG(status);  // as a shell reports it
        } else {
          result.exit_code = 0;
        }
      }
    }
  }

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigaction(SIGCHLD, &old_child, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return result;
}

}  // namespace platform
