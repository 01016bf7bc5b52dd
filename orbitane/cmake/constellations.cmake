# Constellation boundaries (CDS VI/42, Roman 1987: the IAU boundaries for the equinox B1875.0,
# 357 rows from the north pole southward) turned into a C++ table at configure time. Each
# constellation is numbered 0-87 in the alphabetical order of its Latin name.
set(_cst_dir "${QUORVANE_SHARED_DATA}/constellations")
set(_cst_rows "${_cst_dir}/roman1987_vi42_data.dat")
set(_cst_names "${_cst_dir}/constellation_names.dat")
set(_cst_out "${CMAKE_CURRENT_BINARY_DIR}/generated/constellation_table.cpp")
if(EXISTS "${_cst_rows}" AND EXISTS "${_cst_names}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_cst_rows}" "${_cst_names}")

  # Abbreviation -> index in the order of the Latin names.
  file(STRINGS "${_cst_names}" _cst_name_lines ENCODING UTF-8)
  set(_cst_sorted)
  foreach(line IN LISTS _cst_name_lines)
    if(line MATCHES "^([A-Za-z]+)[ \t]+(.+)$")
      string(STRIP "${CMAKE_MATCH_2}" _name)
      # A tab sorts before every letter and the space, so "Leo" precedes "Leo Minor".
      list(APPEND _cst_sorted "${_name}\t${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(SORT _cst_sorted)
  list(LENGTH _cst_sorted _cst_count)
  if(NOT _cst_count EQUAL 88)
    message(FATAL_ERROR "constellations: ${_cst_names} holds ${_cst_count} names, not 88")
  endif()
  set(_index 0)
  foreach(entry IN LISTS _cst_sorted)
    string(REGEX REPLACE "^.*\t" "" _abbr "${entry}")
    set(_cst_index_${_abbr} ${_index})
    math(EXPR _index "${_index} + 1")
  endforeach()

  file(STRINGS "${_cst_rows}" _cst_lines)
  set(_body "")
  set(_rows 0)
  foreach(line IN LISTS _cst_lines)
    if(line MATCHES "^[ \t]*([0-9.]+)[ \t]+([0-9.]+)[ \t]+(-?[0-9.]+)[ \t]+([A-Za-z]+)[ \t]*$")
      set(_abbr "${CMAKE_MATCH_4}")
      if(NOT DEFINED _cst_index_${_abbr})
        message(FATAL_ERROR "constellations: unknown abbreviation ${_abbr} in ${_cst_rows}")
      endif()
      string(APPEND _body "    {H(${CMAKE_MATCH_1}), H(${CMAKE_MATCH_2}), D(${CMAKE_MATCH_3}), ${_cst_index_${_abbr}}},  // ${_abbr}\n")
      math(EXPR _rows "${_rows} + 1")
    endif()
  endforeach()
  if(NOT _rows EQUAL 357)
    message(FATAL_ERROR "constellations: ${_cst_rows} holds ${_rows} boundary rows, not 357")
  endif()

  set(_content "// Generated from CDS VI/42 (Roman 1987) by orbitane/cmake/constellations.cmake; do not edit.
#include \"constellations.h\"

namespace {
// Hours and degrees to radians with the library's degree, 0.01745329251994278.
constexpr double D(double degrees) { return degrees * 0.01745329251994278; }
constexpr double H(double hours) { return hours * 15.0 * 0.01745329251994278; }
}  // namespace

const ConstellationBoundary kConstellationBoundaries[kConstellationBoundaryCount] = {
${_body}};
")
  file(CONFIGURE OUTPUT "${_cst_out}" CONTENT "${_content}" @ONLY)
  list(APPEND ORBITANE_GENERATED_SOURCES "${_cst_out}")
else()
  message(WARNING "constellations: boundary data not found in ${_cst_dir}")
endif()
