# The module-definition file of the library, made from the export list and
# the ordinal list.  Included by src/CMakeLists.txt, which writes marbec.def
# at configure time, and run as a script by the export_ordinals test:
#
#   cmake -DEXPORTS_LIST=src/exports.list -DEXPORTS_ORDINALS=src/exports.ordinals -P cmake/MarbecExports.cmake
#
# The two lists must name the same set: the export list is what the library
# offers, the ordinal list the number each name keeps for good.

cmake_policy(VERSION 3.20)

# Sets DEF_VAR to the text of the module-definition file for LIBRARY_NAME and
# ERRORS_VAR to a list of what is wrong with the two lists (empty when they
# agree).  A name without an ordinal still goes into the file, unnumbered, so
# that a build can go on while the test reports it.
function(marbec_module_definition exports_list exports_ordinals library_name def_var errors_var)
  file(STRINGS ${exports_list} listed REGEX "^[A-Za-z_]")
  file(STRINGS ${exports_ordinals} numbered REGEX "^[^#]")
  set(errors "")
  set(last 0)
  set(seen "")
  foreach(line IN LISTS numbered)
    if(NOT line MATCHES "^([1-9][0-9]*) +([A-Za-z_][A-Za-z0-9_]*)( +DATA)? *$")
      list(APPEND errors "exports.ordinals: cannot read the line '${line}'")
      continue()
    endif()
    set(ordinal ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(NOT ordinal GREATER last)
      list(APPEND errors "exports.ordinals: ${name} has ordinal ${ordinal}, not above the ${last} before it")
    else()
      set(last ${ordinal})
    endif()
    if(name IN_LIST seen)
      list(APPEND errors "exports.ordinals: ${name} is there twice")
    endif()
    list(APPEND seen ${name})
    set(ordinal_${name} ${ordinal})
    set(data_${name} "${CMAKE_MATCH_3}")
  endforeach()

  set(def "LIBRARY ${library_name}\nEXPORTS\n")
  set(next ${last})
  foreach(name IN LISTS listed)
    if(DEFINED ordinal_${name})
      string(STRIP "${data_${name}}" data)
      string(STRIP "${name} @${ordinal_${name}} ${data}" entry)
    else()
      math(EXPR next "${next} + 1")
      list(APPEND errors "${name} is exported but has no ordinal: add the line '${next} ${name}' \
(with ' DATA' for a variable) at the end of exports.ordinals")
      set(entry ${name})
    endif()
    string(APPEND def "  ${entry}\n")
  endforeach()
  foreach(name IN LISTS seen)
    if(NOT name IN_LIST listed)
      list(APPEND errors "exports.ordinals: ${name} has an ordinal but is not in exports.list")
    endif()
  endforeach()

  set(${def_var} "${def}" PARENT_SCOPE)
  set(${errors_var} "${errors}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.20)
  marbec_module_definition(${EXPORTS_LIST} ${EXPORTS_ORDINALS} marbec.dll def errors)
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "the export list and the ordinal list disagree:\n  ${text}")
  endif()
  string(REGEX MATCHALL "\n  " entries "${def}")
  list(LENGTH entries count)
  message(STATUS "exports.list and exports.ordinals agree on ${count} names")
endif()
