// A plain arbitrary-size unsigned integer for the test references. Slow and
// simple on purpose: it shares no code with the conversions it checks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_reference {

// Holds a number as 32-bit limbs, least significant first, and does schoolbook arithmetic on them
// with 64-bit intermediates. The top limb is never zero and zero is the empty vector; the size
// tests in compare, bit_length and is_zero rely on this, so operations that rewrite limbs finish
// with trim. On top of the class, divide_to_small gives a 64-bit quotient by shifting and
// subtracting, and exact_decimal_of turns a binary value into its full decimal digits.
class big_integer {
 public:
  big_integer() = default;
  explicit big_integer(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }
  static big_integer from_decimal(std::string_view digits) {
    big_integer result;
    for (char c : digits) {
      // Takes digits from the left: "12" goes 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12. Characters are
      // not checked, so the caller must pass digits only.
      result.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
    }
    return result;
  }
  static big_integer power(std::uint32_t base, int exponent) {
    big_integer result(1);
    // An exponent of 0 or less leaves the result at 1.
    for (int i = 0; i < exponent; ++i) result.multiply_add(base, 0);
    return result;
  }

  bool is_zero() const { return limbs_.empty(); }
  int bit_length() const {
    if (limbs_.empty()) return 0;
    // __builtin_clz is undefined for 0, which the nonzero top limb rules out. For 2^32 the limbs
    // are {0, 1}, giving 32 + (32 - 31) = 33.
    return static_cast<int>(32 * (limbs_.size() - 1)) + (32 - __builtin_clz(limbs_.back()));
  }
  bool bit(int index) const {
    const auto limb = static_cast<std::size_t>(index / 32);
    // Bits above the top limb read as 0, so callers may look past the end; the index must not be
    // negative.
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
  }
  // The bits [low, low + 64) as a number.
  std::uint64_t bits_from(int low) const {
    std::uint64_t value = 0;
    for (int i = 63; i >= 0; --i) value = (value << 1) | (bit(low + i) ? 1u : 0u);
    return value;
  }
  bool any_bit_below(int index) const {
    for (int i = 0; i < index; ++i) {
      if (bit(i)) return true;
    }
    return false;
  }

  void multiply_add(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64, and the carry stays below 2^32,
      // so one extra limb is enough at the end.
      const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
  }
  void multiply(const big_integer& other) {
    // Writing to a separate vector keeps both operands intact during the loops, so a number can be
    // multiplied by itself.
    std::vector<std::uint32_t> result(limbs_.size() + other.limbs_.size() + 1, 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
        // The largest sum, (2^32 - 1)^2 + 2 * (2^32 - 1), is exactly 2^64 - 1, so it just fits.
        const std::uint64_t t =
            static_cast<std::uint64_t>(limbs_[i]) * other.limbs_[j] + result[i + j] + carry;
        result[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      result[i + other.limbs_.size()] += static_cast<std::uint32_t>(carry);
    }
    limbs_ = std::move(result);
    trim();
  }
  void shift_left(int bits) {
    if (limbs_.empty() || bits == 0) return;
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    std::vector<std::uint32_t> result(limbs_.size() + whole + 1, 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      // Widening first makes a rest of 0 work without a special case: the upper half is then
      // simply 0.
      const std::uint64_t moved = static_cast<std::uint64_t>(limbs_[i]) << rest;
      result[i + whole] |= static_cast<std::uint32_t>(moved);
      result[i + whole + 1] |= static_cast<std::uint32_t>(moved >> 32);
    }
    limbs_ = std::move(result);
    trim();
  }
  void shift_right_one() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      // Going upwards, limb i + 1 is still unshifted when its lowest bit moves into the top of
      // limb i.
      limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0u);
    }
    trim();
  }
  // Divides by a small divisor, returns the remainder.
  std::uint32_t divide_small(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      // The remainder is below the divisor, so each partial quotient fits 32 bits. The divisor
      // must not be 0.
      const std::uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }
  std::string to_decimal() const {
    if (limbs_.empty()) return "0";
    big_integer copy = *this;
    std::string reversed;
    while (!copy.is_zero()) {
      // Nine digits come off at a time, lowest first: 1234567890123 yields 567890123, then 1234.
      // The last chunk is padded with zeros, which end up at the back of reversed and are removed
      // there.
      std::uint32_t chunk = copy.divide_small(1000000000u);
      for (int i = 0; i < 9; ++i) {
        reversed.push_back(static_cast<char>('0' + chunk % 10));
        chunk /= 10;
      }
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return std::string(reversed.rbegin(), reversed.rend());
  }

  friend int compare(const big_integer& a, const big_integer& b) {
    // More limbs means a larger number only because neither side has zero limbs on top.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  // *this -= other, other <= *this.
  void subtract(const big_integer& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < other.limbs_.size() ? other.limbs_[i] : 0);
      borrow = t < 0 ? 1 : 0;
      // Adding 2^32 pays for the borrow taken from the next limb; t is at least -2^32, so one
      // addition is enough.
      if (t < 0) t += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    trim();
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;  // least significant first
};

// floor(numerator / denominator) when the quotient is below 2^64, and
// whether the division left a remainder. Long division bit by bit.
struct small_quotient {
  std::uint64_t quotient;
  bool remainder;
};
inline small_quotient divide_to_small(big_integer numerator, const big_integer& denominator) {
  std::uint64_t quotient = 0;
  big_integer shifted = denominator;
  // Starts at denominator * 2^63, the weight of the highest quotient bit, and halves each round.
  // For 7 / 2, the multiples 4 and 2 are subtracted, giving quotient 3 with 1 left over. The
  // denominator must not be zero.
  shifted.shift_left(63);
  for (int i = 63; i >= 0; --i) {
    if (compare(numerator, shifted) >= 0) {
      numerator.subtract(shifted);
      quotient |= std::uint64_t{1} << i;
    }
    shifted.shift_right_one();
  }
  return {quotient, !numerator.is_zero()};
}

// The exact decimal expansion of m * 2^e: its significant digits (no leading
// or trailing zeros) and the exponent E with value = 0.digits * 10^E. m > 0.
struct exact_decimal {
  std::string digits;
  int exponent;
};
inline exact_decimal exact_decimal_of(std::uint64_t m, int e) {
  big_integer value(m);
  int point_shift = 0;  // value = integer * 10^-point_shift
  if (e >= 0) {
    value.shift_left(e);
  } else {
    // Uses 2^-k = 5^k * 10^-k to stay in integers: m = 5, e = -1 becomes 25 with the point one
    // place in, which is 2.5.
    value.multiply(big_integer::power(5, -e));
    point_shift = -e;
  }
  std::string digits = value.to_decimal();
  // Must be taken before the trailing zeros go, since they count towards the magnitude: 20 has
  // exponent 2 and digits "2", meaning 0.2 * 10^2.
  const int exponent = static_cast<int>(digits.size()) - point_shift;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

}  // namespace test_reference
