# The program against musl (cmake/toolchains/musl-x86_64.cmake): no C++
# library is linked, so the sources keep to what needs none of its run-time:
# no exceptions (-fno-exceptions), no run-time type information (-fno-rtti),
# no guards around the first use of function statics (-fno-threadsafe-statics:
# there is one thread), no iostreams, no allocation: the run-time keeps its
# records, buffers and the command rules' names in fixed storage, and a
# program links its own command family alone (rt/command_run.cpp). Anything
# that needs the C++ library's run-time fails the link.
foreach(target alan_runtime alan_app alan_native_commands alan_hesabi)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
  # With no exceptions nothing unwinds: no unwind tables; each function and
  # datum in a section of its own, so that the link keeps only what is used
  # (a smaller image, fewer pages to map and touch at every start).
  target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables -fno-unwind-tables
                                           -ffunction-sections -fdata-sections)
endforeach()
target_link_options(alan_hesabi PRIVATE -Wl,--gc-sections)
# What the dialogue reads of the image first, in one 64 KiB window of the
# file (cmake/dialogue_path.ld says why; cmake/dialogue_path.py writes it
# from a run and the linker's map, written beside the program).
target_link_options(alan_hesabi PRIVATE "-Wl,-T,${CMAKE_SOURCE_DIR}/cmake/dialogue_path.ld"
                                        "-Wl,-Map=$<TARGET_FILE:alan_hesabi>.map")
set_property(TARGET alan_hesabi APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/dialogue_path.ld)
# musl's FD_SET macro shifts by a signed descriptor number, which
# -Wsign-conversion reports where the macro is used.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/posix_wait.cpp APPEND PROPERTY
  COMPILE_OPTIONS -Wno-sign-conversion)
