/* The floor for the whole-process benchmark: the same dialogue written
   plainly with scanf and printf, the same texts and CR LF line ends. */
#include <math.h>
#include <stdio.h>

/* Runs the dialogue straight through in main: one scanf reads each triangle, both areas are
   computed after the second read, and a short read ends the run with status 1. */
static const char *const banner[] = {
    "*   * ***** ****      *****   *    ***",
    "*   * *     *   *         *  **   *   *",
    "*   * *     *   *        *    *   *   *",
    "***** ****  ****        *     *   *   *",
    "*   * *     *          *      *   *   *",
    "*   * *     *          *      *   *   *",
    "*   * ***** *          *     ***   ***   Nazlan Birtem",
};

static float area(float a, float b, float degrees) {
  /* The inner cast in the return rounds the angle to float before the sine, so 180 degrees becomes
     3.14159274 and its sine is tiny but not zero. */
  const double radians = (double)degrees * (double)3.14159274f * (double)0.0055555557f;
  return (float)(sin((double)(float)radians) * a * b * 0.5);
}

int main(void) {
  float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
  char reply[128];
  for (int i = 0; i < 7; ++i) printf("%s\r\n", banner[i]);
  printf(
      "\r\nBirinci ucgenin sirayla iki kenar ve ortadaki\r\n"
      "acisini(derece) belirtin:(kenar,kenar,aci)\r\n");
  /* Suppressed items are not counted, so "3,4,90" returns 3; the last one drops the rest of the
     line but leaves its newline. */
  if (scanf("%f%*[ ,]%f%*[ ,]%f%*[^\n]", &a1, &b1, &c1) != 3) return 1;
  printf(
      "\r\nIkinci ucgenin sirayla iki kenar ve ortadaki\r\n"
      "acisini(derece) belirtin:(kenar,kenar,aci)\r\n");
  if (scanf("%f%*[ ,]%f%*[ ,]%f%*[^\n]", &a2, &b2, &c2) != 3) return 1;
  const float s1 = area(a1, b1, c1), s2 = area(a2, b2, c2);
  printf("\r\n\r\n%11d Nolu ucgenin alani= %15f\r\n", 1, s1);
  printf("%11d Nolu ucgenin alani= %15f\r\n\r\n", 2, s2);
  printf("Programi sonlandirmak icin enter a basiniz.\r\n");
  fflush(stdout);
  (void)getchar();
  /* The getchar has taken the newline left by the second scanf, so this reads the reply itself. */
  if (fgets(reply, sizeof reply, stdin) == NULL) reply[0] = '\0';
  printf("\r\n");
  return 0;
}
