// Starting a child process on POSIX and waiting for it, the way system()
// does: SIGINT and SIGQUIT ignored and SIGCHLD blocked in the parent while it
// waits, SIGCHLD at its default so that the wait takes the child's status, the
// child started with the parent's signal mask and those signals (and SIGPIPE)
// back at their defaults.
//
// The child is made with vfork: it borrows the parent's memory until it
// executes the program, so a failed exec is reported through a variable of
// the parent's, and no descriptor is needed (a pipe for the report would fail
// under a low open-file limit, and the command would not run). While the
// child borrows the memory, the parent is suspended and every signal is
// blocked; the child sets its dispositions and mask, then only executes or
// ends.
#include "platform/posix_spawn.h"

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
// file system before any child exists. The child reports them as well, but
// not where vfork is carried out as fork (as a memory checker does): the
// child's report then stays in its own copy of the memory, and a failed exec
// looks like a program that ran.
spawn_error check_program_file(const char* program) {
  struct stat st;
  if (stat(program, &st) != 0) return classify(errno);
  if (S_ISDIR(st.st_mode)) return spawn_error::access_denied;
  if (access(program, X_OK) != 0) return classify(errno);
  return spawn_error::none;
}

// The highest signal number the dispositions are reset for (Linux has 64).
constexpr int last_signal = 64;

// In the child, on the parent's memory: every caught signal back to its
// default (a handler must not run on the borrowed stack, and exec would reset
// it anyway), the signals in `defaults` too, then the mask `mask`, then the
// program. Only system calls are made; a failed exec leaves its error number
// in `exec_error` for the parent.
[[noreturn]] void become_program(const char* program, const char* const argv[],
                                 const sigset_t& defaults, const sigset_t& mask,
                                 volatile int& exec_error) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int signal_number = 1; signal_number <= last_signal; ++signal_number) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    const bool caught = current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
    if (caught || sigismember(&defaults, signal_number) == 1) {
      sigaction(signal_number, &default_action, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  execve(program, const_cast<char* const*>(argv), environ);
  exec_error = errno;
  _exit(127);
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);  // as a shell reports it
  return 0;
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
  } else {
    // Every signal stays blocked from before vfork until the child has reset
    // its handlers; the parent's mask is back as soon as vfork returns.
    sigset_t all;
    sigfillset(&all);
    sigset_t waiting_mask;
    sigprocmask(SIG_SETMASK, &all, &waiting_mask);
    volatile int exec_error = 0;
    const pid_t child = vfork();
    if (child == 0) become_program(program, argv, defaults, old_mask, exec_error);
    sigprocmask(SIG_SETMASK, &waiting_mask, nullptr);
    if (child < 0) {
      result.error = classify(errno);
    } else if (exec_error != 0) {
      // The child has ended without running the program; its status is
      // taken so that it leaves no zombie.
      result.error = classify(exec_error);
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    } else {
      // The program has started: whatever the wait finds, it ran, and it is
      // never started again.
      result.error = spawn_error::none;
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(child, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited == child) result.exit_code = exit_code_of(status);
    }
  }

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigaction(SIGCHLD, &old_child, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return result;
}

}  // namespace platform
