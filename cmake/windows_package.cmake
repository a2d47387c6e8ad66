# The Windows package: a ZIP of the program with the README, made by
# `cpack` in the build folder.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
set(CPACK_GENERATOR ZIP)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_SYSTEM_NAME win64)
endif()
set(CPACK_PACKAGE_FILE_NAME alan_hesabi-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGING_INSTALL_PREFIX "")
