# Cross-building the Linux program for i686 with Debian's cross compiler
# (g++-i686-linux-gnu and its C library) into static programs, tests
# included. linux_cross.cmake says how they are run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(alan_cross_triplet i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
