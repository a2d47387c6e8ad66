# The fastest program this machine can build: against Debian's musl where it
# is installed (musl-tools and musl-dev) on x86-64 Linux, as the musl preset
# builds it; otherwise with the host's compiler against the system's C
# library, as the release preset builds it. The configure step says which,
# and how to get the other (CMakeLists.txt).
cmake_host_system_information(RESULT alan_host_processor QUERY OS_PLATFORM)
if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND alan_host_processor MATCHES "x86_64|AMD64"
   AND EXISTS /usr/include/x86_64-linux-musl/stdio.h
   AND EXISTS /usr/lib/x86_64-linux-musl/libc.a
   AND EXISTS /usr/lib/x86_64-linux-musl/crt1.o)
  include(${CMAKE_CURRENT_LIST_DIR}/musl-x86_64.cmake)
endif()
