# Plug-in libraries for the test of COrbitane::InitSys: built beside the test program in its
# own folder's "EXT_DLL", as an installation holds them.
if(TARGET orbitane_plugin_test)
  set(_host "${CMAKE_CURRENT_BINARY_DIR}/plugin_host")
  set(_ext "${_host}/EXT_DLL")
  set_target_properties(orbitane_plugin_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${_host}")
  set(_plugin_includes
    "${PROJECT_SOURCE_DIR}/orbitane/include" "${PROJECT_SOURCE_DIR}/ephemix/include"
    "${PROJECT_SOURCE_DIR}/mathvoro/include")
  # name in EXT_DLL: prefix, output name, suffix
  foreach(spec "testbody;lib;testbody;.so" "runaway;;Runaway;.DLL.bin" "noexport;lib;noexport;.so")
    list(GET spec 0 _src)
    list(GET spec 1 _prefix)
    list(GET spec 2 _name)
    list(GET spec 3 _suffix)
    add_library(orbitane_plugin_${_src} MODULE "${CMAKE_CURRENT_SOURCE_DIR}/tests/plugins/${_src}_plugin.cpp")
    target_include_directories(orbitane_plugin_${_src} PRIVATE ${_plugin_includes})
    set_target_properties(orbitane_plugin_${_src} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY "${_ext}" PREFIX "${_prefix}" OUTPUT_NAME "${_name}" SUFFIX "${_suffix}")
    add_dependencies(orbitane_plugin_test orbitane_plugin_${_src})
  endforeach()
  # A file that is named like a plug-in but does not load, and one that is not a plug-in.
  file(MAKE_DIRECTORY "${_ext}")
  file(WRITE "${_ext}/broken.so" "not a shared object\n")
  file(WRITE "${_ext}/readme.txt" "not a plug-in\n")
endif()
