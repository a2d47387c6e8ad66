/* The read floor for the scanning benchmark: the reads the program makes of
   a redirected file, 132 bytes each until the end of input, and nothing
   else. */
#include <unistd.h>

int main(void) {
  unsigned char buffer[132];
  while (read(0, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
