/* The floor that moves with the machine: a program of the dialogue's own
   system calls and nothing else, no C library. It makes the calls the musl
   program makes for the redirected dialogue of process_bench.sh, in the same
   order: the thread pointer and the thread id as a static start-up sets
   them, SIGPIPE ignored, the kinds of the three standard descriptors, the
   same writes byte for byte (taken from strace of that program), one read of
   the input, and the exit. Whatever time the program takes beyond it is its
   own work and its image's. x86-64 Linux only. Made from bare_dialogue.c.in
   by make_bare_dialogue.py; do not edit. */
#include <stddef.h>

struct chunk {
  const char *bytes;
  long count;
};

/* The writes before the read, then those after it. */
static const struct chunk before_read[] = {
    {"*   * ***** ****      *****   *    ***", 38},
    {"\r\n", 2},
    {"*   * *     *   *         *  **   *   *", 39},
    {"\r\n", 2},
    {"*   * *     *   *        *    *   *   *", 39},
    {"\r\n", 2},
    {"***** ****  ****        *     *   *   *", 39},
    {"\r\n", 2},
    {"*   * *     *          *      *   *   *", 39},
    {"\r\n", 2},
    {"*   * *     *          *      *   *   *", 39},
    {"\r\n", 2},
    {"*   * ***** *          *     ***   ***   Nazlan Birtem", 54},
    {"\r\n", 2},
    {"\r\n", 2},
    {"Birinci ucgenin sirayla iki kenar ve ortadaki", 45},
    {"\r\n", 2},
    {"acisini(derece) belirtin:(kenar,kenar,aci)", 42},
};
static const struct chunk after_read[] = {
    {"\r\n", 2},
    {"\r\n", 2},
    {"Ikinci ucgenin sirayla iki kenar ve ortadaki", 44},
    {"\r\n", 2},
    {"acisini(derece) belirtin:(kenar,kenar,aci)", 42},
    {"\r\n", 2},
    {"\r\n", 2},
    {"\r\n", 2},
    {"          1 Nolu ucgenin alani=        6.000000", 47},
    {"\r\n", 2},
    {"          2 Nolu ucgenin alani=        2.598076", 47},
    {"\r\n", 2},
    {"\r\n", 2},
    {"Programi sonlandirmak icin enter a basiniz.\r\n", 45},
    {"\r\n", 2},
};

static long call1(long n, long a) {
  long r;
  __asm__ volatile("syscall" : "=a"(r) : "a"(n), "D"(a) : "rcx", "r11", "memory");
  return r;
}
static long call2(long n, long a, long b) {
  long r;
  __asm__ volatile("syscall" : "=a"(r) : "a"(n), "D"(a), "S"(b) : "rcx", "r11", "memory");
  return r;
}
static long call3(long n, long a, long b, long c) {
  long r;
  __asm__ volatile("syscall" : "=a"(r) : "a"(n), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
  return r;
}
static long call4(long n, long a, long b, long c, long d) {
  long r;
  register long r10 __asm__("r10") = d;
  __asm__ volatile("syscall"
                   : "=a"(r)
                   : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10)
                   : "rcx", "r11", "memory");
  return r;
}

enum { sys_read = 0, sys_write = 1, sys_fstat = 5, sys_rt_sigaction = 13, sys_arch_prctl = 158,
       sys_set_tid_address = 218, sys_exit_group = 231 };

static long thread_block[8];
static int thread_id;
static char stat_room[144];
static char input[132];

struct kernel_sigaction {
  unsigned long handler, flags, restorer, mask;
};

static void restorer(void) {}

void floor_main(void) {
  thread_block[0] = (long)thread_block;
  call2(sys_arch_prctl, 0x1002 /* ARCH_SET_FS */, (long)thread_block);
  call1(sys_set_tid_address, (long)&thread_id);
  const struct kernel_sigaction ignore = {1 /* SIG_IGN */, 0x14000000 /* SA_RESTORER|SA_RESTART */,
                                          (unsigned long)restorer, 0};
  call4(sys_rt_sigaction, 13 /* SIGPIPE */, (long)&ignore, 0, 8);
  for (long d = 0; d < 3; ++d) call2(sys_fstat, d, (long)stat_room);
  for (size_t i = 0; i < sizeof before_read / sizeof before_read[0]; ++i)
    call3(sys_write, 1, (long)before_read[i].bytes, before_read[i].count);
  call3(sys_read, 0, (long)input, sizeof input);
  for (size_t i = 0; i < sizeof after_read / sizeof after_read[0]; ++i)
    call3(sys_write, 1, (long)after_read[i].bytes, after_read[i].count);
  call1(sys_exit_group, 0);
  for (;;) {
  }
}

__asm__(".globl _start\n_start:\n  xor %rbp, %rbp\n  and $-16, %rsp\n  call floor_main\n  hlt\n");
