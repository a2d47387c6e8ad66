// A small program for the process tests of the statements: it writes a prompt
// record, reads two statements of three reals each, and writes back the bit
// patterns of the six stored values as integers, one output statement per
// statement read, so that the exact values and what the first statement left
// for the second show on standard output.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "rt/startup.h"
#include "rtio/console_setup.h"
#include "rtio/list_read.h"
#include "rtio/list_write.h"

namespace {

float first[3];
float second[3];

void write_bits(const float (&values)[3]) {
  rtio::begin_list_write(rtio::default_unit);
  for (float v : values) {
    std::int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    rtio::write_integer4_item(bits);
  }
  rtio::end_list_write();
}

int list_probe() {
  static const char prompt[] = "values?";
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_text_item(prompt, sizeof prompt - 1);
  rtio::end_list_write();
  for (float* items : {first, second}) {
    rtio::begin_list_read(rtio::default_unit);
    for (int i = 0; i < 3; ++i) rtio::read_real4_item(&items[i]);
    rtio::end_list_read();
  }
  write_bits(first);
  write_bits(second);
  return 0;
}

}  // namespace

int main() {
  rt::process_entry(platform::native_os(), rtio::runtime_initialise, list_probe);
}
