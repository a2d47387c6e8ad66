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
#include "tests/support/fake_os.h"
#include "tests/support/input_reports.h"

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

bool is_known_report(const std::string& err) {
  for (const auto& entry : test_support::input_report_messages) {
    if (err == test_support::read_report(entry.first)) return true;
  }
  return false;
}

void run_once(const std::string& input, bool terminal) {
  test_support::fake_os os;
  if (terminal) {
    os.type_text(input);
  } else {
    os.kinds[0] = os.kinds[1] = platform::descriptor_kind::file;
    os.feed_file(input);
  }
  for (float& item : items) item = 0.0f;
  const int status = test_support::run_process(os, one_statement);
  const std::string out = os.written(1);
  const std::string err = os.written(2);

  if (status == 0) {
    if (!err.empty()) fail("a report after a normal end", err);
    for (float item : items) {
      if (!std::isfinite(item)) fail("a stored value is not finite", std::to_string(item));
    }
    if (out != "P\r\n") fail("standard output", out);
  } else if (status == 1) {
    if (!is_known_report(err)) fail("not exactly one known report", err);
    if (out != "P\r\n" && !(terminal && out == "P\r\n\r\n")) fail("standard output", out);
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
