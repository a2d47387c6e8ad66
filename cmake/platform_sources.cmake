# The platform layer: one implementation per target system, chosen here at
# configure time. os_selection.cpp holds the switch that tests use to put a
# fake in place of the native implementation.
set(alan_platform_sources
  ${CMAKE_SOURCE_DIR}/platform/platform.h
  ${CMAKE_SOURCE_DIR}/platform/environment_entry.h
  ${CMAKE_SOURCE_DIR}/platform/posix_names.h
  ${CMAKE_SOURCE_DIR}/platform/os_selection.cpp)
if(WIN32)
  list(APPEND alan_platform_sources
    ${CMAKE_SOURCE_DIR}/platform/win32_handle_kind.h
    ${CMAKE_SOURCE_DIR}/platform/win32_platform.cpp
    ${CMAKE_SOURCE_DIR}/platform/win32_spawn.cpp
    ${CMAKE_SOURCE_DIR}/platform/win32_spawn.h
    ${CMAKE_SOURCE_DIR}/platform/win32_write.cpp
    ${CMAKE_SOURCE_DIR}/platform/win32_write.h)
else()
  list(APPEND alan_platform_sources
    ${CMAKE_SOURCE_DIR}/platform/posix_input_copy.cpp
    ${CMAKE_SOURCE_DIR}/platform/posix_input_copy.h
    ${CMAKE_SOURCE_DIR}/platform/posix_platform.cpp
    ${CMAKE_SOURCE_DIR}/platform/posix_read.h
    ${CMAKE_SOURCE_DIR}/platform/posix_spawn.cpp
    ${CMAKE_SOURCE_DIR}/platform/posix_spawn.h
    ${CMAKE_SOURCE_DIR}/platform/posix_wait.cpp
    ${CMAKE_SOURCE_DIR}/platform/posix_wait.h
    ${CMAKE_SOURCE_DIR}/platform/posix_write.h)
endif()
