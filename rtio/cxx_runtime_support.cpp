// What the compiler and the standard library's headers still call when no
// C++ library is linked (the musl build, cmake/musl_program.cmake): the
// allocation operators, on the C library's heap, and the library's error
// throws, which cannot throw there. The run-time keeps its records, statement
// items and buffers in static storage, and the POSIX command rules compose
// their paths on the stack, so a run of the program asks for no heap; these
// are reached only by the code of the Windows command rules, which this
// program never selects on Linux. Memory that cannot be had there, however it
// is asked for, is the run-time's own error 6700. The one other throw, a string
// made from a null pointer, would be a fault of the program, which it never
// makes: the quick exit with status 255, with no handler run.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "edit/error_numbers.h"
#include "rt/error_report.h"
#include "rt/shutdown.h"

namespace {

[[noreturn]] void out_of_memory() {
  rt::raise_runtime_error(error_number::heap_space_exceeded, rt::context_none);
}

void* allocate(std::size_t size) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) out_of_memory();
  return block;
}

}  // namespace

const std::nothrow_t std::nothrow{};

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size != 0 ? size : 1);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace std {

[[noreturn]] void __throw_bad_alloc() {
  out_of_memory();
}
[[noreturn]] void __throw_bad_array_new_length() {
  out_of_memory();
}
[[noreturn]] void __throw_length_error(const char*) {
  out_of_memory();
}
[[noreturn]] void __throw_logic_error(const char*) {
  rt::quick_exit_with_status(255);
}

}  // namespace std
