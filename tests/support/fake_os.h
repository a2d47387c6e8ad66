// A scripted stand-in for the operating system, so the run-time can be run
// inside a test: standard input is a list of read results, writes are
// captured per descriptor, exit throws `process_exit`.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "rt/startup.h"

namespace test_support {

// Thrown by fake_os::exit_process; carries the exit status.
struct process_exit {
  int status;
};

class fake_os : public platform::os_interface {
 public:
  // One read of standard input returns at most the front chunk (a longer
  // request takes the whole chunk, a shorter one leaves the rest in front).
  // A chunk with an error set returns that error instead. When no chunk is
  // left every read reports end of input.
  struct read_step {
    std::string bytes;
    platform::transfer_error error = platform::transfer_error::none;
  };
  std::deque<read_step> input;
  int reads = 0;  // read calls made on descriptor 0

  platform::descriptor_kind kinds[3] = {platform::descriptor_kind::character_device,
                                        platform::descriptor_kind::character_device,
                                        platform::descriptor_kind::character_device};
  // How each descriptor hands over typed input when asked (before each read
  // of a terminal). Unset: a character device is a terminal with line input
  // on, anything else no terminal.
  std::function<platform::terminal_input(int descriptor)> terminal_hook;

  // Every write call in order, with its descriptor.
  std::vector<std::pair<int, std::string>> write_log;
  // Optional: decides the result of a write instead of accepting it whole.
  // Bytes are captured only as far as the returned count says.
  std::function<platform::transfer_result(int descriptor, const std::string& bytes)> write_hook;

  std::map<std::string, std::string> environment;  // looked up without regard to case
  // Files the attribute query finds. Those of existing_files may also be
  // started as programs; plain_files exist but may not (on POSIX: not
  // executable, or not a regular file).
  std::set<std::string> existing_files;
  std::set<std::string> plain_files;

  // A spawn in either form, recorded in both: an argument vector joined with
  // blanks, or a command line split at blanks (the family joins the arguments
  // with single blanks, so the split gives them back where none holds one).
  struct spawn_call {
    std::string program;
    std::vector<std::string> argv;
    std::string command_line;
  };
  std::vector<spawn_call> spawns;
  std::vector<std::string> attribute_queries;
  // Optional: the result of a spawn; by default it succeeds with status 0.
  std::function<platform::spawn_result(const spawn_call&)> spawn_hook;

  // What last_write_failure says.
  const char* write_failure = nullptr;
  const char* last_write_failure() override { return write_failure; }

  std::uint16_t version_info = 0;
  platform::command_family commands = platform::command_family::posix;

  // Feeds standard input as a terminal does: one read per line.
  void type_lines(const std::vector<std::string>& lines);
  // The same for a text cut after each LF (a last line may lack its LF).
  void type_text(const std::string& text);
  // Feeds standard input as a file: reads take up to the count asked.
  void feed_file(const std::string& content);
  // Everything written to one descriptor, concatenated.
  std::string written(int descriptor) const;

  void prepare_process() override {}
  platform::transfer_result read(int descriptor, void* buffer, std::size_t count) override;
  platform::transfer_result write(int descriptor, const void* bytes, std::size_t count) override;
  // Takes the front chunk only up to and including its first LF.
  platform::transfer_result read_line_part(int descriptor, void* buffer,
                                           std::size_t count) override;
  // Takes the front chunk up to and including its last LF within `count`
  // (all of what fits when none is there), as a system holding a copy of a
  // pipe's head does.
  platform::transfer_result read_lines(int descriptor, void* buffer, std::size_t count) override;
  // Puts the last `count` bytes read_lines returned back in front of the
  // input, and logs the count.
  void unread_input(int descriptor, std::size_t count) override;
  std::vector<std::size_t> unread_log;
  platform::descriptor_kind kind_of(int descriptor) override;
  platform::terminal_input terminal_input_of(int descriptor) override;
  const char* find_env(const char* name) override;
  bool file_exists(const char* path) override;
  bool program_file_exists(const char* path) override;
  platform::spawn_result spawn_with_arguments(const char* program,
                                              const char* const argv[]) override;
  platform::spawn_result spawn_with_command_line(const char* program,
                                                 const char* command_line) override;
  std::uint16_t os_version_info() override { return version_info; }
  platform::command_family family() override { return commands; }
  [[noreturn]] void exit_process(int status) override;

 private:
  platform::spawn_result record_spawn(spawn_call call);
  std::string last_lines_;  // what read_lines returned last
};

// Runs `program` through rt::process_entry on `os` (installed for the run)
// and returns its exit status.
int run_process(fake_os& os, rt::main_program program);

// Runs `steps` as the main program of a process on `os` (returning 0) and
// returns the exit status.
int run_steps(fake_os& os, std::function<void()> steps);

// Makes `os` the platform for the scope without running process_entry, for
// tests of single run-time pieces.
class installed_os {
 public:
  explicit installed_os(platform::os_interface& os) : previous_(platform::use_os(os)) {}
  ~installed_os() { platform::use_os(previous_); }
  installed_os(const installed_os&) = delete;
  installed_os& operator=(const installed_os&) = delete;

 private:
  platform::os_interface& previous_;
};

}  // namespace test_support
