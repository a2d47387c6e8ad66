// The whole program against a fake platform that the input scripts (see
// fuzz/support/scripted_os.h): descriptor kinds, environment, files, a
// failing write of standard output, spawn results and standard input cut
// into reads anywhere, with reads at end of input and failing reads. Every
// byte the program writes to standard output and standard error, its exit
// status and the programs the pause starts must be those of a reference
// built here: the list-input reference for the two statements, the areas
// computed from the stored bits with a binary128 sine, the values' texts by
// the editing reference, the reports by their expected bytes, the records
// and their line ends write by write, the pause's reply and the command
// rules of both families.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogue.h"
#include "fuzz/support/command_reference.h"
#include "fuzz/support/keyboard_reference.h"
#include "fuzz/support/pipe_reference.h"
#include "fuzz/support/scripted_os.h"
#include "fuzz/support/shown_text.h"
#include "fuzz/support/switching_terminal_reference.h"
#include "tests/edit/float_edit_reference.h"
#include "tests/support/dialogue_transcript.h"
#include "tests/support/expected_report.h"
#include "tests/support/list_input_reference.h"

// libquadmath's binary128 sine (declared here: clang does not see the
// compiler-private directory of its header).
extern "C" __float128 sinq(__float128);

namespace {

using fuzz_support::shown;

using fuzz_support::script;
using platform::transfer_error;
using test_support::report_context;

[[noreturn]] void fail(const char* what, const std::string& expected, const std::string& actual) {
  std::fprintf(stderr, "program_fuzz: %s\nexpected: \"%s\"\nactual:   \"%s\"\n", what,
               shown(expected).c_str(), shown(actual).c_str());
  std::abort();
}

// ---- The arithmetic of the triangle procedures, from the stored bits.

constexpr std::uint32_t pi_bits = 0x40490FDB;
constexpr std::uint32_t one_over_180_bits = 0x3BB60B61;

// Degrees to radians: both products in double, then stored in single.
float radians(float degrees) {
  double t = static_cast<double>(degrees) * static_cast<double>(std::bit_cast<float>(pi_bits));
  t = t * static_cast<double>(std::bit_cast<float>(one_over_180_bits));
  return static_cast<float>(t);
}

// The area, or nothing when its magnitude rounds past the largest single
// (the double is at least 2^128 - 2^103).
std::optional<float> area(float a, float b, float angle) {
  const double s = static_cast<double>(sinq(static_cast<__float128>(angle)));
  double p = s * static_cast<double>(a);
  p = p * static_cast<double>(b);
  p = p * 0.5;
  if (std::fabs(p) >= std::ldexp(1.0, 128) - std::ldexp(1.0, 103)) return std::nullopt;
  return static_cast<float>(p);
}

// The list-directed text of a single (negative zero shows no sign).
std::string real_text(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  char text[32];
  bool ok = false;
  const int n = test_reference::reference_edit_magnitude(bits & 0x7FFFFFFFu, text, ok);
  if (!ok) fail("the editing reference cannot edit", "", std::to_string(bits));
  const std::string magnitude(text, static_cast<std::size_t>(n));
  return (bits & 0x80000000u) != 0 && (bits & 0x7FFFFFFFu) != 0 ? "-" + magnitude : magnitude;
}

// ---- The two input statements.

std::vector<std::string> reads_of(const std::vector<script::step>& steps) {
  std::vector<std::string> reads;
  for (const script::step& step : steps) reads.push_back(step.bytes);  // an event reads nothing
  return reads;
}

struct statements {
  test_reference::statement_outcome outcome;  // of the statement that ended the run, or the second
  int ended_in = 0;                           // 1 or 2: the statement that failed; 0: none
  float first[3] = {0, 0, 0};
  float second[3] = {0, 0, 0};
};

statements read_statements(const std::vector<std::string>& reads, bool terminal) {
  test_reference::list_input_reference reference(reads, terminal);
  statements s;
  s.outcome = reference.read_statement(s.first);
  if (s.outcome.error != 0) {
    s.ended_in = 1;
    return s;
  }
  s.outcome = reference.read_statement(s.second);
  if (s.outcome.error != 0) s.ended_in = 2;
  return s;
}

// Where the statements' reading ended, found by cutting standard input: the
// first cut at which both statements still complete. Reads are sequential,
// so every earlier cut ends at end of input and every later one completes.
// A terminal is cut between reads; a file after an LF or at the end of a
// read (where an LF is appended). A file cut whose read would then show a
// Ctrl-Z three bytes before its end is not a faithful cut; when one lies in
// the read found, the place is unknown.
struct reading_end {
  bool known = false;
  std::size_t step = 0;  // the step holding the last byte read (file) or the steps taken (terminal)
  std::size_t offset = 0;  // file: bytes of that step read
};

reading_end find_reading_end(const std::vector<script::step>& steps, bool terminal) {
  struct cut {
    std::size_t step;
    std::size_t offset;  // 0 at a terminal: steps [0, step) whole
  };
  std::vector<cut> cuts;
  std::vector<cut> unfaithful;
  if (terminal) {
    for (std::size_t k = 0; k <= steps.size(); ++k) cuts.push_back({k, 0});
  } else {
    for (std::size_t j = 0; j < steps.size(); ++j) {
      const std::string& b = steps[j].bytes;
      for (std::size_t c = 1; c <= b.size(); ++c) {
        if (b[c - 1] != '\n' && c % 132 != 0 && c != b.size()) continue;
        const std::size_t n = c - (c - 1) / 132 * 132;  // the cut read's length
        if (n >= 3 && b[c - 3] == '\x1a') {
          unfaithful.push_back({j, c});
          continue;
        }
        cuts.push_back({j, c});
      }
    }
  }
  const auto completes = [&](const cut& at) {
    std::vector<script::step> part(steps.begin(), steps.begin() + static_cast<long>(at.step));
    if (!terminal)
      part.push_back({steps[at.step].bytes.substr(0, at.offset), transfer_error::none});
    return read_statements(reads_of(part), terminal).ended_in == 0;
  };
  std::size_t low = 0;
  std::size_t high = cuts.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (completes(cuts[mid])) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  reading_end end;
  if (low == cuts.size()) return end;
  const cut found = cuts[low];
  for (const cut& u : unfaithful) {
    if (u.step == found.step && (u.offset - 1) / 132 == (found.offset - 1) / 132 &&
        u.offset < found.offset) {
      return end;
    }
  }
  end.known = true;
  end.step = found.step;
  end.offset = found.offset;
  return end;
}

// What each refill gets at a raw terminal or from a pipe.
std::vector<fuzz_support::delivery> deliveries(const script& s) {
  if (s.modes_switched) {
    return fuzz_support::switching_terminal_deliveries(s.steps, s.keys_mask, s.raw_terminal);
  }
  return s.raw_terminal ? fuzz_support::raw_terminal_deliveries(s.steps)
                        : fuzz_support::pipe_deliveries(s.steps);
}

// ---- Everything the program writes, write by write.

class expected_run {
 public:
  // `reads`: standard input as the list-input reference reads it (at a raw
  // terminal the lines the keys make, see keyboard_reference.h).
  expected_run(const script& s, const std::vector<script::step>& reads, const statements& st,
               std::size_t steps_taken)
      : s_(s), reads_(reads), st_(st), steps_taken_(steps_taken) {
    shared_ = s.stdin_terminal && s.stdout_terminal;
  }

