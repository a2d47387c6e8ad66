# The cases of the golden transcripts in this folder that run on `platform`
# ("linux" or "windows"), into `out`: every case with a .status file, except
# those whose .only file names the other platform.
function(alan_transcript_cases platform out)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(GLOB status_files CONFIGURE_DEPENDS ${dir}/*.status)
  set(cases)
  foreach(status_file ${status_files})
    get_filename_component(case ${status_file} NAME_WE)
    set(only_file ${dir}/${case}.only)
    if(EXISTS ${only_file})
      # A changed mark takes effect at the next build.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${only_file})
      file(STRINGS ${only_file} only LIMIT_COUNT 1)
      if(NOT only STREQUAL platform)
        continue()
      endif()
    endif()
    list(APPEND cases ${case})
  endforeach()
  set(${out} ${cases} PARENT_SCOPE)
endfunction()
