// List-directed output: the items are queued in the statement descriptor and
// laid out into records when the statement ends.
#include "rtio/list_write.h"

#include <cstring>

#include "edit/value_edit.h"
#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rtio/console_unit.h"
#include "rtio/record_write.h"
#include "rtio/short_copy.h"
#include "rtio/statement_state.h"

namespace rtio {

namespace {

// A record holds the carriage-control blank and at most this many columns.
constexpr int record_columns = 79;

// emit_to_record's appending when the blanks and the text do not fit the
// room left (list-directed records of 80 characters never fill the buffer):
// the full buffer is written as a chunk and filling goes on at its start.
[[gnu::noinline]] void emit_in_chunks(unit_record& unit, int blanks, const char* text, int length) {
  // `count` bytes from `source`, or blanks when it is null.
  auto put = [&](const unsigned char* source, int count) {
    while (count > 0) {
      if (unit.position >= unit.buffer_size) write_record_chunk(unit, unit.buffer_size);
      const int room = unit.buffer_size - unit.position;
      const int part = count < room ? count : room;
      unsigned char* to = unit.buffer + unit.position;
      if (source != nullptr) {
        copy_short(to, source, static_cast<std::size_t>(part));
        source += part;
      } else {
        fill_blanks(to, static_cast<std::size_t>(part));
      }
      unit.position += part;
      count -= part;
    }
  };
  put(nullptr, blanks);
  put(reinterpret_cast<const unsigned char*>(text), length);
}

// Appends the pending blanks and then `length` characters of `text` to the
// record buffer. Inline at each of its few calls: it is the inner step of
// every statement.
[[gnu::always_inline]] inline void emit_to_record(statement_state& s, const char* text,
                                                  int length) {
  unit_record& unit = *s.unit;
  const int blanks = s.pending_blanks;
  const int total = blanks + length;
  if (total <= unit.buffer_size - unit.position) {
    unsigned char* to = unit.buffer + unit.position;
    fill_blanks(to, static_cast<std::size_t>(blanks));
    copy_short(to + blanks, reinterpret_cast<const unsigned char*>(text),
               static_cast<std::size_t>(length));
    unit.position += total;
  } else {
    emit_in_chunks(unit, blanks, text, length);
  }
  s.pending_blanks = 0;
  s.record_chars += total;
}

// Ends the current record: an empty one still gets its carriage-control
// blank; the record is written and its line end becomes owed.
void finish_output_record(statement_state& s) {
  unit_record& unit = *s.unit;
  if (s.record_chars == 0) {
    s.pending_blanks = 1;
    emit_to_record(s, "", 0);
  }
  end_output_record(unit, unit.position);
  s.record_chars = 0;
}

void start_new_record(statement_state& s) {
  finish_output_record(s);
  s.columns_left = record_columns;
}

// Places a text item: it gets no separator and no justification blanks, and
// is split over as many records as it needs. Inline: most statements are
// one text that fits.
inline void place_text(statement_state& s, const char* text, int length) {
  while (length > 0) {
    if (length < s.columns_left) {
      emit_to_record(s, text, length);
      s.columns_left -= length;
      return;
    }
    const int part = s.columns_left;
    emit_to_record(s, text, part);
    start_new_record(s);
    s.pending_blanks = 1;
    text += part;
    length -= part;
  }
}

// Places a value item: right-justified in its field (11 columns for an
// integer, 15 for a real) with one separator column between consecutive
// values; a value that leaves no column free moves whole to a new record.
void place_value(statement_state& s, unsigned char code, const char* text, int length) {
  int width = code == item_integer4 ? edit::list_integer_descriptor.width
                                    : edit::list_real_descriptor.width;
  if (s.separator_due) {
    ++width;
  } else {
    s.separator_due = true;
  }
  s.pending_blanks += width - length;

  if (width < s.columns_left) {
    emit_to_record(s, text, length);
    s.columns_left -= width;
    return;
  }
  // The value moves whole to a new record. Its own blanks lead that record;
  // when it has none (it follows a text and fills its field), a blank is
  // put in front so that its first character is not taken as the
  // carriage-control character.
  const int blanks = s.pending_blanks;
  s.pending_blanks = 0;
  start_new_record(s);
  s.pending_blanks = blanks > 0 ? blanks : 1;
  emit_to_record(s, text, length);
  s.columns_left = record_columns - width;
}

// Places one item of either kind.
inline void place_list_value(statement_state& s, unsigned char code, const char* text, int length) {
  if (code == item_text) {
    place_text(s, text, length);
  } else {
    place_value(s, code, text, length);
  }
}

void list_write_driver(statement_state& s) {
  s.pending_blanks = 1;  // becomes the record's carriage-control column
  s.columns_left = record_columns;
  s.separator_due = false;

  statement_descriptor& d = s.descriptor;
  char edited[edit::max_edit_text];
  while (d.cursor < d.used) {
    const unsigned char code = d.take_byte();
    switch (code) {
      case item_integer4: {
        std::int32_t value;
        d.take(&value, sizeof value);
        const int length = edit::edit_integer_value(value, edit::list_integer_descriptor, edited);
        place_list_value(s, code, edited, length);
        break;
      }
      case item_real4: {
        float value;
        d.take(&value, sizeof value);
        // A pending floating-point trap ends the process here, while the
        // record is still being composed.
        rt::deliver_pending_fp_exception();
        const int length = edit::edit_real_value(value, edit::list_real_descriptor, edited);
        place_list_value(s, code, edited, length);
        break;
      }
      default: {  // item_text
        std::int32_t length;
        d.take(&length, sizeof length);
        const char* text = reinterpret_cast<const char*>(d.bytes + d.cursor);
        d.cursor += static_cast<std::size_t>(length);
        place_list_value(s, code, text, length);
        s.separator_due = false;
        break;
      }
    }
  }
  finish_output_record(s);
}

}  // namespace

int begin_list_write(int unit) {
  statement_state& s = statement_globals();
  s.descriptor.begin(kind_list_write, unit);
  return 0;
}

int write_integer4_item(std::int32_t value) {
  statement_descriptor& d = statement_globals().descriptor;
  d.append_byte(item_integer4);
  d.append(&value, sizeof value);
  return 0;
}

int write_text_item(const char* text, std::int32_t length) {
  if (length < 0) length = 0;
  statement_globals().descriptor.append_text(item_text, text, length);
  return 0;
}

int write_real4_item(float value) {
  statement_descriptor& d = statement_globals().descriptor;
  d.append_byte(item_real4);
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);  // the bits only: no floating-point operation
  d.append(&bits, sizeof bits);
  return 0;
}

int end_list_write() {
  statement_state& s = statement_globals();
  rt::error_globals().statement_context = rt::context_write;
  s.unit = &select_console_unit(direction::output);
  s.unit->last_index = s.unit->buffer_size - 1;
  s.record_chars = 0;
  list_write_driver(s);
  s.descriptor.reset();  // drops the text copies
  return 0;
}

}  // namespace rtio
