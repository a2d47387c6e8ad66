# The tests of a Windows build, run under Wine when cross-building: the unit
# tests on the fake platform, the tests of the Win32 platform layer, and the
# whole program's transcripts. GoogleTest is built from the machine's source
# package with the same compiler.
set(ALAN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build with")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${ALAN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(alan_tests_dir ${CMAKE_SOURCE_DIR}/tests)
add_library(test_support STATIC ${alan_tests_dir}/support/fake_os.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR} ${alan_tests_dir})
target_link_libraries(test_support PUBLIC alan_app GTest::gtest)

# The unit tests of each area that run on the fake platform. The process-level
# tests of the POSIX build start programs the POSIX way and stay out.
foreach(area rtio edit rt app)
  file(GLOB area_sources CONFIGURE_DEPENDS ${alan_tests_dir}/${area}/*.cpp)
  list(FILTER area_sources EXCLUDE REGEX "/command_run_test\\.cpp$")
  add_executable(${area}_tests ${area_sources})
  target_link_libraries(${area}_tests PRIVATE test_support GTest::gtest_main)
  add_test(NAME ${area}_tests COMMAND ${area}_tests)
  set_tests_properties(${area}_tests PROPERTIES LABELS ${area} TIMEOUT 600)
endforeach()
