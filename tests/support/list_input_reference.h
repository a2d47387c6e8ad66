// An independent reference for list-directed input of real items, written
// from the rules rather than from the run-time: how standard input becomes
// records, how a record is cut into values (separators, nulls, repeat counts,
// quoted and parenthesised forms), how a statement ends its record, and which
// error ends the statement. Value texts are converted by the decimal
// reference. Every statement is taken to follow a prompt, so at a terminal it
// starts on a fresh line.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tests/edit/decimal_reference.h"

namespace test_reference {

// The count of r*v or r*: an error number (0 when read) and the value.
struct count_outcome {
  int error;
  std::int32_t value;
};

// The repeat count read from left to right; the first fault met decides.
// Decimal: an optional sign, digits, magnitude at most 2147483647 (the exact
// text "-2147483648" aside). Radix: digits giving 2 to 36 (none: 16), "#",
// digits of that radix; 32 bits, read as signed. Empty digits read as 0.
inline count_outcome reference_repeat_count(const std::string& text) {
  if (text == "-2147483648") return {0, INT32_MIN};
  const auto digit_value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
  };
  std::size_t i = 0;
  bool negative = false;
  bool signed_text = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    signed_text = true;
    ++i;
  }
  std::int64_t magnitude = 0;
  const std::size_t digits_start = i;
  for (; i < text.size() && text[i] != '#'; ++i) {
    if (text[i] < '0' || text[i] > '9') return {6101, 0};
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 2147483647) return {6100, 0};
  }
  if (i == text.size()) {
    return {0, static_cast<std::int32_t>(negative ? -magnitude : magnitude)};
  }
  // A radix form: no sign in front, radix 2 to 36, or 16 when nothing is there.
  std::int64_t radix = i == digits_start && !signed_text ? 16 : magnitude;
  if (signed_text || radix < 2 || radix > 36) return {6303, 0};
  std::uint64_t value = 0;
  for (++i; i < text.size(); ++i) {
    if (text[i] == '#') return {6302, 0};
    const int d = digit_value(text[i]);
    if (d >= radix) return {6101, 0};
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    if (value > 0xFFFFFFFFu) return {6100, 0};
  }
  return {0, static_cast<std::int32_t>(static_cast<std::uint32_t>(value))};
}

// What one input statement of three real items gave.
struct statement_outcome {
  int error = 0;                 // 0, or the number of the report that ended it
  bool record_finished = false;  // a record was finished (at its end or the statement's)
};

class list_input_reference {
 public:
  // `reads`: what standard input holds, one entry per read it answers as the
  // test platform does (a read takes at most 132 bytes of the front entry;
  // an empty entry is one read at end of input; after the last entry every
  // read is at end of input). `terminal`: standard input is a terminal,
  // else a file.
  list_input_reference(std::vector<std::string> reads, bool terminal)
      : reads_(reads.begin(), reads.end()), terminal_(terminal) {}

  // One statement: stores into `items` (values left alone by nulls, slashes
  // and the error), and tells how it ended.
  statement_outcome read_statement(float (&items)[3]) {
    statement_outcome outcome;
    finished_ = false;
    if (terminal_) {  // after the prompt, a fresh line
      record_.clear();
      position_ = 0;
    }
    last_separator_ = ',';
    pending_ = 0;
    ended_by_record_end_ = false;
    text_.clear();
    mode_ = plain;
    try {
      for (float& item : items) {
        if (last_separator_ == '/' && pending_ == 0) continue;
        scan_value(item);
      }
      if (!ended_by_record_end_) finish_record();
    } catch (const input_error& e) {
      outcome.error = e.number;
    }
    outcome.record_finished = finished_;
    return outcome;
  }

 private:
  struct input_error {
    int number;
  };
  enum kind { plain, quoted, parenthesised };
  static constexpr std::size_t buffer_size = 132;
  static constexpr std::size_t text_room = 260;

  // One read of standard input; false at end of input.
  bool read(std::string& bytes) {
    if (reads_.empty()) return false;
    std::string& front = reads_.front();
    bytes = front.substr(0, buffer_size);
    front.erase(0, bytes.size());
    if (front.empty()) reads_.pop_front();
    return !bytes.empty();
  }

  // A new record. A read that did not fill the buffer and did not end with
  // LF gets one. At a terminal a line must fit (130 characters before its
  // line end), and Ctrl-Z just before the line end is the end of input;
  // redirected, Ctrl-Z three bytes before the end of a read is.
  void refill() {
    std::string bytes;
    if (!read(bytes)) throw input_error{6501};
    const std::size_t n = bytes.size();
    record_ = bytes;
    if (n < buffer_size && bytes.back() != '\n') record_ += '\n';
    position_ = 0;
    if (terminal_) {
      if (n == buffer_size && bytes.back() != '\n') throw input_error{6407};
      std::size_t line_end = record_.size() - 1;
      if (line_end >= 1 && record_[line_end - 1] == '\r') --line_end;
      if (line_end > 130) throw input_error{6407};
      if (line_end >= 1 && record_[line_end - 1] == '\x1a') throw input_error{6501};
    } else if (n >= 3 && bytes[n - 3] == '\x1a') {
      throw input_error{6501};
    }
  }

