# The include check: the product's includes run one way between the layers,
# and no module includes itself through other modules.
#
#   app/       -> app/, rt/, rtio/, edit/, platform/
#   rtio/      -> rtio/, rt/, edit/, platform/
#   rt/        -> rt/, platform/
#   edit/      -> edit/ and the standard library
#   platform/  -> platform/ and the system's headers
#
# A folder is a layer: every file of a folder belongs to its layer, and a file
# may include files of its own layer and of the layers its line names.
#
# A module is a header and its source file, named by their path without the
# extension (rtio/console_unit is rtio/console_unit.h with
# rtio/console_unit.cpp). Module A uses module B when any file of A includes
# a file of B; no module may use itself through other modules, even where no
# single file includes itself (a.h includes b.h and b.cpp includes a.h).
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
  if(path MATCHES "^(app|rt|rtio|edit|platform)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(allowed_app app rt rtio edit platform)
set(allowed_rtio rtio rt edit platform)
set(allowed_rt rt platform)
set(allowed_edit edit)
set(allowed_platform platform)

set_property(GLOBAL PROPERTY layer_faults 0)
function(fault text)
  message("${text}")
  set_property(GLOBAL PROPERTY layer_faults 1)
endfunction()

# The module of a file: its path without the extension.
function(module_of path out)
  string(REGEX REPLACE "\\.[^./]*$" "" module "${path}")
  set(${out} ${module} PARENT_SCOPE)
endfunction()

set(modules "")
foreach(file ${files})
  layer_of(${file} from)
  module_of(${file} module)
  list(APPEND modules ${module})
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
        # An edge between two modules, with the first include that makes it.
        module_of(${target} used)
        if(NOT used STREQUAL module AND NOT used IN_LIST uses_${module})
          list(APPEND uses_${module} ${used})
          set(why_${module}_${used} "${file} includes ${target}")
        endif()
      endif()
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT from STREQUAL "platform" AND header MATCHES "[./]")
        fault("${file}: includes <${header}>: only platform/ includes system headers")
      endif()
    endif()
  endforeach()
endforeach()

# Depth first through the modules; a module met again while it is still open
# closes a cycle. `trail` is the list of open modules from the start.
list(REMOVE_DUPLICATES modules)
function(visit node trail)
  get_property(state GLOBAL PROPERTY visit_${node})
  if(state STREQUAL "done")
    return()
  endif()
  if(state STREQUAL "open")
    list(FIND trail ${node} start)
    list(SUBLIST trail ${start} -1 cycle)
    list(APPEND cycle ${node})
    list(JOIN cycle " -> " path)
    set(reasons "")
    set(previous "")
    foreach(module ${cycle})
      if(NOT previous STREQUAL "")
        list(APPEND reasons "${why_${previous}_${module}}")
      endif()
      set(previous ${module})
    endforeach()
    list(JOIN reasons "; " because)
    fault("include cycle between modules: ${path} (${because})")
    return()
  endif()
  set_property(GLOBAL PROPERTY visit_${node} open)
  set(open_modules ${trail} ${node})
  foreach(next ${uses_${node}})
    visit(${next} "${open_modules}")
  endforeach()
  set_property(GLOBAL PROPERTY visit_${node} done)
endfunction()
foreach(module ${modules})
  visit(${module} "")
endforeach()

get_property(faults GLOBAL PROPERTY layer_faults)
if(faults)
  message(FATAL_ERROR "check_layers: includes run against the layers or in a cycle (see above)")
endif()
list(LENGTH files count)
list(LENGTH modules module_count)
message("check_layers: ${count} files in ${module_count} modules, includes one way, no cycle")
