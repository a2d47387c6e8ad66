// A stand-in command interpreter for the process tests of the pause: it
// ignores its arguments and writes the signals (1 to 31) it started with
// blocked and ignored, as masks in hex where signal n is bit n - 1, so that
// the test sees the state the program hands to its command unchanged by any
// shell.
#include <signal.h>

#include <cstdio>

int main() {
  sigset_t blocked;
  sigprocmask(SIG_SETMASK, nullptr, &blocked);
  unsigned long blocked_bits = 0;
  unsigned long ignored_bits = 0;
  for (int sig = 1; sig < 32; ++sig) {
    struct sigaction action {};
    sigaction(sig, nullptr, &action);
    if (sigismember(&blocked, sig) == 1) blocked_bits |= 1ul << (sig - 1);
    if (action.sa_handler == SIG_IGN) ignored_bits |= 1ul << (sig - 1);
  }
  std::printf("blocked %08lx ignored %08lx\n", blocked_bits, ignored_bits);
  return 0;
}
