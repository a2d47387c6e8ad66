// The fake platform: scripted reads, logged writes, kinds, environment and
// programs, for tests that drive the run-time in-process.
#include "tests/support/fake_os.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

#include "rtio/console_setup.h"

namespace test_support {

namespace {

// Lengths are compared first, so the loop can index both texts by the same `i`. The casts to
// unsigned char are needed because std::toupper is undefined for negative char values.
bool same_name(const std::string& a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

void fake_os::type_lines(const std::vector<std::string>& lines) {
  // Each line is queued as given, with no LF added, so the caller supplies the line end. An empty
  // string queues a chunk that one read answers as end of input.
  for (const std::string& line : lines) input.push_back({line, platform::transfer_error::none});
}

void fake_os::type_text(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    // The LF stays with its line: "ab\ncd" is queued as "ab\n" and then "cd".
    const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
    input.push_back({text.substr(start, end - start), platform::transfer_error::none});
    start = end;
  }
}

void fake_os::feed_file(const std::string& content) {
  if (!content.empty()) input.push_back({content, platform::transfer_error::none});
}

std::string fake_os::written(int descriptor) const {
  std::string all;
  for (const auto& [target, bytes] : write_log) {
    if (target == descriptor) all += bytes;
  }
  return all;
}

platform::transfer_result fake_os::read(int descriptor, void* buffer, std::size_t count) {
  // Counted before any check, so reads that meet the end of input or a scripted error count too,
  // as do those that come through read_line_part.
  if (descriptor == 0) ++reads;
  if (descriptor != 0 || input.empty()) return {0, platform::transfer_error::end_of_input};
  read_step& step = input.front();
  if (step.error != platform::transfer_error::none) {
    // Copied out first, because pop_front destroys the chunk that `step` refers to.
    const platform::transfer_error error = step.error;
    input.pop_front();
    return {error == platform::transfer_error::end_of_input ? 0L : -1L, error};
  }
  // With "hello" in front and a count of 3, this read gives "hel" and leaves "lo" for the next. A
  // chunk is removed once it is used up, and an empty one is removed by the read that reports it
  // as end of input.
  const std::size_t n = std::min(count, step.bytes.size());
  std::memcpy(buffer, step.bytes.data(), n);
  step.bytes.erase(0, n);
  if (step.bytes.empty()) input.pop_front();
  if (n == 0) return {0, platform::transfer_error::end_of_input};
  return {static_cast<long>(n), platform::transfer_error::none};
}

platform::transfer_result fake_os::read_line_part(int descriptor, void* buffer, std::size_t count) {
  if (descriptor == 0 && !input.empty() && input.front().error == platform::transfer_error::none) {
    const std::size_t lf = input.front().bytes.find('\n');
    // Lowering the count is enough to stop after the LF: for "ab\ncd" and a count of 132 it
    // becomes 3. Scripted errors and an empty queue pass through to read unchanged.
    if (lf != std::string::npos) count = std::min(count, lf + 1);
  }
  return read(descriptor, buffer, count);
}

platform::transfer_result fake_os::read_lines(int descriptor, void* buffer, std::size_t count) {
  if (descriptor == 0 && !input.empty() && input.front().error == platform::transfer_error::none) {
    const std::string& front = input.front().bytes;
    const std::size_t lf = front.rfind('\n', count == 0 ? 0 : count - 1);
    if (lf != std::string::npos && lf < count) count = lf + 1;
  }
  const platform::transfer_result got = read(descriptor, buffer, count);
  last_lines_.assign(static_cast<const char*>(buffer),
                     got.count > 0 ? static_cast<std::size_t>(got.count) : 0);
  return got;
}

void fake_os::unread_input(int descriptor, std::size_t count) {
  if (descriptor != 0 || count == 0 || count > last_lines_.size()) return;
  unread_log.push_back(count);
  const std::string back = last_lines_.substr(last_lines_.size() - count);
  last_lines_.erase(last_lines_.size() - count);
  if (!input.empty() && input.front().error == platform::transfer_error::none) {
    input.front().bytes.insert(0, back);
  } else {
    input.push_front(read_step{back, platform::transfer_error::none});
  }
}

platform::terminal_input fake_os::terminal_input_of(int descriptor) {
  if (terminal_hook) return terminal_hook(descriptor);
  const bool device = descriptor >= 0 && descriptor <= 2 &&
                      kinds[descriptor] == platform::descriptor_kind::character_device;
  return device ? platform::terminal_input::lines : platform::terminal_input::none;
}

platform::transfer_result fake_os::write(int descriptor, const void* bytes, std::size_t count) {
  std::string text(static_cast<const char*>(bytes), count);
  platform::transfer_result result{static_cast<long>(count), platform::transfer_error::none};
  if (write_hook) result = write_hook(descriptor, text);
  // A hook may return -1 or more than was offered, so the logged length is held between 0 and
  // `count`. The caller still gets the hook's own result, and a failed write leaves an entry with
  // no bytes.
  const long kept = std::max(0L, std::min(result.count, static_cast<long>(count)));
  write_log.emplace_back(descriptor, text.substr(0, static_cast<std::size_t>(kept)));
  return result;
}

platform::descriptor_kind fake_os::kind_of(int descriptor) {
  if (descriptor < 0 || descriptor > 2) return platform::descriptor_kind::not_open;
  return kinds[descriptor];
}

const char* fake_os::find_env(const char* name) {
  for (const auto& [key, value] : environment) {
    // The pointer refers to the string inside `environment`, so it is valid only while that entry
    // is neither changed nor erased.
    if (same_name(key, name)) return value.c_str();
  }
  return nullptr;
}

bool fake_os::file_exists(const char* path) {
  attribute_queries.emplace_back(path);
  return existing_files.count(path) != 0 || plain_files.count(path) != 0;
}

bool fake_os::program_file_exists(const char* path) {
  attribute_queries.emplace_back(path);
  return existing_files.count(path) != 0;
}

platform::spawn_result fake_os::record_spawn(spawn_call call) {
  // Recorded before the hook runs, so a spawn that the hook makes fail is listed as well.
  spawns.push_back(call);
  if (spawn_hook) return spawn_hook(call);
  return {0, platform::spawn_error::none};
}

platform::spawn_result fake_os::spawn_with_arguments(const char* program,
                                                     const char* const argv[]) {
  spawn_call call{program, {}, {}};
  for (int i = 0; argv[i] != nullptr; ++i) {
    if (i > 0) call.command_line += ' ';
    call.command_line += argv[i];
    call.argv.emplace_back(argv[i]);
  }
  return record_spawn(call);
}

platform::spawn_result fake_os::spawn_with_command_line(const char* program,
                                                        const char* command_line) {
  spawn_call call{program, {}, command_line};
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = call.command_line.find(' ', start);
    // For the last argument `blank` is npos, and substr cuts the huge length down to the rest of
    // the text. Two blanks in a row give an empty argument.
    call.argv.push_back(call.command_line.substr(start, blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return record_spawn(call);
}

void fake_os::exit_process(int status) {
  // Throwing unwinds the stack up to run_process, so destructors on the way run, which a real
  // process exit would not do.
  throw process_exit{status};
}

int run_process(fake_os& os, rt::main_program program) {
  // Restores the previous platform on every way out, including an exception other than
  // process_exit, which is not caught here.
  installed_os scope(os);
  try {
    rt::process_entry(os, rtio::runtime_initialise, program);
  } catch (const process_exit& exit) {
    return exit.status;
  }
}

namespace {
// Carries the callable to run_pending_steps, which takes no arguments. There is one slot, so steps
// must not call run_steps themselves: that would replace the function being run.
std::function<void()> pending_steps;
int run_pending_steps() {
  pending_steps();
  return 0;
}
}  // namespace

int run_steps(fake_os& os, std::function<void()> steps) {
  pending_steps = std::move(steps);
  return run_process(os, run_pending_steps);
}

}  // namespace test_support
