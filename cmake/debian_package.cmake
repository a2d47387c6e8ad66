# The Linux install and its Debian package, made by `cpack -G DEB` in the
# build folder. alan_static_program says whether the program is linked
# statically (CMakeLists.txt).

# The manual page, its Turkish translation and the changelog are installed
# compressed, as Debian policy
# asks; -n keeps the name and time stamp out of the archive so that builds are
# reproducible.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(alan_doc_dir ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${alan_doc_dir}/alan_hesabi.1.gz ${alan_doc_dir}/tr/alan_hesabi.1.gz
         ${alan_doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${alan_doc_dir}/tr
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/doc/alan_hesabi.1 ${alan_doc_dir}/alan_hesabi.1
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/doc/alan_hesabi.tr.1 ${alan_doc_dir}/tr/alan_hesabi.1
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${alan_doc_dir}/changelog
  COMMAND ${GZIP_PROGRAM} -n -9 -f ${alan_doc_dir}/alan_hesabi.1 ${alan_doc_dir}/tr/alan_hesabi.1
          ${alan_doc_dir}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/alan_hesabi.1 ${CMAKE_SOURCE_DIR}/doc/alan_hesabi.tr.1
          ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(alan_compressed_docs ALL
  DEPENDS ${alan_doc_dir}/alan_hesabi.1.gz ${alan_doc_dir}/tr/alan_hesabi.1.gz
          ${alan_doc_dir}/changelog.gz)
install(FILES ${alan_doc_dir}/alan_hesabi.1.gz DESTINATION share/man/man1)
# The Turkish translation, where man finds it for a Turkish locale.
install(FILES ${alan_doc_dir}/tr/alan_hesabi.1.gz DESTINATION share/man/tr/man1)
install(FILES ${alan_doc_dir}/changelog.gz DESTINATION share/doc/alan-hesabi)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/alan-hesabi RENAME copyright)
if(alan_static_program)
  # The program is linked statically on purpose; the override says why.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION share/lintian/overrides RENAME alan-hesabi)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  # Linked dynamically, the package depends on the shared libraries it loads.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

set(ALAN_PACKAGE_MAINTAINER "The alan_hesabi developers <alan-hesabi@example.org>"
    CACHE STRING "Maintainer of the Debian package: a name and an e-mail address")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "${ALAN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ALAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION "\
An interactive console program in Turkish: it asks for two triangles, each
given by two sides and the angle between them in degrees, prints both areas
and ends with a pause whose reply may be run as a command. It carries its own
console run-time: free-form input of numbers, a fixed layout of output lines
with CR LF line ends, exact decimal conversions of single-precision reals, and
run-time error reports with their exit statuses.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The package's architecture is the program's: for a cross build the
# target's name in Debian's terms (else dpkg's own, the machine's).
if(CMAKE_CROSSCOMPILING)
  set(alan_debian_architecture_of_i686 i386)
  set(alan_debian_architecture_of_aarch64 arm64)
  set(alan_debian_architecture_of_s390x s390x)
  set(alan_debian_architecture_of_x86_64 amd64)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE
      ${alan_debian_architecture_of_${CMAKE_SYSTEM_PROCESSOR}})
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(FATAL_ERROR "no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
