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
#include <vector>

#include "edit/binary32_sine.h"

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

}  // namespace

bool starts_with_area_block(std::string_view input) {
  return input.size() >= area_block_size && input.substr(0, 4) == "AREA";
}

std::string derive_triangle(std::string_view block) {
  const bool at_threshold = (static_cast<unsigned char>(block[4]) & 1) != 0;
  const int rank = static_cast<signed char>(block[5]) % 64;
  float a = usable(word(block, 6), 1.0f);
  const float angle = usable(word(block, 10), 90.0f);
  const double sine = std::fabs(edit::binary32_sine(radians(angle)));
  float b = a;
  if (sine != 0 && std::isfinite(sine)) {
    const double bound = at_threshold ? std::ldexp(1.0, 128) - std::ldexp(1.0, 103)
                                      : static_cast<double>(std::bit_cast<float>(0x7F7FFFFFu));
    sides_at(bound, rank, sine, a, b);
  }
  char line[80];
  std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", static_cast<double>(a),
                static_cast<double>(b), static_cast<double>(angle));
  return line;
}

}  // namespace fuzz_support
