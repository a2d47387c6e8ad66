// One input statement of three real items against arbitrary standard input,
// once as a file and once typed at a terminal (one line per read). The
// stored values, the exit status and the report must be those of the
// list-input reference; standard output carries only the prompt record and
// its line end, written a second time at exit when a terminal still owes it
// (no record was finished before the error).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "rt/startup.h"
#include "rtio/list_read.h"
#include "rtio/list_write.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"
#include "tests/support/list_input_reference.h"

namespace {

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

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "list_scan_fuzz: %s\n[%s]\n", what, detail.c_str());
  std::abort();
}

std::string bits_text(const float (&values)[3]) {
  std::string text;
  for (const float value : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%08x ", bits);
    text += buffer;
  }
  return text;
}

void run_once(const std::string& input, bool terminal) {
  test_support::fake_os os;
  if (terminal) {
    os.type_text(input);
  } else {
    os.kinds[0] = os.kinds[1] = platform::descriptor_kind::file;
    os.feed_file(input);
  }
  // The reference reads what the fake will answer, read by read.
  std::vector<std::string> reads;
  for (const auto& step : os.input) reads.push_back(step.bytes);
  test_reference::list_input_reference reference(reads, terminal);
  float expected[3] = {0, 0, 0};
  const test_reference::statement_outcome outcome = reference.read_statement(expected);

  for (float& item : items) item = 0.0f;
  const int status = test_support::run_process(os, one_statement);
  const std::string out = os.written(1);
  const std::string err = os.written(2);

  const std::string mode = terminal ? "terminal: " : "file: ";
  if (bits_text(items) != bits_text(expected)) {
    fail("stored values differ from the reference",
         mode + bits_text(items) + "against " + bits_text(expected));
  }
  if (outcome.error == 0) {
    if (status != 0 || !err.empty()) fail("the reference completes the statement", mode + err);
    if (out != "P\r\n") fail("standard output", mode + out);
    return;
  }
  if (status != 1 || err != test_support::read_report(outcome.error)) {
    fail("not the reference's report",
         mode + "F" + std::to_string(outcome.error) + " expected, " + err);
  }
  const bool owed_at_exit = terminal && !outcome.record_finished;
  if (out != (owed_at_exit ? "P\r\n\r\n" : "P\r\n")) fail("standard output", mode + out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  run_once(input, false);
  run_once(input, true);
  return 0;
}
