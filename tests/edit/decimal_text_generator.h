// Seeded value texts for the differential checks of the decimal-to-real
// conversion: plain numbers in every accepted form, texts at and next to the
// binary32 and binary64 rounding boundaries (exact decimal expansions of
// midpoints, cut or nudged), around the single-precision limit H and 2^1024,
// subnormals, 24 and 25 digits, exponents near +-5200, and broken variants.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/edit/test_big_integer.h"

namespace test_reference {

class decimal_text_generator {
 public:
  explicit decimal_text_generator(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15u + 1) {}

  std::string next() {
    std::string text;
    switch (below(10)) {
      case 0:
      case 1:
        text = plain_number();
        break;
      case 2:
        text = binary32_boundary();
        break;
      case 3:
      case 4:
        text = double_rounding_boundary();
        break;
      case 5:
        text = binary64_boundary();
        break;
      case 6:
        text = range_edge();
        break;
      case 7:
        text = exponent_limit();
        break;
      default:
        text = plain_number();
        break;
    }
    if (below(6) == 0) mutate(text);
    return text;
  }

  std::uint64_t random() {
    state_ += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return random() % n; }
  // The same draw as a count of characters.
  std::size_t count_below(std::uint64_t n) { return static_cast<std::size_t>(below(n)); }

