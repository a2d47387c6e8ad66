// The whole-process harness itself, with the shell as the child: what each
// stream kind gives the child, capture of both streams together, statuses,
// the time limit, the environment and the terminal's line input.
#include <gtest/gtest.h>

#include <string>

#include "support/process_harness.h"

namespace {

using test_support::process_result;
using test_support::process_spec;
using test_support::run_program;
using test_support::stream_kind;

// The script travels as one argument after -c, so quotes, redirections and pipes in it are read by
// the shell in the child. The twenty seconds bound a child that hangs; the test of the time limit
// sets its own. What is not set here keeps the default of process_spec, so a test changes only the
// fields it is about.
process_spec shell(const std::string& script) {
  process_spec spec;
  spec.program = "/bin/sh";
  spec.arguments = {"-c", script};
  spec.timeout_seconds = 20;
  return spec;
}

TEST(Harness, FileInputAndBothStreamsCaptured) {
  process_spec spec = shell("cat; echo err >&2; exit 7");
  // The CR and the missing last LF show that the bytes pass unchanged in both directions.
  spec.input = "a\r\nb";
  const process_result r = run_program(spec);
  EXPECT_EQ(r.status, 7);
  EXPECT_EQ(r.out, "a\r\nb");
  EXPECT_EQ(r.err, "err\n");
}

TEST(Harness, LargeOutputOnBothPipesDoesNotStall) {
  // Each bulk is larger than the 65536 bytes a Linux pipe holds by default. Reading one stream to
  // its end before the other would leave the child stuck in the second head. The last ten bytes
  // show that stdout is still read after the bulk on stderr: 300000 + 10 = 300010.
  const process_result r = run_program(
      shell("head -c 300000 /dev/zero; head -c 300000 /dev/zero >&2; head -c 10 /dev/zero"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size(), 300010u);
  EXPECT_EQ(r.err.size(), 300000u);
}

TEST(Harness, StreamKindsSeenByTheChild) {
  // test -c: character device; -p: pipe; -f: regular file; -t: terminal.
  struct row {
    stream_kind kind;
    const char* probe;  // a shell test on descriptor 0
  };
  // A terminal is a character device too, so the null device needs both halves of its probe. A
  // closed descriptor has no entry in /proc, which the last row looks for.
  for (const row& c :
       {row{stream_kind::file, "[ -f /dev/stdin ]"}, row{stream_kind::pipe, "[ -p /dev/stdin ]"},
        row{stream_kind::dev_null, "[ -c /dev/stdin ] && ! [ -t 0 ]"},
        row{stream_kind::directory, "[ -d /dev/stdin ]"}, row{stream_kind::terminal, "[ -t 0 ]"},
        row{stream_kind::closed, "! [ -e /proc/self/fd/0 ]"}}) {
    process_spec spec = shell(c.probe);
    spec.stdin_kind = c.kind;
    EXPECT_EQ(run_program(spec).status, 0) << c.probe;
  }
}

TEST(Harness, OutputKindsRefuseAsDevicesDo) {
  // The script ends with 3 only if printf reports a failed write; an accepted byte would give 0.
  process_spec full = shell("printf x || exit 3");
  full.stdout_kind = stream_kind::dev_full;
  EXPECT_EQ(run_program(full).status, 3);

  // The shell's own message about the failed write is dropped, so only the status tells.
  process_spec read_only = shell("printf x 2>/dev/null || exit 4");
  read_only.stdout_kind = stream_kind::read_only;
  EXPECT_EQ(run_program(read_only).status, 4);

  process_spec file = shell("printf 'x\\r\\n'");
  file.stdout_kind = stream_kind::file;
  EXPECT_EQ(run_program(file).out, "x\r\n");
}

TEST(Harness, TerminalGivesOneReadPerLineAndNoEchoOrTranslation) {
  // dd with bs larger than a line: each read returns one line; count=2 reads.
  process_spec spec = shell("dd bs=512 count=2 2>/dev/null; printf 'end\\n'");
  spec.stdin_kind = stream_kind::terminal;
  spec.stdout_kind = stream_kind::terminal;
  // Two reads take two lines. A read that filled its 512 bytes would bring "three" into the output
  // as well.
  spec.input = "one\r\ntwo\nthree\n";
  const process_result r = run_program(spec);
  EXPECT_EQ(r.status, 0);
  // CR arrives as typed, nothing is echoed, LF is not turned into CR LF.
  EXPECT_EQ(r.out, "one\r\ntwo\nend\n");
}

TEST(Harness, TerminalEndOfFileKey) {
  process_spec spec = shell("cat; echo done");
  spec.stdin_kind = stream_kind::terminal;
  spec.stdout_kind = stream_kind::terminal;
  // Byte 4 is the terminal's end-of-file key. Typed at the start of a line it makes the read
  // return nothing, so cat ends and the shell goes on to its echo.
  spec.input = "ab\n\x04";
  const process_result r = run_program(spec);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ab\ndone\n");
}

TEST(Harness, PipePiecesAreAllWrittenInOrder) {
  process_spec spec = shell("dd bs=512 count=3 2>/dev/null | od -An -c | tr -s ' '");
  spec.stdin_kind = stream_kind::pipe;
  // The pieces may arrive in one read or in three; three reads are enough for either, and od shows
  // the order.
  spec.input_pieces = {"ab", "cd", "ef"};
  const process_result r = run_program(spec);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("a b c d e f"), std::string::npos) << r.out;
}

TEST(Harness, InputTheChildNeverReadsDoesNotEndTheTest) {
  process_spec spec = shell("exit 4");
  spec.stdin_kind = stream_kind::pipe;
  // The child exits without reading, so the writing side is left with a pipe that has no reader.
  // That must not end the test process, and the status must still be collected.
  spec.input = std::string(1 << 20, 'i');  // far more than a pipe holds
  const process_result r = run_program(spec);
  EXPECT_EQ(r.status, 4);
  EXPECT_FALSE(r.timed_out);
}

TEST(Harness, ClosingStdoutEarlyKeepsTheChildRunning) {
  // With SIGPIPE ignored, echo fails and the loop goes on instead of the shell being killed. The
  // line on stderr shows that the loop reached its end.
  process_spec spec = shell(
      "trap '' PIPE; i=0; while [ $i -lt 2000 ]; do echo line; i=$((i+1)); "
      "done 2>/dev/null; echo finished >&2");
  // Five bytes are exactly one "line\n".
  spec.close_stdout_after = 5;
  const process_result r = run_program(spec);
  EXPECT_EQ(r.out, "line\n");
  EXPECT_EQ(r.err, "finished\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Harness, TimeoutKillsTheChild) {
  process_spec spec = shell("sleep 30");
  spec.timeout_seconds = 0.3;
  const process_result r = run_program(spec);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.status, -1);
}

TEST(Harness, SignalEndIsReported) {
  // The signal has its own field and the status is -1, unlike the shell's habit of 128 + 15.
  const process_result r = run_program(shell("kill -TERM $$"));
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.signal, 15);
}

TEST(Harness, EnvironmentAndWorkingDirectory) {
  // Set in the test process itself, so that the child would inherit it if it were not removed. The
  // form ${NAME-unset} prints "unset" only for a variable that does not exist, not for an empty
  // one.
  setenv("ALAN_HARNESS_DROP", "1", 1);
  process_spec spec =
      shell("printf '%s|%s|' \"$ALAN_HARNESS_SET\" \"${ALAN_HARNESS_DROP-unset}\"; pwd");
  spec.set_environment = {{"ALAN_HARNESS_SET", "v a"}};
  spec.unset_environment = {"ALAN_HARNESS_DROP"};
  spec.working_directory = "/tmp";
  const process_result r = run_program(spec);
  unsetenv("ALAN_HARNESS_DROP");
  EXPECT_EQ(r.out, "v a|unset|/tmp\n");
}

}  // namespace