  char next_char() {
    if (position_ >= record_.size()) refill();
    return record_[position_++];
  }

  // The end of a record: at a terminal the rest of the line is dropped (a
  // line is read first when none was); redirected, everything through the
  // next LF is skipped.
  void finish_record() {
    if (terminal_) {
      if (position_ == 0 && record_.empty()) next_char();
      record_.clear();
      position_ = 0;
    } else {
      while (next_char() != '\n') {
      }
    }
    finished_ = true;
  }

  // Meeting CR or LF: the record is finished from that character on.
  void finish_at_record_end() {
    --position_;
    finish_record();
  }

  // Meeting CR or LF inside a quoted or paired value: redirected, each
  // character through the next LF is taken as part of the value's span;
  // at a terminal the rest of the line is dropped.
  void finish_record_in_value(char c) {
    if (terminal_) {
      finish_at_record_end();
      return;
    }
    while (c != '\n') c = take();
    finished_ = true;
  }

  // Keeps one character of the value. A value longer than the text room can
  // only be refused, and is refused as soon as it passes it, without reading
  // on: an invalid real, or an invalid number when quoted or paired.
  void keep(char c) {
    if (text_.size() == text_room) throw input_error{mode_ == plain ? 6103 : 6504};
    text_ += c;
  }

  // The next character of a value. A quoted or paired value is refused as
  // an invalid number once it has spanned more than the text room of input
  // characters, its opening one, blanks and record ends (CR and LF each)
  // included.
  char take() {
    const char c = next_char();
    if (mode_ != plain && ++span_ > text_room) throw input_error{6504};
    return c;
  }

  // Collects one fresh value and returns its separator: ',', ' ' or '/'.
  char collect_value() {
    for (;;) {
      const char c = take();
      const bool nothing = text_.empty();
      if (c == '\r' || c == '\n') {
        if (mode_ != plain) {  // quoted and paired forms go on
          finish_record_in_value(c);
          continue;
        }
        finish_at_record_end();
        if (nothing && pending_ == 0) continue;
        ended_by_record_end_ = true;
        return ' ';
      }
      if (mode_ == quoted) {
        if (c != quote_) {
          keep(c);
          continue;
        }
        const char after = take();
        if (after == quote_) {
          keep(c);
          continue;
        }
        if (after == '\r' || after == '\n') {
          finish_record_in_value(after);
          ended_by_record_end_ = true;
          return ' ';
        }
        return after == ',' || after == '/' ? after : ' ';
      }
      if (c == ' ' || c == '\t') {
        if ((nothing && pending_ == 0) || mode_ == parenthesised) continue;
        return ' ';
      }
      if (c == '(' && nothing) {
        mode_ = parenthesised;
        span_ = 1;
        continue;
      }
      if (c == ')' && mode_ == parenthesised) return ' ';
      if ((c == '\'' || c == '"') && nothing) {
        mode_ = quoted;
        span_ = 1;
        quote_ = c;
        continue;
      }
      if (c == '*') {
        if (pending_ != 0) throw input_error{6503};
        const count_outcome count = reference_repeat_count(text_);
        if (count.error != 0) throw input_error{count.error};
        if (count.value <= 0) throw input_error{6502};
        pending_ = count.value - 1;
        text_.clear();
        continue;
      }
      if (c == ',') {
        if (nothing && last_separator_ == ' ' && pending_ == 0) {
          last_separator_ = ',';  // blanks, a comma and blanks: one separator
          continue;
        }
        if (mode_ != parenthesised) return ',';
      }
      if (c == '/') return '/';
      keep(c);
    }
  }

  // One element: a repetition of the last value, or a fresh one; then the
  // value is stored unless it is null.
  void scan_value(float& item) {
    if (pending_ != 0) {
      --pending_;
    } else {
      ended_by_record_end_ = false;
      text_.clear();
      mode_ = plain;
      last_separator_ = collect_value();
    }
    if (text_.empty()) return;
    if (mode_ != plain) throw input_error{6504};
    const conversion_outcome value = reference_decimal_to_real(text_);
    if (value.error != 0) throw input_error{value.error};
    std::memcpy(&item, &value.bits, sizeof item);
  }

  std::deque<std::string> reads_;
  bool terminal_;
  std::string record_;
  std::size_t position_ = 0;
  bool finished_ = false;  // in this statement
  char last_separator_ = ',';
  int pending_ = 0;
  bool ended_by_record_end_ = false;
  std::string text_;
  kind mode_ = plain;
  char quote_ = 0;
  std::size_t span_ = 0;  // input characters a quoted or paired value has spanned
};

}  // namespace test_reference
