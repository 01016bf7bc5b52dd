# Tables of the natural-satellite theories, written at build time from the shared data by
# orbitane_satgen (tools/satgen): MarsSat V1.0, the Meeus chapter 44 Galilean terms,
# TASS 1.7, GUST86 and the JPL mean elements of the planetary satellites.
set(_satellites_dir "${QUORVANE_SHARED_DATA}/satellites")
set(_satellites_inputs
  "${_satellites_dir}/mars_lainey2007/marssat_v1_0_series.csv"
  "${_satellites_dir}/mars_lainey2007/marssat_v1_0_constants.csv"
  "${_satellites_dir}/galilean_meeus44/meeus_ch44_terms.csv"
  "${_satellites_dir}/galilean_meeus44/meeus_ch44_constants.csv"
  "${_satellites_dir}/tass17/redtass7.dat"
  "${_satellites_dir}/gust86/gust86_series.csv"
  "${_satellites_dir}/gust86/gust86_constants.csv"
  "${_satellites_dir}/gust86/gust86_frame.csv"
  "${_satellites_dir}/mean_elements/satellite_mean_elements.csv")
set(_satellites_gen_dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
file(MAKE_DIRECTORY "${_satellites_gen_dir}")
add_custom_command(
  OUTPUT "${_satellites_gen_dir}/sat_tables_generated.cpp"
  COMMAND orbitane_satgen "${_satellites_dir}" "${_satellites_gen_dir}/sat_tables_generated.cpp"
  DEPENDS orbitane_satgen ${_satellites_inputs}
  COMMENT "Generating the natural-satellite tables"
  VERBATIM)
list(APPEND ORBITANE_GENERATED_SOURCES "${_satellites_gen_dir}/sat_tables_generated.cpp")
