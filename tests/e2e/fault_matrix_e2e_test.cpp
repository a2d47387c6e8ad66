// The whole program with each standard descriptor faulty in turn: the exact
// bytes on both streams and the exit status. Every case must end by itself
// (the harness kills a child that outlives its timeout, and the test then
// fails on `timed_out`).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/dialogue_transcript.h"
#include "tests/support/expected_report.h"
#include "tests/support/os_calls.h"
#include "tests/support/process_harness.h"

namespace {

using test_support::expected_report;
using test_support::process_request;
using test_support::process_result;
using test_support::report_context;
using test_support::stream_kind;

const std::string two_triangles = "3,4,90\n2,3,60\n\n";

// Why a row cannot run under a memory checker.
enum class checker_conflict {
  none,
  limit,        // a descriptor or file-size limit the checker's own files break
  copied_child  // valgrind runs posix_spawn's child as a copy of the process, so
                // a failed exec (ENOEXEC) comes back as a program that ran
};

struct fault_case {
  const char* name;
  stream_kind in;
  stream_kind out;
  stream_kind err;
  std::string input;
  long close_stdout_after;
  std::string expected_out;  // checked only where the harness captures stdout
  std::string expected_err;  // checked only where the harness captures stderr
  int status;
  // Anything else the row sets up: a terminal mode, a descriptor that does not
  // block, a limit, the environment, the program run.
  std::function<void(process_request&)> setup = nullptr;
  checker_conflict conflict = checker_conflict::none;
};

std::ostream& operator<<(std::ostream& out, const fault_case& c) {
  return out << c.name;
}

// The program runs under a wrapper such as valgrind, or with the sanitizers
// built in (whose start-up opens files of its own).
bool under_wrapper() {
  return std::getenv("ALAN_TEST_WRAPPER") != nullptr;
}
bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

class FaultMatrix : public testing::TestWithParam<fault_case> {};

bool captured(stream_kind kind) {
  return kind == stream_kind::pipe || kind == stream_kind::file || kind == stream_kind::terminal;
}

TEST_P(FaultMatrix, BytesAndStatus) {
  const fault_case& c = GetParam();
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = c.in;
  request.stdout_kind = c.out;
  request.stderr_kind = c.err;
  request.input = c.input;
  request.close_stdout_after = c.close_stdout_after;
  request.unset_environment = {"COMSPEC"};
  request.timeout_seconds = 20;
  if (c.setup) c.setup(request);
  if (c.conflict == checker_conflict::limit && (under_wrapper() || sanitized())) {
    GTEST_SKIP() << "the limit leaves no room for the memory checker";
  }
  if (c.conflict == checker_conflict::copied_child && under_wrapper()) {
    GTEST_SKIP() << "the wrapper hides the result of exec";
  }
  const process_result r = test_support::run_program(request);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, c.status);
  if (captured(c.out) && c.close_stdout_after < 0) {
    EXPECT_EQ(r.out, c.expected_out);
  }
  if (captured(c.err)) {
    EXPECT_EQ(r.err, c.expected_err);
  }
}

using transcript::crlf;
using transcript::normal_run;
using transcript::up_to_first_read;

const std::string normal = normal_run("6.000000", "2.598076");
const std::string eof_read = expected_report(6501, report_context::read);
const std::string unreadable = expected_report(6500, report_context::read);
const std::string no_space = expected_report(6422, report_context::write);
const std::string overflow = expected_report(6407, report_context::read);
const std::string invalid_real = expected_report(6103, report_context::read);
const std::string invalid_number = expected_report(6504, report_context::read);
const std::string eof_at_pause = expected_report(6501, report_context::write);
const std::string through_pause = transcript::through_pause("6.000000", "2.598076");
const std::string through_pause_7_5 = transcript::through_pause("6.000000", "7.500000");

// A reply that shows whether it ran, and what the run then shows.
const std::string reply_ran = two_triangles.substr(0, two_triangles.size() - 1) + "echo ran\n";
const std::string ran_at_pause = through_pause + "ran\n" + crlf;
// What --help and --version say when standard output's reader has gone.
const std::string broken_pipe = "alan_hesabi: write error: Broken pipe\n";

// The same reply writing to standard error, for when standard output is
// closed.
const std::string reply_to_stderr =
    two_triangles.substr(0, two_triangles.size() - 1) + "echo ran >&2\n";

