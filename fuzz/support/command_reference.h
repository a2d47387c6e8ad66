// An independent reference for the programs the pause starts for a command:
// the interpreter choice, its fallback, the search for its file and the
// arguments, for both command families, given the files that exist and what
// each spawn returns. Written from the rules, not from the run-time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fuzz_support {

struct expected_spawn {
  std::string program;
  std::vector<std::string> argv;  // POSIX: the argument vector; Windows: empty
  std::string command_line;       // the arguments joined with single blanks
};

class command_reference {
 public:
  command_reference(platform::command_family family, std::uint16_t version_info,
                    const std::vector<std::string>& files, const std::string* comspec,
                    const std::string* path,
                    const std::array<platform::spawn_error, 4>& spawn_errors)
      : family_(family),
        version_info_(version_info),
        files_(files),
        comspec_(comspec),
        path_(path),
        spawn_errors_(spawn_errors) {}

  // The spawns that running `command` makes, in order.
  std::vector<expected_spawn> run(const std::string& command) {
    spawns_.clear();
    if (family_ == platform::command_family::windows) {
      run_windows(command);
    } else {
      run_posix(command);
    }
    return spawns_;
  }

 private:
  using error = platform::spawn_error;

  bool exists(const std::string& file) const {
    for (const std::string& f : files_) {
      if (f == file) return true;
    }
    return false;
  }

  // Starts a resolved file: an argument block (each argument with its zero,
  // plus two) of 32767 bytes or more is refused before anything is started.
  error start(const std::string& file, const std::vector<std::string>& args) {
    std::size_t block = 2;
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
      block += args[i].size() + 1;
      if (i > 0) line += ' ';
      line += args[i];
    }
    if (block >= 32767) return error::other;
    expected_spawn s{file, {}, line};
    if (family_ == platform::command_family::posix) s.argv = args;
    spawns_.push_back(s);
    const std::size_t n = spawns_.size() - 1;
    return n < 4 ? spawn_errors_[n] : error::none;
  }

  // Windows: a bare name in the current directory; a last component without
  // a dot tried with the four extensions.
  error windows_start(std::string file, const std::vector<std::string>& args) {
    if (file.find_first_of("\\/:") == std::string::npos) file = ".\\" + file;
    std::size_t last = file.find_last_of("\\/");
    if (last == std::string::npos) last = file.find(':');
    if (last == std::string::npos) last = 0;
    if (file.find('.', last) != std::string::npos) {
      return exists(file) ? start(file, args) : error::not_found;
    }
    for (const char* extension : {".com", ".exe", ".bat", ".cmd"}) {
      if (exists(file + extension)) return start(file + extension, args);
    }
    return error::not_found;
  }

  void run_windows(const std::string& command) {
    if (comspec_ != nullptr) {
      const error e = windows_start(*comspec_, {*comspec_, "/c", command});
      if (e != error::not_found && e != error::access_denied) return;
    }
    const std::string name = (version_info_ & 0x8000) != 0 ? "command.com" : "cmd.exe";
    const std::vector<std::string> args{name, "/c", command};
    if (windows_start(name, args) != error::not_found || path_ == nullptr) return;
    // PATH: semicolon-separated, runs of them counting as one, quotes removed
    // (and enclosing semicolons).
    std::vector<std::string> elements;
    std::string element;
    bool quoted = false;
    for (const char c : *path_ + ";") {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ';' && !quoted) {
        if (!element.empty()) elements.push_back(element);
        element.clear();
      } else {
        element += c;
      }
    }
    for (const std::string& e : elements) {
      if (e.size() > 257) return;
      std::string candidate = e;
      if (candidate.back() != '\\' && candidate.back() != '/') candidate += '\\';
      candidate += name;
      if (candidate.size() >= 260) return;
      const error got = windows_start(candidate, args);
      if (got == error::none) return;
      const bool network =
          e.size() >= 2 && (e[0] == '\\' || e[0] == '/') && (e[1] == '\\' || e[1] == '/');
      if (got != error::not_found && !network) return;
    }
  }

  // POSIX: COMSPEC with "/c" (a name without a slash along the
  // colon-separated PATH, empty elements skipped, the first file found
  // started); on any failure /bin/sh -c.
  void run_posix(const std::string& command) {
    if (comspec_ != nullptr) {
      const std::vector<std::string> args{*comspec_, "/c", command};
      error e = error::not_found;
      if (comspec_->find('/') != std::string::npos) {
        e = start(*comspec_, args);
      } else if (path_ != nullptr) {
        std::size_t from = 0;
        while (from <= path_->size()) {
          std::size_t to = path_->find(':', from);
          if (to == std::string::npos) to = path_->size();
          std::string candidate = path_->substr(from, to - from);
          from = to + 1;
          if (candidate.empty()) continue;
          if (candidate.back() != '/') candidate += '/';
          candidate += *comspec_;
          if (exists(candidate)) {
            e = start(candidate, args);
            break;
          }
        }
      }
      if (e == error::none) return;
    }
    start("/bin/sh", {"/bin/sh", "-c", command});
  }

  platform::command_family family_;
  std::uint16_t version_info_;
  const std::vector<std::string>& files_;
  const std::string* comspec_;
  const std::string* path_;
  std::array<platform::spawn_error, 4> spawn_errors_;
  std::vector<expected_spawn> spawns_;
};

}  // namespace fuzz_support
