// The expected bytes of the dialogue on standard output, composed from its
// rows: every record is its text followed by CR LF (the owed line end written
// before the next record, by the pause, or at exit), a blank record is CR LF
// alone.
#pragma once

#include <initializer_list>
#include <string>

namespace transcript {

inline const char* const banner[] = {
    "*   * ***** ****      *****   *    ***",
    "*   * *     *   *         *  **   *   *",
    "*   * *     *   *        *    *   *   *",
    "***** ****  ****        *     *   *   *",
    "*   * *     *          *      *   *   *",
    "*   * *     *          *      *   *   *",
    "*   * ***** *          *     ***   ***   Nazlan Birtem",
};

inline const std::string crlf = "\r\n";
inline const std::string message = "Programi sonlandirmak icin enter a basiniz.";

inline std::string lines(std::initializer_list<std::string> texts) {
  std::string out;
  for (const std::string& text : texts) out += text + crlf;
  return out;
}

// Banner, blank record and the prompt of triangle 1.
inline std::string up_to_first_read() {
  std::string out;
  for (const char* row : banner) out += std::string(row) + crlf;
  return out + lines({"", "Birinci ucgenin sirayla iki kenar ve ortadaki",
                      "acisini(derece) belirtin:(kenar,kenar,aci)"});
}

// ... then the blank record and the prompt of triangle 2.
inline std::string up_to_second_read() {
  return up_to_first_read() + lines({"", "Ikinci ucgenin sirayla iki kenar ve ortadaki",
                                     "acisini(derece) belirtin:(kenar,kenar,aci)"});
}

// ... then the two blank records before the results.
inline std::string up_to_results() {
  return up_to_second_read() + lines({"", ""});
}

// A result line as shown: the number in 11 columns, the label, the area
// right-justified in 15.
inline std::string result_line(int number, const std::string& area) {
  return std::string(10, ' ') + std::to_string(number) +
         " Nolu ucgenin alani= " + std::string(15 - area.size(), ' ') + area;
}

// The results, the blank record, the pause message: the pause writes the
// owed line end and the message with its own; then the reply.
inline std::string through_pause(const std::string& area1, const std::string& area2) {
  return up_to_results() + lines({result_line(1, area1), result_line(2, area2), ""}) + message +
         crlf;
}

// A whole run that ends normally: the exit handler's CR LF comes last.
inline std::string normal_run(const std::string& area1, const std::string& area2) {
  return through_pause(area1, area2) + crlf;
}

}  // namespace transcript
