# The include check: the product's includes run one way between the layers,
# and no file includes itself through other files.
#
#   app/                       -> rt/, rtio/, edit/, platform/
#   rt/startup.*, rt/pause.*   -> the run-time base, rtio/, edit/, platform/
#   rt/ (the run-time base)    -> rt/ base, platform/
#   rtio/                      -> rt/ base, edit/, platform/
#   edit/                      -> edit/ and the standard library
#   platform/                  -> platform/ and the system's headers
#
# Only platform/ includes headers of the system (a name with a dot or a
# slash in angle brackets); the other layers include the standard library's.
# Run as: cmake -DROOT=<project root> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: set ROOT to the project root")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${ROOT}
  ${ROOT}/app/*.cpp ${ROOT}/app/*.h
  ${ROOT}/rt/*.cpp ${ROOT}/rt/*.h
  ${ROOT}/rtio/*.cpp ${ROOT}/rtio/*.h
  ${ROOT}/edit/*.cpp ${ROOT}/edit/*.h
  ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h)
if(NOT files)
  message(FATAL_ERROR "check_layers: no sources under ${ROOT}")
endif()

function(layer_of path out)
  if(path MATCHES "^rt/(startup|pause)\\.")
    set(${out} rt_top PARENT_SCOPE)
  elseif(path MATCHES "^(app|rt|rtio|edit|platform)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(allowed_app app rt_top rt rtio edit platform)
set(allowed_rt_top rt_top rt rtio edit platform)
set(allowed_rtio rtio rt edit platform)
set(allowed_rt rt platform)
set(allowed_edit edit)
set(allowed_platform platform)

set_property(GLOBAL PROPERTY layer_faults 0)
function(fault text)
  message("${text}")
  set_property(GLOBAL PROPERTY layer_faults 1)
endfunction()

foreach(file ${files})
  layer_of(${file} from)
  set(edges_${file} "")
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
      layer_of(${target} to)
      if(to STREQUAL "" OR NOT EXISTS ${ROOT}/${target})
        fault("${file}: includes \"${target}\", which is no file of the product")
      elseif(NOT to IN_LIST allowed_${from})
        fault("${file}: includes \"${target}\": ${from} may not include ${to}")
      else()
        list(APPEND edges_${file} ${target})
      endif()
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT from STREQUAL "platform" AND header MATCHES "[./]")
        fault("${file}: includes <${header}>: only platform/ includes system headers")
      endif()
    endif()
  endforeach()
endforeach()

# Depth first through the includes; a file met again while it is still open
# closes a cycle.
function(visit node trail)
  get_property(state GLOBAL PROPERTY visit_${node})
  if(state STREQUAL "done")
    return()
  endif()
  if(state STREQUAL "open")
    fault("include cycle: ${trail}${node}")
    return()
  endif()
  set_property(GLOBAL PROPERTY visit_${node} open)
  foreach(next ${edges_${node}})
    visit(${next} "${trail}${node} -> ")
  endforeach()
  set_property(GLOBAL PROPERTY visit_${node} done)
endfunction()
foreach(file ${files})
  visit(${file} "")
endforeach()

get_property(faults GLOBAL PROPERTY layer_faults)
if(faults)
  message(FATAL_ERROR "check_layers: includes run against the layers (see above)")
endif()
list(LENGTH files count)
message("check_layers: ${count} files, includes one way, no cycle")
