# Rotation elements of the Moon and of the satellites of Mars to Neptune, written at build time
# from the NAIF text planetary-constants kernel pck00008.tpc (IAU/IAG 2000 report) into
# rotation_tables.cpp: for each satellite its pole right ascension and declination
# (deg, deg/century, deg/century^2), prime meridian (deg, deg/day, deg/day^2) and the
# coefficients of its periodic terms; for each planet system the arguments of those terms
# (deg, deg/century).
#
# Included by orbitane/CMakeLists.txt, this file adds the generating command; run as
# `cmake -DPCK=<kernel> -DOUT=<file.cpp> -P rotation.cmake` it does the generating.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_rotation_pck "${QUORVANE_SHARED_DATA}/rotation/pck00008.tpc")
  set(_rotation_out "${CMAKE_CURRENT_BINARY_DIR}/generated/rotation_tables.cpp")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/generated")
  add_custom_command(
    OUTPUT "${_rotation_out}"
    COMMAND "${CMAKE_COMMAND}" "-DPCK=${_rotation_pck}" "-DOUT=${_rotation_out}"
            -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS "${_rotation_pck}" "${CMAKE_CURRENT_LIST_FILE}"
    COMMENT "Generating the satellite rotation elements"
    VERBATIM)
  list(APPEND ORBITANE_GENERATED_SOURCES "${_rotation_out}")
  return()
endif()

# ---- script mode: the generator ----
cmake_policy(VERSION 3.25)
set(_max_terms 18)  # kMaxRotationTerms in rotation.h

if(NOT EXISTS "${PCK}")
  message(FATAL_ERROR "rotation kernel not found: ${PCK}")
endif()

# Keep the data blocks only: the text blocks hold example assignments too.
file(STRINGS "${PCK}" _lines)
set(_data "")
set(_in_data FALSE)
foreach(line IN LISTS _lines)
  if(line MATCHES "^[ \t]*\\\\begindata[ \t]*$")
    set(_in_data TRUE)
  elseif(line MATCHES "^[ \t]*\\\\begintext[ \t]*$")
    set(_in_data FALSE)
  elseif(_in_data)
    string(APPEND _data " ${line}")
  endif()
endforeach()

string(REGEX MATCHALL "BODY[0-9]+_[A-Z_]+[ ]*=[ ]*\\([^)]*\\)" _assignments "${_data}")
foreach(a IN LISTS _assignments)
  string(REGEX MATCH "^BODY([0-9]+)_([A-Z_]+)[ ]*=[ ]*\\(([^)]*)\\)" _m "${a}")
  set(_body "${CMAKE_MATCH_1}")
  set(_key "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "[ ,]+" ";" _values "${CMAKE_MATCH_3}")
  list(FILTER _values EXCLUDE REGEX "^$")
  set(_clean)
  foreach(v IN LISTS _values)
    string(REGEX REPLACE "[Dd]" "E" v "${v}")
    if(NOT v MATCHES "^[+-]?[0-9]*\\.?[0-9]*([Ee][+-]?[0-9]+)?$" OR v MATCHES "^[+-]?\\.?$")
      message(FATAL_ERROR "rotation kernel: BODY${_body}_${_key}: not a number: ${v}")
    endif()
    list(APPEND _clean "${v}")
  endforeach()
  set("V_${_body}_${_key}" "${_clean}")
  list(APPEND _bodies "${_body}")
endforeach()
list(REMOVE_DUPLICATES _bodies)
list(SORT _bodies COMPARE NATURAL)

# A polynomial of the kernel may omit its trailing zero coefficients.
function(_rotation_list name count out)
  set(values "${${name}}")
  list(LENGTH values n)
  if(n LESS 1 OR n GREATER count)
    message(FATAL_ERROR "rotation kernel: ${name} has ${n} values, 1 to ${count} expected")
  endif()
  while(n LESS count)
    list(APPEND values 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(JOIN values ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

set(_angles_text "")
set(_angle_sets 0)
foreach(planet 3 4 5 6 7 8)
  set(name "V_${planet}_NUT_PREC_ANGLES")
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "rotation kernel: BODY${planet}_NUT_PREC_ANGLES missing")
  endif()
  list(LENGTH ${name} n)
  math(EXPR count "${n} / 2")
  math(EXPR odd "${n} % 2")
  if(odd OR count GREATER _max_terms)
    message(FATAL_ERROR "rotation kernel: BODY${planet}_NUT_PREC_ANGLES has ${n} values")
  endif()
  set(_angle_count_${planet} ${count})
  set(pairs "")
  math(EXPR last "${count} - 1")
  foreach(k RANGE ${last})
    math(EXPR i0 "2 * ${k}")
    math(EXPR i1 "2 * ${k} + 1")
    list(GET ${name} ${i0} c)
    list(GET ${name} ${i1} r)
    string(APPEND pairs "{${c}, ${r}}, ")
  endforeach()
  string(APPEND _angles_text "    {${planet}, ${count}, {${pairs}}},\n")
  math(EXPR _angle_sets "${_angle_sets} + 1")
endforeach()

set(_bodies_text "")
set(_body_count 0)
foreach(body IN LISTS _bodies)
  if(body LESS 301 OR body GREATER 899)
    continue()
  endif()
  math(EXPR index "${body} % 100")
  if(index EQUAL 99 OR NOT DEFINED V_${body}_POLE_RA)
    continue()
  endif()
  math(EXPR planet "${body} / 100")
  _rotation_list(V_${body}_POLE_RA 3 ra)
  _rotation_list(V_${body}_POLE_DEC 3 dec)
  _rotation_list(V_${body}_PM 3 pm)
  set(terms 0)
  foreach(kind RA DEC PM)
    if(DEFINED V_${body}_NUT_PREC_${kind})
      list(LENGTH V_${body}_NUT_PREC_${kind} n)
      if(n GREATER terms)
        set(terms ${n})
      endif()
    endif()
  endforeach()
  if(terms GREATER _angle_count_${planet})
    message(FATAL_ERROR "rotation kernel: BODY${body} has ${terms} periodic terms, "
                        "its planet ${_angle_count_${planet}} arguments")
  endif()
  set(series "")
  foreach(kind RA DEC PM)
    set(values "")
    if(DEFINED V_${body}_NUT_PREC_${kind})
      list(JOIN V_${body}_NUT_PREC_${kind} ", " values)
    endif()
    string(APPEND series ", {${values}}")
  endforeach()
  string(APPEND _bodies_text "    {${body}, {${ra}}, {${dec}}, {${pm}}, ${terms}${series}},\n")
  math(EXPR _body_count "${_body_count} + 1")
endforeach()

file(WRITE "${OUT}.tmp"
"// Generated from pck00008.tpc by orbitane/cmake/rotation.cmake; do not edit.
#include \"rotation.h\"

const RotationArgumentSet kRotationArguments[] = {
${_angles_text}};
const int kRotationArgumentSetCount = ${_angle_sets};

const SatelliteRotationElements kSatelliteRotation[] = {
${_bodies_text}};
const int kSatelliteRotationCount = ${_body_count};
")
file(RENAME "${OUT}.tmp" "${OUT}")
