// An unsigned 128-bit integer for targets whose compiler has no 128-bit type
// (32-bit x86): the operations the conversions use, with the same modular
// results as the built-in type.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

namespace edit {

// Holds a number as two 64-bit words, worth high_ * 2^64 + low_, and carries by hand between them.
// The binary operators take their operands by value and build a new result; the compound
// assignments and increments go through them. Multiplication rests on multiply64, while / and %
// each run the whole of divide and keep one of its two results. Everything is constexpr, so tables
// can be built at compile time.
class portable_uint128 {
 public:
  constexpr portable_uint128() = default;
  // A negative value is sign-extended: -1 sets all 128 bits. Being implicit, it lets plain
  // integers stand as operands, as in *this + 1.
  template <std::integral T>
  constexpr portable_uint128(T value)  // NOLINT: converts like the built-in type
      : low_(static_cast<std::uint64_t>(value)),
        high_(std::signed_integral<T> && value < 0 ? ~std::uint64_t{0} : 0) {}

  template <std::integral T>
  constexpr explicit operator T() const {
    // Keeps only the low bits that fit T; high_ is dropped without a check.
    return static_cast<T>(low_);
  }
  constexpr explicit operator bool() const { return (low_ | high_) != 0; }
  constexpr explicit operator double() const {
    // The factor is 2^64, the weight of high_, which a double holds exactly.
    return static_cast<double>(high_) * 18446744073709551616.0 + static_cast<double>(low_);
  }

  friend constexpr bool operator==(portable_uint128 a, portable_uint128 b) {
    return a.low_ == b.low_ && a.high_ == b.high_;
  }
  friend constexpr auto operator<=>(portable_uint128 a, portable_uint128 b) {
    return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
  }

  friend constexpr portable_uint128 operator+(portable_uint128 a, portable_uint128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    // The low sum wrapped exactly when it is below an operand: 2^64 - 1 plus 1 gives 0, so 1
    // carries into the high word.
    return {low, a.high_ + b.high_ + (low < a.low_ ? 1 : 0)};
  }
  friend constexpr portable_uint128 operator-(portable_uint128 a, portable_uint128 b) {
    // The borrow mirrors the carry: 0 - 1 wraps the low word and takes 1 from the high, giving
    // 2^128 - 1.
    return {a.low_ - b.low_, a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0)};
  }
  friend constexpr portable_uint128 operator*(portable_uint128 a, portable_uint128 b) {
    portable_uint128 product = multiply64(a.low_, b.low_);
    // The cross products weigh 2^64, so only their low 64 bits count; a.high_ * b.high_ weighs
    // 2^128 and drops out.
    product.high_ += a.low_ * b.high_ + a.high_ * b.low_;
    return product;
  }
  friend constexpr portable_uint128 operator/(portable_uint128 a, portable_uint128 b) {
    portable_uint128 quotient, remainder;
    divide(a, b, quotient, remainder);
    return quotient;
  }
  friend constexpr portable_uint128 operator%(portable_uint128 a, portable_uint128 b) {
    portable_uint128 quotient, remainder;
    divide(a, b, quotient, remainder);
    return remainder;
  }
  friend constexpr portable_uint128 operator&(portable_uint128 a, portable_uint128 b) {
    return {a.low_ & b.low_, a.high_ & b.high_};
  }
  friend constexpr portable_uint128 operator|(portable_uint128 a, portable_uint128 b) {
    return {a.low_ | b.low_, a.high_ | b.high_};
  }
  friend constexpr portable_uint128 operator^(portable_uint128 a, portable_uint128 b) {
    return {a.low_ ^ b.low_, a.high_ ^ b.high_};
  }
  constexpr portable_uint128 operator~() const { return {~low_, ~high_}; }

  // Shifts by 0 to 127 bits.
  friend constexpr portable_uint128 operator<<(portable_uint128 a, int n) {
    // Zero needs its own exit, since the last line would shift a 64-bit word by 64, which is
    // undefined.
    if (n == 0) return a;
    if (n >= 64) return {0, a.low_ << (n - 64)};
    return {a.low_ << n, (a.high_ << n) | (a.low_ >> (64 - n))};
  }
  friend constexpr portable_uint128 operator>>(portable_uint128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.high_ >> (n - 64), 0};
    return {(a.low_ >> n) | (a.high_ << (64 - n)), a.high_ >> n};
  }

  constexpr portable_uint128& operator+=(portable_uint128 b) { return *this = *this + b; }
  constexpr portable_uint128& operator-=(portable_uint128 b) { return *this = *this - b; }
  constexpr portable_uint128& operator*=(portable_uint128 b) { return *this = *this * b; }
  constexpr portable_uint128& operator/=(portable_uint128 b) { return *this = *this / b; }
  constexpr portable_uint128& operator%=(portable_uint128 b) { return *this = *this % b; }
  constexpr portable_uint128& operator&=(portable_uint128 b) { return *this = *this & b; }
  constexpr portable_uint128& operator|=(portable_uint128 b) { return *this = *this | b; }
  constexpr portable_uint128& operator<<=(int n) { return *this = *this << n; }
  constexpr portable_uint128& operator>>=(int n) { return *this = *this >> n; }
  constexpr portable_uint128& operator++() { return *this = *this + 1; }
  constexpr portable_uint128 operator++(int) {
    const portable_uint128 before = *this;
    *this = *this + 1;
    return before;
  }

 private:
  // Low word first: the braced returns above depend on this order.
  constexpr portable_uint128(std::uint64_t low, std::uint64_t high) : low_(low), high_(high) {}

  // The full product of two 64-bit numbers, from 32-bit halves.
  static constexpr portable_uint128 multiply64(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Cannot overflow: three terms below 2^32 each. Its upper half is the carry into the high
    // word.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {(middle << 32) | (p00 & 0xFFFFFFFFu), p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32)};
  }

  // Long division, one bit at a time; b != 0.
  static constexpr void divide(portable_uint128 a, portable_uint128 b, portable_uint128& quotient,
                               portable_uint128& remainder) {
    quotient = 0;
    remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
      // The remainder is below b before each step, so one subtraction restores that. It holds at
      // most 127 bits here, so the shift loses none. For 7 / 2 the last three steps leave
      // remainders 1, 1, 1 and quotient bits 0, 1, 1, which is 3.
      remainder = (remainder << 1) | ((a >> bit) & 1);
      if (remainder >= b) {
        remainder -= b;
        quotient |= portable_uint128{1} << bit;
      }
    }
  }

  std::uint64_t low_ = 0;
  std::uint64_t high_ = 0;
};

}  // namespace edit
