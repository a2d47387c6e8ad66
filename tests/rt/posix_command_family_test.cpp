// The POSIX command family against the fake platform: which interpreter is
// chosen, which programs are started, in what order, and the arguments given.
#include "rt/posix_command_family.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix_names.h"
#include "rt/command_run.h"
#include "tests/rt/command_case.h"
#include "tests/support/fake_os.h"

namespace {

using platform::command_family;
using platform::spawn_error;
using namespace test_support;  // the fake and the rows of command tables

// Each row carries both the state of the fake platform and the results expected from it, so a new
// case needs only a new row below and no new test body. The fixture adds nothing of its own: what
// a run changes lives in locals of the test, and rows stay independent of each other and of their
// order.
class PosixCommand : public testing::TestWithParam<command_case> {};

// One body serves rows where the first program starts and rows where it fails, because the
// expectation is the whole trail of a run: paths asked about, programs tried, arguments and
// result. A fallback to /bin/sh that gave the right result after a wrong lookup would still fail
// its row.
TEST_P(PosixCommand, ResolvesAndStarts) {
  // A reference is enough here, since the framework keeps the parameter alive until the test body
  // has ended.
  const command_case& c = GetParam();
  // A new fake for each row, because the recorded queries are compared whole and leftovers of
  // another row would be counted. It is declared before the scope below so that it is destroyed
  // after it: locals go in reverse order, and the installed platform must not outlive the object
  // it refers to.
  fake_os fake;
  // rt::run_command takes only the command text, so the installed platform is the one way the fake
  // can reach it. The scope object needs its name: an unnamed temporary would end at the
  // semicolon, before the run.
  test_support::installed_os scope(fake);
  // This has to come before the run, since the interpreter is chosen from what the platform then
  // holds. The family is passed here because the call under test has no parameter for it.
  prepare(fake, c, command_family::posix);
  // The text must stay the same as in the rows, which spell out "echo hi" in their expected
  // command line and arguments. The blank in it matters: it shows that the command is handed over
  // as one argument. The result is the program's exit code, as 7 in ExitCodeReturned, or -1 when
  // no interpreter could be started.
  const int result = rt::run_command("echo hi");
  check(fake, c, result, false);
  // The paths asked about are compared apart from the programs tried, because a lookup can go
  // wrong and still end at the right program. For "rec" with PATH "/a:/b:/c" and the program in
  // both /b and /c, the list is /a/rec, /b/rec: the search stops at the first hit and /c/rec is
  // not asked. An empty list is an expectation too: a name with a slash, and /bin/sh itself, are
  // tried without being asked about.
  EXPECT_EQ(fake.attribute_queries, c.queries);
}

// Shared by the rows that end at /bin/sh. The list shows what the joined text "/bin/sh -c echo hi"
// cannot: there are three arguments, not four, with the command kept whole after "-c". The shell
// gets its full path as argument zero, while an interpreter found along PATH keeps the bare name
// "rec".
const strings sh_echo = {"/bin/sh", "-c", "echo hi"};

// PATH elements around the longest candidate a path can be
// (posix_path_limit bytes with its zero): an element of posix_path_limit - 5
// characters, a slash and "rec" are asked; one character more and the element
// is skipped unasked.
const std::string longest_dir = "/" + std::string(platform::posix_path_limit - 6, 'x');
const std::string too_long_dir = longest_dir + "y";

// The values are positional, so a field added or moved in command_case shifts them all; the plain
// files come last and only one row gives them. The list of programs holds attempts, not successes:
// NoShellNothingStarts expects /bin/sh there though it does not exist. A named interpreter gets
// "/c", the shell "-c". A name with a slash is tried at once, and if that fails /bin/sh follows. A
// bare name must first be found along PATH: "::/a:" asks only for /a/rec, since empty elements do
// not mean the current directory, and "/b/" gives /b/rec without a doubled slash.
INSTANTIATE_TEST_SUITE_P(Table, PosixCommand,
                         testing::Values(command_case{"ShellByAbsolutePath",
                                                      {},
                                                      "/usr/bin:/bin",
                                                      0,
                                                      {"/bin/sh", "/usr/bin/sh"},
                                                      {},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      0},
                                         command_case{"ComspecWithSlashGetsSlashC",
                                                      "/opt/rec",
                                                      {},
                                                      0,
                                                      {"/opt/rec", "/bin/sh"},
                                                      {},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/opt/rec"},
                                                      "/opt/rec /c echo hi",
                                                      {"/opt/rec", "/c", "echo hi"},
                                                      0},
                                         command_case{"ComspecMissingFallsBack",
                                                      "/nope/rec",
                                                      {},
                                                      0,
                                                      {"/bin/sh"},
                                                      {},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/nope/rec", "/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      0},
                                         command_case{"ComspecBareNameAlongPath",
                                                      "rec",
                                                      "/a:/b/",
                                                      0,
                                                      {"/b/rec"},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/a/rec", "/b/rec"},
                                                      {"/b/rec"},
                                                      "rec /c echo hi",
                                                      {"rec", "/c", "echo hi"},
                                                      0},
                                         // A plain file of the name earlier on PATH
                                         // is no program: the search goes on.
                                         command_case{"ComspecBareNameSkipsAPlainFile",
                                                      "rec",
                                                      "/a:/b",
                                                      0,
                                                      {"/b/rec"},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/a/rec", "/b/rec"},
                                                      {"/b/rec"},
                                                      "rec /c echo hi",
                                                      {"rec", "/c", "echo hi"},
                                                      0,
                                                      {"/a/rec"}},
                                         command_case{"ComspecBareNameNeverInCurrentDirectory",
                                                      "rec",
                                                      "::/a:",
                                                      0,
                                                      {"rec", "./rec", "/rec", "/bin/sh"},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/a/rec"},
                                                      {"/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      0},
                                         command_case{"ComspecBareNameWithoutPath",
                                                      "rec",
                                                      {},
                                                      0,
                                                      {"rec", "./rec", "/bin/sh"},
                                                      {},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      0},
                                         command_case{"OnlyTheProgramFoundStarts",
                                                      "rec",
                                                      "/a:/b:/c",
                                                      0,
                                                      {"/b/rec", "/c/rec"},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/a/rec", "/b/rec"},
                                                      {"/b/rec"},
                                                      "rec /c echo hi",
                                                      {"rec", "/c", "echo hi"},
                                                      0},
                                         command_case{"ComspecDeniedFallsBack",
                                                      "rec",
                                                      "/a",
                                                      0,
                                                      {"/a/rec", "/bin/sh"},
                                                      {"/a/rec"},
                                                      {},
                                                      {},
                                                      {"/a/rec"},
                                                      {"/a/rec", "/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      0},
                                         command_case{"ComspecOtherFailureFallsBack",
                                                      "/opt/rec",
                                                      {},
                                                      0,
                                                      {"/opt/rec", "/bin/sh"},
                                                      {},
                                                      {"/opt/rec"},
                                                      {},
                                                      {},
                                                      {"/opt/rec", "/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      0},
                                         command_case{"NoShellNothingStarts",
                                                      {},
                                                      {},
                                                      0,
                                                      {},
                                                      {},
                                                      {},
                                                      {},
                                                      {},
                                                      {"/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      -1},
                                         command_case{"CandidateOfPathMaxSkipped",
                                                      "rec",
                                                      too_long_dir + ":" + longest_dir,
                                                      0,
                                                      {longest_dir + "/rec"},
                                                      {},
                                                      {},
                                                      {},
                                                      {longest_dir + "/rec"},
                                                      {longest_dir + "/rec"},
                                                      "rec /c echo hi",
                                                      {"rec", "/c", "echo hi"},
                                                      0},
                                         command_case{"ExitCodeReturned",
                                                      {},
                                                      {},
                                                      0,
                                                      {"/bin/sh"},
                                                      {},
                                                      {},
                                                      {{"/bin/sh", 7}},
                                                      {},
                                                      {"/bin/sh"},
                                                      "/bin/sh -c echo hi",
                                                      sh_echo,
                                                      7}),
                         case_name);

}  // namespace
