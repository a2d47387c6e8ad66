# The process-level tests on Linux: the POSIX platform against real
# descriptors, the process harness (tests/support/process_harness.h) with the
# calls POSIX leaves to each system (tests/support/os_calls_linux.cpp), the
# small programs the harness runs, the end-to-end tests, the golden
# transcripts and the large-angle runs.
add_library(test_process_support STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/support/process_harness.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/os_calls_linux.cpp)
target_link_libraries(test_process_support PUBLIC test_support util)

# Small programs that the process-level tests run.
set(test_program_targets)
file(GLOB test_program_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/programs/*.cpp)
foreach(source ${test_program_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE alan_app alan_native_commands)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                           ${CMAKE_CURRENT_BINARY_DIR}/programs)
  list(APPEND test_program_targets ${name})
endforeach()

# The areas whose tests use real descriptors and processes, and the
# harness's own tests (label support). The tests of the Win32 layer build for
# Windows only.
file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*_test.cpp)
list(FILTER platform_sources EXCLUDE REGEX "/win32_[^/]*$")
file(GLOB e2e_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*_test.cpp)
alan_area_tests(platform "${platform_sources}")
alan_area_tests(e2e "${e2e_sources}")
alan_area_tests(harness ${CMAKE_CURRENT_SOURCE_DIR}/support/process_harness_test.cpp support)
foreach(area platform e2e harness)
  target_link_libraries(${area}_tests PRIVATE test_process_support)
  # They run the built program and the test programs.
  add_dependencies(${area}_tests alan_hesabi ${test_program_targets})
endforeach()

# The runs of large angles, with the bytes the Windows build is held to too.
add_test(NAME large_angle_transcripts
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/large_angle_transcripts.sh ""
                 $<TARGET_FILE:alan_hesabi> ${CMAKE_CURRENT_BINARY_DIR}/large_angles)
set_tests_properties(large_angle_transcripts PROPERTIES LABELS e2e TIMEOUT 300)

# The golden transcripts of tests/transcripts that are not marked for Windows
# alone, one test per case; the Windows builds run the same files under Wine.
include(${CMAKE_CURRENT_SOURCE_DIR}/transcripts/transcript_cases.cmake)
alan_transcript_cases(linux transcript_cases)
foreach(case ${transcript_cases})
  add_test(NAME transcript.${case}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/run_transcript.sh ""
                   $<TARGET_FILE:alan_hesabi> "" ${CMAKE_CURRENT_BINARY_DIR}/transcripts/${case}
                   ${case})
  set_tests_properties(transcript.${case} PROPERTIES LABELS e2e TIMEOUT 120)
endforeach()

