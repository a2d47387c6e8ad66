// The whole program against the fake platform, with arbitrary bytes as
// standard input: once as a file, once typed at a terminal. Every run must
// end with status 0 or 1, write at most one well-formed report to standard
// error, and write to standard output a prefix of what a valid dialogue
// prints. The pause's commands reach only the fake's spawn log.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/alan_hesabi.h"
#include "rt/error_report.h"
#include "tests/support/dialogue_transcript.h"
#include "tests/support/fake_os.h"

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
  if (letter == 'M') {
    expected = ": MATH\r\n- floating-point error: overflow\r\n";
    if (number != 6104) fail("unexpected math error", err);
  } else if (letter == 'F') {
    const char* message = rt::runtime_message(number);
    if (message == nullptr) fail("unknown error number", err);
    const std::string tail = std::string("\r\n- ") + message + "\r\n";
    if (rest == ": READ(CON)" + tail || rest == ": WRITE(CON)" + tail) return;
    expected = tail;
  } else {
    fail("unknown report class", err);
  }
  if (rest != expected) fail("malformed report", err);
}

void run_once(test_support::fake_os& os) {
  os.environment["PATH"] = "/bin";
  const int status = test_support::run_process(os, app::alan_hesabi);
  if (status != 0 && status != 1) fail("unexpected exit status", std::to_string(status));
  check_output(os.written(1));
  check_errors(os.written(2), status);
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
    run_once(os);
  }
  {
    test_support::fake_os os;
    type_bytes(os, bytes);
    run_once(os);
  }
  return 0;
}
