// The main dialogue: the banner, two triangles read, both areas printed, the
// closing pause. Every row is one output statement, every read one input
// statement; no value is checked.
#include "app/dialogue.h"

#include <cstdint>
#include <string_view>

#include "app/triangle.h"
#include "rtio/list_read.h"
#include "rtio/list_write.h"
#include "rtio/pause.h"

namespace app {

namespace {

constexpr std::string_view banner_rows[] = {
    "*   * ***** ****      *****   *    ***",
    "*   * *     *   *         *  **   *   *",
    "*   * *     *   *        *    *   *   *",
    "***** ****  ****        *     *   *   *",
    "*   * *     *          *      *   *   *",
    "*   * *     *          *      *   *   *",
    "*   * ***** *          *     ***   ***   Nazlan Birtem",
};

constexpr char first_prompt[] = "Birinci ucgenin sirayla iki kenar ve ortadaki";
constexpr char second_prompt[] = "Ikinci ucgenin sirayla iki kenar ve ortadaki";
constexpr char angle_prompt[] = "acisini(derece) belirtin:(kenar,kenar,aci)";
constexpr char pause_message[] = "Programi sonlandirmak icin enter a basiniz.";

// One output statement with one text item of the row's full length.
void write_row(std::string_view text) {
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_text_item(text.data(), static_cast<std::int32_t>(text.size()));
  rtio::end_list_write();
}

// An output statement without items: an empty record.
void write_blank_record() {
  rtio::begin_list_write(rtio::default_unit);
  rtio::end_list_write();
}

// One input statement with three single-precision items.
void read_triangle(float& side_a, float& side_b, float& angle) {
  rtio::begin_list_read(rtio::default_unit);
  rtio::read_real4_item(&side_a);
  rtio::read_real4_item(&side_b);
  rtio::read_real4_item(&angle);
  rtio::end_list_read();
}

}  // namespace

int alan_hesabi() {
  // Zero at the start: an item that receives no value keeps zero.
  float a1 = 0, b1 = 0, c1 = 0;
  float a2 = 0, b2 = 0, c2 = 0;
  float r1 = 0, r2 = 0;
  float s1 = 0, s2 = 0;

  for (const std::string_view row : banner_rows) write_row(row);
  write_blank_record();

  write_row(first_prompt);
  write_row(angle_prompt);
  read_triangle(a1, b1, c1);
  write_blank_record();

  write_row(second_prompt);
  write_row(angle_prompt);
  read_triangle(a2, b2, c2);

  // Both conversions before both areas; each rounded to single when stored.
  r1 = static_cast<float>(degrees_to_radians(c1));
  r2 = static_cast<float>(degrees_to_radians(c2));
  triangle_area(a1, b1, r1, s1);
  triangle_area(a2, b2, r2, s2);

  write_blank_record();
  write_blank_record();
  const std::int32_t first = 1;
  const std::int32_t second = 2;
  print_triangle_area(first, s1);
  print_triangle_area(second, s2);
  write_blank_record();

  rtio::pause_statement(static_cast<int>(sizeof pause_message - 1), pause_message);
  return 0;
}

}  // namespace app
