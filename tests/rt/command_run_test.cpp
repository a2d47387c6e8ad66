// The command runner against the fake platform: which files are looked for,
// which programs are started, in what order, and the command line given.
#include "rt/command_run.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rt/posix_command_family.h"
#include "rt/process_state.h"
#include "rt/windows_command_family.h"
#include "tests/support/fake_os.h"

namespace {

using platform::command_family;
using platform::spawn_error;
using strings = std::vector<std::string>;
using test_support::fake_os;

// The rows fill this aggregate by position, so a field added or moved in the middle shifts the
// values of both tables. The first fields down to exit, together with plain, set up the fake; the
// others are what check compares.
struct command_case {
  const char* name;
  // Without a value the variable is left out of the fake environment altogether, which is not the
  // same as setting it to an empty string.
  std::optional<std::string> comspec;
  std::optional<std::string> path;
  // Copied into the process globals by prepare. The row with 0x8000 expects command.com as the
  // default interpreter, the Windows rows with 0 expect cmd.exe; the posix rows all give 0.
  std::uint16_t version;
  std::set<std::string> existing;  // files the attribute query finds: windows, or posix PATH search
  // The exact path handed to the platform, not the name in the argument vector. A denied program
  // is listed in existing as well, so that the search finds it and gets as far as starting it.
  std::set<std::string> denied;    // starting these fails with access denied
  std::set<std::string> other;     // starting these fails for another reason
  // A program that starts and has no entry here exits with 0.
  std::map<std::string, int> exit;  // exit codes other than 0
  strings queries;                  // attribute queries, in order (windows)
  strings started;                  // programs handed to the platform, in order
  // Begins with the name the interpreter was asked for by, which may differ from the path started:
  // a start of C:\W\cmd.exe found along PATH has the line "cmd.exe /c dir".
  std::string command_line;         // of the last program started
  strings argv;                     // of the last program started
  // The exit code of the interpreter that ran, or -1 when none could be run.
  int result;
  // Last and with a default, so that the rows without such a file can leave it out.
  std::set<std::string> plain = {};  // files that exist but are no program files (posix)
};

// GoogleTest prints the parameter of a failed case through this operator; without it the output
// would be a dump of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const command_case& c) {
  return out << c.name;
}

// Sets up the fake for one case; the spawn hook answers from the case's sets.
void prepare(fake_os& fake, const command_case& c, command_family family) {
  // Selects which family of rules the fake platform reports, and so must be set before run_command
  // is called.
  fake.commands = family;
  if (c.comspec) fake.environment["ComSpec"] = *c.comspec;  // the name is matched without case
  if (c.path) fake.environment["PATH"] = *c.path;
  fake.existing_files = c.existing;
  fake.plain_files = c.plain;
  // The case is captured by reference, so it must outlive the calls of the hook. In both tests it
  // is the parameter held by GoogleTest, which lasts for the whole test body.
  fake.spawn_hook = [&c, family](const fake_os::spawn_call& call) -> platform::spawn_result {
    // The two failure sets are asked before existence and exit codes, so a program listed there
    // fails even though it exists. The -1 beside the error stands in the place of an exit code.
    if (c.denied.count(call.program)) return {-1, spawn_error::access_denied};
    if (c.other.count(call.program)) return {-1, spawn_error::other};
    // A posix interpreter named with a slash is started without an attribute query, so a missing
    // file has to show up at the start itself: /nope/rec is handed over and fails here. On Windows
    // the query comes first and a missing file is not started, so the hook does not need the test.
    if (family == command_family::posix && !c.existing.count(call.program)) {
      return {-1, spawn_error::not_found};
    }
    // Looked up with find because the case is const and operator[] would have to insert.
    const auto code = c.exit.find(call.program);
    return {code == c.exit.end() ? 0 : code->second, spawn_error::none};
  };
  // This is process-wide state outside the fake. It is written for every case, also when the value
  // is 0, so that the 0x8000 of one row does not reach the next.
  rt::process_globals().os_version_info = c.version;
}

