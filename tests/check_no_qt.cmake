# Fails when a Qt header is included outside the Qt backend, the entry point with its wiring, the
# Qt tests and the Qt benchmarks.
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/src/*" "${ROOT}/tools/*" "${ROOT}/tests/*" "${ROOT}/bench/*")
set(offenders "")
foreach(path IN LISTS sources)
  if(path MATCHES "^src/platform/qt/" OR path STREQUAL "src/main.cpp"
     OR path MATCHES "^src/qt_program\\.(h|cpp)$" OR path MATCHES "^tests/qt/"
     OR path MATCHES "^bench/qt/")
    continue()
  endif()
  if(NOT path MATCHES "\\.(h|hpp|cpp|cc|cxx)$")
    continue()
  endif()
  file(STRINGS "${ROOT}/${path}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt[A-Za-z]*/)")
  if(hits)
    list(APPEND offenders "${path}: ${hits}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "Qt headers outside src/platform/qt, src/main.cpp and its wiring:\n${text}")
endif()
message(STATUS "no Qt header outside src/platform/qt, src/main.cpp and its wiring")
