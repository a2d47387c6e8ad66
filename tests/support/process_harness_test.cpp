// The whole-process harness itself, with the shell as the child: what each
// stream kind gives the child, capture of both streams together, statuses,
// the time limit, the environment and the terminal's line input.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process_harness.h"
#include "tests/support/row_name.h"

namespace {

using test_support::process_request;
using test_support::process_result;
using test_support::run_program;
using test_support::stream_kind;

// Each test starts from this request and changes only the fields it is about before passing it to
// run_program. The script runs under sh -c, so its exit status is what the test reads back in
// status.
process_request shell(const std::string& script) {
  process_request request;
  request.program = "/bin/sh";
  request.arguments = {"-c", script};
  request.timeout_seconds = 20;
  return request;
}

TEST(Harness, FileInputAndBothStreamsCaptured) {
  // cat returns only once its input ends, so the harness must deliver the end of the input as well
  // as the bytes. Status 7 cannot be mistaken for a default 0.
  process_request request = shell("cat; echo err >&2; exit 7");
  request.input = "a\r\nb";
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 7);
  EXPECT_EQ(r.out, "a\r\nb");
  EXPECT_EQ(r.err, "err\n");
}

TEST(Harness, LargeOutputOnBothPipesDoesNotStall) {
  // Each 300000-byte burst is more than a default Linux pipe holds (65536). A parent that read
  // stdout to its end first would hang: the child would block on a full stderr with stdout still
  // open.
  const process_result r = run_program(
      shell("head -c 300000 /dev/zero; head -c 300000 /dev/zero >&2; head -c 10 /dev/zero"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size(), 300010u);
  EXPECT_EQ(r.err.size(), 300000u);
}

struct kind_case {
  const char* name;
  stream_kind kind;
  const char* probe;  // a shell test on descriptor 0
};

class StreamKindSeen : public testing::TestWithParam<kind_case> {};

// The probe's exit status is the whole verdict. DevNull also rules out a terminal, which is a
// character device too. Closed tries the duplication in a subshell, because a failed exec
// redirection ends the shell that runs it.
TEST_P(StreamKindSeen, ByTheChild) {
  const kind_case& c = GetParam();
  process_request request = shell(c.probe);
  request.stdin_kind = c.kind;
  EXPECT_EQ(run_program(request).status, 0) << c.probe;
}

// test -c: character device; -p: pipe; -f: regular file; -t: terminal; a
// closed descriptor cannot be duplicated.
INSTANTIATE_TEST_SUITE_P(
    Harness, StreamKindSeen,
    testing::Values(kind_case{"File", stream_kind::file, "[ -f /dev/stdin ]"},
                    kind_case{"Pipe", stream_kind::pipe, "[ -p /dev/stdin ]"},
                    kind_case{"DevNull", stream_kind::dev_null, "[ -c /dev/stdin ] && ! [ -t 0 ]"},
                    kind_case{"Directory", stream_kind::directory, "[ -d /dev/stdin ]"},
                    kind_case{"Terminal", stream_kind::terminal, "[ -t 0 ]"},
                    kind_case{"Closed", stream_kind::closed, "! (exec 3<&0) 2>/dev/null"}),
    test_support::row_name());

TEST(Harness, OutputKindsRefuseAsDevicesDo) {
  // The exit after || is reached only if printf reports a failed write; a write that succeeded
  // would give status 0.
  process_request full = shell("printf x || exit 3");
  full.stdout_kind = stream_kind::dev_full;
  EXPECT_EQ(run_program(full).status, 3);

  process_request read_only = shell("printf x 2>/dev/null || exit 4");
  read_only.stdout_kind = stream_kind::read_only;
  EXPECT_EQ(run_program(read_only).status, 4);

  process_request file = shell("printf 'x\\r\\n'");
  file.stdout_kind = stream_kind::file;
  EXPECT_EQ(run_program(file).out, "x\r\n");
}

TEST(Harness, TerminalGivesOneReadPerLineAndNoEchoOrTranslation) {
  // dd with bs larger than a line: each read returns one line; count=2 reads.
  process_request request = shell("dd bs=512 count=2 2>/dev/null; printf 'end\\n'");
  request.stdin_kind = stream_kind::terminal;
  request.stdout_kind = stream_kind::terminal;
  // Three lines are typed but dd reads twice, so "three" must not appear in the output. It would
  // if the terminal echoed or one read returned several lines.
  request.input = "one\r\ntwo\nthree\n";
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  // CR arrives as typed, nothing is echoed, LF is not turned into CR LF.
  EXPECT_EQ(r.out, "one\r\ntwo\nend\n");
}

TEST(Harness, TerminalEndOfFileKey) {
  process_request request = shell("cat; echo done");
  request.stdin_kind = stream_kind::terminal;
  request.stdout_kind = stream_kind::terminal;
  // Byte 4 is Ctrl-D. It must follow a newline to end the input; after a partial line it would
  // only hand over the pending characters.
  request.input = "ab\n\x04";
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ab\ndone\n");
}

TEST(Harness, PipePiecesAreAllWrittenInOrder) {
  // Pieces that merge into one read still pass, as dd then needs fewer of its three reads. The
  // test proves completeness and order, not one read per piece.
  process_request request = shell("dd bs=512 count=3 2>/dev/null | od -An -c | tr -s ' '");
  request.stdin_kind = stream_kind::pipe;
  request.input_pieces = {"ab", "cd", "ef"};
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("a b c d e f"), std::string::npos) << r.out;
}