// Compares what the fake recorded with the expectations of the row. It has to run after
// run_command and while the fake still exists, since the queries and starts are kept in it.
void check(const fake_os& fake, const command_case& c, int result, bool windows) {
  EXPECT_EQ(result, c.result);
  // With windows false the queries are left to the caller; PosixCommand compares them itself after
  // this call.
  if (windows) {
    EXPECT_EQ(fake.attribute_queries, c.queries);
  }
  // Programs that failed to start are in this list too, so a fallback shows as two entries: the
  // denied C:\X\cmd.exe, then C:\W\cmd.exe.
  strings started;
  for (const auto& call : fake.spawns) started.push_back(call.program);
  EXPECT_EQ(started, c.started);
  // back() on an empty vector is undefined, and a case in which nothing was started has no command
  // line to compare. Such rows carry an empty string and an empty vector as fillers.
  if (!fake.spawns.empty()) {
    EXPECT_EQ(fake.spawns.back().command_line, c.command_line);
    EXPECT_EQ(fake.spawns.back().argv, c.argv);
  }
}

// GoogleTest builds the test name from this, so the names must be unique within a table and hold
// only letters, digits and underscores.
std::string case_name(const testing::TestParamInfo<command_case>& row) {
  return row.param.name;
}

// Neither this directory nor the next holds a program, so the two rows differ only in what
// follows: after 259 characters the search moves on and finds C:\W\cmd.exe, after 260 it stops
// without a query and the result is -1, although C:\W\cmd.exe exists there too.
const std::string long_251(251, 'd');  // 251 + "\\" + "cmd.exe": 259 characters
const std::string long_252(252, 'd');  // 260 characters: refused
// Its row puts it in quotes, which are removed before the length counts. The search ends there and
// does not skip to C:\W, which holds the program.
const std::string long_258(258, 'e');  // an element over 257 characters ends the search

// Separate from PosixCommand although the row type is the same, because each table is run by its
// own test body with its own family and command.
class WindowsCommand : public testing::TestWithParam<command_case> {};

// Runs one row from end to end: the fake is filled, run_command picks and starts an interpreter,
// and the record in the fake is compared with the row.
TEST_P(WindowsCommand, ResolvesAndStarts) {
  const command_case& c = GetParam();
  fake_os fake;
  // Declared after the fake and therefore destroyed before it, so the installation ends while the
  // fake is still alive.
  test_support::installed_os scope(fake);
  prepare(fake, c, command_family::windows);
  // The rows expect this text as the last argument, after "/c"; a change here must be made in
  // cmd_dir and in the written-out vectors and command lines as well.
  const int result = rt::run_command("dir");
  check(fake, c, result, true);
}

