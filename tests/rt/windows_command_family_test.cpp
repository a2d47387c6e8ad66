// The Windows command family against the fake platform: which files are looked
// for, which programs are started, in what order, and the command line given.
#include "rt/windows_command_family.h"

#include <gtest/gtest.h>

#include <string>

#include "rt/command_run.h"
#include "tests/rt/command_case.h"
#include "tests/support/fake_os.h"
#include "tests/support/row_name.h"

namespace {

using platform::command_family;
using platform::spawn_error;
using namespace test_support;  // the fake and the rows of command tables

// This is used as the first PATH element. A candidate of 259 characters is still looked for, and
// when it is not there the search moves on to C:\W.
const std::string long_251(251, 'd');  // 251 + "\\" + "cmd.exe": 259 characters
// One character more makes 252 + 1 + 7 = 260. Its row expects only .\cmd.exe to be looked for and
// a result of -1 although C:\W\cmd.exe exists, so an overlong candidate ends the whole search and
// is not just skipped.
const std::string long_252(252, 'd');  // 260 characters: refused
// The row that uses this puts it in quotes, and the two quote characters are not part of the 258.
const std::string long_258(258, 'e');  // an element over 257 characters ends the search

// Rows are filled by position: name, COMSPEC, PATH, a number (0x8000 goes with command.com), files
// that exist, files whose start is denied access, files whose start fails otherwise, exit codes by
// file, then the expected lookups, starts, command line, arguments and result. Several
// neighbouring fields are lists of paths, so two swapped lists still compile and only change what
// the row tests.
class WindowsCommand : public testing::TestWithParam<command_case> {};

// run_command receives nothing but the command text, so whatever else a row varies has to reach it
// through the fake. That fixes the order: install the fake, load the row into it, run, then
// compare what the fake recorded.
TEST_P(WindowsCommand, ResolvesAndStarts) {
  const command_case& c = GetParam();
  fake_os fake;
  // Declared after the fake, so it is destroyed first and never outlives the object it refers to.
  test_support::installed_os scope(fake);
  prepare(fake, c, command_family::windows);
  // The text is the same for each row, which is why the expected command lines that are not empty
  // all end in "/c dir".
  const int result = rt::run_command("dir");
  check(fake, c, result, true);
}

// The first argument is the bare name even when the program was found in a directory: a start of
// C:\W\system32\cmd.exe still gets "cmd.exe". Only a COMSPEC that is itself started appears as it
// was written.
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
        // After a drive's colon the last part begins: "z" has no dot.
        command_case{"ComspecLastPartAfterAColonTriesFour",
                     "x.y:z",
                     {},
                     0,
                     {"x.y:z.cmd"},
                     {},
                     {},
                     {},
                     {"x.y:z.com", "x.y:z.exe", "x.y:z.bat", "x.y:z.cmd"},
                     {"x.y:z.cmd"},
                     "x.y:z /c dir",
                     {"x.y:z", "/c", "dir"},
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

// An element of PATH may hold 257 characters (quotes not counted); a longer
// one ends the search. With "cmd.exe" the candidate would reach 260
// characters first, so the element limit shows only with short names.
const std::string dir_257 = std::string(256, 'p') + "\\";
// 257 + 1 = 258 characters, one over the element limit. With the file "x" the path before the
// extension is 258 + 1 = 259, which the candidate limit would still allow, so only the element
// limit can refuse it.
const std::string dir_258 = std::string(257, 'q') + "\\";
// With no backslash at its end the search has to add one: 257 + 1 + 1 for "x" gives 259 before the
// extension, the longest that passes.
const std::string bare_257(257, 'r');

// One search along PATH for a short name, with the lookups it must make.
struct element_case {
  const char* name;
  std::string path;
  // Given without an extension, so each directory is tried with .com, .exe, .bat and .cmd in that
  // order until one exists.
  const char* file;
  // Includes the lookups that find nothing, in the order they are made.
  strings queries;
  // 0 when the program was started, -1 when the search ended without a start. The expected number
  // of starts is derived from it.
  int result;
};

// These rows call the path search directly, because run_command looks along PATH for its default
// interpreter names only; a bare COMSPEC name is not searched there.
class PathElementLength : public testing::TestWithParam<element_case> {};

// The program exists in each PATH directory but not in the current one, so a lookup missing from
// the record means the search ended, not that a file was absent.
TEST_P(PathElementLength, TriedUpTo257CharactersLongerEndsSearch) {
  const element_case& r = GetParam();
  fake_os fake;
  test_support::installed_os scope(fake);
  fake.commands = command_family::windows;
  fake.environment["PATH"] = r.path;
  // Every directory holds the program; only the search decides.
  fake.existing_files = {dir_257 + r.file + ".com", bare_257 + "\\" + r.file + ".com",
                         dir_258 + r.file + ".com", std::string("C:\\W\\") + r.file + ".com"};
  // The list carries no count, so the null pointer marks its end.
  const char* const arguments[] = {r.file, "/c", "dir", nullptr};
  spawn_error error = spawn_error::none;
  const int result = rt::windows_start_along_path(r.file, arguments, error);
  EXPECT_EQ(result, r.result);
  // The whole list is compared, so an extra, missing or reordered lookup fails too. For the
  // overlong element it shows that no path built from it was ever looked for.
  EXPECT_EQ(fake.attribute_queries, r.queries);
  // A refused search must not start anything, and a successful one must start exactly one program.
  EXPECT_EQ(fake.spawns.size(), r.result == 0 ? 1u : 0u);
}

// Each row begins with four misses in the current directory. In the first three rows the fifth
// lookup finds the .com file in the long element and C:\W is not needed. The quoted row has 257 +
// 2 = 259 characters in PATH and still passes, as the quotes are left out of the count. In the
// last row C:\W\x.com exists, yet the result is -1: the long element ends the search before C:\W.
INSTANTIATE_TEST_SUITE_P(
    WindowsPathSearch, PathElementLength,
    testing::Values(
        element_case{"EndingInBackslash",
                     dir_257 + ";C:\\W",
                     "sh",
                     {".\\sh.com", ".\\sh.exe", ".\\sh.bat", ".\\sh.cmd", dir_257 + "sh.com"},
                     0},
        element_case{"BackslashAppended",
                     bare_257 + ";C:\\W",
                     "x",
                     {".\\x.com", ".\\x.exe", ".\\x.bat", ".\\x.cmd", bare_257 + "\\x.com"},
                     0},
        element_case{"QuotesNotCounted",
                     "\"" + dir_257 + "\";C:\\W",
                     "sh",
                     {".\\sh.com", ".\\sh.exe", ".\\sh.bat", ".\\sh.cmd", dir_257 + "sh.com"},
                     0},
        element_case{"LongerEndsSearch",
                     dir_258 + ";C:\\W",
                     "x",
                     {".\\x.com", ".\\x.exe", ".\\x.bat", ".\\x.cmd"},
                     -1}),
    test_support::row_name());

}  // namespace
