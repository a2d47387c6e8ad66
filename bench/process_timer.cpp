// Times whole runs of two programs on the same redirected input, in
// alternation (each runs first in every other pair), and reports the median
// wall time of each, their ratio and the peak resident memory of each (the
// maximum resident set size that wait4 reports, the figure GNU time prints
// as "Maximum resident set size"). A program named as pipe:PROGRAM reads the
// file through a pipe instead, fed by a writer process in 64 KiB writes; its
// run ends when the program ends.
//
//   process_timer RUNS INPUT-FILE PROGRAM FLOOR-PROGRAM
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct run_figures {
  double seconds;
  long max_rss_kib;
  int status;
};

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Starts a process that writes the file into a pipe; the reading end.
int pipe_fed_from(const char* input, pid_t& writer) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  writer = fork();
  if (writer == 0) {
    close(ends[0]);
    const int in = open(input, O_RDONLY);
    static char block[65536];
    for (ssize_t n; in >= 0 && (n = read(in, block, sizeof block)) > 0;) {
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = write(ends[1], block + done, static_cast<std::size_t>(n - done));
        if (w <= 0) _exit(0);  // the program has stopped reading
        done += w;
      }
    }
    _exit(0);
  }
  close(ends[1]);
  return ends[0];
}

run_figures run_once(const char* program, const char* input) {
  const double start = now();
  pid_t writer = -1;
  const bool through_pipe = std::strncmp(program, "pipe:", 5) == 0;
  const int piped = through_pipe ? pipe_fed_from(input, writer) : -1;
  if (through_pipe) program += 5;
  const pid_t child = fork();
  if (child == 0) {
    const int in = through_pipe ? piped : open(input, O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (through_pipe) {
    close(piped);
    waitpid(writer, nullptr, 0);
  }
  return {now() - start, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s RUNS INPUT-FILE PROGRAM FLOOR-PROGRAM\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const char* input = argv[2];
  const char* programs[2] = {argv[3], argv[4]};
  std::vector<double> seconds[2];
  long peak[2] = {0, 0};
  for (int i = 0; i < runs; ++i) {
    // The second run of a pair is slower by a few per cent whatever runs in
    // it (the same program timed against itself gives 0.98), so the order
    // alternates: each program runs first in half of the pairs.
    for (int step = 0; step < 2; ++step) {
      const int p = (i + step) % 2;
      const run_figures figures = run_once(programs[p], input);
      if (figures.status != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", programs[p], figures.status);
        return 1;
      }
      seconds[p].push_back(figures.seconds);
      peak[p] = std::max(peak[p], figures.max_rss_kib);
    }
  }
  const double median_program = median(seconds[0]);
  const double median_floor = median(seconds[1]);
  std::printf("runs each:              %d\n", runs);
  std::printf("program median wall:    %.1f us\n", median_program * 1e6);
  std::printf("floor median wall:      %.1f us\n", median_floor * 1e6);
  std::printf("wall time ratio:        %.3f\n", median_program / median_floor);
  std::printf("program peak RSS:       %ld KiB\n", peak[0]);
  std::printf("floor peak RSS:         %ld KiB\n", peak[1]);
  std::printf("peak memory ratio:      %.3f\n",
              static_cast<double>(peak[0]) / static_cast<double>(peak[1]));
  return 0;
}
