# GoogleTest built from the machine's source package with the target's own
# compiler, for the builds that cannot use the system's (Windows and the
# Linux cross builds). Its own code is not held to this project's warnings.
# Sets GTest_FOUND when the sources are there.
set(ALAN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build with")
if(EXISTS ${ALAN_GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ALAN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
  set(GTest_FOUND TRUE)
endif()
