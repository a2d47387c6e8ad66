// The triangle procedures: degrees to radians, the area, the result line.
//
// The arithmetic is carried in double (53-bit significand, round to nearest
// even) between single-precision inputs and outputs, one rounding per step in
// a fixed order, because the printed area shows every rounding (180 degrees
// does not give zero).
#include "app/triangle.h"

#include <bit>
#include <cstdint>

#include "edit/binary32_sine.h"
#include "rt/fp_traps.h"
#include "rtio/list_write.h"

namespace app {

namespace {

// The single-precision constants, by bit pattern.
const float single_pi = std::bit_cast<float>(std::uint32_t{0x40490FDB});  // 3.1415927410125732
const float one_over_180 =
    std::bit_cast<float>(std::uint32_t{0x3BB60B61});  // 0.0055555556900799274
const float one_half = std::bit_cast<float>(std::uint32_t{0x3F000000});

constexpr char area_label[] = " Nolu ucgenin alani= ";
constexpr std::int32_t area_label_length = sizeof area_label - 1;  // 21

}  // namespace

double degrees_to_radians(const float& degrees) {
  rt::deliver_pending_fp_exception();
  // The product of two 24-bit significands is exact in 53 bits; the second
  // product is rounded once. Multiplying by 1/180 (not dividing by 180) is
  // part of the result.
  double t = static_cast<double>(degrees) * static_cast<double>(single_pi);
  t = t * static_cast<double>(one_over_180);
  return t;
}

void triangle_area(const float& a, const float& b, const float& angle, float& area) {
  // A pending overflow of an earlier area is delivered here, before any
  // arithmetic of this one.
  rt::deliver_pending_fp_exception();
  // The true sine of the stored angle, correctly rounded: the same bits on
  // every platform, whatever its C library does with large arguments.
  const double s = edit::binary32_sine(angle);
  double p = s * static_cast<double>(a);
  p = p * static_cast<double>(b);
  p = p * static_cast<double>(one_half);  // exact
  rt::store_single(p, area);              // traps on overflow, leaves area unchanged
}

void print_triangle_area(const std::int32_t& number, const float& area) {
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_integer4_item(number);
  rtio::write_text_item(area_label, area_label_length);
  rtio::write_real4_item(area);
  rtio::end_list_write();
}

}  // namespace app
