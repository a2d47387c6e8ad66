// The fake platform scripted by a fuzz input: a header of five bytes sets the
// descriptor kinds, the environment, the files that exist, which write of
// standard output fails and how, and what each spawn returns; blocks may
// follow that set PATH and COMSPEC otherwise, switch a terminal's line input
// per read, and derive the triangles;
// the bytes after them are standard input, cut into reads as a terminal or a
// file hands them over, with marker sequences that split a read anywhere,
// put in a read at end of input or a failing read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fake_os.h"

namespace fuzz_support {

// What the header chose, in the terms the references need.
struct script {
  bool stdin_terminal = false;   // descriptor 0 a character device
  bool raw_terminal = false;     // ... with line input off: keys come one at a time
  bool stdin_pipe = false;       // descriptor 0 a pipe (else, when no terminal, a file)
  bool stdout_terminal = false;  // descriptor 1 a character device
  // At a terminal, line input switched per read (a MODE block): bit k of
  // the mask is read k's mode, set for keys; later reads keep the header's.
  bool modes_switched = false;
  std::uint64_t keys_mask = 0;
  bool comspec_set = false;
  std::string comspec;
  platform::command_family family = platform::command_family::posix;
  std::uint16_t version_info = 0;
  bool path_set = true;
  std::string path;                // the PATH variable
  std::vector<std::string> files;  // the files that exist (and may be started)
  int failing_write = 0;           // 1-based index among the writes of descriptor 1; 0: none
  platform::transfer_error write_failure = platform::transfer_error::none;
  std::array<platform::spawn_error, 4>
      spawn_errors{};  // of the first four spawns; later ones succeed

  // Standard input, one entry per read the fake answers: bytes, or an event.
  struct step {
    std::string bytes;
    platform::transfer_error event = platform::transfer_error::none;  // end_of_input, read_failed
  };
  std::vector<step> steps;
};

// Reads the header and cuts the rest of `input` into steps.
script parse_script(std::string_view input);

// A fake_os that plays a script: kinds, environment, files, the failing
// write, the spawn results and standard input.
class scripted_os : public test_support::fake_os {
 public:
  explicit scripted_os(const script& s);
  // How many of the script's steps the program has taken whole.
  std::size_t steps_taken() const { return total_steps_ - input.size(); }

 private:
  std::size_t total_steps_ = 0;
  int stdout_writes_ = 0;
  int spawns_made_ = 0;
  std::array<platform::spawn_error, 4> spawn_errors_{};
};

}  // namespace fuzz_support
