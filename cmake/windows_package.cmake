# The Windows package: a ZIP of the program with the README, the licence and
# the manual pages as plain text (Windows has no man), made by `cpack` in the
# build folder.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# The text is groff's rendering without emphasis, its lines ended with CR LF.
find_program(GROFF_PROGRAM groff REQUIRED)
set(alan_text_dir ${CMAKE_BINARY_DIR}/packaging)
set(alan_text_manuals)
foreach(page alan_hesabi alan_hesabi.tr)
  add_custom_command(
    OUTPUT ${alan_text_dir}/${page}.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${alan_text_dir}
    COMMAND sh -c "'${GROFF_PROGRAM}' -k -man -Tutf8 -P-cbou \"$0\" | sed 's/$/\\r/' >\"$1\""
            ${CMAKE_SOURCE_DIR}/doc/${page}.1 ${alan_text_dir}/${page}.txt
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/${page}.1
    VERBATIM)
  list(APPEND alan_text_manuals ${alan_text_dir}/${page}.txt)
endforeach()
add_custom_target(alan_text_manuals ALL DEPENDS ${alan_text_manuals})
install(FILES ${alan_text_manuals} DESTINATION .)
set(CPACK_GENERATOR ZIP)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_SYSTEM_NAME win64)
endif()
set(CPACK_PACKAGE_FILE_NAME alan_hesabi-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGING_INSTALL_PREFIX "")
