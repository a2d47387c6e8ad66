// Exact comparison of m * 2^i * 5^j against a rounding boundary, in wide
// integer arithmetic.
#include "edit/exact_compare.h"

#include <cstdint>

namespace edit {
namespace {

// A fixed-size unsigned big integer, least significant limb first. 24 limbs
// hold 1536 bits; the largest side either conversion builds is about 870 bits
// (24 digits times 5^348, or a binary64 significand times 2^793).
struct big_number {
  static constexpr int capacity = 24;
  std::uint64_t limb[capacity] = {};
  int size = 0;  // limbs in use; limb[size - 1] != 0 unless size == 0

  explicit big_number(uint128 value) {
    limb[0] = static_cast<std::uint64_t>(value);
    limb[1] = static_cast<std::uint64_t>(value >> 64);
    size = limb[1] != 0 ? 2 : (limb[0] != 0 ? 1 : 0);
  }

  void multiply(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
      const uint128 product = static_cast<uint128>(limb[i]) * factor + carry;
      limb[i] = static_cast<std::uint64_t>(product);
      carry = static_cast<std::uint64_t>(product >> 64);
    }
    if (carry != 0 && size < capacity) limb[size++] = carry;
  }

  void multiply_pow5(int n) {
    constexpr std::uint64_t five_27 = 7450580596923828125u;  // 5^27, the largest below 2^63
    for (; n >= 27; n -= 27) multiply(five_27);
    std::uint64_t rest = 1;
    for (int i = 0; i < n; ++i) rest *= 5;
    if (rest != 1) multiply(rest);
  }

  void shift_left(int bits) {
    if (size == 0 || bits == 0) return;
    const int limbs = bits / 64;
    const int rest = bits % 64;
    int new_size = size + limbs + 1;
    if (new_size > capacity) new_size = capacity;
    for (int i = new_size - 1; i >= 0; --i) {
      const int source = i - limbs;
      std::uint64_t value = 0;
      if (source >= 0 && source < size) value = limb[source] << rest;
      if (rest != 0 && source - 1 >= 0 && source - 1 < size)
        value |= limb[source - 1] >> (64 - rest);
      limb[i] = value;
    }
    size = new_size;
    while (size > 0 && limb[size - 1] == 0) --size;
  }
};

int compare(const big_number& x, const big_number& y) {
  if (x.size != y.size) return x.size < y.size ? -1 : 1;
  for (int i = x.size - 1; i >= 0; --i) {
    if (x.limb[i] != y.limb[i]) return x.limb[i] < y.limb[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

int compare_scaled(uint128 a, int a_pow2, int a_pow5, uint128 c, int c_pow2, int c_pow5) {
  big_number left(a);
  big_number right(c);
  const int pow5 = a_pow5 - c_pow5;
  const int pow2 = a_pow2 - c_pow2;
  if (pow5 > 0) left.multiply_pow5(pow5);
  if (pow5 < 0) right.multiply_pow5(-pow5);
  if (pow2 > 0) left.shift_left(pow2);
  if (pow2 < 0) right.shift_left(-pow2);
  return compare(left, right);
}

}  // namespace edit
