# Cross-building the Linux program for s390x with Debian's cross compiler
# (g++-s390x-linux-gnu and its C library) into static programs, tests
# included. linux_cross.cmake says how they are run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(alan_cross_triplet s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
