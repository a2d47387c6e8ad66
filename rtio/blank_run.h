// Skipping a run of blanks and, when standard input is redirected, of ended
// records, within the bytes already in an input record's buffer.
#pragma once

#include "rtio/unit_record.h"

namespace rtio {

// Skips, within the bytes already in the buffer, what a value may be preceded
// by: blanks and tabs, and, when standard input is redirected, whole records
// ended as end_input_record ends them (an LF, or a CR and the rest of its line
// up to its LF). It stops before any other byte, before a CR whose LF is not
// in the buffer, and at the end of the buffer; it never reads. The same bytes
// are consumed, and the same records ended, as by reading them one at a time.
void skip_blank_run(unit_record& unit);

// The lanes skip_blank_run is made of, one at a time, so that each can be
// held to the byte-at-a-time rule: from `from`, never at or past `end`, each
// skips blanks and, when `redirected`, LFs; it returns where it stopped and
// whether it skipped a record end.
//   by_16: blocks of 16 bytes, up to the first block that holds another byte;
//   by_8:  words of 8 bytes, and in the first word that holds another byte
//          the bytes in front of it;
//   by_1:  byte by byte, and when redirected a CR with the rest of its line
//          through its LF.
enum class blank_run_lane { by_16, by_8, by_1 };
struct blank_run_skip {
  int position;
  bool record_ended;
};
blank_run_skip skip_blank_run_lane(blank_run_lane lane, const unsigned char* bytes, int from,
                                   int end, bool redirected);

}  // namespace rtio
