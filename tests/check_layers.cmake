# Fails when a file of src/ includes a header of a layer it may not use. The layers run one way:
#   app -> editor -> {display, dialogs, textfile} -> platform -> base,
# resources (tables) may be read by every layer above platform, and the two backends (headless,
# qt) use only platform and base; spelling (the Hunspell dictionaries) uses only base. Only the
# entry point and its wiring may include anything.
# Run as: cmake -DROOT=<project root> -P check_layers.cmake
cmake_minimum_required(VERSION 3.16)
set(may_use_base base)
set(may_use_platform base platform)
set(may_use_headless base platform headless)
set(may_use_spelling base spelling)
set(may_use_qt base platform qt)
set(may_use_resources base platform resources)
set(may_use_textfile base platform resources textfile)
set(may_use_display base platform resources display)
set(may_use_dialogs base platform resources dialogs)
set(may_use_editor base platform resources textfile display dialogs editor)
set(may_use_app base platform resources textfile display dialogs editor app)

# The layer of a path below src/ (a file, or the target of an include): "" for the wiring.
function(layer_of path out)
  if(path MATCHES "^platform/(headless|qt)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^(base|platform|resources|textfile|display|dialogs|editor|app|spelling)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}/src" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp"
  "${ROOT}/src/*.xpm")
set(offenders "")
foreach(path IN LISTS sources)
  layer_of("${path}" layer)
  if(layer STREQUAL "")
    continue()
  endif()
  file(STRINGS "${ROOT}/src/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    layer_of("${target}" used)
    if(used STREQUAL "")
      # A header of no layer (beside the file itself, or the wiring's): only the wiring's are
      # named like that, and no layer may include them.
      if(EXISTS "${ROOT}/src/${target}")
        list(APPEND offenders "src/${path} (${layer}) includes the wiring's ${target}")
      endif()
      continue()
    endif()
    if(NOT used IN_LIST may_use_${layer})
      list(APPEND offenders "src/${path} (${layer}) includes ${target} (${used})")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "includes against the direction of the layers:\n${text}")
endif()
message(STATUS "every include follows the direction of the layers")
