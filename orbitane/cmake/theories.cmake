# Tables of the analytic theories, written at build time from the shared data by
# orbitane_theorygen (tools/theorygen): VSOP87A (eight planets, 39,198 terms), the truncated
# ELP 2000-82B lunar series and Meeus's Pluto terms.
set(_theories_vsop87_dir "${QUORVANE_SHARED_DATA}/vsop87")
set(_theories_lunar_dir "${QUORVANE_SHARED_DATA}/elp2000-82b/truncated_mignard2019")
set(_theories_pluto_csv "${QUORVANE_SHARED_DATA}/pluto/meeus_ch37_periodic_terms.csv")

set(_theories_vsop87_inputs)
foreach(ext mer ven ear mar jup sat ura nep)
  list(APPEND _theories_vsop87_inputs "${_theories_vsop87_dir}/VSOP87A.${ext}")
endforeach()
set(_theories_lunar_inputs)
foreach(coord longitude latitude distance)
  list(APPEND _theories_lunar_inputs "${_theories_lunar_dir}/main_${coord}.csv")
  foreach(power 0 1 2)
    list(APPEND _theories_lunar_inputs "${_theories_lunar_dir}/pert_${coord}_T${power}.csv")
  endforeach()
endforeach()

set(_theories_gen_dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
file(MAKE_DIRECTORY "${_theories_gen_dir}")
add_custom_command(
  OUTPUT "${_theories_gen_dir}/vsop87_tables.cpp"
  COMMAND orbitane_theorygen vsop87 "${_theories_vsop87_dir}" "${_theories_gen_dir}/vsop87_tables.cpp"
  DEPENDS orbitane_theorygen ${_theories_vsop87_inputs}
  COMMENT "Generating the VSOP87A tables"
  VERBATIM)
add_custom_command(
  OUTPUT "${_theories_gen_dir}/lunar_tables.cpp"
  COMMAND orbitane_theorygen lunar "${_theories_lunar_dir}" "${_theories_gen_dir}/lunar_tables.cpp"
  DEPENDS orbitane_theorygen ${_theories_lunar_inputs}
  COMMENT "Generating the lunar series tables"
  VERBATIM)
add_custom_command(
  OUTPUT "${_theories_gen_dir}/pluto_tables.cpp"
  COMMAND orbitane_theorygen pluto "${_theories_pluto_csv}" "${_theories_gen_dir}/pluto_tables.cpp"
  DEPENDS orbitane_theorygen "${_theories_pluto_csv}"
  COMMENT "Generating the Pluto series table"
  VERBATIM)
list(APPEND ORBITANE_GENERATED_SOURCES
  "${_theories_gen_dir}/vsop87_tables.cpp"
  "${_theories_gen_dir}/lunar_tables.cpp"
  "${_theories_gen_dir}/pluto_tables.cpp")
