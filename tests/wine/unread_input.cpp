// Copies its standard input to its standard output until the input ends: a
// command for the pause that shows what of the input it was left.
#include <windows.h>

int main() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(in, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    DWORD written = 0;
    if (!WriteFile(out, buffer, n, &written, nullptr)) return 1;
  }
  return 0;
}
