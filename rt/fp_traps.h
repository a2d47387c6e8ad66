// Floating-point traps and math error reports.
//
// The arithmetic runs on SSE2, which does not trap by itself here. A trapped
// exception is realised as an explicit check where the program rounds to
// single precision: the check records a pending exception, and the next
// floating-point work of the program or the run-time delivers it, as the
// hardware would at its next floating-point instruction.
#pragma once

namespace rt {

// Sub-codes of the floating-point signal.
inline constexpr int fp_invalid = 0x81;
inline constexpr int fp_denormal = 0x82;
inline constexpr int fp_divide_by_zero = 0x83;
inline constexpr int fp_overflow = 0x84;
inline constexpr int fp_underflow = 0x85;
inline constexpr int fp_inexact = 0x86;
inline constexpr int fp_square_root = 0x88;
inline constexpr int fp_stack_overflow = 0x8A;
inline constexpr int fp_stack_underflow = 0x8B;

inline constexpr int signal_floating_point = 8;

using signal_handler = void (*)(int signal, int sub_code);
// Actions: default, ignore, or a handler.
inline const signal_handler signal_default = nullptr;
void signal_ignore(int, int);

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
