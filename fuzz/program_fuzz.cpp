// The whole program against the fake platform, with arbitrary bytes as
// standard input: once as a file, once typed at a terminal. The two input
// statements must store what the list-input reference stores, or end with
// its report; the area lines, the only view of the stored values, must be
// those that the triangle procedures print for the reference's values. What
// follows (the pause) must end with status 0 or 1, write at most one
// well-formed report to standard error, and write to standard output a
// prefix of what a valid dialogue prints. The pause's commands reach only
// the fake's spawn log.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogue.h"
#include "app/triangle.h"
#include "rtio/list_write.h"
#include "tests/support/dialogue_transcript.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"
#include "tests/support/list_input_reference.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "program_fuzz: %s\n[%s]\n", what, detail.c_str());
  std::abort();
}

// The records of a complete run, in order, after the banner rows; "#" marks
// a result line whose area field (15 columns) varies.
const char* const records_after_banner[] = {
    "",
    "Birinci ucgenin sirayla iki kenar ve ortadaki",
    "acisini(derece) belirtin:(kenar,kenar,aci)",
    "",
    "Ikinci ucgenin sirayla iki kenar ve ortadaki",
    "acisini(derece) belirtin:(kenar,kenar,aci)",
    "",
    "",
    "#1",
    "#2",
    "",
    "Programi sonlandirmak icin enter a basiniz.",
    "",
};

std::vector<const char*> dialogue_records() {
  std::vector<const char*> records(std::begin(transcript::banner), std::end(transcript::banner));
  records.insert(records.end(), std::begin(records_after_banner), std::end(records_after_banner));
  return records;
}

// A list-directed single-precision text right-justified in 15 columns.
bool is_area_field(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::string_view text = field.substr(i);
  if (text.empty()) return false;  // a 15-character text fills the field
  if (text[0] == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (point == 0 || point == std::string_view::npos) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (k == point) continue;
    if (c >= '0' && c <= '9') continue;
    if (c == 'E' && k + 4 == text.size() && (text[k + 1] == '+' || text[k + 1] == '-')) {
      return text[k + 2] >= '0' && text[k + 2] <= '9' && text[k + 3] >= '0' && text[k + 3] <= '9';
    }
    return false;
  }
  return true;
}

// Checks that `out` is a prefix of a valid dialogue's standard output: every
// record followed by CR LF (the last one's written at exit).
void check_output(const std::string& out) {
  std::size_t at = 0;
  static const std::vector<const char*> records = dialogue_records();
  for (const char* record : records) {
    std::string expected;
    if (record[0] == '#') {
      expected = std::string(10, ' ') + record[1] + " Nolu ucgenin alani= ";
    } else {
      expected = record;
    }
    expected += "\r\n";
    const std::size_t field_at = record[0] == '#' ? 32 : std::string::npos;
    if (field_at != std::string::npos) expected.insert(field_at, 15, '?');
    for (std::size_t k = 0; k < expected.size(); ++k, ++at) {
      if (at == out.size()) return;
      if (k == field_at) {
        if (out.size() - at < 15) return;  // a field is written whole with its record
        if (!is_area_field(std::string_view(out).substr(at, 15))) fail("bad area field", out);
        k += 14;
        at += 14;
        continue;
      }
      if (out[at] != expected[k]) fail("standard output is not a dialogue prefix", out);
    }
  }
  if (at != out.size()) fail("standard output runs past the dialogue", out);
}

// Checks that `err` is empty or exactly one report of the run-time's forms.
void check_errors(const std::string& err, int status) {
  if (err.empty()) {
    if (status != 0) fail("status 1 without a report", err);
    return;
  }
  if (status != 1) fail("a report with status 0", err);
  const std::string head = "\r\nrun-time error ";
  if (err.compare(0, head.size(), head) != 0 || err.size() < head.size() + 5) {
    fail("report does not start as one", err);
  }
  const char letter = err[head.size()];
  const int number = std::atoi(err.substr(head.size() + 1, 4).c_str());
  std::string rest = err.substr(head.size() + 5);
  std::string expected;
  using test_support::expected_report;
  using test_support::report_context;
  if (letter == 'M') {
    if (number != 6104) fail("unexpected math error", err);
    expected = expected_report(number, report_context::math).substr(head.size() + 5);
  } else if (letter == 'F') {
    if (!test_support::input_report_numbers.contains(number)) fail("unknown error number", err);
    if (err == expected_report(number, report_context::read) ||
        err == expected_report(number, report_context::write)) {
      return;
    }
    expected = expected_report(number, report_context::none).substr(head.size() + 5);
  } else {
    fail("unknown report class", err);
  }
  if (rest != expected) fail("malformed report", err);
}

