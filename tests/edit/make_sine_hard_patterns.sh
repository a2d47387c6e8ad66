#!/usr/bin/env bash
# Writes tests/edit/sine_hard_patterns.h: every 128th of the positive binary32
# patterns whose sine the fast evaluation cannot round and the exact step
# decides (step 4 of edit/binary32_sine.cpp). It builds a copy of the sine
# that counts the calls of that step, runs it over all 2^31 positive
# patterns on every core, and keeps the patterns where the count rose.
#
#   tests/edit/make_sine_hard_patterns.sh >tests/edit/sine_hard_patterns.h
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo '#include <algorithm>'
  sed -e 's|^namespace {$|namespace { thread_local unsigned long exact_steps = 0; }\nnamespace {|' \
      -e 's|  return slow_sine(magnitude, negative);  // step 4|  ++exact_steps;\n  return slow_sine(magnitude, negative);  // step 4|' \
      "$root/edit/binary32_sine.cpp"
  cat <<'CPP'
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>
int main() {
  std::vector<uint32_t> all;
  std::mutex lock;
  std::vector<std::thread> threads;
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < count; ++t) {
    threads.emplace_back([&, t] {
      std::vector<uint32_t> mine;
      for (uint64_t i = t; i < (uint64_t{1} << 31); i += count) {
        const unsigned long before = edit::exact_steps;
        edit::binary32_sine(std::bit_cast<float>(static_cast<uint32_t>(i)));
        if (edit::exact_steps != before) mine.push_back(static_cast<uint32_t>(i));
      }
      std::lock_guard<std::mutex> guard(lock);
      all.insert(all.end(), mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  std::sort(all.begin(), all.end());
  std::printf("// Made by tests/edit/make_sine_hard_patterns.sh from edit/binary32_sine.cpp:\n"
              "// every 128th of the %zu positive patterns that take the exact step.\n"
              "#pragma once\n\n#include <cstdint>\n\nnamespace test_edit {\n\n"
              "inline constexpr std::uint32_t sine_hard_patterns[] = {\n",
              all.size());
  // Seven to a line, as the project's format has them.
  std::size_t n = 0;
  for (std::size_t i = 0; i < all.size(); i += 128, ++n) {
    std::printf("%s0x%08xu,%s", n % 7 == 0 ? "    " : " ", all[i], n % 7 == 6 ? "\n" : "");
  }
  std::printf("%s};\n\n}  // namespace test_edit\n", n % 7 == 0 ? "" : "\n");
}
CPP
} >"$work/scan.cpp"
"${CXX:-g++}" -std=c++20 -O2 -ffp-contract=off -I"$root" -pthread -o "$work/scan" "$work/scan.cpp" \
  "$root/edit/binary32_sine_table.cpp"
"$work/scan"
