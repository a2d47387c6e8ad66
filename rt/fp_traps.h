// Floating-point traps and math error reports.
//
// The arithmetic does not trap by itself: on x86-64 it runs in SSE2
// registers and on i686 on the x87 unit, whose exceptions stay masked (only
// its precision control is set). A trapped exception is realised as an
// explicit check where the program rounds to single precision: the check
// records a pending exception, and the next floating-point work of the
// program or the run-time delivers it, as the hardware would at its next
// floating-point instruction.
#pragma once

#include <cstdint>

namespace rt {

// Sub-codes of the floating-point signal.
inline constexpr int fp_invalid = 0x81;
inline constexpr int fp_denormal = 0x82;
inline constexpr int fp_divide_by_zero = 0x83;
inline constexpr int fp_overflow = 0x84;
inline constexpr int fp_underflow = 0x85;
inline constexpr int fp_inexact = 0x86;
inline constexpr int fp_stack_overflow = 0x8A;

inline constexpr int signal_floating_point = 8;

using signal_handler = void (*)(int signal, int sub_code);
// Actions: default, ignore, or a handler.
inline const signal_handler signal_default = nullptr;
void signal_ignore(int, int);

// Platform exception codes that the exception translation knows.
inline constexpr std::uint32_t exception_access_violation = 0xC0000005;
inline constexpr std::uint32_t exception_illegal_instruction = 0xC000001D;
inline constexpr std::uint32_t exception_privileged_instruction = 0xC0000096;
inline constexpr std::uint32_t exception_float_denormal = 0xC000008D;
inline constexpr std::uint32_t exception_float_divide_by_zero = 0xC000008E;
inline constexpr std::uint32_t exception_float_inexact = 0xC000008F;
inline constexpr std::uint32_t exception_float_invalid = 0xC0000090;
inline constexpr std::uint32_t exception_float_overflow = 0xC0000091;
inline constexpr std::uint32_t exception_float_stack_check = 0xC0000092;
inline constexpr std::uint32_t exception_float_underflow = 0xC0000093;

struct signal_action {
  std::uint32_t exception_code;
  int signal;
  signal_handler action;
};

// Control-word fields (the x87 layout; see fp_traps.cpp for what they mean here).
inline constexpr std::uint16_t cw_invalid_mask = 0x0001;
inline constexpr std::uint16_t cw_denormal_mask = 0x0002;
inline constexpr std::uint16_t cw_zero_divide_mask = 0x0004;
inline constexpr std::uint16_t cw_overflow_mask = 0x0008;
inline constexpr std::uint16_t cw_underflow_mask = 0x0010;
inline constexpr std::uint16_t cw_precision_mask = 0x0020;
inline constexpr std::uint16_t cw_exception_masks = 0x003F;    // the six above
inline constexpr std::uint16_t cw_reserved_bits = 0x00C0;      // bits 6 and 7, set by convention
inline constexpr std::uint16_t cw_precision_control = 0x0300;  // 0x0200: 53-bit significand
inline constexpr std::uint16_t cw_precision_53 = 0x0200;

// Process-global floating-point state; set afresh at start-up by
// initialise_fp_package.
struct fp_state {
  std::uint16_t control_word = 0x037F;  // as a process starts: all masked, 64-bit precision
  std::uint32_t pending_exception = 0;  // exception code waiting for delivery, 0 for none
  signal_action signal_action_table[10] = {
      {exception_access_violation, 11, signal_default},
      {exception_illegal_instruction, 4, signal_default},
      {exception_privileged_instruction, 4, signal_default},
      {exception_float_denormal, signal_floating_point, signal_default},
      {exception_float_divide_by_zero, signal_floating_point, signal_default},
      {exception_float_inexact, signal_floating_point, signal_default},
      {exception_float_invalid, signal_floating_point, signal_default},
      {exception_float_overflow, signal_floating_point, signal_default},
      {exception_float_stack_check, signal_floating_point, signal_default},
      {exception_float_underflow, signal_floating_point, signal_default},
  };
};
fp_state& fp_globals();

// Start-up's floating-point step: the state of a new process, then precision
// control set to a 53-bit significand and pending exceptions cleared.
void initialise_fp_package();

// Clears the status (pending exceptions), keeping the control word.
void clear_fp_status();

// The exception translation: hands a platform exception to the action that
// signal_action_table holds for it.
void translate_exception(std::uint32_t exception_code);

// Makes a floating-point exception pending, as the faulting instruction does.
void raise_fp_exception(std::uint32_t exception_code);

// Stores `action` for every entry of the signal action table with this
// signal number; returns the previous action.
signal_handler set_signal_action(int signal, signal_handler action);

// Sets the trap masks (invalid, zero-divide, overflow trap) and registers
// fp_trap_handler for the floating-point signal.
void install_fp_traps();

void fp_trap_handler(int signal, int sub_code);
void report_math_error(int sub_code);

// Rounds `value` to single precision into `target` as a trapping store: a
// result beyond the single-precision range leaves `target` unchanged and
// makes an overflow pending.
void store_single(double value, float& target);

// Delivers a pending floating-point exception through the exception
// translation; call before any floating-point work.
void deliver_pending_fp_exception();

}  // namespace rt
