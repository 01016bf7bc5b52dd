# IAU 1980 nutation series: turns the shared data's iau1980.csv into a C++ table.
#
# Included by ephemix/CMakeLists.txt, it adds the generated source to
# EPHEMIX_GENERATED_SOURCES. Run as a script (cmake -DIN=... -DOUT=... -P nutation.cmake)
# it writes the table: 106 rows of the multipliers of l, l', F, D, Ω and the coefficients
# A, A1 (Δψ, sine) and B, B1 (Δε, cosine) in units of 0.1 mas and 0.1 mas per century.

if(CMAKE_SCRIPT_MODE_FILE)
  file(STRINGS "${IN}" lines)
  set(rows "")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line MATCHES "^n," OR line STREQUAL "")
      continue()
    endif()
    string(REPLACE "," ";" fields "${line}")
    list(LENGTH fields nfields)
    if(NOT nfields EQUAL 10)
      message(FATAL_ERROR "${IN}: a row without 10 fields: ${line}")
    endif()
    list(GET fields 1 nl)
    list(GET fields 2 nlp)
    list(GET fields 3 nf)
    list(GET fields 4 nd)
    list(GET fields 5 nom)
    list(GET fields 6 a)
    list(GET fields 7 a1)
    list(GET fields 8 b)
    list(GET fields 9 b1)
    foreach(n IN ITEMS ${nl} ${nlp} ${nf} ${nd} ${nom})
      if(n LESS -4 OR n GREATER 4)
        message(FATAL_ERROR "${IN}: a multiplier outside -4..4: ${line}")
      endif()
    endforeach()
    string(APPEND rows "    {{${nl}, ${nlp}, ${nf}, ${nd}, ${nom}}, ${a}, ${a1}, ${b}, ${b1}},\n")
    math(EXPR count "${count} + 1")
  endforeach()
  if(NOT count EQUAL 106)
    message(FATAL_ERROR "${IN}: ${count} terms, expected 106")
  endif()
  file(WRITE "${OUT}.tmp"
"// Generated from iau1980.csv of the shared data by ephemix/cmake/nutation.cmake; do not edit.
#include \"nutation_series.h\"

namespace nutation {

const Term kIau1980[kIau1980Terms] = {
${rows}};

}  // namespace nutation
")
  file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT}.tmp")
  return()
endif()

set(_nutation_csv "${QUORVANE_SHARED_DATA}/nutation/iau1980.csv")
set(_nutation_cpp "${CMAKE_CURRENT_BINARY_DIR}/nutation_iau1980_table.cpp")
add_custom_command(
  OUTPUT "${_nutation_cpp}"
  COMMAND "${CMAKE_COMMAND}" -DIN=${_nutation_csv} -DOUT=${_nutation_cpp}
          -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS "${_nutation_csv}" "${CMAKE_CURRENT_LIST_FILE}"
  COMMENT "Generating the IAU 1980 nutation table"
  VERBATIM)
list(APPEND EPHEMIX_GENERATED_SOURCES "${_nutation_cpp}")
