# The threads of each exhaustive check: it reserves that many processors of
# ctest -j (PROCESSORS) and is told the number (ALAN_TEST_THREADS, read by
# tests/exhaustive/thread_count.h). At most 4 by default, and never more than
# the machine has.
cmake_host_system_information(RESULT alan_host_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(alan_host_cores GREATER 4)
  set(alan_host_cores 4)
endif()
set(ALAN_EXHAUSTIVE_THREADS ${alan_host_cores} CACHE STRING "Threads of each exhaustive check")

function(alan_exhaustive_test name)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS exhaustive TIMEOUT 1800
                       PROCESSORS ${ALAN_EXHAUSTIVE_THREADS}
                       ENVIRONMENT ALAN_TEST_THREADS=${ALAN_EXHAUSTIVE_THREADS})
endfunction()