// The dialogue's steps after its reads, on given values: both areas, the two
// blank records and the result lines (or the overflow report).
float first[3];
float second[3];

int results_of_reference_values() {
  const float r1 = static_cast<float>(app::degrees_to_radians(first[2]));
  const float r2 = static_cast<float>(app::degrees_to_radians(second[2]));
  float s1 = 0;
  float s2 = 0;
  app::triangle_area(first[0], first[1], r1, s1);
  app::triangle_area(second[0], second[1], r2, s2);
  for (int i = 0; i < 2; ++i) {
    rtio::begin_list_write(rtio::default_unit);
    rtio::end_list_write();
  }
  app::print_triangle_area(1, s1);
  app::print_triangle_area(2, s2);
  return 0;
}

// Runs the dialogue on `os` and compares it with the reference reading the
// same reads.
void run_once(test_support::fake_os& os, bool terminal) {
  std::vector<std::string> reads;
  for (const auto& step : os.input) reads.push_back(step.bytes);
  test_reference::list_input_reference reference(reads, terminal);
  for (int i = 0; i < 3; ++i) first[i] = second[i] = 0;
  std::string prefix = transcript::up_to_first_read();
  test_reference::statement_outcome outcome = reference.read_statement(first);
  if (outcome.error == 0) {
    prefix = transcript::up_to_second_read();
    outcome = reference.read_statement(second);
  }

  os.environment["PATH"] = "/bin";
  const int status = test_support::run_process(os, app::alan_hesabi);
  const std::string out = os.written(1);
  const std::string err = os.written(2);
  const std::string mode = terminal ? "terminal: " : "file: ";
  if (status != 0 && status != 1) fail("unexpected exit status", mode + std::to_string(status));

  if (outcome.error != 0) {
    if (status != 1 || err != test_support::read_report(outcome.error)) {
      fail("not the reference's report",
           mode + "F" + std::to_string(outcome.error) + " expected, " + err);
    }
    const bool owed_at_exit = terminal && !outcome.record_finished;
    if (out != prefix + (owed_at_exit ? "\r\n" : "")) fail("standard output", mode + out);
    return;
  }

  test_support::fake_os results_os;
  std::copy(std::begin(os.kinds), std::end(os.kinds), std::begin(results_os.kinds));
  const int results_status = test_support::run_process(results_os, results_of_reference_values);
  const std::string results = prefix + results_os.written(1);
  if (results_status != 0) {
    if (status != results_status || out != results || err != results_os.written(2)) {
      fail("not the overflow of the reference's values", mode + out + err);
    }
    return;
  }
  if (out.compare(0, results.size(), results) != 0) {
    fail("areas differ from those of the reference's values", mode + out);
  }
  check_output(out);
  check_errors(err, status);
}

// Cuts bytes into typed lines: each line one read; Ctrl-D ends a line
// without its LF, and at the start of a line gives an end-of-file read.
void type_bytes(test_support::fake_os& os, std::string_view bytes) {
  std::string line;
  for (const char c : bytes) {
    if (c == '\x04') {
      if (line.empty()) {
        os.input.push_back({"", platform::transfer_error::end_of_input});
      } else {
        os.input.push_back({line, platform::transfer_error::none});
        line.clear();
      }
      continue;
    }
    line += c;
    if (c == '\n') {
      os.input.push_back({line, platform::transfer_error::none});
      line.clear();
    }
  }
  if (!line.empty()) os.input.push_back({line, platform::transfer_error::none});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    test_support::fake_os os;
    os.kinds[0] = platform::descriptor_kind::file;
    os.kinds[1] = platform::descriptor_kind::file;
    os.feed_file(std::string(bytes));
    run_once(os, false);
  }
  {
    test_support::fake_os os;
    type_bytes(os, bytes);
    run_once(os, true);
  }
  return 0;
}