  std::string out;
  std::string err;
  int status = 0;
  std::vector<fuzz_support::expected_spawn> spawns;
  bool unknown = false;  // the reply's place in the input could not be found

  void run() {
    for (const char* row : transcript::banner) {
      if (!record(row)) return;
    }
    if (!record("") || !record("Birinci ucgenin sirayla iki kenar ve ortadaki") ||
        !record("acisini(derece) belirtin:(kenar,kenar,aci)") || !input_statement(1) ||
        !record("") || !record("Ikinci ucgenin sirayla iki kenar ve ortadaki") ||
        !record("acisini(derece) belirtin:(kenar,kenar,aci)") || !input_statement(2)) {
      return;
    }
    const float r1 = radians(st_.first[2]);
    const float r2 = radians(st_.second[2]);
    const std::optional<float> s1 = area(st_.first[0], st_.first[1], r1);
    if (!s1) return report(6104, report_context::math);
    const std::optional<float> s2 = area(st_.second[0], st_.second[1], r2);
    if (!record("") || !record("")) return;
    if (!s2) return report(6104, report_context::math);
    if (!record(transcript::result_line(1, real_text(*s1))) ||
        !record(transcript::result_line(2, real_text(*s2))) || !record("") || !pause()) {
      return;
    }
    // The exit handler: the owed line end, checked.
    if (owed_) emit("\r\n", report_context::write, true);
  }

