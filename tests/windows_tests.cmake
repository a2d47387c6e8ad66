# The tests of a Windows build, run under Wine when cross-building: the unit
# tests on the fake platform, the tests of the Win32 platform layer, and the
# whole program's transcripts. GoogleTest is built from the machine's source
# package with the same compiler.
include(${CMAKE_SOURCE_DIR}/cmake/googletest_sources.cmake)

# Test helpers are included from the project root, as "tests/support/...",
# as in the Linux build.
set(alan_tests_dir ${CMAKE_CURRENT_SOURCE_DIR})
add_library(test_support STATIC ${alan_tests_dir}/support/fake_os.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(test_support PUBLIC alan_app GTest::gtest)

# The unit tests of each area that run on the fake platform, one executable
# per area, from the same files as the Linux build's. The process-level tests
# of the POSIX build start programs the POSIX way and stay out.
foreach(area rtio edit rt app)
  file(GLOB area_sources CONFIGURE_DEPENDS ${alan_tests_dir}/${area}/*_test.cpp)
  add_executable(${area}_tests ${area_sources})
  target_link_libraries(${area}_tests PRIVATE test_support alan_any_family_commands
                                              GTest::gtest_main)
  target_compile_definitions(${area}_tests PRIVATE ALAN_HESABI_VERSION="${PROJECT_VERSION}"
                                                    TEST_SOURCE_DIR="${alan_tests_dir}")
  add_test(NAME ${area}_tests COMMAND ${area}_tests)
  set_tests_properties(${area}_tests PROPERTIES LABELS ${area} TIMEOUT 600)
endforeach()
# GCC 12 for i686 warns falsely about `"text" + std::string` inside the
# library's own string code (-Wrestrict); later releases do not.
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(rtio_tests PRIVATE -Wno-restrict)
endif()

# The sine over all 2^32 patterns, with the digest of its results checked
# against the one the Linux check computes: the same bits on every target.
include(${CMAKE_SOURCE_DIR}/cmake/exhaustive_threads.cmake)
add_executable(binary32_sine_exhaustive ${alan_tests_dir}/exhaustive/binary32_sine_exhaustive.cpp)
target_link_libraries(binary32_sine_exhaustive PRIVATE alan_runtime alan_any_family_commands
                                                       GTest::gtest_main)
alan_exhaustive_test(binary32_sine_exhaustive)

# Helpers of the transcripts: a launcher that sets up the environment, the
# current directory or a read-only standard output as a Windows parent
# would, a stand-in interpreter that shows the command line it got, and a
# command that copies what is left of its standard input.
foreach(helper launch record_command_line unread_input)
  add_executable(${helper} ${alan_tests_dir}/wine/${helper}.cpp)
  set_target_properties(${helper} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                             ${CMAKE_CURRENT_BINARY_DIR}/wine)
endforeach()

# The program's golden transcripts under Wine, one test per case of
# tests/transcripts that is not marked for Linux alone.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  include(${alan_tests_dir}/transcripts/transcript_cases.cmake)
  alan_transcript_cases(windows transcript_cases)
  foreach(case ${transcript_cases})
    add_test(NAME wine_transcript.${case}
             COMMAND bash ${alan_tests_dir}/transcripts/run_transcript.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                     $<TARGET_FILE:alan_hesabi> ${CMAKE_CURRENT_BINARY_DIR}/wine
                     ${CMAKE_CURRENT_BINARY_DIR}/wine/work/${case} ${case})
    set_tests_properties(wine_transcript.${case} PROPERTIES LABELS e2e TIMEOUT 120)
  endforeach()
endif()

# The runs of large angles, with the same expected bytes as on Linux, in four
# parts that run side by side.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  foreach(part RANGE 3)
    add_test(NAME wine_large_angles.${part}
             COMMAND bash ${alan_tests_dir}/e2e/large_angle_transcripts.sh
                     ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:alan_hesabi>
                     ${CMAKE_CURRENT_BINARY_DIR}/wine/work/large_angles.${part} ${part} 4)
    set_tests_properties(wine_large_angles.${part} PROPERTIES LABELS e2e TIMEOUT 600)
  endforeach()
endif()

# The Win32 platform layer on real handles and processes, and the x87
# precision that start-up sets on 32-bit builds.
file(GLOB win32_sources CONFIGURE_DEPENDS ${alan_tests_dir}/platform/win32_*_test.cpp)
add_executable(win32_platform_tests ${win32_sources})
target_link_libraries(win32_platform_tests PRIVATE alan_runtime alan_any_family_commands
                                                   GTest::gtest_main)
add_test(NAME win32_platform_tests COMMAND win32_platform_tests)
set_tests_properties(win32_platform_tests PROPERTIES LABELS platform TIMEOUT 300)

# One dialogue at a console: Wine draws its console on a pseudo-terminal
# with escape sequences of its own, so the check is what the screen shows.
find_program(ALAN_TMUX tmux)
if(CMAKE_CROSSCOMPILING_EMULATOR AND ALAN_TMUX)
  foreach(mode dialogue long_lines long_reply)
    add_test(NAME wine_console_${mode}
             COMMAND bash ${alan_tests_dir}/wine/console_dialogue.sh
                     ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:alan_hesabi> ${mode})
    set_tests_properties(wine_console_${mode} PROPERTIES LABELS e2e TIMEOUT 180)
  endforeach()
endif()

# The ZIP package of the program and the README.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME windows_zip_package
           COMMAND bash ${alan_tests_dir}/wine/zip_package_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(windows_zip_package PROPERTIES LABELS package TIMEOUT 300 RUN_SERIAL TRUE)
endif()

# Two clean builds of the same sources, packed some seconds apart, give the
# same ZIP bytes.
add_test(NAME windows_zip_reproducible
         COMMAND bash ${alan_tests_dir}/package/reproducible_test.sh ${CMAKE_SOURCE_DIR} ZIP
                 -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                 -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DALAN_WERROR=${ALAN_WERROR})
set_tests_properties(windows_zip_reproducible PROPERTIES LABELS package TIMEOUT 300 RUN_SERIAL TRUE)

# The program's executable format and its imports.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(alan_machine i386)
else()
  set(alan_machine x86-64)
endif()
add_test(NAME windows_program_format
         COMMAND bash ${alan_tests_dir}/wine/program_format_test.sh $<TARGET_FILE:alan_hesabi>
                 ${CMAKE_OBJDUMP} ${alan_machine})
set_tests_properties(windows_program_format PROPERTIES LABELS package)

# The program links the Windows command family alone: no POSIX rule.
add_test(NAME program_carries_its_own_family
         COMMAND bash ${alan_tests_dir}/layers/own_family_test.sh ${CMAKE_NM}
                 $<TARGET_FILE:alan_hesabi> "rt::posix_")
set_tests_properties(program_carries_its_own_family PROPERTIES LABELS layers)
