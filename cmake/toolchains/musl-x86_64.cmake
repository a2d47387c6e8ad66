# The Linux program against Debian's musl (packages musl-tools and musl-dev):
# the host's GCC with musl's C headers, start files and static C library,
# libstdc++'s headers and no C++ library (cmake/musl_program.cmake sets the
# language flags that make that possible). The program is linked statically.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(ALAN_C_LIBRARY musl)

set(alan_musl_include /usr/include/x86_64-linux-musl)
set(alan_musl_lib /usr/lib/x86_64-linux-musl)
foreach(required ${alan_musl_include}/stdio.h ${alan_musl_lib}/libc.a ${alan_musl_lib}/crt1.o)
  if(NOT EXISTS ${required})
    message(FATAL_ERROR "musl is not installed (${required} is missing): "
                        "apt-get install musl-tools musl-dev")
  endif()
endforeach()

# Where this GCC keeps its own headers, libstdc++'s headers, its start and end
# files and libgcc.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpversion
                OUTPUT_VARIABLE alan_gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                OUTPUT_VARIABLE alan_gcc_machine OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(file include crtbeginT.o crtend.o libgcc.a)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file}
                  OUTPUT_VARIABLE alan_gcc_${file} OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()

# No header of glibc is seen: musl's C headers, then GCC's own (intrinsics);
# for C++ libstdc++'s headers before them. Those headers are configured for
# glibc: they ask its version with __GLIBC_PREREQ (no version is claimed
# here), and the few glibc names they declare with come from
# musl_glibc_names.h.
set(alan_c_includes "-nostdinc -isystem ${alan_musl_include} -isystem ${alan_gcc_include}")
# Code for a program at a fixed address, as it is linked (-no-pie below): its
# tables of addresses (vtables, text tables) are constants beside the code
# instead of data, so what a run writes stays within one page.
set(alan_c_includes "-fno-pie ${alan_c_includes}")
set(CMAKE_C_FLAGS_INIT "${alan_c_includes}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem /usr/include/c++/${alan_gcc_version} \
-isystem /usr/include/${alan_gcc_machine}/c++/${alan_gcc_version} ${alan_c_includes} \
\"-D__GLIBC_PREREQ(major,minor)=0\" -include ${CMAKE_CURRENT_LIST_DIR}/musl_glibc_names.h")

# A static program of musl's start files, the objects, musl's C library and
# libgcc; no C++ library (-nostdlib leaves out libstdc++ and glibc's files).
# Code and constants share one segment, and no read-only-after-relocation
# region is marked (only musl's dynamic loader protects one; its static
# start-up does not): two segments instead of four, fewer pages to map at
# every start.
set(alan_link_start "-static -no-pie -nostdlib -Wl,-z,noseparate-code -Wl,-z,norelro ${alan_musl_lib}/crt1.o ${alan_musl_lib}/crti.o ${alan_gcc_crtbeginT.o}")
set(alan_link_end "-L${alan_musl_lib} -Wl,--start-group -lc ${alan_gcc_libgcc.a} -Wl,--end-group ${alan_gcc_crtend.o} ${alan_musl_lib}/crtn.o")
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_EXECUTABLE
      "<CMAKE_${lang}_COMPILER> <FLAGS> <CMAKE_${lang}_LINK_FLAGS> <LINK_FLAGS> ${alan_link_start} <OBJECTS> -o <TARGET> <LINK_LIBRARIES> ${alan_link_end}")
endforeach()