TEST(Harness, InputTheChildNeverReadsDoesNotEndTheTest) {
  process_request request = shell("exit 4");
  request.stdin_kind = stream_kind::pipe;
  // Writing to a pipe without a reader raises SIGPIPE, whose default action would end the test
  // process itself.
  request.input = std::string(1 << 20, 'i');  // far more than a pipe holds
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 4);
  EXPECT_FALSE(r.timed_out);
}

TEST(Harness, ClosingStdoutEarlyKeepsTheChildRunning) {
  // Ignoring PIPE turns writes to the closed stdout into failed echoes, so the loop runs on. Its
  // 2>/dev/null covers the loop alone, which lets "finished" reach stderr.
  process_request request = shell(
      "trap '' PIPE; i=0; while [ $i -lt 2000 ]; do echo line; i=$((i+1)); "
      "done 2>/dev/null; echo finished >&2");
  // Five bytes are exactly one "line\n".
  request.close_stdout_after = 5;
  const process_result r = run_program(request);
  EXPECT_EQ(r.out, "line\n");
  EXPECT_EQ(r.err, "finished\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Harness, TimeoutKillsTheChild) {
  process_request request = shell("sleep 30");
  request.timeout_seconds = 0.3;
  const process_result r = run_program(request);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.status, -1);
}

TEST(Harness, SignalEndIsReported) {
  // $$ is the shell's own process id. A death by signal has no exit status, hence -1, with
  // SIGTERM's number 15 in signal.
  const process_result r = run_program(shell("kill -TERM $$"));
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.signal, 15);
}

TEST(Harness, EnvironmentAndWorkingDirectory) {
  // Set in the test process so that the child would inherit it if the request did not remove it.
  // ${NAME-unset} prints "unset" only for a missing variable, not for an empty one.
  setenv("ALAN_HARNESS_DROP", "1", 1);
  process_request request =
      shell("printf '%s|%s|' \"$ALAN_HARNESS_SET\" \"${ALAN_HARNESS_DROP-unset}\"; pwd");
  request.set_environment = {{"ALAN_HARNESS_SET", "v a"}};
  request.unset_environment = {"ALAN_HARNESS_DROP"};
  request.working_directory = "/tmp";
  const process_result r = run_program(request);
  unsetenv("ALAN_HARNESS_DROP");
  EXPECT_EQ(r.out, "v a|unset|/tmp\n");
}

}  // namespace
