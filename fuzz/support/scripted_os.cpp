// The scripted fake platform: the header's bytes, the cutting of standard
// input into reads, the failing write and the spawn results.
#include "fuzz/support/scripted_os.h"

#include <vector>

#include "fuzz/support/area_target.h"
#include "fuzz/support/switching_terminal_reference.h"

namespace fuzz_support {

namespace {

using platform::transfer_error;

// The interpreters COMSPEC may name: a full Windows name, a bare name, a
// POSIX path and a bare name found along a POSIX PATH.
const char* const comspec_values[] = {"C:\\WINDOWS\\system32\\cmd.exe", "shell", "/usr/bin/shell",
                                      "tcsh"};

// The files a header may make exist, one bit each: those the rules of both
// families may look for with the values above and the PATHs below.
const char* const file_universe[] = {
    "C:\\WINDOWS\\system32\\cmd.exe", ".\\shell.bat",   ".\\cmd.exe", "C:\\DOS\\command.com",
    "C:\\WIN;DOWS\\cmd.exe",          "/usr/bin/shell", "/bin/tcsh",  "//server/share\\cmd.exe",
};

// Windows: a run of semicolons, a quoted element holding one and a network
// path last. POSIX: an empty element and a trailing slash.
constexpr char windows_path[] = "C:\\DOS;;\"C:\\WIN;DOWS\";//server/share";
constexpr char posix_path[] = "/usr/local/bin::/bin/";

// A PATH block: "PATH" and a byte v. v % 4: 0 PATH unset; 1 three elements
// longer than any the rules take in front of the family's PATH; 2 and 3 the
// family's PATH with its elements turned round by v / 4 places (so that the
// network element of the Windows PATH stands anywhere), 3 with an element
// of exactly the longest length the rules take in front.
void apply_path_block(script& s, unsigned char v) {
  const char separator = s.family == platform::command_family::windows ? ';' : ':';
  switch (v % 4) {
    case 0:
      s.path_set = false;
      s.path.clear();
      return;
    case 1:
      s.path = std::string(300, 'x') + separator + std::string(4096, 'y') + separator +
               std::string(258, 'z') + separator + s.path;
      return;
    default:
      break;
  }
  std::vector<std::string> elements;
  std::string element;
  for (const char c : s.path + separator) {
    if (c == separator) {
      elements.push_back(element);
      element.clear();
    } else {
      element += c;
    }
  }
  std::string turned;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i != 0) turned += separator;
    turned += elements[(i + v / 4) % elements.size()];
  }
  s.path = (v % 4 == 3 ? std::string(257, 'w') + separator : std::string()) + turned;
}

const transfer_error write_failures[] = {transfer_error::none, transfer_error::no_space,
                                         transfer_error::read_only, transfer_error::ignored,
                                         transfer_error::write_failed};

}  // namespace

