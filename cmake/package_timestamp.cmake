# The time stamp of every file in a package, so that two builds of the same
# sources give the same package bytes. CPack stamps the archives with
# SOURCE_DATE_EPOCH when it is set; when it is not set in the environment of
# the configure run, it is the time of the last commit of the source tree,
# and without git or a git checkout it is ALAN_FALLBACK_SOURCE_DATE_EPOCH.
# The value is handed to CPack through a project config file; a
# SOURCE_DATE_EPOCH set in the environment of cpack itself still wins.
set(ALAN_FALLBACK_SOURCE_DATE_EPOCH 1797595200) # 2026-12-18 12:00:00 UTC, the first release
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(alan_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(alan_source_date_epoch ${ALAN_FALLBACK_SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE alan_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE alan_git_status ERROR_QUIET)
    if(alan_git_status EQUAL 0 AND alan_commit_time MATCHES "^[0-9]+$")
      set(alan_source_date_epoch ${alan_commit_time})
      # A new commit configures again, so that the stamp follows it.
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE alan_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(EXISTS "${alan_git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${alan_git_dir}/logs/HEAD")
      endif()
    endif()
  endif()
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(ENV{SOURCE_DATE_EPOCH} \"${alan_source_date_epoch}\")\n"
     "endif()\n")