 private:
  // One write of standard output; false when it ended the run.
  bool emit(const std::string& bytes, report_context context, bool checked) {
    if (++writes_ == s_.failing_write && s_.write_failure != transfer_error::none) {
      if (s_.write_failure == transfer_error::ignored || !checked) return true;  // lost
      report(s_.write_failure == transfer_error::no_space ? 6422 : 6421, context);
      return false;
    }
    out += bytes;
    return true;
  }

  // A report ends the run: the exit handler then writes the owed line end
  // unchecked.
  void report(int number, report_context context) {
    err = test_support::expected_report(number, context);
    status = 1;
    if (owed_) emit("\r\n", context, false);
  }

  // An output record: the owed line end in front, then the text (an empty
  // record writes nothing of its own); then its line end is owed.
  bool record(const std::string& text) {
    if (owed_ && !emit("\r\n", report_context::write, true)) return false;
    if (!text.empty() && !emit(text, report_context::write, true)) return false;
    owed_ = true;
    return true;
  }

  // With one record for both directions the statement writes the owed line
  // end first, and the end of an input record clears it.
  bool input_statement(int n) {
    if (shared_ && owed_ && !emit("\r\n", report_context::read, true)) return false;
    if (st_.ended_in != n) {
      if (shared_) owed_ = false;
      return true;
    }
    if (shared_ && st_.outcome.record_finished) owed_ = false;
    int number = st_.outcome.error;
    // A failing read met where the reference (reading it as end of input)
    // ends at end of input.
    if (number == 6501 && failing_read_taken_last()) number = 6500;
    report(number, report_context::read);
    return false;
  }

  // Whether the program's last read was a failing one: the step it took
  // last, or at a raw terminal or a pipe a line that was only that read.
  bool failing_read_taken_last() const {
    if (!s_.raw_terminal && !s_.stdin_pipe && !s_.modes_switched) {
      return steps_taken_ > 0 && s_.steps[steps_taken_ - 1].event == transfer_error::read_failed;
    }
    for (const fuzz_support::delivery& d : deliveries(s_)) {
      if (d.event == transfer_error::read_failed && d.steps_after == steps_taken_) return true;
    }
    return false;
  }

  // The pause: the owed line end (it stays owed), the message with its line
  // end in one write, the reply, the command.
  bool pause() {
    if (owed_ && !emit("\r\n", report_context::write, true)) return false;
    if (!emit(transcript::message + "\r\n", report_context::write, true)) return false;
    const reading_end end = find_reading_end(reads_, s_.stdin_terminal);
    if (!end.known) {
      unknown = true;
      return false;
    }
    std::string reply;
    if (s_.modes_switched) {
      reply = switching_terminal_reply(end.step);
    } else if (s_.raw_terminal) {
      reply = raw_terminal_reply(end.step);
    } else if (s_.stdin_terminal) {
      reply = terminal_reply(end.step);
    } else if (!redirected_reply(end, reply)) {
      return false;
    }
    while (!reply.empty() && (reply.back() == ' ' || reply.back() == '\t')) reply.pop_back();
    if (reply.size() >= 2) {
      const std::string* comspec = s_.comspec_set ? &s_.comspec : nullptr;
      const std::string* path = s_.path_set ? &s_.path : nullptr;
      fuzz_support::command_reference commands(s_.family, s_.version_info, s_.files, comspec, path,
                                               s_.spawn_errors);
      spawns = commands.run(std::string(reply.c_str()));  // the command ends at a zero byte
    }
    return true;
  }

  // One read of up to 128 bytes; its line end (LF or CR LF) taken off, at
  // most 126 characters kept. A read that fills the buffer without a line
  // end keeps 126 (the rest of the line is dropped).
  std::string terminal_reply(std::size_t next) const {
    if (next >= s_.steps.size() || s_.steps[next].event != transfer_error::none) return "";
    const std::string got = s_.steps[next].bytes.substr(0, 128);
    std::size_t n = got.size();
    if (got.back() == '\n') n -= n >= 2 && got[n - 2] == '\r' ? 2u : 1u;
    return got.substr(0, n < 126 ? n : 126);
  }

  // With line input off: the line after those the statements read, of up to
  // 128 bytes, its line end taken off, at most 126 characters kept.
  // With line input switched per read: the same, from that reference.
  std::string switching_terminal_reply(std::size_t lines_read) const {
    fuzz_support::switching_terminal t(s_.steps, s_.keys_mask, s_.raw_terminal);
    for (std::size_t i = 0; i < lines_read; ++i) t.read_line(132);
    const fuzz_support::keyboard::line l = t.read_line(128);
    if (l.count <= 0) return "";
    const std::size_t n = l.bytes.size() - static_cast<std::size_t>(l.line_end);
    return l.bytes.substr(0, n < 126 ? n : 126);
  }

