// Sides and an angle chosen for their area, computed as the triangle
// procedures compute it: the angle to radians in single precision, its sine
// (the program's own, so that the aim is at what the program computes),
// then the products in double.
#include "fuzz/support/area_target.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "edit/binary32_sine.h"
#include "edit/wide_arithmetic.h"

namespace fuzz_support {

namespace {

float radians(float degrees) {
  double t = static_cast<double>(degrees) * static_cast<double>(std::bit_cast<float>(0x40490FDBu));
  t = t * static_cast<double>(std::bit_cast<float>(0x3BB60B61u));
  return static_cast<float>(t);
}

double area(double sine, float a, float b) {
  double p = sine * static_cast<double>(a);
  p = p * static_cast<double>(b);
  return p * 0.5;
}

std::uint32_t word(std::string_view bytes, std::size_t at) {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    w |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return w;
}

// A finite nonzero single from bits, its magnitude, or `otherwise`.
float usable(std::uint32_t bits, float otherwise) {
  const float f = std::fabs(std::bit_cast<float>(bits));
  return std::isnormal(f) ? f : otherwise;
}

// The sides near a and the quotient whose area is the `rank`-th above
// `bound` (rank >= 0: 0 the least area at or above it) or below it (rank <
// 0: -1 the greatest area below it), among the singles within 32 places of
// each.
void sides_at(double bound, int rank, double sine, float& a, float& b) {
  constexpr int reach = 32;
  const float start_b = static_cast<float>(bound / (sine * static_cast<double>(a) * 0.5));
  if (!std::isnormal(start_b)) return;
  // The singles within `reach` places of x, in order.
  const auto around = [](float x) {
    std::vector<float> near;
    for (int i = 0; i < reach; ++i) x = std::nextafter(x, 0.0f);
    for (int i = 0; i <= 2 * reach; ++i, x = std::nextafter(x, INFINITY)) near.push_back(x);
    return near;
  };
  struct candidate {
    double distance;
    float a, b;
  };
  std::vector<candidate> side;  // the areas on the wanted side of the bound
  for (const float try_a : around(a)) {
    for (const float try_b : around(start_b)) {
      if (!std::isnormal(try_a) || !std::isnormal(try_b)) continue;
      const double p = area(sine, try_a, try_b);
      if (std::isfinite(p) && (rank >= 0) == (p >= bound)) {
        side.push_back({std::fabs(p - bound), try_a, try_b});
      }
    }
  }
  if (side.empty()) return;
  // Nearest first; of equal distances the first found.
  std::stable_sort(side.begin(), side.end(),
                   [](const candidate& x, const candidate& y) { return x.distance < y.distance; });
  const std::size_t wanted = static_cast<std::size_t>(rank >= 0 ? rank : -rank - 1);
  const candidate& chosen = side[std::min(wanted, side.size() - 1)];
  a = chosen.a;
  b = chosen.b;
}

// An angle in degrees whose radians lie in the step n pi/512 +- pi/1024 of
// the sine's reduction, n the low 10 bits of w, at the place in it that the
// other 22 bits say (0: its lower edge). Each step uses its own entries of
// the sine's table.
float angle_in_step(std::uint32_t w) {
  const double n = static_cast<double>(w & 1023u);
  const double place = (static_cast<double>(w >> 10) + 0.5) / 4194304.0;
  const double radians = (n - 0.5 + place) * 3.14159265358979323846 / 512;
  return static_cast<float>(radians * 180 / 3.14159265358979323846);
}

// ---- Areas at a binary32 rounding boundary.

using wide = edit::uint128;  // the compiler's own type where it has one

// The least x >= 0 with lo <= (r x) mod q <= hi, for 0 <= lo <= hi < q and
// 0 <= r, or none. When no multiple of r falls in [lo, hi] directly, the
// interval lies between two multiples of r, and x follows from the least y
// with (q y) mod r in the interval that the condition becomes modulo r (the
// steps of Euclid's algorithm on r and q).
std::optional<wide> least_multiple_in(wide r, wide q, wide lo, wide hi) {
  if (lo == 0) return 0;
  r %= q;
  if (r == 0) return std::nullopt;
  const wide k = (lo + r - 1) / r;
  if (r * k <= hi) return k;
  const std::optional<wide> y = least_multiple_in(q % r, r, (r - hi % r) % r, (r - lo % r) % r);
  if (!y) return std::nullopt;
  return (lo + q * *y + r - 1) / r;
}

// The least x in [0, span] with (t + r x) mod q in [lo, hi], or none.
std::optional<wide> least_offset_in(wide t, wide r, wide q, wide lo, wide hi, wide span) {
  // Shift the window by -t, modulo q; it may then wrap round.
  const wide from = (lo + q - t % q) % q;
  const wide to = (hi + q - t % q) % q;
  std::optional<wide> x;
  if (from <= to) {
    x = least_multiple_in(r, q, from, to);
  } else {
    x = least_multiple_in(r, q, 0, to);  // 0 itself: t is in the window
  }
  if (!x || *x > span) return std::nullopt;
  return x;
}

// A second side near `b` for which the product p b, rounded to double, is
// `offset` doubles from a point halfway between two singles, if one with
// the same exponent as b has it. p = m 2^e with m of 53 bits, b = n 2^f with
// n of 24: the product m n (76 or 77 bits) has to lie, modulo the singles'
// spacing q there, within half a double's spacing u of q/2 + offset u (ties
// left out, so the rounding to double is not in doubt).
bool second_side_at_midpoint(double p, int offset, float& b) {
  int e = 0;
  const double fp = std::frexp(p, &e);
  const wide m = static_cast<std::uint64_t>(std::ldexp(fp, 53));
  int f = 0;
  (void)std::frexp(b, &f);
  const wide n_low = wide{1} << 23;
  const wide n_high = (wide{1} << 24) - 1;
  const wide split = ((wide{1} << 76) + m - 1) / m;  // from here on m n has 77 bits
  for (const int bits : {76, 77}) {
    const wide first = bits == 76 ? n_low : split;
    const wide last = bits == 76 ? split - 1 : n_high;
    if (first > last) continue;
    const wide q = wide{1} << (bits - 24);
    const wide u = wide{1} << (bits - 53);
    const wide centre = q / 2 + static_cast<wide>(offset + 8) * u - 8 * u;  // offset >= -8
    const std::optional<wide> x =
        least_offset_in(m * first, m, q, centre - u / 2 + 1, centre + u / 2 - 1, last - first);
    if (x) {
      const double n = static_cast<double>(static_cast<std::uint64_t>(first + *x));
      b = static_cast<float>(std::ldexp(n, f - 24));
      return true;
    }
  }
  return false;
}

// The distance, in doubles, of x from the nearest point halfway between two
// singles (x normal in single).
long long doubles_from_midpoint(double x) {
  const float below = static_cast<float>(x) <= x ? static_cast<float>(x)
                                                 : std::nextafter(static_cast<float>(x), 0.0f);
  const float above = std::nextafter(below, INFINITY);
  const double midpoint = (static_cast<double>(below) + static_cast<double>(above)) / 2;
  const std::int64_t xi = std::bit_cast<std::int64_t>(x);
  const std::int64_t mi = std::bit_cast<std::int64_t>(midpoint);
  return xi - mi;
}

// Sides near a and b whose area is `offset` doubles from a midpoint between
// two singles (the only areas at which a last-bit error of the sine can
// change the single printed), trying first sides in order of distance from
// a, up to 256 places either way.
void sides_at_midpoint(double sine, int offset, float& a, float& b) {
  float up = a;
  float down = a;
  for (int i = 0; i <= 256; ++i) {
    for (float* side : {&up, &down}) {
      const float try_a = *side;
      float try_b = b;
      if (std::isnormal(try_a) &&
          second_side_at_midpoint(sine * static_cast<double>(try_a), offset, try_b)) {
        const double p = area(sine, try_a, try_b);
        // The aim is checked where it can be: the area a normal single.
        if (std::isnormal(static_cast<float>(p)) && std::fabs(p) < 0x1p127 &&
            doubles_from_midpoint(p) != offset) {
          std::fprintf(stderr, "area_target: missed the midpoint: %a %a\n",
                       static_cast<double>(try_a), static_cast<double>(try_b));
          std::abort();
        }
        a = try_a;
        b = try_b;
        return;
      }
    }
    up = std::nextafter(up, INFINITY);
    down = std::nextafter(down, 0.0f);
  }
}

}  // namespace

bool starts_with_area_block(std::string_view input) {
  return input.size() >= area_block_size && input.substr(0, 4) == "AREA";
}

std::string derive_triangle(std::string_view block) {
  const unsigned mode = static_cast<unsigned char>(block[4]);
  const int rank = static_cast<signed char>(block[5]) % 64;
  float a = usable(word(block, 6), 1.0f);
  const float angle =
      (mode & 4) != 0 ? angle_in_step(word(block, 10)) : usable(word(block, 10), 90.0f);
  const double sine = std::fabs(edit::binary32_sine(radians(angle)));
  float b = a;
  if (sine != 0 && std::isfinite(sine)) {
    if ((mode & 2) != 0) {
      b = usable(word(block, 14), 1.0f);
      sides_at_midpoint(sine, rank % 2, a, b);
    } else {
      const double bound = (mode & 1) != 0 ? std::ldexp(1.0, 128) - std::ldexp(1.0, 103)
                                           : static_cast<double>(std::bit_cast<float>(0x7F7FFFFFu));
      sides_at(bound, rank, sine, a, b);
    }
  }
  char line[80];
  std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", static_cast<double>(a),
                static_cast<double>(b), static_cast<double>(angle));
  return line;
}

}  // namespace fuzz_support
