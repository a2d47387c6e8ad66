// A stand-in for the command interpreter in the transcripts under Wine: it
// writes the command line it was given and the name of the folder it was
// started from, and ends with status 7 (which the caller is to ignore).
#include <windows.h>

#include <string>

int main() {
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder = module;
  folder.erase(folder.find_last_of("\\/"));
  folder.erase(0, folder.find_last_of("\\/") + 1);
  const std::string text =
      std::string("command line: ") + GetCommandLineA() + "\r\nfrom: " + folder + "\r\n";
  DWORD n = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &n,
            nullptr);
  return 7;
}
