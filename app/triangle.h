// The triangle procedures.
#pragma once

#include <cstdint>

namespace app {

// The angle in radians at double precision; the caller rounds it to single.
double degrees_to_radians(const float& degrees);

// Half the product of the sides and the sine of the included angle, rounded
// to single precision into `area` (an overflow traps and stores nothing).
void triangle_area(const float& a, const float& b, const float& angle, float& area);

// One result line: the number, " Nolu ucgenin alani= " and the area.
void print_triangle_area(const std::int32_t& number, const float& area);

}  // namespace app
