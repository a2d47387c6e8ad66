# The program against musl (cmake/toolchains/musl-x86_64.cmake): no C++
# library is linked, so the sources keep to what needs none of its run-time:
# no exceptions (-fno-exceptions), no run-time type information (-fno-rtti),
# no guards around the first use of function statics (-fno-threadsafe-statics:
# there is one thread), no iostreams. What the compiler still calls, the
# allocation operators and the library's few error throws, comes from
# rtio/cxx_runtime_support.cpp.
foreach(target alan_runtime alan_app alan_hesabi)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
endforeach()
target_sources(alan_runtime PRIVATE ${CMAKE_SOURCE_DIR}/rtio/cxx_runtime_support.cpp)
# musl's FD_SET macro shifts by a signed descriptor number, which
# -Wsign-conversion reports where the macro is used.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/posix_wait.cpp APPEND PROPERTY
  COMPILE_OPTIONS -Wno-sign-conversion)
