// The sine of a binary32 value, rounded correctly to binary64.
//
// The code must not depend on, and does not: contraction of a * b + c into a
// fused multiply-add (the file is compiled with -ffp-contract=off, and exact
// products are formed by splitting the factors, never by an FMA); precision in
// excess of binary64 (on the x87 it needs the control word at 53 bits, as the
// program's start-up sets it: at 64 the exact sums and products would not be
// exact; no value here is subnormal or overflows, so the x87's wider exponent
// range changes no result); a rounding mode other than to nearest; a 128-bit
// integer type; any function of the C library. The reduction and the slow
// path are integer arithmetic alone, and the fast path returns only a result
// that its error bound shows correctly rounded, so every target gives the
// same bits.
//
// Step 1. |x| < 2^-26 gives x itself: with 2^e <= |x| < 2^(e+1), e <= -27,
// |x - sin x| < |x|^3/6 < 2^(3e+3)/6 <= 2^-80.58 * 2^(3e+81) while the half
// gap to the binary64 neighbour of x toward zero is at least 2^(e-54); for
// e <= -27, 2^(3e+3)/6 < 2^(e-54) (at e = -27: 2^-80.58 < 2^-81).
//
// Step 2. Reduction, exact to 2^-158 (below 64 in magnitude, Cody and
// Waite's subtraction in four parts, faster and exact to 2^-99 near a
// multiple of pi, to 2^-86 elsewhere, where |result| > 2^-9). With |x| =
// m 2^k (m < 2^24, -32 <= k <= 104 on this path), y = |x| 512/pi = m 2^(k+8)
// (2/pi). Bit i of 2/pi
// (weight 2^-i) adds m 2^(k+8-i), a multiple of 1024 for i < k - 1, so only
// bits k-1 to k+190 are read: their product with m gives y mod 1024 with 182
// fraction bits, too small by less than m 2^-182 < 2^-158. Then y = n + g,
// n the nearest integer mod 1024, |g| <= 1/2, and x is n pi/512 + g pi/512.
// The relative error of g matters only where the sine is small, at x near a
// multiple of pi (n = 0 or 512): there |g| = 512 |x/pi - N|, and no binary32
// value comes closer to a nonzero multiple of pi than |x/pi - N| = 2^-30
// (x = 16367173 * 2^73, found by the table's generator), so |g| >= 2^-21 and
// its relative error is below 2^-137. The bits read reach bit 104 + 190 =
// 294 of 2/pi; the table holds 319.
//
// Step 3. Fast evaluation. With d = g pi/512 (|d| <= pi/1024) as dh + dl
// and as r - p, and a = m pi/512 for m = n mod 512, sin(x) is +-(A cos d + B
// sin d) with A = sin a and B = cos a = sin(a + pi/2), entries m and m + 256
// of the table (sin(j pi/512), j <= 768, to 2^-106, signs included), and the
// sign flipped for n >= 512. It is summed as A + B d + [A (cos d - 1) + B
// (sin d - d)]. B r is b2 r + b34 r: b2, B's high part truncated to at most
// 18 bits, times r (at most 34 significant bits) is exact, and b34 r, below
// 2^-25.3 |B|, is rounded once, off by less than 2^-78.3 |B|. For m != 0,
// |A| >= sin(pi/512) > 2^-7.4 > |r| >= |b2 r|, so A's high part + b2 r is
// split exactly into s + se by the two-operation sum. B p (p below 2^-28)
// and the rest are plain doubles; the bracket (at most 2^-17.7 |A| +
// 2^-26.6 |B|) is summed by series to d^7 (the next terms are below 2^-80
// relative). The bracket's rounding errors stay below 2^-68.7 |A| + 2^-76.6
// |B|, so with b34 r the whole error is below 2^-68.7 |A| + 2^-76.2 |B|;
// with |result| >= |A|/2 and |B|/|A| < 2^7.4 wherever A is not 0, that is
// below 2^-67.7 + 2^-67.8 < 2^-66.7 of the result (at m = 0, A = 0 and it is
// far smaller). The result is returned when the sum with an error of 2^-66
// of s either way rounds to the same double (about one input in 5000 fails
// the test); the exhaustive check confirms every result of the 2^32.
//
// Step 4. Slow path. The reduced angle |r| <= pi/4 (the 190-bit fraction of
// x 2/pi times pi/2, or x itself below pi/4) in fixed point with 192 fraction
// bits, the sine or cosine series summed in it (error below 2^-185, relative
// below 2^-140 as the result exceeds 2^-39 in magnitude here), and the value
// rounded from its bits.
#include "edit/binary32_sine.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "edit/binary32_sine_table.h"