// The first argument stays the bare name even when the program was found in a directory:
// C:\W\cmd.exe is started, but is told that it is "cmd.exe".
const strings cmd_dir = {"cmd.exe", "/c", "dir"};

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsCommand,
    testing::Values(
        command_case{"DefaultInCurrentDirectoryFirst",
                     {},
                     "C:\\W\\system32",
                     0,
                     {".\\cmd.exe", "C:\\W\\system32\\cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\cmd.exe"},
                     {".\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"DefaultAlongPathSkippingEmptyElements",
                     {},
                     ";C:\\A;;C:\\W\\system32;C:\\W",
                     0,
                     {"C:\\W\\system32\\cmd.exe", "C:\\W\\cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\cmd.exe", "C:\\A\\cmd.exe", "C:\\W\\system32\\cmd.exe"},
                     {"C:\\W\\system32\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"ConsumerFamilyUsesCommandCom",
                     {},
                     "C:\\WIN\\",
                     0x8000,
                     {"C:\\WIN\\command.com"},
                     {},
                     {},
                     {},
                     {".\\command.com", "C:\\WIN\\command.com"},
                     {"C:\\WIN\\command.com"},
                     "command.com /c dir",
                     {"command.com", "/c", "dir"},
                     0},
        command_case{"ComspecFirstNamedAsWritten",
                     "C:\\WINDOWS\\system32\\cmd.exe",
                     "C:\\W",
                     0,
                     {"C:\\WINDOWS\\system32\\cmd.exe", "C:\\W\\cmd.exe"},
                     {},
                     {},
                     {},
                     {"C:\\WINDOWS\\system32\\cmd.exe"},
                     {"C:\\WINDOWS\\system32\\cmd.exe"},
                     "C:\\WINDOWS\\system32\\cmd.exe /c dir",
                     {"C:\\WINDOWS\\system32\\cmd.exe", "/c", "dir"},
                     0},
        command_case{"ComspecMissingFallsBack",
                     "C:\\nope\\cmd.exe",
                     "C:\\W",
                     0,
                     {"C:\\W\\cmd.exe"},
                     {},
                     {},
                     {},
                     {"C:\\nope\\cmd.exe", ".\\cmd.exe", "C:\\W\\cmd.exe"},
                     {"C:\\W\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"ComspecWithoutExtensionTriesFour",
                     "C:\\my.dir\\shell",
                     {},
                     0,
                     {"C:\\my.dir\\shell.bat"},
                     {},
                     {},
                     {},
                     {"C:\\my.dir\\shell.com", "C:\\my.dir\\shell.exe", "C:\\my.dir\\shell.bat"},
                     {"C:\\my.dir\\shell.bat"},
                     "C:\\my.dir\\shell /c dir",
                     {"C:\\my.dir\\shell", "/c", "dir"},
                     0},
        command_case{"ComspecBareNameNotSearchedAlongPath",
                     "mysh.exe",
                     "C:\\T",
                     0,
                     {"C:\\T\\mysh.exe", "C:\\T\\cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\mysh.exe", ".\\cmd.exe", "C:\\T\\cmd.exe"},
                     {"C:\\T\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"ComspecDriveRelativeName",
                     "D:sh.exe",
                     {},
                     0,
                     {"D:sh.exe"},
                     {},
                     {},
                     {},
                     {"D:sh.exe"},
                     {"D:sh.exe"},
                     "D:sh.exe /c dir",
                     {"D:sh.exe", "/c", "dir"},
                     0},
        command_case{"ComspecAccessDeniedFallsBack",
                     "C:\\X\\cmd.exe",
                     "C:\\W",
                     0,
                     {"C:\\X\\cmd.exe", "C:\\W\\cmd.exe"},
                     {"C:\\X\\cmd.exe"},
                     {},
                     {},
                     {"C:\\X\\cmd.exe", ".\\cmd.exe", "C:\\W\\cmd.exe"},
                     {"C:\\X\\cmd.exe", "C:\\W\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"ComspecOtherFailureStops",
                     "C:\\X\\cmd.exe",
                     "C:\\W",
                     0,
                     {"C:\\X\\cmd.exe", "C:\\W\\cmd.exe"},
                     {},
                     {"C:\\X\\cmd.exe"},
                     {},
                     {"C:\\X\\cmd.exe"},
                     {"C:\\X\\cmd.exe"},
                     "C:\\X\\cmd.exe /c dir",
                     {"C:\\X\\cmd.exe", "/c", "dir"},
                     -1},
        command_case{"QuotesRemovedAndEncloseSemicolons",
                     {},
                     "\"C:\\a;b\";C:\\W",
                     0,
                     {"C:\\W\\cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\cmd.exe", "C:\\a;b\\cmd.exe", "C:\\W\\cmd.exe"},
                     {"C:\\W\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"ElementEndingInSlashGetsNoBackslash",
                     {},
                     "C:/bin/",
                     0,
                     {"C:/bin/cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\cmd.exe", "C:/bin/cmd.exe"},
                     {"C:/bin/cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"CandidateOf259CharactersTried",
                     {},
                     long_251 + ";C:\\W",
                     0,
                     {"C:\\W\\cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\cmd.exe", long_251 + "\\cmd.exe", "C:\\W\\cmd.exe"},
                     {"C:\\W\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     0},
        command_case{"CandidateOf260CharactersEndsSearch",
                     {},
                     long_252 + ";C:\\W",
                     0,
                     {"C:\\W\\cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\cmd.exe"},
                     {},
                     "",
                     {},
                     -1},
        command_case{"OverlongElementEndsSearch",
                     {},
                     "\"" + long_258 + "\";C:\\W",
                     0,
                     {"C:\\W\\cmd.exe"},
                     {},
                     {},
                     {},
                     {".\\cmd.exe"},
                     {},
                     "",
                     {},
                     -1},
        command_case{"AccessDeniedOnLocalElementStops",
                     {},
                     "C:\\A;C:\\W",
                     0,
                     {"C:\\A\\cmd.exe", "C:\\W\\cmd.exe"},
                     {"C:\\A\\cmd.exe"},
                     {},
                     {},
                     {".\\cmd.exe", "C:\\A\\cmd.exe"},
                     {"C:\\A\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     -1},
        command_case{
            "FailureOnNetworkElementContinues",
            {},
            "\\\\srv\\share;//srv2/s;C:\\W",
            0,
            {"\\\\srv\\share\\cmd.exe", "//srv2/s\\cmd.exe", "C:\\W\\cmd.exe"},
            {"\\\\srv\\share\\cmd.exe"},
            {"//srv2/s\\cmd.exe"},
            {},
            {".\\cmd.exe", "\\\\srv\\share\\cmd.exe", "//srv2/s\\cmd.exe", "C:\\W\\cmd.exe"},
            {"\\\\srv\\share\\cmd.exe", "//srv2/s\\cmd.exe", "C:\\W\\cmd.exe"},
            "cmd.exe /c dir",
            cmd_dir,
            0},
        command_case{
            "NoPathNoInterpreter", {}, {}, 0, {}, {}, {}, {}, {".\\cmd.exe"}, {}, "", {}, -1},
        command_case{"ExitCodeReturned",
                     {},
                     {},
                     0,
                     {".\\cmd.exe"},
                     {},
                     {},
                     {{".\\cmd.exe", 3}},
                     {".\\cmd.exe"},
                     {".\\cmd.exe"},
                     "cmd.exe /c dir",
                     cmd_dir,
                     3}),
    case_name);

// Takes the same row type as the Windows table, but its test body gives the fake the posix family.
class PosixCommand : public testing::TestWithParam<command_case> {};

// As for Windows, one row is one call of run_command, but here a start may well be tried for a
// file that does not exist, and that failure is part of what is expected.
TEST_P(PosixCommand, ResolvesAndStarts) {
  const command_case& c = GetParam();
  fake_os fake;
  test_support::installed_os scope(fake);
  prepare(fake, c, command_family::posix);
  // The space matters: the command must arrive as one argument, "echo hi", while the joined
  // command line shows it without quotes.
  const int result = rt::run_command("echo hi");
  check(fake, c, result, false);
  // Queries come only from looking for a bare ComSpec name along PATH. The rows with a path in
  // ComSpec, or with none, expect an empty list, so a needless query fails here.
  EXPECT_EQ(fake.attribute_queries, c.queries);
}

// The shell takes "-c" where an interpreter from ComSpec takes "/c", and its first argument is the
// full path, the same as the program started.
const strings sh_echo = {"/bin/sh", "-c", "echo hi"};

// A ComSpec with a slash is started as it stands; a bare name is looked for along PATH only. With
// "/a:/b/" the queries are /a/rec and /b/rec, with no second slash added. With "::/a:" only /a/rec
// is asked for, since empty elements do not mean the current directory. Whatever way ComSpec
// fails, /bin/sh follows: unlike on Windows, a failure of kind other does not stop the runner.
// /bin/sh is not queried first, so NoShellNothingStarts still records an attempt to start it, and
// the result is -1.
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

// An element of PATH may hold 257 characters (quotes not counted); a longer
// one ends the search. With "cmd.exe" the candidate would reach 260
// characters first, so the element limit shows only with short names.
TEST(WindowsPathSearch, ElementOf257CharactersIsTriedLongerEndsSearch) {
  // A row of its own, because this test calls the path search directly and needs neither ComSpec
  // nor a command line.
  struct row {
    const char* name;
    std::string path;
    // Given without an extension, so a directory is tried with .com, .exe, .bat and .cmd. The
    // current directory holds none of them and takes the first four queries of each row.
    const char* file;
    strings queries;
    // 0 when the program was found and started, -1 when the search ended before that.
    int result;
  };
  // 256 letters and the backslash make 257 characters, the longest element that is accepted.
  const std::string dir_257 = std::string(256, 'p') + "\\";
  // One character more, 257 letters and the backslash, which is 258.
  const std::string dir_258 = std::string(257, 'q') + "\\";
  // 257 characters without a backslash. One is appended after the element has been measured, so
  // the directory part of the candidate may be 258 long.
  const std::string bare_257(257, 'r');
  // The names are short enough to keep directory and name under 260 in every row: 257 + 2 for
  // "sh", 257 + 1 + 1 and 258 + 1 for "x", each 259. So only the element limit can end the last
  // search. The extension is not counted: dir_257 + "sh.com" has 263 characters and is still
  // queried.
  const row rows[] = {
      {"EndingInBackslash",
       dir_257 + ";C:\\W",
       "sh",
       {".\\sh.com", ".\\sh.exe", ".\\sh.bat", ".\\sh.cmd", dir_257 + "sh.com"},
       0},
      {"BackslashAppended",
       bare_257 + ";C:\\W",
       "x",
       {".\\x.com", ".\\x.exe", ".\\x.bat", ".\\x.cmd", bare_257 + "\\x.com"},
       0},
      {"QuotesNotCounted",
       "\"" + dir_257 + "\";C:\\W",
       "sh",
       {".\\sh.com", ".\\sh.exe", ".\\sh.bat", ".\\sh.cmd", dir_257 + "sh.com"},
       0},
      {"LongerEndsSearch",
       dir_258 + ";C:\\W",
       "x",
       {".\\x.com", ".\\x.exe", ".\\x.bat", ".\\x.cmd"},
       -1},
  };
  // A new fake for each row starts with empty records, so the queries and starts compared below
  // belong to this row alone.
  for (const row& r : rows) {
    fake_os fake;
    test_support::installed_os scope(fake);
    fake.commands = command_family::windows;
    // C:\W follows the long element in each row and holds the program too. A search that merely
    // skipped the long element would find it there and return 0 instead of -1.
    fake.environment["PATH"] = r.path;
    // Every directory holds the program; only the search decides.
    fake.existing_files = {dir_257 + r.file + ".com", bare_257 + "\\" + r.file + ".com",
                           dir_258 + r.file + ".com", std::string("C:\\W\\") + r.file + ".com"};
    // The list ends with a null pointer, which is how the callee can tell its length. The first
    // entry is the name looked for, not the path found.
    const char* const arguments[] = {r.file, "/c", "dir", nullptr};
    spawn_error error = spawn_error::none;
    // Called directly because run_command looks along PATH for its default names, such as
    // "cmd.exe", and those are too long to reach the element limit.
    const int result = rt::windows_start_along_path(r.file, arguments, error);
    // All rows run inside one test, so the name has to be added to the message to tell which row
    // failed.
    EXPECT_EQ(result, r.result) << r.name;
    EXPECT_EQ(fake.attribute_queries, r.queries) << r.name;
    // The -1 must come from the search and not from a program that was started and failed, so
    // nothing may have been started.
    EXPECT_EQ(fake.spawns.size(), r.result == 0 ? 1u : 0u) << r.name;
  }
}

// The argument block (each argument and its zero byte, plus two) must stay
// under 32767 bytes; at the limit nothing is started.
TEST(CommandRun, ArgumentBlockLimit) {
  // Both families have a start function of their own, and the same limit is expected of each, so
  // the lengths are run through both.
  for (const command_family family : {command_family::windows, command_family::posix}) {
    // The last length that fits and the first that does not. They are one byte apart, so a
    // comparison that is off by one fails on one of them.
    for (const std::size_t length : {std::size_t{32749}, std::size_t{32750}}) {
      fake_os fake;
      test_support::installed_os scope(fake);
      fake.commands = family;
      // Only the Windows program is listed. No spawn hook is set in this test, and the posix
      // program is expected to start without being listed.
      fake.existing_files = {"C:\\cmd.exe"};
      // Built by count, since braces would make a string of two characters from the length and the
      // letter. It must also outlive arguments, which keeps a pointer into it.
      const std::string command(length, 'a');
      // Both names take 10 + 1 bytes, "/c" 3, the command its length + 1, and
      // 2 more: 32749 characters make 32766 bytes, 32750 reach the limit.
      const char* program = family == command_family::windows ? "C:\\cmd.exe" : "/opt/x/csh";
      // The program is given with its path, so no search takes part and its length is the same 10
      // characters for both families, which lets one pair of lengths serve both.
      const char* const arguments[] = {program, "/c", command.c_str(), nullptr};
      // Filled in by the start function. Beginning with none makes sure that the kind compared
      // below was set by the call.
      spawn_error error = spawn_error::none;
      const int result = family == command_family::windows
                             ? rt::windows_start_program(program, arguments, error)
                             : rt::posix_start_program(program, arguments, error);
      // At 32749 the block is 11 + 3 + 32750 + 2 = 32766 bytes, one below the limit, and the
      // program is started once.
      if (length == 32749) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(fake.spawns.size(), 1u);
      } else {
        // At 32750 the sum is 32767. The limit itself is already refused, so the comparison is
        // "less than" and not "at most".
        EXPECT_EQ(result, -1);
        // The kind matters to the caller: on Windows a ComSpec interpreter that fails with other
        // ends the run, where not_found or access_denied would lead on to the default one.
        EXPECT_EQ(error, spawn_error::other);
        // The refusal comes before the platform is asked to start anything, so the fake must have
        // no record of an attempt.
        EXPECT_TRUE(fake.spawns.empty());
      }
    }
  }
}

}  // namespace
