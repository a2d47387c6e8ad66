// Floating-point traps and math error reports.
//
// The control word is kept in the x87 layout. Of it only the precision
// control reaches the hardware, on i686 where the arithmetic runs on the x87
// unit; on x86-64 it runs in SSE2 registers. No hardware exception is
// unmasked on either. The one trap
// this program can meet, overflow when a result is rounded to single
// precision, is realised by store_single: it checks the rounding, and when
// the overflow mask is clear it leaves the target unchanged and makes the
// exception pending. deliver_pending_fp_exception, called before the next
// floating-point work, then runs the exception translation, as the x87 unit
// raises a pending exception at its next floating-point instruction.
#include "rt/fp_traps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "rt/error_report.h"
#include "rt/message_table.h"
#include "rt/shutdown.h"

namespace rt {

namespace {

struct sub_code_of_exception {
  std::uint32_t exception_code;
  int sub_code;
};

// The sub-codes that the translation hands to a floating-point handler.
constexpr sub_code_of_exception fp_sub_codes[] = {
    {exception_float_invalid, fp_invalid},
    {exception_float_denormal, fp_denormal},
    {exception_float_divide_by_zero, fp_divide_by_zero},
    {exception_float_overflow, fp_overflow},
    {exception_float_underflow, fp_underflow},
    {exception_float_inexact, fp_inexact},
    {exception_float_stack_check, fp_stack_overflow},
};

int sub_code_for(std::uint32_t exception_code) {
  for (const sub_code_of_exception& entry : fp_sub_codes) {
    if (entry.exception_code == exception_code) return entry.sub_code;
  }
  return 0;
}

// The smallest magnitude that rounds beyond the largest single-precision
// value: 2^128 - 2^103, halfway between FLT_MAX = 2^128 - 2^104 and 2^128
// (a tie that rounds to the even neighbour 2^128). Exact in double.
constexpr double single_overflow_threshold = 0x1.ffffffp127;

// Where double arithmetic runs on the x87 unit (32-bit x86 without SSE2
// math), its precision control is set to a 53-bit significand too, so that
// every operation rounds as the double arithmetic of the other builds does.
// Only the precision field changes; the exception masks stay as the process
// started, since the traps are the explicit check above.
void set_hardware_precision_53() {
#if defined(__i386__) && !defined(__SSE2_MATH__)
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  word = static_cast<std::uint16_t>((word & ~cw_precision_control) | cw_precision_53);
  __asm__ volatile("fldcw %0" : : "m"(word));
#endif
}

}  // namespace

fp_state& fp_globals() {
  static fp_state state;
  return state;
}

void initialise_fp_package() {
  fp_state& fp = fp_globals();
  fp = fp_state{};
  // Precision control to a 53-bit significand. Where the arithmetic runs in
  // SSE2 double precision (x86-64) every double operation already rounds to
  // 53 bits, so the step has no effect on any result; it is kept in the
  // control word, which then reads 0x027F.
  fp.control_word =
      static_cast<std::uint16_t>((fp.control_word & ~cw_precision_control) | cw_precision_53);
  fp.pending_exception = 0;
  set_hardware_precision_53();
}

void clear_fp_status() {
  fp_globals().pending_exception = 0;
}

void signal_ignore(int, int) {}

signal_handler set_signal_action(int signal, signal_handler action) {
  signal_handler previous = signal_default;
  bool found = false;
  for (signal_action& entry : fp_globals().signal_action_table) {
    if (entry.signal != signal) continue;
    if (!found) previous = entry.action;
    found = true;
    entry.action = action;
  }
  return previous;
}

void install_fp_traps() {
  fp_state& fp = fp_globals();
  // The exception masks set afresh (0xF2 with the reserved bits): denormal,
  // underflow and precision masked; invalid operation, zero divide and
  // overflow trap. Precision and rounding control stay.
  constexpr std::uint16_t masked =
      cw_denormal_mask | cw_underflow_mask | cw_precision_mask | cw_reserved_bits;
  static_assert(masked == 0x00F2);
  static_assert((masked & (cw_invalid_mask | cw_zero_divide_mask | cw_overflow_mask)) == 0);
  fp.control_word = static_cast<std::uint16_t>(
      (fp.control_word & ~(cw_exception_masks | cw_reserved_bits)) | masked);
  set_signal_action(signal_floating_point, fp_trap_handler);
}

void translate_exception(std::uint32_t exception_code) {
  fp_state& fp = fp_globals();
  signal_action* found = nullptr;
  for (signal_action& entry : fp.signal_action_table) {
    if (entry.exception_code == exception_code) {
      found = &entry;
      break;
    }
  }
  if (found == nullptr || found->action == signal_default) {
    // Unhandled: the process entry's frame ends the process with the code.
    quick_exit_with_status(static_cast<int>(exception_code));
  }
  if (found->action == signal_ignore) return;  // resume

  const signal_handler handler = found->action;
  const int signal = found->signal;
  if (signal == signal_floating_point) {
    for (signal_action& entry : fp.signal_action_table) {
      if (entry.signal == signal_floating_point) entry.action = signal_default;
    }
    handler(signal, sub_code_for(exception_code));
  } else {
    found->action = signal_default;
    handler(signal, 0);
  }
  // The handler returned: the interrupted computation resumes.
}

void fp_trap_handler(int /*signal*/, int sub_code) {
  report_math_error(sub_code);
  // Only when exit processing has already begun does the report return:
  // reset the unit (status cleared, control word kept), re-arm and resume.
  clear_fp_status();
  set_signal_action(signal_floating_point, fp_trap_handler);
}

void report_math_error(int sub_code) {
  const int number = math_error_number(sub_code);
  const char* text = math_error_text(number);
  if (text == nullptr) text = "";
  // The message, the prefix and the text (at most 37 bytes), is composed
  // here: the report writer is done with it before it returns, if it returns
  // at all.
  char message[64];
  std::memcpy(message, math_message_prefix, sizeof math_message_prefix - 1);
  const std::size_t room = sizeof message - sizeof math_message_prefix;
  const std::size_t length = std::min(std::strlen(text), room);
  std::memcpy(message + sizeof math_message_prefix - 1, text, length);
  message[sizeof math_message_prefix - 1 + length] = '\0';
  write_error_report(number, message, context_math);
}

void raise_fp_exception(std::uint32_t exception_code) {
  fp_globals().pending_exception = exception_code;
}

void store_single(double value, float& target) {
  deliver_pending_fp_exception();  // the store is floating-point work itself
  if (std::isfinite(value) && std::fabs(value) >= single_overflow_threshold) {
    if ((fp_globals().control_word & cw_overflow_mask) != 0) {
      // Masked: the rounded result is an infinity of the value's sign.
      const float infinity = std::numeric_limits<float>::infinity();
      target = value < 0 ? -infinity : infinity;
      return;
    }
    raise_fp_exception(exception_float_overflow);  // target keeps its value
    return;
  }
  // Within range the rounding is to nearest, ties to even; results below the
  // normal range become subnormal or zero (underflow is masked).
  target = static_cast<float>(value);
}

void deliver_pending_fp_exception() {
  fp_state& fp = fp_globals();
  if (fp.pending_exception == 0) return;
  const std::uint32_t code = fp.pending_exception;
  fp.pending_exception = 0;
  translate_exception(code);
}

}  // namespace rt