// Header: byte 0 flags (bit 0 standard input a terminal, bit 1 standard
// output one, bit 2 COMSPEC set, bit 3 the Windows family, bit 4 the old
// consumer family's bit of the platform word, bit 5 line input off at the
// terminal or, without one, standard input a pipe, bits 6-7 the COMSPEC
// value);
// byte 1 the files that exist; byte 2 the marker; byte 3 the failing write
// (bits 0-4 its index, bits 5-7 the failure); byte 4 the errors of the first
// four spawns, two bits each. The marker followed by a byte c: c % 4 is 0 to
// end the read there, 1 for a read at end of input, 2 for a failing read, 3
// for the marker byte itself. At a terminal with line input on each line
// (through its LF) is one read, and Ctrl-D ends a read without one (at the
// start of a line it is a read at end of input); with it off the program
// reads key by key and the reads are cut only by the marker. Standard input
// may begin with one or two blocks that derive the triangles' lines from a
// target area (area_target.h).
script parse_script(std::string_view input) {
  std::uint8_t header[5] = {};
  for (std::size_t i = 0; i < 5 && i < input.size(); ++i) {
    header[i] = static_cast<std::uint8_t>(input[i]);
  }
  input.remove_prefix(input.size() < 5 ? input.size() : 5);

  script s;
  s.stdin_terminal = (header[0] & 1) != 0;
  s.raw_terminal = s.stdin_terminal && (header[0] & 32) != 0;
  s.stdin_pipe = !s.stdin_terminal && (header[0] & 32) != 0;
  s.stdout_terminal = (header[0] & 2) != 0;
  s.comspec_set = (header[0] & 4) != 0;
  s.comspec = comspec_values[header[0] >> 6];
  s.family =
      (header[0] & 8) != 0 ? platform::command_family::windows : platform::command_family::posix;
  s.version_info = (header[0] & 16) != 0 ? 0x8000 : 0x0A00;
  s.path = s.family == platform::command_family::windows ? windows_path : posix_path;
  for (int bit = 0; bit < 8; ++bit) {
    if ((header[1] >> bit) & 1) s.files.emplace_back(file_universe[bit]);
  }
  const char marker = static_cast<char>(header[2]);
  s.failing_write = header[3] & 31;
  const int failure = header[3] >> 5;
  s.write_failure = failure < 5 ? write_failures[failure] : transfer_error::none;
  for (int i = 0; i < 4; ++i) {
    s.spawn_errors[static_cast<std::size_t>(i)] =
        static_cast<platform::spawn_error>((header[4] >> (2 * i)) & 3);
  }

  std::string bytes;
  const auto end_read = [&] {
    if (!bytes.empty()) s.steps.push_back({bytes, transfer_error::none});
    bytes.clear();
  };
  const bool lines = s.stdin_terminal && !s.raw_terminal;
  // Blocks that set PATH ("PATH" and a byte), COMSPEC ("CMSP", a length of
  // two bytes, least significant first, and that many bytes of it) or the
  // terminal's mode per read ("MODE" and a mask of eight bytes, least
  // significant first: bit k set, read k is made with line input off; no
  // effect unless standard input is a terminal), in any order and number,
  // then derivation blocks: their triangles' lines, taken as they are (no
  // marker in them), then the rest.
  for (;;) {
    if (input.size() >= 5 && input.substr(0, 4) == "PATH") {
      apply_path_block(s, static_cast<unsigned char>(input[4]));
      input.remove_prefix(5);
    } else if (input.size() >= 12 && input.substr(0, 4) == "MODE") {
      std::uint64_t mask = 0;
      for (std::size_t i = 0; i < 8; ++i) {
        mask |= static_cast<std::uint64_t>(static_cast<unsigned char>(input[4 + i])) << (8 * i);
      }
      input.remove_prefix(12);
      s.modes_switched = s.stdin_terminal;
      s.keys_mask = mask;
    } else if (input.size() >= 6 && input.substr(0, 4) == "CMSP") {
      const std::size_t length = static_cast<unsigned char>(input[4]) |
                                 static_cast<std::size_t>(static_cast<unsigned char>(input[5]))
                                     << 8;
      input.remove_prefix(6);
      s.comspec_set = true;
      s.comspec = std::string(input.substr(0, length));
      s.comspec = s.comspec.substr(0, s.comspec.find('\0'));  // an environment value ends at a zero
      input.remove_prefix(length < input.size() ? length : input.size());
    } else {
      break;
    }
  }
  // Up to two derivation blocks: the lines of the first and the second
  // triangle.
  for (int block = 0; block < 2 && starts_with_area_block(input); ++block) {
    bytes += derive_triangle(input.substr(0, area_block_size));
    input.remove_prefix(area_block_size);
    if (lines) end_read();
  }
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c == marker && i + 1 < input.size()) {
      const int code = static_cast<std::uint8_t>(input[++i]) % 4;
      if (code == 3) {
        bytes += c;
      } else {
        end_read();
        if (code == 1) s.steps.push_back({"", transfer_error::end_of_input});
        if (code == 2) s.steps.push_back({"", transfer_error::read_failed});
      }
      continue;
    }
    if (lines && c == '\x04') {
      if (bytes.empty()) s.steps.push_back({"", transfer_error::end_of_input});
      end_read();
      continue;
    }
    bytes += c;
    if (lines && c == '\n') end_read();
  }
  end_read();
  return s;
}

scripted_os::scripted_os(const script& s) {
  kinds[0] = s.stdin_terminal ? platform::descriptor_kind::character_device
             : s.stdin_pipe   ? platform::descriptor_kind::pipe
                              : platform::descriptor_kind::file;
  kinds[1] = s.stdout_terminal ? platform::descriptor_kind::character_device
                               : platform::descriptor_kind::file;
  if (s.modes_switched) {
    // The mode of the read about to be made: the reads made so far count.
    const std::uint64_t mask = s.keys_mask;
    const bool otherwise_keys = s.raw_terminal;
    terminal_hook = [this, mask, otherwise_keys](int descriptor) {
      if (descriptor != 0) return platform::terminal_input::lines;
      return keys_at_read(mask, otherwise_keys, static_cast<std::size_t>(reads))
                 ? platform::terminal_input::keys
                 : platform::terminal_input::lines;
    };
  } else if (s.raw_terminal) {
    terminal_hook = [](int descriptor) {
      return descriptor == 0 ? platform::terminal_input::keys : platform::terminal_input::lines;
    };
  }
  commands = s.family;
  version_info = s.version_info;
  if (s.path_set) environment["PATH"] = s.path;
  if (s.comspec_set) environment["COMSPEC"] = s.comspec;
  existing_files.insert(s.files.begin(), s.files.end());
  for (const script::step& step : s.steps) input.push_back({step.bytes, step.event});
  total_steps_ = input.size();

  const int failing = s.failing_write;
  const transfer_error failure = s.write_failure;
  write_hook = [this, failing, failure](int descriptor, const std::string& text) {
    platform::transfer_result result{static_cast<long>(text.size()), transfer_error::none};
    if (descriptor != 1 || ++stdout_writes_ != failing || failure == transfer_error::none) {
      return result;
    }
    // Every failure moves no byte.
    return platform::transfer_result{-1, failure};
  };
  spawn_errors_ = s.spawn_errors;
  spawn_hook = [this](const spawn_call&) {
    const auto n = static_cast<std::size_t>(spawns_made_++);
    const platform::spawn_error error = n < 4 ? spawn_errors_[n] : platform::spawn_error::none;
    return platform::spawn_result{error == platform::spawn_error::none ? 0 : -1, error};
  };
}

}  // namespace fuzz_support
