// The golden transcripts' standard error against the reports the tests
// expect: each .err file that is not empty holds exactly one report that
// expected_report builds (or the write error line of an option), so that a message changed here and
// not in the transcripts fails on Linux, also for the cases that run under Wine alone.
#include "tests/support/expected_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using test_support::expected_report;
using test_support::math_messages;
using test_support::report_context;
using test_support::runtime_messages;

const std::filesystem::path transcripts = std::filesystem::path(TEST_SOURCE_DIR) / "transcripts";

// The cases whose standard error holds a report: a non-empty .err file.
std::vector<std::string> reporting_cases() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(transcripts)) {
    if (entry.path().extension() == ".err" && entry.file_size() != 0) {
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every report the helper can build.
std::vector<std::string> every_report() {
  std::vector<std::string> reports;
  for (const auto& [number, text] : runtime_messages) {
    for (const report_context context :
         {report_context::read, report_context::write, report_context::none}) {
      reports.push_back(expected_report(number, context));
    }
  }
  for (const auto& [number, text] : math_messages) {
    reports.push_back(expected_report(number, report_context::math));
  }
  // And what --help and --version say when their text cannot be written.
  for (const char* reason : {"Broken pipe", "No space left on device", "Bad file descriptor"}) {
    reports.push_back(std::string("alan_hesabi: write error: ") + reason + "\n");
  }
  return reports;
}

class TranscriptError : public testing::TestWithParam<std::string> {};

TEST_P(TranscriptError, IsOneExpectedReport) {
  const std::string err = read_file(transcripts / (GetParam() + ".err"));
  const std::vector<std::string> reports = every_report();
  EXPECT_NE(std::find(reports.begin(), reports.end(), err), reports.end())
      << GetParam() << ".err is no report that expected_report builds:\n"
      << testing::PrintToString(err);
}

// The report the console dialogue under Wine waits for, line by line.
TEST(ConsoleDialogueReport, IsTheLongLineReport) {
  EXPECT_EQ(read_file(std::filesystem::path(TEST_SOURCE_DIR) / "wine/console_long_line.err"),
            expected_report(6407, report_context::read));
}

INSTANTIATE_TEST_SUITE_P(Transcripts, TranscriptError, testing::ValuesIn(reporting_cases()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