namespace edit {

namespace {

using std::uint32_t;
using std::uint64_t;

constexpr uint32_t below_2_pow_minus_26 = 0x32800000u;  // bits of 2^-26
constexpr uint32_t pi_over_1024_floor = 0x3B490FDAu;    // largest binary32 below pi/1024
constexpr uint32_t pi_over_4_floor = 0x3F490FDAu;       // largest binary32 below pi/4
constexpr uint32_t below_64 = 0x42800000u;              // bits of 64

// 2^e as a double, -1022 <= e <= 1023.
double power_of_two(int e) {
  return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// --- Step 2: the reduction ---------------------------------------------

struct bits192 {
  uint64_t high, middle, low;
};

// m * w exactly for m < 2^24, as two words.
void multiply_word(uint64_t m, uint64_t w, uint64_t& high, uint64_t& low) {
  const uint64_t a = m * (w & 0xFFFFFFFFu);  // < 2^56
  const uint64_t b = m * (w >> 32);          // < 2^56
  low = a + (b << 32);
  high = (b >> 32) + (low < a ? 1 : 0);
}

// m times bits k-1 to k+190 of 2/pi, mod 2^192: y = |x| 512/pi mod 1024 with
// 182 fraction bits (equally x 2/pi mod 4 with 190).
bits192 reduce(uint32_t m, int k) {
  const int start = k + 63;  // 31 to 167: bit k-1, counted in the words
  const uint64_t* word = sine_table::two_over_pi_words + (start >> 6);
  const int shift = start & 63;
  uint64_t w0 = word[0], w1 = word[1], w2 = word[2];
  if (shift != 0) {
    w0 = (w0 << shift) | (w1 >> (64 - shift));
    w1 = (w1 << shift) | (w2 >> (64 - shift));
    w2 = (w2 << shift) | (word[3] >> (64 - shift));
  }
  uint64_t h2, l2, h1, l1;
  multiply_word(m, w2, h2, l2);
  multiply_word(m, w1, h1, l1);
  const uint64_t middle = h2 + l1;
  const uint64_t high = m * w0 + h1 + (middle < l1 ? 1 : 0);
  return {high, middle, l2};
}

// 2^192 - v, the magnitude of v - 2^192.
bits192 negate(bits192 v) {
  const uint64_t low = ~v.low + 1;
  const uint64_t middle = ~v.middle + (low == 0 ? 1 : 0);
  const uint64_t high = ~v.high + (low == 0 && middle == 0 ? 1 : 0);
  return {high, middle, low};
}

// --- Step 3: the fast evaluation ---------------------------------------

// s + e = a + b exactly.
void two_sum(double a, double b, double& s, double& e) {
  s = a + b;
  const double b_part = s - a;
  e = (a - (s - b_part)) + (b - b_part);
}

// Dekker's split: a = high + low, each with at most 26 significant bits.
void split(double a, double& high, double& low) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  high = c - (c - a);
  low = a - high;
}

// p + e = a * b exactly.
void two_product(double a, double b, double& p, double& e) {
  p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// A fraction v / 2^192 (v < 2^191) as high + low doubles, to 2^-105 of it.
void fraction_to_doubles(bits192 v, double& high, double& low) {
  int scale = -192;
  for (int i = 0; i < 3 && v.high == 0; ++i) {
    v = {v.middle, v.low, 0};
    scale -= 64;
  }
  if (v.high == 0) {
    high = low = 0;
    return;
  }
  const int z = std::countl_zero(v.high);
  if (z != 0) {
    v.high = (v.high << z) | (v.middle >> (64 - z));
    v.middle = (v.middle << z) | (v.low >> (64 - z));
    scale -= z;
  }
  high = static_cast<double>(v.high >> 11) * power_of_two(scale + 139);
  low =
      static_cast<double>(((v.high & 0x7FFu) << 42) | (v.middle >> 22)) * power_of_two(scale + 86);
}

// --- Step 4: the slow path ---------------------------------------------

// Fixed point: limb 0 the integer part, limbs 1 to 6 the fraction, 32 bits
// each, most significant first.
struct fixed {
  uint32_t limb[7];
};

fixed multiply(const fixed& a, const fixed& b) {
  uint64_t column[13] = {};
  for (int u = 0; u < 7; ++u) {
    for (int v = 0; v < 7; ++v) {
      const uint64_t product = static_cast<uint64_t>(a.limb[u]) * b.limb[v];
      column[u + v] += product & 0xFFFFFFFFu;
      if (u + v > 0) column[u + v - 1] += product >> 32;  // values stay below 2
    }
  }
  uint64_t carry = 0;
  for (int p = 12; p >= 0; --p) {
    column[p] += carry;
    carry = column[p] >> 32;
    column[p] &= 0xFFFFFFFFu;
  }
  fixed result;
  for (int i = 0; i < 7; ++i) result.limb[i] = static_cast<uint32_t>(column[i]);
  return result;
}

fixed divide(const fixed& a, uint32_t divisor) {
  fixed result;
  uint64_t rest = 0;
  for (int i = 0; i < 7; ++i) {
    const uint64_t current = (rest << 32) | a.limb[i];
    result.limb[i] = static_cast<uint32_t>(current / divisor);
    rest = current % divisor;
  }
  return result;
}

fixed add(const fixed& a, const fixed& b) {
  fixed result;
  uint64_t carry = 0;
  for (int i = 6; i >= 0; --i) {
    const uint64_t sum = static_cast<uint64_t>(a.limb[i]) + b.limb[i] + carry;
    result.limb[i] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
  }
  return result;
}

fixed subtract(const fixed& a, const fixed& b) {  // a >= b
  fixed result;
  uint64_t borrow = 0;
  for (int i = 6; i >= 0; --i) {
    const uint64_t difference = static_cast<uint64_t>(a.limb[i]) - b.limb[i] - borrow;
    result.limb[i] = static_cast<uint32_t>(difference);
    borrow = difference >> 63;
  }
  return result;
}

bool is_zero(const fixed& a) {
  uint32_t any = 0;
  for (const uint32_t limb : a.limb) any |= limb;
  return any == 0;
}

// sin r (odd) or cos r (even) for 0 <= r <= pi/4, by the series from its
// first term, each term the last times r^2 / ((t+1)(t+2)).
fixed series(const fixed& r, bool cosine) {
  const fixed r2 = multiply(r, r);
  fixed term = r;
  uint32_t t = 1;
  if (cosine) {
    term = fixed{{1, 0, 0, 0, 0, 0, 0}};
    t = 0;
  }
  fixed sum = term;
  for (bool minus = true; !is_zero(term); minus = !minus, t += 2) {
    term = divide(multiply(term, r2), (t + 1) * (t + 2));
    sum = minus ? subtract(sum, term) : add(sum, term);
  }
  return sum;
}

fixed from_bits192(bits192 v) {
  return fixed{{0, static_cast<uint32_t>(v.high >> 32), static_cast<uint32_t>(v.high),
                static_cast<uint32_t>(v.middle >> 32), static_cast<uint32_t>(v.middle),
                static_cast<uint32_t>(v.low >> 32), static_cast<uint32_t>(v.low)}};
}

// The fixed value v (0 < v < 2) rounded to nearest binary64, with the sign.
double round_fixed(const fixed& v, bool negative) {
  int first = 0;
  while (v.limb[first] == 0) ++first;  // v > 0
  // The 96 bits from the first nonzero limb, then the rest as a sticky bit.
  const uint64_t top =
      (static_cast<uint64_t>(v.limb[first]) << 32) | (first + 1 < 7 ? v.limb[first + 1] : 0u);
  const uint32_t next = first + 2 < 7 ? v.limb[first + 2] : 0u;
  bool sticky = false;
  for (int i = first + 3; i < 7; ++i) sticky = sticky || v.limb[i] != 0;
  const int z = std::countl_zero(top);
  const uint64_t window = z == 0 ? top : (top << z) | (static_cast<uint64_t>(next) >> (32 - z));
  sticky = sticky || (static_cast<uint32_t>(next << z) != 0 && z < 32);
  // window holds the leading 64 bits; its top bit has weight 2^exponent.
  int exponent = 31 - z - 32 * first;
  uint64_t mantissa = window >> 11;
  const uint64_t rest = window & 0x7FFu;
  if (rest > 0x400u || (rest == 0x400u && (sticky || (mantissa & 1) != 0))) ++mantissa;
  if (mantissa >> 53) {
    mantissa >>= 1;
    ++exponent;
  }
  const uint64_t bits = (negative ? uint64_t{1} << 63 : 0) |
                        (static_cast<uint64_t>(exponent + 1023) << 52) |
                        (mantissa & ((uint64_t{1} << 52) - 1));
  return std::bit_cast<double>(bits);
}

// Out of line, as is the large reduction, so that the common path keeps its
// registers without saving any.
[[gnu::noinline]] double slow_sine(uint32_t magnitude, bool negative) {
  const uint32_t m = (magnitude & 0x7FFFFFu) | 0x800000u;  // normal: |x| >= 2^-26
  const int k = static_cast<int>(magnitude >> 23) - 150;
  fixed r;
  unsigned quadrant = 0;
  bool r_negative = false;
  if (magnitude <= pi_over_4_floor) {
    // r = |x| = m 2^k, -49 <= k <= -24: bits 143 to 191 of the 192-bit
    // fraction, all in its high word.
    r = from_bits192({static_cast<uint64_t>(m) << (192 + k - 128), 0, 0});
  } else {
    bits192 p = reduce(m, k);
    quadrant = static_cast<unsigned>(p.high >> 62);
    // The 190-bit fraction of x 2/pi, scaled to 192 bits.
    p = {(p.high << 2) | (p.middle >> 62), (p.middle << 2) | (p.low >> 62), p.low << 2};
    if (p.high >> 63) {  // fraction >= 1/2: the next quadrant, backwards
      p = negate(p);
      quadrant = (quadrant + 1) & 3;
      r_negative = true;
    }
    r = multiply(from_bits192(p), fixed{{sine_table::half_pi_limbs[0], sine_table::half_pi_limbs[1],
                                         sine_table::half_pi_limbs[2], sine_table::half_pi_limbs[3],
                                         sine_table::half_pi_limbs[4], sine_table::half_pi_limbs[5],
                                         sine_table::half_pi_limbs[6]}});
  }
  const bool cosine = (quadrant & 1) != 0;
  const bool flip = (negative != (quadrant >= 2)) != (r_negative && !cosine);
  return round_fixed(series(r, cosine), flip);
}

// n, and d = g pi/512 both as dh + dl and as r - p with r exact and of at
// most 34 significant bits, and p small. dh + dl is d to 2^-125 of it from
// the large reduction (exactly below pi/1024), to 2^-99 near multiples of pi
// below 64, and r - p (d to 2^-86) elsewhere below 64, where it enters only
// the bracket.
struct reduced {
  unsigned n;
  double dh, dl, r, p;
};

// Step 2 for |x| >= 64.
reduced reduce_large(uint32_t magnitude) {
  const uint32_t m = (magnitude & 0x7FFFFFu) | 0x800000u;
  const int k = static_cast<int>(magnitude >> 23) - 150;
  bits192 v = reduce(m, k);
  unsigned n = static_cast<unsigned>(v.high >> 54);
  v.high &= (uint64_t{1} << 54) - 1;  // the fraction g, 182 bits
  const bool g_negative = (v.high >> 53) != 0;
  if (g_negative) {  // g >= 1/2: the next n, g - 1
    n = (n + 1) & 1023;
    v = negate(v);
    v.high &= (uint64_t{1} << 54) - 1;
  }
  // g / 2^182 as a fraction of 2^192.
  v = {(v.high << 10) | (v.middle >> 54), (v.middle << 10) | (v.low >> 54), v.low << 10};
  double gh, gl;
  fraction_to_doubles(v, gh, gl);
  if (g_negative) {
    gh = -gh;
    gl = -gl;
  }
  double qh, ql;
  two_product(gh, sine_table::pi_over_512[0], qh, ql);
  ql += gh * sine_table::pi_over_512[1] + gl * sine_table::pi_over_512[0];
  const double dh = qh + ql;
  const double dl = ql - (dh - qh);
  // r: dh cut to its leading 33 bits (20 of the 52 below the leading one
  // cleared), exact, and p the rest.
  const double r = std::bit_cast<double>(std::bit_cast<uint64_t>(dh) & ~((uint64_t{1} << 20) - 1));
  return {n, dh, dl, r, -((dh - r) + dl)};
}

// Steps 3 and 4 from the reduced angle.
[[gnu::always_inline]] inline double evaluate(const reduced& v, uint32_t magnitude, bool negative) {
  const double dh = v.dh, dl = v.dl, r = v.r, p = v.p;
  const unsigned n = v.n;
  // Step 3: +-(A + B d + [A (cos d - 1) + B (sin d - d)]).
  const unsigned m = n & 511;
  const bool flip = negative != (n >= 512);
  const double d2 = dh * dh;
  double s, t;
  if (m == 0) {
    // Near a multiple of pi: A = 0, B = 1, and d is the whole sine but for
    // sin d - d; the sum keeps dh + dl exact.
    s = dh;
    t = dl + dh * d2 * (-1.0 / 6 + d2 * (1.0 / 120 - d2 * (1.0 / 5040)));
  } else {
    // A and B, signs included, are entries m and m + 256: no branch on the
    // quadrant, which ordinary angles would make unpredictable. Here
    // |result| > 2^-9, so B p and the error of p need no exact product.
    const double* a = sine_table::sine_steps[m];
    const double* b = sine_table::sine_steps[m + 256];
    const double ah = a[0], al = a[1], bh = b[0], bl = b[1];
    const double cos_rest = d2 * (-0.5 + d2 * (1.0 / 24 - d2 * (1.0 / 720)));
    const double sin_rest = dh * d2 * (-1.0 / 6 + d2 * (1.0 / 120 - d2 * (1.0 / 5040)));
    // A + B r: b[2] r is exact and |A| > |b[2] r|, so s + se is exact.
    const double b2_r = b[2] * r;
    s = ah + b2_r;
    const double se = b2_r - (s - ah);
    const double small = (al + (bl * r - bh * p - ah * dh * dl)) + (ah * cos_rest + bh * sin_rest);
    t = (se + b[3] * r) + small;
  }
  // The bound is 2^-66 of s with s's sign: the two sums swap if it is
  // negative, and the test is the same.
  const double bound = s * 0x1p-66;
  const double up = s + (t + bound);
  const double down = s + (t - bound);
  if (up == down) {
    return std::bit_cast<double>(std::bit_cast<uint64_t>(up) ^ (uint64_t{flip} << 63));
  }
  return slow_sine(magnitude, negative);  // step 4
}

// The sine for |x| <= pi/1024 (n = 0, d = |x|) or |x| >= 64, out of line so
// that the common path keeps its registers without saving any.
[[gnu::noinline]] double sine_elsewhere(uint32_t magnitude, bool negative) {
  if (magnitude > pi_over_1024_floor) return evaluate(reduce_large(magnitude), magnitude, negative);
  const double ax = static_cast<double>(std::bit_cast<float>(magnitude));
  return evaluate({0, ax, 0, ax, 0}, magnitude, negative);
}

}  // namespace

double binary32_sine(float x) {
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  const uint32_t magnitude = bits & 0x7FFFFFFFu;
  const bool negative = (bits >> 31) != 0;
  if (magnitude >= 0x7F800000u) return std::numeric_limits<double>::quiet_NaN();
  if (magnitude < below_2_pow_minus_26) return static_cast<double>(x);  // step 1

  if (magnitude <= pi_over_1024_floor || magnitude >= below_64) {
    return sine_elsewhere(magnitude, negative);
  }
  // Step 2 for |x| < 64: n = |x| 512/pi rounded, below 2^14. pi/512 is c0 +
  // c1 + c2 + c3, c0 to c2 truncated at 2^-24, 2^-42 and 2^-60, of at most
  // 18 bits, so their products with n are exact. |x| - n c0 is exact (below
  // 2^-8 in steps of at least 2^-32, as |x| > 2^-9), so is r = |x| - n c0 -
  // n c1 (below 2^-8 in steps of at least 2^-42: 34 bits). p = n (c2 + c3),
  // below 2^-28, is off by less than 2^-86; where n = 0 mod 512, r - n c2 is
  // kept exactly by two_sum and n c3 is off by less than 2^-99, while |d| >
  // 2^-29.
  const double ax = static_cast<double>(std::bit_cast<float>(magnitude));
  const double* c = sine_table::pi_over_512_parts;
  // Adding 1.5 * 2^52 rounds y = |x| 512/pi to an integer, whose low bits
  // are then those of the sum's pattern.
  const double shifted = ax * 0x1.45f306dc9c883p+7 + 0x1.8p52;  // 512/pi
  const double nd = shifted - 0x1.8p52;
  const auto whole = static_cast<unsigned>(std::bit_cast<uint64_t>(shifted));
  const double r = (ax - nd * c[0]) - nd * c[1];
  const double p2 = nd * c[2], p3 = nd * c[3];
  const double p = p2 + p3;
  const unsigned n = whole & 1023;
  if ((n & 511) != 0) {
    // dh + dl = r - p, exactly if |p| <= |r|/2 (Sterbenz), and otherwise
    // |d| < 2^-31 and the error of dl, below 2^-84, is of no weight: here
    // dh and dl enter only the bracket.
    const double dh = r - p;
    return evaluate({n, dh, (r - dh) - p, r, p}, magnitude, negative);
  }
  // n = 0 mod 512: d = r - p2 - p3 normalised into dh + dl, |dl| at most
  // half an ulp of dh, as it is the whole sine.
  double dh, e;
  two_sum(r, -p2, dh, e);
  e -= p3;
  const double sum = dh + e;
  return evaluate({n, sum, e - (sum - dh), r, p}, magnitude, negative);
}

}  // namespace edit
