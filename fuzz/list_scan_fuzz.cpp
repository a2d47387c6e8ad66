// One input statement of three real items against arbitrary standard input,
// once as a file and once typed at a terminal (one line per read). Every run
// must end either with three stored values (finite, status 0) or with exactly
// one well-formed input-statement report (status 1); standard output carries
// only the prompt record and its line end, written once or, at a terminal
// when the line end is still owed at an error, twice.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "rt/startup.h"
#include "rtio/list_read.h"
#include "rtio/list_write.h"

namespace {

struct process_ended {
  int status;
};

// Standard input from a byte string; writes are collected per descriptor.
class scripted_os : public platform::os_interface {
 public:
  scripted_os(const std::string& input, bool terminal) : input_(input), terminal_(terminal) {}

  std::string out, err;

  void prepare_process() override {}
  platform::transfer_result read(int fd, void* buffer, std::size_t count) override {
    if (fd != 0 || at_ >= input_.size()) return {0, platform::transfer_error::end_of_input};
    std::size_t n = std::min(count, input_.size() - at_);
    if (terminal_) {
      const std::size_t lf = input_.find('\n', at_);
      if (lf != std::string::npos) n = std::min(n, lf - at_ + 1);
    }
    std::memcpy(buffer, input_.data() + at_, n);
    at_ += n;
    return {static_cast<long>(n), platform::transfer_error::none};
  }
  platform::transfer_result write(int fd, const void* bytes, std::size_t count) override {
    (fd == 2 ? err : out).append(static_cast<const char*>(bytes), count);
    return {static_cast<long>(count), platform::transfer_error::none};
  }
  platform::descriptor_kind kind_of(int fd) override {
    return terminal_ || fd == 2 ? platform::descriptor_kind::character_device
                                : platform::descriptor_kind::file;
  }
  const char* find_env(const char*) override { return nullptr; }
  bool file_exists(const char*) override { return false; }
  platform::spawn_result spawn_and_wait(const char*, const char* const[], const char*) override {
    return {-1, platform::spawn_error::not_found};
  }
  std::uint16_t version_word() override { return 0; }
  platform::command_family family() override { return platform::command_family::posix; }
  [[noreturn]] void exit_process(int status) override { throw process_ended{status}; }

 private:
  const std::string& input_;
  std::size_t at_ = 0;
  bool terminal_;
};

float items[3];

int one_statement() {
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_text_item("P", 1);
  rtio::end_list_write();
  rtio::begin_list_read(rtio::default_unit);
  for (float& item : items) rtio::read_real4_item(&item);
  rtio::end_list_read();
  return 0;
}

struct report {
  int number;
  const char* message;
};

// Every report an input statement of real items can end with.
const report reports[] = {
    {6100, "INTEGER overflow on input"},
    {6101, "invalid INTEGER"},
    {6102, "REAL indefinite ( uninitialized or previous error )"},
    {6103, "invalid REAL"},
    {6104, "REAL math overflow"},
    {6302, "multiple radix specifiers"},
    {6303, "illegal radix specifier"},
    {6407, "terminal buffer overflow"},
    {6501, "end of file encountered"},
    {6502, "positive integer expected in repeat field"},
    {6503, "multiple repeat field"},
    {6504, "invalid number in input"},
};

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "list_scan_fuzz: %s\n[%s]\n", what, detail.c_str());
  std::abort();
}

bool is_known_report(const std::string& err) {
  for (const report& r : reports) {
    const std::string expected = "\r\nrun-time error F" + std::to_string(r.number) +
                                 ": READ(CON)\r\n- " + r.message + "\r\n";
    if (err == expected) return true;
  }
  return false;
}

void run_once(const std::string& input, bool terminal) {
  scripted_os os(input, terminal);
  platform::os_interface& previous = platform::use_os(os);
  for (float& item : items) item = 0.0f;
  int status = -1;
  try {
    rt::process_entry(os, one_statement);
  } catch (const process_ended& ended) {
    status = ended.status;
  }
  platform::use_os(previous);

  if (status == 0) {
    if (!os.err.empty()) fail("a report after a normal end", os.err);
    for (float item : items) {
      if (!std::isfinite(item)) fail("a stored value is not finite", std::to_string(item));
    }
    if (os.out != "P\r\n") fail("standard output", os.out);
  } else if (status == 1) {
    if (!is_known_report(os.err)) fail("not exactly one known report", os.err);
    if (os.out != "P\r\n" && !(terminal && os.out == "P\r\n\r\n")) fail("standard output", os.out);
  } else {
    fail("exit status", std::to_string(status));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  run_once(input, false);
  run_once(input, true);
  return 0;
}