 private:
  std::string digits(int count, bool first_nonzero) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      const int d =
          (i == 0 && first_nonzero) ? 1 + static_cast<int>(below(9)) : static_cast<int>(below(10));
      s.push_back(static_cast<char>('0' + d));
    }
    return s;
  }

  std::string sign() {
    switch (below(4)) {
      case 0:
        return "-";
      case 1:
        return "+";
      default:
        return "";
    }
  }

  // An exponent part for the value exponent `x`: a letter with or without a
  // sign and padding zeros, or a bare sign.
  std::string exponent_part(long long x) {
    const char letters[] = "EeDd";
    std::string body = std::to_string(x < 0 ? -x : x);
    if (count_below(5) == 0) body.insert(0, count_below(3) + 1, '0');
    if (below(4) == 0) {  // bare sign
      return std::string(x < 0 ? "-" : "+") + body;
    }
    std::string part(1, letters[below(4)]);
    if (x < 0) {
      part += "-";
    } else if (below(2) == 0) {
      part += "+";
    }
    return part + body;
  }

  // Writes 0.D x 10^E in one of the accepted layouts.
  std::string layout(const std::string& d, long long E) {
    const auto n = static_cast<long long>(d.size());
    switch (below(5)) {
      case 0:
        return sign() + "0." + d + exponent_part(E);
      case 1:
        return sign() + d.substr(0, 1) + "." + d.substr(1) + exponent_part(E - 1);
      case 2:
        return sign() + d + exponent_part(E - n);
      case 3:
        if (E > -40 && E < 60) {  // positional, no exponent
          if (E <= 0)
            return sign() + (below(2) ? "0." : ".") +
                   std::string(static_cast<std::size_t>(-E), '0') + d;
          if (E >= n)
            return sign() + d + std::string(static_cast<std::size_t>(E - n), '0') +
                   (below(2) ? "." : "");
          return sign() + d.substr(0, static_cast<std::size_t>(E)) + "." +
                 d.substr(static_cast<std::size_t>(E));
        }
        [[fallthrough]];
      default:
        return sign() + std::string(count_below(3), '0') + d.substr(0, 1) + "." + d.substr(1) +
               exponent_part(E - 1);
    }
  }

  std::string plain_number() {
    const int count = 1 + static_cast<int>(below(30));
    std::string mantissa = digits(count, false);
    const std::size_t point = count_below(static_cast<std::uint64_t>(count) + 2);
    if (point <= mantissa.size() && below(3) != 0)
      mantissa.insert(mantissa.begin() + static_cast<std::ptrdiff_t>(point), '.');
    std::string text = sign() + std::string(count_below(4) == 0 ? count_below(3) : 0, '0') + mantissa;
    switch (below(4)) {
      case 0:
        break;
      case 1:
        text += exponent_part(static_cast<long long>(below(81)) - 40);
        break;
      case 2:
        text += exponent_part(static_cast<long long>(below(700)) - 350);
        break;
      default:
        text += exponent_part(static_cast<long long>(below(90)) - 50);
        break;
    }
    return text;
  }

  // The exact decimal of m * 2^e cut to a random number of digits, possibly
  // nudged up in its last digit or extended with more digits.
  std::string near(std::uint64_t m, int e) {
    if (m == 0) return "0";
    exact_decimal x = exact_decimal_of(m, e);
    std::string d = x.digits;
    const std::size_t cut = 16 + count_below(15);  // 16 to 30 digits
    if (d.size() > cut) d.resize(cut);
    switch (below(4)) {
      case 0:
        increment(d);
        break;
      case 1:
        d += std::to_string(below(100));
        break;
      default:
        break;
    }
    if (d.size() > x.digits.size() + 1) d.resize(x.digits.size() + 1);
    return layout(d, x.exponent + (d.size() > 0 && d[0] == '0' ? 0 : carry_ ? 1 : 0));
  }

  // Adds one in the last place of a digit string; records a carry out.
  void increment(std::string& d) {
    carry_ = false;
    for (std::size_t i = d.size(); i-- > 0;) {
      if (d[i] != '9') {
        ++d[i];
        return;
      }
      d[i] = '0';
    }
    d.insert(d.begin(), '1');
    carry_ = true;
  }

  std::uint32_t random_float_bits() {
    switch (below(4)) {
      case 0:
        return static_cast<std::uint32_t>(below(0x800000));  // subnormal
      case 1:
        return static_cast<std::uint32_t>(0x7f000000u + below(0x800000));  // near the top
      default:
        return static_cast<std::uint32_t>(below(0x7f800000u));
    }
  }

  // Midpoints between neighbouring binary32 values.
  std::string binary32_boundary() {
    const std::uint32_t bits = random_float_bits();
    const std::uint32_t field = bits >> 23;
    const std::uint64_t m = field != 0 ? ((bits & 0x7fffffu) | 0x800000u) : (bits & 0x7fffffu);
    const int e = field != 0 ? static_cast<int>(field) - 150 : -149;
    carry_ = false;
    return near(2 * m + 1, e - 1);
  }

  // Binary64 midpoints half a binary64 unit either side of a binary32
  // midpoint: there the first rounding decides the second.
  std::string double_rounding_boundary() {
    const std::uint32_t bits = random_float_bits() | 0x800000u;  // a normal value
    const std::uint32_t field = bits >> 23;
    const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    const int e = static_cast<int>(field) - 150;
    const std::uint64_t mid = (2 * m + 1) << 29;        // the binary32 midpoint in binary64 units
    const int offset = static_cast<int>(below(5)) - 2;  // -2 .. 2 half units
    carry_ = false;
    return near(2 * mid + static_cast<std::uint64_t>(static_cast<long long>(offset)), e - 31);
  }

  // Midpoints between random binary64 neighbours.
  std::string binary64_boundary() {
    const std::uint64_t m = (std::uint64_t{1} << 52) | (random() >> 12);
    const int e = static_cast<int>(below(1100)) - 1100 + 52 + static_cast<int>(below(1100));
    carry_ = false;
    return near(2 * m + 1, e - 1 - 52);
  }

  // Around H, the largest binary32, 2^1024 and the least subnormals.
  std::string range_edge() {
    carry_ = false;
    switch (below(6)) {
      case 0:  // H and the binary64 midpoints beside it
        return near(2 * 0x1fffffe0000001u + below(3) - 1, 74);
      case 1:  // the largest binary32 value and its upper midpoint
        return near(2 * 0xffffffu + below(3), 103);
      case 2:  // binary64 overflow midpoint 2^1024 - 2^970
        return near((std::uint64_t{1} << 54) - 1 + below(3) - 1, 970);
      case 3:  // half the least binary32 subnormal and nearby
        return near(4 + below(3) - 1, -152);
      case 4:
        return layout(digits(1 + static_cast<int>(below(3)), true),
                      -static_cast<long long>(below(8)) - 38);
      default:
        return layout(digits(1 + static_cast<int>(below(3)), true),
                      static_cast<long long>(below(4)) + 37);
    }
  }

  // Exponents near +-5200 and long digit strings (the 24-digit limit).
  std::string exponent_limit() {
    switch (below(3)) {
      case 0: {
        const long long x = static_cast<long long>(below(30)) + 5185;
        return sign() + std::string(count_below(4), '0') +
               (count_below(2) ? "0." + std::string(count_below(20), '0') : "") +
               digits(1 + static_cast<int>(below(5)), true) + exponent_part(below(2) ? x : -x);
      }
      case 1:
        return sign() + digits(23 + static_cast<int>(below(4)), true) +
               exponent_part(static_cast<long long>(below(40)) - 60);
      default: {
        std::string d = digits(20 + static_cast<int>(below(80)), true);
        return layout(d, static_cast<long long>(below(80)) - 40);
      }
    }
  }

  // Breaks a text: a character replaced, inserted or removed, or cut short.
  void mutate(std::string& text) {
    static const char alphabet[] = "0123456789+-.eEdDxQ /,";
    if (text.empty()) return;
    const std::size_t at = count_below(text.size() + 1);
    const char c = alphabet[below(sizeof alphabet - 1)];
    switch (below(4)) {
      case 0:
        if (at < text.size()) text[at] = c;
        break;
      case 1:
        text.insert(at, 1, c);
        break;
      case 2:
        if (at < text.size()) text.erase(at, 1);
        break;
      default:
        text.resize(at);
        break;
    }
  }

  std::uint64_t state_;
  bool carry_ = false;
};

}  // namespace test_reference
