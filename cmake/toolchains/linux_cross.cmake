# The part of the Linux cross toolchains (linux-<arch>.cmake) that is the
# same for each: Debian's cross compiler of the triplet, its own headers and
# libraries, every program linked statically so that it needs no loader or
# library of the target at run time, and, where this machine cannot run the
# target's programs itself, qemu-user as the emulator that runs the tests
# (Debian's qemu-user). The 32-bit x86 programs run natively.
set(CMAKE_C_COMPILER ${alan_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${alan_cross_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${alan_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  find_program(ALAN_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR})
  if(ALAN_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ALAN_QEMU})
  else()
    message(WARNING "qemu-${CMAKE_SYSTEM_PROCESSOR} not found (apt-get install qemu-user): "
                    "the tests cannot run")
  endif()
endif()