using test_support::terminal_mode;
using setup_step = std::function<void(process_request&)>;

// Keys typed at a terminal in `mode`, piece by piece with a pause between.
setup_step typed_keys(terminal_mode mode, std::vector<std::string> keys) {
  return [mode, keys](process_request& r) {
    r.terminal = mode;
    r.input_pieces = keys;
  };
}

// Keys typed at a raw terminal with VMIN 0 and VTIME `tenths`: a read may
// come back with no key.
setup_step polling_keys(int tenths, std::vector<std::string> keys) {
  return [tenths, keys](process_request& r) {
    r.terminal = terminal_mode::raw;
    r.terminal_polling_time = tenths;
    r.input_pieces = keys;
  };
}

// A reply that reads standard input, and the lines it should get.
const std::string pipe_cat_input = "3,4,90\n2,3,60\ncat\nLINE4\nLINE5\n";

setup_step pieces(std::vector<std::string> parts) {
  return [parts](process_request& r) { r.input_pieces = parts; };
}

// The program run by a shell that then reads the terminal itself, as an
// interactive shell would after the program ends; the program's status is
// kept.
void then_shell_reads(process_request& r) {
  r.arguments = {"-c", "\"$0\"; s=$?; cat; exit $s", r.program};
  r.program = "/bin/sh";
}

// The program fed by a shell pipeline.
setup_step fed_by(const std::string& pipeline) {
  return [pipeline](process_request& r) {
    r.arguments = {"-c", pipeline, r.program};
    r.program = "/bin/sh";
    r.timeout_seconds = 10;
  };
}

// The program run with its standard input under the smallest address-space
// limit (in steps of 4 KiB) that lets it run the dialogue from a file, plus
// 32 KiB: too little to map the 64 KiB the copy of a pipe or socket is made
// in, enough for everything else.
setup_step under_tightest_address_space() {
  return fed_by(
      // The shell's own reports of the runs that died are not wanted.
      "exec 3>&2 2>/dev/null; f=$(mktemp) && printf '3,4,90\\n2,3,60\\n\\n' >\"$f\" &&"
      " lo=0 hi=1048576 && while [ $((hi - lo)) -gt 4 ]; do mid=$(((lo + hi) / 2));"
      " if (ulimit -v $mid; exec \"$0\" <\"$f\" >/dev/null); then hi=$mid; else lo=$mid; fi;"
      " done; rm -f \"$f\"; exec 2>&3 3>&-; ulimit -v $((hi + 32)); exec \"$0\"");
}

// Files the COMSPEC rows name, made once: a symbolic link to itself, a file
// that may be executed but is no program, and an interpreter that takes "/c"
// and a command.
std::string scratch_dir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/alan_fault_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    const std::string path = made != nullptr ? made : "/tmp";
    ::symlink((path + "/loop").c_str(), (path + "/loop").c_str());
    std::ofstream(path + "/not_a_program") << "\x01\x02 no program\n";
    ::chmod((path + "/not_a_program").c_str(), 0700);
    std::ofstream(path + "/slash_c_shell") << "#!/bin/sh\nshift\nexec /bin/sh -c \"$1\"\n";
    ::chmod((path + "/slash_c_shell").c_str(), 0700);
    return path;
  }();
  return dir;
}

std::string scratch_path(const std::string& name) {
  return scratch_dir() + "/" + name;
}

setup_step comspec(const std::string& value) {
  return [value](process_request& r) {
    r.unset_environment.clear();
    r.set_environment["COMSPEC"] = value;
  };
}

// The reply run by an interpreter named in COMSPEC, the program's caller
// ignoring SIGCHLD.
void child_signal_ignored(process_request& r) {
  comspec(scratch_path("slash_c_shell"))(r);
  r.ignored_signals = {SIGCHLD};
}

setup_step with_option(const char* option) {
  return [option](process_request& r) { r.arguments = {option}; };
}

setup_step file_size_limit(long bytes) {
  return [bytes](process_request& r) { r.file_size_limit = bytes; };
}

