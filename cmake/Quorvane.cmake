# Helpers shared by every module of the tree.
#
# quorvane_add_library(NAME SOURCES ... [INCLUDE dir] [PRIVATE_INCLUDE dir ...] [DEPS lib ...]
#                      [EXTERNAL lib ...])
#   Compiles the sources once and makes two libraries of them:
#     NAME         the shared library that is shipped (only exported names visible);
#     NAME_static  the same objects as a static library, for tests of internals.
#   DEPS are libraries of this tree (the shared one links their shared form, the static
#   one their static form); EXTERNAL are system libraries linked by both.
#
# quorvane_add_tests(MODULE [DEPS target ...])
#   Every tests/*_test.cpp of the current folder becomes one GoogleTest program
#   MODULE_<file>, registered with CTest case by case, each case with at most
#   QUORVANE_TEST_TIMEOUT seconds.
#
# quorvane_add_subdirectories(dir ...)
#   Adds the folders that exist and hold a CMakeLists.txt.

# The installation tree as the build assembles it: the program beside its data ("media/",
# "catalogs/", "Filters.data"), found through QuorvanePath. Data compilers write there;
# tests that need installed data point QuorvanePath at it. install() copies the same
# files under QUORVANE_INSTALL_APPDIR of the prefix.
set(QUORVANE_TREE_DIR "${CMAKE_BINARY_DIR}/bin" CACHE PATH "Installation tree assembled by the build")
set(QUORVANE_INSTALL_APPDIR "lib/quorvane" CACHE STRING "Folder of the program and its data under the prefix")

# The time CTest gives one test case at most (CI passes the same bound to every test).
set(QUORVANE_TEST_TIMEOUT 300 CACHE STRING "Seconds one test case may take at most")

function(quorvane_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

function(quorvane_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;INCLUDE;PRIVATE_INCLUDE;DEPS;EXTERNAL" ${ARGN})
  if(NOT A_SOURCES)
    message(STATUS "${name}: no sources, library not built")
    return()
  endif()
  foreach(dep IN LISTS A_DEPS)
    if(NOT TARGET ${dep}_objects)
      message(STATUS "${name}: dependency ${dep} is not defined before it, library not built")
      return()
    endif()
  endforeach()
  add_library(${name}_objects OBJECT ${A_SOURCES})
  set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name}_objects PUBLIC ${A_INCLUDE} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${A_PRIVATE_INCLUDE})
  string(TOUPPER "${name}" upper)
  target_compile_definitions(${name}_objects PRIVATE ${upper}_BUILDING=1)
  # Usage requirements (include folders, definitions) of the dependencies; their objects
  # are not pulled in here.
  foreach(dep IN LISTS A_DEPS)
    target_link_libraries(${name}_objects PUBLIC ${dep}_objects)
  endforeach()
  target_link_libraries(${name}_objects PUBLIC ${A_EXTERNAL})

  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects>)
  target_include_directories(${name} PUBLIC ${A_INCLUDE})
  target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_EXTERNAL})

  add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}_objects>)
  target_include_directories(${name}_static PUBLIC ${A_INCLUDE} ${CMAKE_CURRENT_SOURCE_DIR})
  set(static_deps)
  foreach(dep IN LISTS A_DEPS)
    list(APPEND static_deps ${dep}_static)
  endforeach()
  target_link_libraries(${name}_static PUBLIC ${static_deps} ${A_EXTERNAL})
endfunction()

function(quorvane_add_tests module)
  if(NOT QUORVANE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  foreach(dep IN LISTS A_DEPS)
    if(dep MATCHES "_static$" AND NOT TARGET ${dep})
      message(STATUS "${module}: ${dep} is not defined before them, tests skipped")
      return()
    endif()
  endforeach()
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp")
  foreach(src IN LISTS test_sources)
    get_filename_component(stem "${src}" NAME_WE)
    set(exe ${module}_${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${exe} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    quorvane_test_definitions(${exe})
    # Tests that drive the X server's one pointer and keyboard through XTest take turns:
    # clicks and keys of two such tests at once land in each other's windows.
    file(READ "${src}" text)
    # No test sends a job to the printers of the machine it runs on: the print server is
    # one that does not exist, unless a test starts its own and names it.
    set(props PROPERTIES ENVIRONMENT "CUPS_SERVER=${CMAKE_BINARY_DIR}/no-print-server/cups.sock")
    if(text MATCHES "XTestFake|X11Test\\.h|X11Fixture\\.h")
      list(APPEND props RESOURCE_LOCK xserver)
    endif()
    # Each case has QUORVANE_TEST_TIMEOUT seconds, whoever runs ctest: a test that waits for
    # a window ends its wait itself long before.
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" ${props} TIMEOUT ${QUORVANE_TEST_TIMEOUT})
  endforeach()
endfunction()

# Paths every test and benchmark may need, as string literals.
function(quorvane_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    QUORVANE_SHARED_DATA="${QUORVANE_SHARED_DATA}"
    QUORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUORVANE_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QUORVANE_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests"
    QUORVANE_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    QUORVANE_TREE_DIR="${QUORVANE_TREE_DIR}")
endfunction()

# Compiles the text of a find category (<text folder>/<category>.txt) with findgen into the
# keyword and command indexes of the installation tree's media/Find, installs them, and puts
# the two files in <out_var> for the target that builds them.
function(quorvane_find_category text_folder category out_var)
  set(_out "${QUORVANE_TREE_DIR}/media/Find")
  add_custom_command(OUTPUT "${_out}/${category}.kwd" "${_out}/${category}.idx"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_out}"
    COMMAND findgen "${PROJECT_SOURCE_DIR}/quorvane/res" "${text_folder}/${category}.txt" "${_out}/${category}.kwd"
            "${_out}/${category}.idx"
    DEPENDS findgen "${text_folder}/${category}.txt" "${PROJECT_SOURCE_DIR}/quorvane/res/panelfiles.qrc"
    COMMENT "Compiling the find category ${category}"
    VERBATIM)
  install(FILES "${_out}/${category}.kwd" "${_out}/${category}.idx" DESTINATION "${QUORVANE_INSTALL_APPDIR}/media/Find")
  set(${out_var} "${_out}/${category}.kwd" "${_out}/${category}.idx" PARENT_SCOPE)
endfunction()
