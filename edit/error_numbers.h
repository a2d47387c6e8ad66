// The run-time error numbers, each named once: the faults that the
// conversions return and the errors that the console I/O raises. Plain
// constants in the lowest layer that needs them, so that the conversions,
// the statements and the run-time all name an error the same way; the texts
// are in the run-time's message table.
#pragma once

namespace error_number {

// Conversions of input values (0: no fault).
inline constexpr int integer_overflow = 6100;  // a repeat count does not fit in 32 bits
inline constexpr int invalid_integer = 6101;   // a repeat count holds a non-digit
inline constexpr int real_indefinite = 6102;   // overflows double precision
inline constexpr int invalid_real = 6103;      // not entirely one number
inline constexpr int real_overflow = 6104;     // outside the single-precision range
inline constexpr int multiple_radix = 6302;    // a second "#"
inline constexpr int illegal_radix = 6303;     // radix outside 2 to 36

// Records and statements.
inline constexpr int terminal_buffer_overflow = 6407;
inline constexpr int file_read_only = 6421;
inline constexpr int no_space_left = 6422;
inline constexpr int not_open_for_reading = 6500;
inline constexpr int end_of_file_encountered = 6501;
inline constexpr int positive_count_expected = 6502;
inline constexpr int multiple_repeat_field = 6503;
inline constexpr int invalid_number = 6504;
inline constexpr int heap_space_exceeded = 6700;

}  // namespace error_number