// COMSPEC named without a slash, found in the last of 40,000 PATH entries.
void long_path_comspec(process_request& r) {
  std::string path;
  for (int i = 0; i < 40000; ++i) path += "/x:";
  path += scratch_dir();
  r.unset_environment.clear();
  r.set_environment["COMSPEC"] = "slash_c_shell";
  r.set_environment["PATH"] = path;
  r.timeout_seconds = 8;
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, FaultMatrix,
    testing::
        Values(
            // Standard output.
            fault_case{"OutputDeviceFull", stream_kind::file, stream_kind::dev_full,
                       stream_kind::pipe, two_triangles, -1, "",
                       expected_report(6422, report_context::write), 1},
            fault_case{"OutputReadOnly", stream_kind::file, stream_kind::read_only,
                       stream_kind::pipe, two_triangles, -1, "",
                       expected_report(6421, report_context::write), 1},
            fault_case{"OutputClosedIsLostSilently", stream_kind::file, stream_kind::closed,
                       stream_kind::pipe, two_triangles, -1, "", "", 0},
            fault_case{"OutputPipeClosedEarlyRunsToTheEnd", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, two_triangles, 10, "", "", 0},
            fault_case{"OutputPipeClosedAtOnceRunsToTheEnd", stream_kind::pipe, stream_kind::pipe,
                       stream_kind::pipe, two_triangles, 0, "", "", 0},
            // Standard input.
            fault_case{"InputClosed", stream_kind::closed, stream_kind::pipe, stream_kind::pipe, "",
                       -1, up_to_first_read(), unreadable, 1},
            fault_case{"InputDirectory", stream_kind::directory, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), unreadable, 1},
            fault_case{"InputNullDevice", stream_kind::dev_null, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), eof_read, 1},
            fault_case{"InputEmptyFile", stream_kind::file, stream_kind::pipe, stream_kind::pipe,
                       "", -1, up_to_first_read(), eof_read, 1},
            fault_case{"InputEmptyPipe", stream_kind::pipe, stream_kind::pipe, stream_kind::pipe,
                       "", -1, up_to_first_read(), eof_read, 1},
            // At a terminal the first input statement has written the prompt's
            // line end already, and the exit handler writes it once more.
            fault_case{"TerminalEndKeyAtFirstPrompt", stream_kind::terminal, stream_kind::terminal,
                       stream_kind::pipe, "\x04", -1, up_to_first_read() + crlf, eof_read, 1},
            fault_case{"TerminalEndKeyAtSecondPrompt", stream_kind::terminal, stream_kind::terminal,
                       stream_kind::pipe, "3,4,90\n\x04", -1,
                       transcript::up_to_second_read() + crlf, eof_read, 1},
            fault_case{"TerminalEndKeyAtThePauseEndsNormally", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe, "3,4,90\n2,3,60\n\x04", -1, normal,
                       "", 0},
            // Standard error.
            fault_case{"ErrorClosedReportLostStatusStillOne", stream_kind::file, stream_kind::pipe,
                       stream_kind::closed, "abc\n", -1, up_to_first_read(), "", 1},
            fault_case{"ErrorDeviceFullReportLostStatusStillOne", stream_kind::file,
                       stream_kind::pipe, stream_kind::dev_full, "abc\n", -1, up_to_first_read(),
                       "", 1},
            // Standard output that does not block, its pipe full until a slow
            // reader starts: every byte arrives.
            fault_case{"OutputPipeNotBlockingSlowReaderGetsEverything", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, two_triangles, -1, normal, "", 0,
                       [](process_request& r) { r.stdout_full_for_seconds = 0.3; }},
            // ... and a reader that goes while the program waits for room: the
            // wait ends, the output is lost, and the run ends normally.
            fault_case{"OutputPipeNotBlockingReaderGoesWhileFull", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, two_triangles, -1, "", "", 0,
                       [](process_request& r) {
                         r.stdout_full_for_seconds = 0.5;
                         r.stdout_reader_closes = true;
                       }},
            // The file-size limit with SIGXFSZ ignored: the record that reaches it
            // is cut there and reported as no room.
            fault_case{"OutputFileSizeLimitIsNoSpace", stream_kind::file, stream_kind::file,
                       stream_kind::pipe, two_triangles, -1, normal.substr(0, 100), no_space, 1,
                       [](process_request& r) { r.file_size_limit = 100; },
                       checker_conflict::limit},
            // Standard input that does not block: a value is never split by the
            // writer's timing.
            fault_case{"InputPipeNotBlockingWaitsForTheWriter", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe, "", -1, normal, "", 0,
                       [](process_request& r) {
                         r.nonblocking_stdin = true;
                         r.input_pieces = {"3,4,9", "0\n2,3,6", "0\n\n"};
                       }},
            // A terminal with line input off: a record is still one whole line.
            fault_case{"RawTerminalReadsWholeLines", stream_kind::terminal, stream_kind::terminal,
                       stream_kind::pipe, "", -1, normal, "", 0,
                       typed_keys(terminal_mode::raw, {"3,4,9", "0\r", "2,3,6", "0\r", "\r"})},
            fault_case{"CbreakTerminalReadsWholeLines", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe, "", -1, normal, "", 0,
                       typed_keys(terminal_mode::cbreak, {"3,4,9", "0\r2,3,", "60\r\r"})},
            fault_case{"RawTerminalEndKeyAtFirstPrompt", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe, "", -1, up_to_first_read() + crlf,
                       eof_read, 1, typed_keys(terminal_mode::raw, {"\x04"})},
            fault_case{"RawTerminalLineOf131Refused", stream_kind::terminal, stream_kind::terminal,
                       stream_kind::pipe, "", -1, up_to_first_read() + crlf, overflow, 1,
                       typed_keys(terminal_mode::raw,
                                  {std::string(100, '7'), std::string(31, '7') + "\r"})},
            // A cut terminal line is read to its end: nothing of it is left for
            // the shell that reads the terminal next, and a line typed after it
            // stays for that shell.
            fault_case{"TerminalLongLineLeavesNothingForTheShell", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       std::string(140, 'x') + "\nafter\n\x04", -1,
                       up_to_first_read() + crlf + "after\n", overflow, 1, then_shell_reads},
            fault_case{"TerminalLongReplyLeavesNothingForTheShell", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       "3,4,90\n2,3,60\necho " + std::string(135, 'a') + "\nafter\n\x04", -1,
                       through_pause + std::string(121, 'a') + "\n" + crlf + "after\n", "", 0,
                       then_shell_reads},
            fault_case{"TerminalReplyOf127RunsFirst126", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       "3,4,90\n2,3,60\necho " + std::string(122, 'b') + "\n", -1,
                       through_pause + std::string(121, 'b') + "\n" + crlf, "", 0},
            // Endless input holding a value that can only be refused.
            fault_case{"EndlessValueRefused", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), invalid_real, 1,
                       fed_by("cat /dev/zero | \"$0\"")},
            fault_case{"EndlessQuotedValueRefused", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), invalid_number, 1,
                       fed_by("{ printf \"'\"; cat /dev/zero; } | \"$0\"")},
            // A COMSPEC program that cannot be started for any reason gives way to
            // /bin/sh.
            fault_case{"ComspecSymbolicLinkLoopFallsBack", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, reply_ran, -1, ran_at_pause, "", 0,
                       comspec(scratch_path("loop"))},
            fault_case{"ComspecNameTooLongFallsBack", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, reply_ran, -1, ran_at_pause, "", 0,
                       comspec("/" + std::string(5000, 'n'))},
            fault_case{"ComspecDirectoryFallsBack", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, reply_ran, -1, ran_at_pause, "", 0, comspec("/tmp")},
            fault_case{"ComspecNotAProgramFallsBack", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, reply_ran, -1, ran_at_pause, "", 0,
                       comspec(scratch_path("not_a_program")), checker_conflict::copied_child},
            // A long PATH: the interpreter is found by asking the file system, and
            // only it is started.
            fault_case{"LongPathStartsOnlyTheInterpreterFound", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, reply_ran, -1, ran_at_pause, "", 0,
                       long_path_comspec},
            // One descriptor beyond the standard three, which the command's own
            // loader needs: starting it takes none, and it runs.
            fault_case{"OpenFileLimitFourStillRunsTheCommand", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, reply_ran, -1, ran_at_pause, "", 0,
                       [](process_request& r) { r.open_files_limit = 4; }, checker_conflict::limit},
            // A pipe delivers one line per refill, whatever the writer's split.
            fault_case{"PipeControlZLineWrittenAtOnce", stream_kind::pipe, stream_kind::pipe,
                       stream_kind::pipe, "3 4 90\n5 6 30\n\x1a\r\n", -1, through_pause_7_5 + crlf,
                       eof_at_pause, 1},
            fault_case{"PipeControlZLineWrittenLineByLine", stream_kind::pipe, stream_kind::pipe,
                       stream_kind::pipe, "", -1, through_pause_7_5 + crlf, eof_at_pause, 1,
                       pieces({"3 4 90\n", "5 6 30\n", "\x1a\r\n"})},
            fault_case{"PipeLastLineOf132WithoutLineEndWrittenAtOnce", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe,
                       "3 4 90\n5 6 30\n" + std::string(132, 'x'), -1, through_pause_7_5 + crlf,
                       eof_at_pause, 1},
            fault_case{"PipeLastLineOf132WithoutLineEndWrittenLineByLine", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe, "", -1, through_pause_7_5 + crlf,
                       eof_at_pause, 1, pieces({"3 4 90\n", "5 6 30\n", std::string(132, 'x')})},
            // The command and the output's last writes: one run of the reply, and
            // no output lost with status 0.
            fault_case{"ChildSignalIgnoredReplyRunsOnce", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, reply_ran, -1, ran_at_pause, "", 0, child_signal_ignored},
            fault_case{"HelpIntoClosedPipeIsStatusOne", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", 0, "", broken_pipe, 1, with_option("--help")},
            fault_case{"VersionIntoClosedPipeIsStatusOne", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", 0, "", broken_pipe, 1, with_option("--version")},
            fault_case{"OutputFileSizeLimitAtThePauseIsNoSpace", stream_kind::file,
                       stream_kind::file, stream_kind::pipe, two_triangles,
                       -1, normal.substr(0, 600), no_space, 1, file_size_limit(600),
                       checker_conflict::limit},
            // The limit inside the line end the pause writes before its message,
            // and at the line end written as the program ends.
            fault_case{"OutputFileSizeLimitAtThePauseLineEndIsNoSpace", stream_kind::file,
                       stream_kind::file, stream_kind::pipe, two_triangles,
                       -1, normal.substr(0, 589), no_space, 1, file_size_limit(589),
                       checker_conflict::limit},
            fault_case{"OutputFileSizeLimitAtTheLastLineEndIsNoSpace", stream_kind::file,
                       stream_kind::file, stream_kind::pipe, two_triangles,
                       -1, normal.substr(0, 635), no_space, 1, file_size_limit(635),
                       checker_conflict::limit},
            // Input edges, second round.
            // A character device that is not a terminal and never sends a line
            // end: its first chunk is refused, and nothing more is read.
            fault_case{"InputZeroDeviceRefusedAtOnce", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), overflow, 1,
                       fed_by("\"$0\" </dev/zero")},
            fault_case{"InputFullDeviceRefusedAtOnce", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), overflow, 1,
                       fed_by(std::string("\"$0\" <") + test_support::os_calls::full_device())},
            // Line input off and VMIN 0: a read that finds no key yet waits for one.
            fault_case{"PollingTerminalWaitsForKeys", stream_kind::terminal, stream_kind::terminal,
                       stream_kind::pipe, "", -1, through_pause + "hi\n" + crlf, "", 0,
                       polling_keys(0, {"3,4,9", "0\r", "2,3,6", "0\r", "echo", " hi\r"})},
            fault_case{"PollingTerminalWithTimeWaitsForKeys", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       "", -1, through_pause + "hi\n" + crlf, "", 0,
                       polling_keys(1, {"3,4,9", "0\r", "2,3,6", "0\r", "echo", " hi\r"})},
            // Line input switched off by a caller while the pause waits: the
            // reply is still one whole line.
            fault_case{
                "TerminalModeChangedAtThePause", stream_kind::terminal, stream_kind::terminal,
                stream_kind::pipe, "", -1, through_pause + "hi\n" + crlf, "", 0,
                [](process_request& r) {
                  r.input_pieces = {"3,4,90\n2,3,60\n", "ec", "ho hi\r"};
                  r.raw_from_piece = 1;
                }},
            // An overlong line or reply ended by the end key instead of Enter:
            // dropping its rest stops there, and the next line is the shell's.
            fault_case{"TerminalLongLineEndedByEndKeyLeavesTheNextLine", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       std::string(140, 'x') + "\x04" + "after\n\x04",
                       -1, up_to_first_read() + crlf + "after\n", overflow, 1, then_shell_reads},
            fault_case{"TerminalLongReplyEndedByEndKeyLeavesTheNextLine", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       "3,4,90\n2,3,60\necho " + std::string(135, 'a') + "\x04" + "after\n\x04",
                       -1, through_pause + std::string(121, 'a') + "\n" + crlf + "after\n", "", 0,
                       then_shell_reads},
            // A command that reads standard input gets exactly the lines after
            // its reply, however the writer split the bytes.
            fault_case{"PipeCommandReadsTheLinesAfterItWrittenAtOnce", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe, pipe_cat_input,
                       -1, through_pause + "LINE4\nLINE5\n" + crlf, "", 0},
            fault_case{"PipeCommandReadsTheLinesAfterItWrittenInTwo", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe,
                       "", -1, through_pause + "LINE4\nLINE5\n" + crlf, "", 0,
                       pieces({"3,4,90\n2,3,60\ncat\n", "LINE4\nLINE5\n"})},
            // No pipe of its own can be made: the line is read a byte at a time.
            fault_case{"PipeCommandReadsTheLinesAfterItUnderOpenFileLimitFour", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe, pipe_cat_input,
                       -1, through_pause + "LINE4\nLINE5\n" + crlf, "", 0,
                       [](process_request& r) { r.open_files_limit = 4; }, checker_conflict::limit},
            // What else a command reads. From a file: the file from the end of
            // the last 132-byte chunk the program read (here the whole file was
            // one chunk; then a first chunk that ends with the reply's line).
            fault_case{"FileCommandReadsFromTheEndOfTheLastChunk", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, pipe_cat_input,
                       -1, through_pause + crlf, "", 0},
            // The reply's CR the last byte of a chunk: its LF, the first of the
            // next chunk, is taken with it, so the command reads on after it.
            fault_case{"FileReplyCarriageReturnLastInItsChunk", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe,
                       "3,4,90\n2,3,60\ncat" + std::string(114, ' ') + "\r\nLINE\n",
                       -1, through_pause + crlf, "", 0},
            fault_case{"FileCommandReadsWhatFollowsAFullChunk", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe,
                       "3,4,90" + std::string(132 - 18, ' ') + "\n2,3,60\ncat\nLINE4\n",
                       -1, through_pause + "LINE4\n" + crlf, "", 0},
            // At a terminal: what is typed after the reply's line.
            fault_case{"TerminalCommandReadsTheLinesTypedAfterIt", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe, "3,4,90\n2,3,60\ncat\nLINE4\n\x04",
                       -1, through_pause + "LINE4\n" + crlf, "", 0},
            // Ctrl-Z before a line end: from a file the rule is applied to each
            // 132-byte chunk (these three lines are one, and end the input before
            // any value), through a pipe to each line.
            fault_case{"FileControlZLineEndsTheWholeChunk", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "3,4,90\n2,3,60\n\x1a\r\n", -1, up_to_first_read(),
                       eof_read, 1},
            // A reply of Ctrl-Z alone (two bytes, too short for the rule) in a
            // pipe whose lines come in one record: no end of input.
            fault_case{"PipeShortControlZReplyIsNoEnd", stream_kind::pipe, stream_kind::pipe,
                       stream_kind::pipe, "3,4,90\n2,3,60\n\x1a\n\n", -1, normal, "", 0},
            fault_case{"PipeControlZLineEndsOnlyItsLine", stream_kind::pipe, stream_kind::pipe,
                       stream_kind::pipe, "3,4,90\n2,3,60\n\x1a\r\n", -1, through_pause + crlf,
                       eof_at_pause, 1},
            // A raw terminal sent CR LF: the LF belongs to the line end.
            fault_case{"RawTerminalCarriageReturnLineFeedIsOneLineEnd", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       "", -1, through_pause + "hi\n" + crlf, "", 0,
                       typed_keys(terminal_mode::raw, {"3,4,90\r\n2,3,60\r\necho hi\r\n"})},
            // Line input off: Ctrl-D ends the input only at the start of a line,
            // and the rest of a cut line is read a key at a time, so that a line
            // typed after it stays for the shell.
            fault_case{"RawTerminalEndKeyInsideALineIsACharacter", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe, "", -1, normal, "", 0,
                       typed_keys(terminal_mode::raw, {"3,4,90 \x04\r", "2,3,60\r", "\r"})},
            fault_case{"RawTerminalLongLineLeavesTheNextLineForTheShell", stream_kind::terminal,
                       stream_kind::terminal, stream_kind::pipe,
                       "", -1, up_to_first_read() + crlf + "echo left\n", overflow, 1,
                       [](process_request& r) {
                         typed_keys(terminal_mode::raw,
                                    {std::string(140, 'x') + "\necho left\n"})(r);
                         r.arguments = {"-c", "\"$0\"; s=$?; head -c 10; exit $s", r.program};
                         r.program = "/bin/sh";
                         r.timeout_seconds = 5;
                       }},
            // Endless quoted or parenthesised values of line ends or blanks.
            fault_case{"EndlessQuotedLineEndsRefused", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), invalid_number, 1,
                       fed_by("{ printf \"'\"; yes ''; } | \"$0\"")},
            fault_case{"EndlessParenthesisedBlanksRefused", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), invalid_number, 1,
                       fed_by("{ printf '('; yes ' ' | tr -d '\\n'; } | \"$0\"")},
            // Descriptors that do not block where poll cannot be used (no
            // descriptor may be opened): still waited for.
            fault_case{"InputPipeNotBlockingUnderOpenFileLimitZero", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe, "", -1, normal, "", 0,
                       [](process_request& r) {
                         r.nonblocking_stdin = true;
                         r.input_pieces = {"3,4,9", "0\n2,3,6", "0\n\n"};
                         r.open_files_limit = 0;
                       },
                       checker_conflict::limit},
            // Third round. Standard output closed: no descriptor the program
            // makes for itself takes its number, whatever standard input is.
            fault_case{"OutputClosedInputPipeStillRunsTheReply", stream_kind::pipe,
                       stream_kind::closed, stream_kind::pipe, reply_to_stderr, -1, "", "ran\n", 0},
            fault_case{"OutputClosedInputFifoStillRunsTheReply", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, "", -1, "", "ran\n", 0,
                       fed_by("d=$(mktemp -d) && mkfifo \"$d/in\" && "
                              "{ printf '3,4,90\\n2,3,60\\necho ran >&2\\n' >\"$d/in\" & } && "
                              "\"$0\" <\"$d/in\" >&-; s=$?; rm -r \"$d\"; exit $s")},
            fault_case{"OutputClosedInputFileStillRunsTheReply", stream_kind::file,
                       stream_kind::closed, stream_kind::pipe, reply_to_stderr, -1, "", "ran\n", 0},
            // A quoted or parenthesised value followed by endless CRs without an
            // LF: every byte counts in what the value spans.
            fault_case{"EndlessParenthesisedCarriageReturnsRefused", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, "", -1, up_to_first_read(),
                       invalid_number, 1,
                       fed_by("{ printf '('; yes '' | tr '\\n' '\\r'; } | \"$0\"")},
            fault_case{"EndlessQuotedCarriageReturnsRefused", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, up_to_first_read(), invalid_number, 1,
                       fed_by("{ printf \"'\"; yes '' | tr '\\n' '\\r'; } | \"$0\"")},
            fault_case{"EndlessCarriageReturnsAfterAClosedQuoteRefused", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, "", -1, up_to_first_read(),
                       invalid_number, 1,
                       fed_by("{ printf \"'a'\"; yes '' | tr '\\n' '\\r'; } | \"$0\"")},
            // Input in messages: a message is taken whole, and no byte of it is
            // lost; the command gets what follows the last message taken.
            fault_case{"MessagePipeInOneMessage", stream_kind::message_pipe, stream_kind::pipe,
                       stream_kind::pipe, two_triangles, -1, normal, "", 0},
            fault_case{"SequencedPacketSocketInOneMessage", stream_kind::seqpacket_socket,
                       stream_kind::pipe, stream_kind::pipe, two_triangles, -1, normal, "", 0},
            // No room to map the copy: a pipe is read a byte at a time, and
            // input in messages is refused rather than cut.
            fault_case{"AddressSpaceTooSmallForTheCopyPipeReadByBytes", stream_kind::pipe,
                       stream_kind::pipe, stream_kind::pipe, two_triangles, -1, normal, "", 0,
                       under_tightest_address_space(), checker_conflict::limit},
            fault_case{"AddressSpaceTooSmallForTheCopySequencedPacketRefused",
                       stream_kind::seqpacket_socket, stream_kind::pipe, stream_kind::pipe,
                       two_triangles, -1, up_to_first_read(), unreadable, 1,
                       under_tightest_address_space(), checker_conflict::limit},
            fault_case{"MessagePipeCommandReadsTheMessagesAfterTheReplys",
                       stream_kind::message_pipe, stream_kind::pipe, stream_kind::pipe, "", -1,
                       through_pause + "LINE5\n" + crlf, "", 0,
                       pieces({"3,4,90\n2,3,60\ncat\nLINE4\n", "LINE5\n"})},
            fault_case{"SequencedPacketCommandReadsTheMessagesAfterTheReplys",
                       stream_kind::seqpacket_socket, stream_kind::pipe, stream_kind::pipe, "", -1,
                       through_pause + "LINE5\n" + crlf, "", 0,
                       pieces({"3,4,90\n2,3,60\ncat\nLINE4\n", "LINE5\n"})},
            // What the program leaves in a pipe for the caller's next reader:
            // the lines after the last one used, after a normal end, an error
            // report and a trap alike.
            fault_case{"PipeNextReaderGetsTheLinesAfterTheReply", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, "", -1, normal + "AFTER\n", "", 0,
                       fed_by("printf '3,4,90\\n2,3,60\\n\\nAFTER\\n' | "
                              "{ \"$0\"; s=$?; cat; exit $s; }")},
            fault_case{"PipeNextReaderGetsTheLinesAfterAnError", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, "", -1, up_to_first_read() + "NEXT\n",
                       invalid_real, 1,
                       fed_by("printf 'abc\\nNEXT\\n' | { \"$0\"; s=$?; cat; exit $s; }")},
            fault_case{"PipeNextReaderGetsTheLinesAfterATrap", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe, "", -1, transcript::up_to_second_read() + "\nAFTER\n",
                       expected_report(6104, report_context::math), 1,
                       fed_by("printf '3e38,3e38,90\\n2,3,60\\n\\nAFTER\\n' | "
                              "{ \"$0\"; s=$?; cat; exit $s; }")},
            // Killed while it waits for input, the program has left in the pipe
            // exactly what follows the lines it used. (A job started with & reads
            // /dev/null unless its input is given again from a saved descriptor.)
            fault_case{
                "PipeNextReaderAfterAKillAtAPrompt", stream_kind::file, stream_kind::pipe,
                stream_kind::pipe, "", -1, "NEXT\n", "", 0,
                fed_by("d=$(mktemp -d); { printf '3,4,90\\n'; sleep 1; printf 'NEXT\\n'; } | "
                       "{ exec 3<&0; \"$0\" <&3 >\"$d/out\" & p=$!; "
                       "until grep -q Ikinci \"$d/out\" 2>/dev/null; do sleep 0.05; done; "
                       "kill $p; wait $p 2>/dev/null; cat; }; rm -r \"$d\"")},
            // The command starts with the caller's signal mask, as from system():
            // the interpreter is a probe that shows its own (the system's sh
            // unblocks every signal itself, so it cannot show it).
            fault_case{"CommandKeepsTheCallersSignalMask", stream_kind::file, stream_kind::pipe,
                       stream_kind::pipe,
                       two_triangles.substr(0, two_triangles.size() - 1) + "show the mask\n", -1,
                       through_pause + "blocked 00014002 ignored 00000000\n" + crlf, "", 0,
                       [](process_request& r) {
                         comspec(TEST_PROGRAMS_DIR "/signal_state_probe")(r);
                         r.blocked_signals = {SIGINT, SIGTERM, SIGCHLD};
                       }},
            fault_case{"OutputPipeNotBlockingUnderOpenFileLimitZero", stream_kind::file,
                       stream_kind::pipe, stream_kind::pipe, two_triangles, -1, normal, "", 0,
                       [](process_request& r) {
                         r.stdout_full_for_seconds = 0.3;
                         r.open_files_limit = 0;
                       },
                       checker_conflict::limit}),
    [](const testing::TestParamInfo<fault_case>& row) { return std::string(row.param.name); });

}  // namespace
