// Starts a program the way a Windows parent would, for the transcripts under
// Wine: with variables set or removed in the environment it inherits, in a
// given current directory, and optionally with a standard output handle
// opened for reading only. Exits with the program's exit status.
//
//   launch [--set NAME=VALUE] [--unset NAME] [--cd DIR] [--stdout-read-only FILE]
//          -- PROGRAM [ARGUMENT...]
#include <windows.h>

#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const char* what) {
  DWORD n = 0;
  const std::string text = std::string("launch: ") + what + "\r\n";
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &n,
            nullptr);
  ExitProcess(125);
}

HANDLE inheritable(HANDLE h) {
  HANDLE copy = nullptr;
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return h;
  if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return h;
  }
  return copy;
}

}  // namespace

int main(int argc, char** argv) {
  const char* directory = nullptr;
  const char* read_only_output = nullptr;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (i + 1 >= argc) fail("an option needs a value");
    const std::string option = argv[i];
    const char* value = argv[++i];
    if (option == "--set") {
      const char* equals = std::strchr(value, '=');
      if (equals == nullptr) fail("--set needs NAME=VALUE");
      const std::string name(value, equals);
      SetEnvironmentVariableA(name.c_str(), equals + 1);
    } else if (option == "--unset") {
      SetEnvironmentVariableA(value, nullptr);
    } else if (option == "--cd") {
      directory = value;
    } else if (option == "--stdout-read-only") {
      read_only_output = value;
    } else {
      fail("unknown option");
    }
  }
  if (i + 1 >= argc) fail("no program given");
  const char* program = argv[i + 1];
  std::string command_line;
  for (int k = i + 1; k < argc; ++k) {
    if (!command_line.empty()) command_line += ' ';
    command_line += argv[k];
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (read_only_output != nullptr) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileA(read_only_output, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) fail("cannot open the read-only output");
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(GetStdHandle(STD_INPUT_HANDLE));
    startup.hStdOutput = output;
    startup.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE));
  }
  if (directory != nullptr && !SetCurrentDirectoryA(directory)) fail("cannot change directory");

  PROCESS_INFORMATION child{};
  if (!CreateProcessA(program, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &child)) {
    fail("cannot start the program");
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  return static_cast<int>(code);
}