  std::string raw_terminal_reply(std::size_t lines_read) const {
    fuzz_support::keyboard keys(s_.steps);
    for (std::size_t i = 0; i < lines_read; ++i) keys.read_line(132);
    const fuzz_support::keyboard::line l = keys.read_line(128);
    if (l.count <= 0) return "";
    const std::size_t n = l.bytes.size() - static_cast<std::size_t>(l.line_end);
    return l.bytes.substr(0, n < 126 ? n : 126);
  }

  // Redirected (a file, or a pipe's lines, one per read): the rest of the record buffer, then
  // refills, up to CR or LF (after a CR one more character is taken); 127 characters kept. A refill
  // at end of input or a failing read ends the run with the report of the
  // last statement's context.
  bool redirected_reply(const reading_end& end, std::string& reply) {
    std::size_t step = end.step;
    const std::string& b = reads_[step].bytes;
    const std::size_t chunk_start = (end.offset - 1) / 132 * 132;
    const std::string chunk = b.substr(chunk_start, 132);
    std::string buffer = chunk.substr(end.offset - chunk_start);
    const bool lf_appended = chunk.size() < 132 && chunk.back() != '\n';
    if (lf_appended && end.offset < chunk_start + chunk.size()) buffer += '\n';
    std::size_t next_offset = chunk_start + chunk.size();
    std::size_t at = 0;
    const auto next_char = [&](char& c) {
      if (at == buffer.size()) {
        // Refill: the next read of the script.
        if (next_offset >= reads_[step].bytes.size()) {
          ++step;
          next_offset = 0;
        }
        if (step >= reads_.size() || reads_[step].event == transfer_error::end_of_input) {
          report(6501, report_context::write);
          return false;
        }
        if (reads_[step].event == transfer_error::read_failed) {
          report(6500, report_context::write);
          return false;
        }
        buffer = reads_[step].bytes.substr(next_offset, 132);
        next_offset += buffer.size();
        const std::size_t n = buffer.size();
        if (n < 132 && buffer.back() != '\n') buffer += '\n';
        if (n >= 3 && buffer[n - 3] == '\x1a') {
          report(6501, report_context::write);
          return false;
        }
        at = 0;
      }
      c = buffer[at++];
      return true;
    };
    for (;;) {
      char c = 0;
      if (!next_char(c)) return false;
      if (c == '\r') {
        if (!next_char(c)) return false;
        break;
      }
      if (c == '\n') break;
      if (reply.size() < 127) reply += c;
    }
    return true;
  }

  const script& s_;
  const std::vector<script::step>& reads_;
  const statements& st_;
  std::size_t steps_taken_;
  bool shared_ = false;
  bool owed_ = false;
  int writes_ = 0;
};

std::string spawns_text(const std::vector<fuzz_support::expected_spawn>& spawns) {
  std::string text;
  for (const auto& s : spawns) {
    text += "[" + s.program + "] {" + s.command_line + "}";
    for (const auto& a : s.argv) text += " <" + a + ">";
    text += "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const script s = fuzz_support::parse_script({reinterpret_cast<const char*>(data), size});
  fuzz_support::scripted_os os(s);
  const int status = test_support::run_process(os, app::alan_hesabi);

  std::vector<script::step> reads = s.steps;
  if (s.raw_terminal || s.stdin_pipe || s.modes_switched) {
    reads.clear();
    for (const fuzz_support::delivery& d : deliveries(s)) reads.push_back({d.bytes, d.event});
  }
  const statements st = read_statements(reads_of(reads), s.stdin_terminal);
  expected_run expected(s, reads, st, os.steps_taken());
  expected.run();
  if (expected.unknown) return 0;

  const std::string out = os.written(1);
  const std::string err = os.written(2);
  if (err != expected.err) fail("standard error", expected.err, err);
  if (out != expected.out) fail("standard output", expected.out, out);
  if (status != expected.status) {
    fail("exit status", std::to_string(expected.status), std::to_string(status));
  }
  std::vector<fuzz_support::expected_spawn> got;
  for (const auto& call : os.spawns) {
    fuzz_support::expected_spawn g{call.program, {}, call.command_line};
    if (s.family == platform::command_family::posix) g.argv = call.argv;
    got.push_back(g);
  }
  if (spawns_text(got) != spawns_text(expected.spawns)) {
    fail("programs started", spawns_text(expected.spawns), spawns_text(got));
  }
  return 0;
}
