// A deadline for a test whose operation may hang (a write loop waiting for
// room that never comes, a reader waiting for bytes never written): past it
// the test process ends at once with a message naming what hung, so that the
// test fails in seconds instead of at the suite's time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class deadline {
 public:
  deadline(double seconds, std::string what)
      : what_(std::move(what)), watcher_([this, seconds] { watch(seconds); }) {}
  ~deadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    watcher_.join();
  }
  deadline(const deadline&) = delete;
  deadline& operator=(const deadline&) = delete;

 private:
  void watch(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto limit = std::chrono::duration<double>(seconds);
    if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "FAILED: %s did not end within %g s\n", what_.c_str(), seconds);
    std::fflush(stderr);
    std::_Exit(1);
  }

  std::string what_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace test_support
