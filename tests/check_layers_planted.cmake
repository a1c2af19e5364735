# The layer check must fail on a back edge: a copy of src/ with one planted must be refused.
# Run as: cmake -DROOT=<project root> -DWORK=<scratch folder> -P check_layers_planted.cmake
cmake_minimum_required(VERSION 3.16)
file(REMOVE_RECURSE "${WORK}")
file(COPY "${ROOT}/src" DESTINATION "${WORK}")
file(WRITE "${WORK}/src/display/planted_back_edge.h" "#include \"editor/quorvel_view.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "a planted back edge (display -> editor) passed the layer check")
endif()
if(NOT err MATCHES "planted_back_edge.h \\(display\\) includes editor/quorvel_view.h")
  message(FATAL_ERROR "the layer check failed, but not on the planted back edge:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the planted back edge was refused")
