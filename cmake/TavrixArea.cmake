# One static library per area of Source/. Every .cpp below the area's folder
# belongs to it, so adding a unit means adding its files: no list to edit.
#
#   tavrix_area(NAME Text DIR Text AREAS Collections DEPS PkgConfig::ICU)
#
# makes the library tavrix_Text, whose include root is Source/ (units are
# included as "Text/Encodings_y.h").
#
# AREAS names the areas this one stands on directly (by NAME, without the
# tavrix_ prefix); the areas below them come with them, as the links are
# public. These lines of Source/CMakeLists.txt are the one table of the
# layers: scripts/check-layers.py reads them and fails on an include that
# the graph does not allow, and ARCHITECTURE.md shows the graph.
# DEPS names other libraries (system packages, Duktape).
#
# EXCLUDE names sub-folders of DIR that are areas of their own.
#
# STARTUP says that the area has a start-up step: the function
# Startup<NAME>() in Source/<DIR>/<NAME>Startup.cpp, which registers what the
# area brings (its stand-in's implementation, its services, their undo
# through OnShutdown, System/Startup_y.h). A program runs the steps of the
# areas it starts in the order of this graph (tavrix_startup below).
function(tavrix_area)
  cmake_parse_arguments(A "STARTUP" "NAME;DIR" "AREAS;DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/Source/${A_DIR}/*.cpp)
  foreach(_x ${A_EXCLUDE})
    list(FILTER _src EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/Source/${A_DIR}/${_x}/")
  endforeach()
  if(NOT _src)
    # An area whose units are not written yet still links.
    set(_src ${CMAKE_BINARY_DIR}/empty_area.cpp)
    file(WRITE ${_src} "")
  endif()
  add_library(tavrix_${A_NAME} STATIC ${_src})
  target_include_directories(tavrix_${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/Source)
  list(TRANSFORM A_AREAS PREPEND tavrix_)
  target_link_libraries(tavrix_${A_NAME} PUBLIC ${A_AREAS} ${A_DEPS} Threads::Threads)
  target_compile_options(tavrix_${A_NAME} PRIVATE ${TAVRIX_FUZZ_COVERAGE})
  set_property(GLOBAL APPEND PROPERTY TAVRIX_AREAS tavrix_${A_NAME})
  set_property(GLOBAL APPEND PROPERTY TAVRIX_AREA_NAMES ${A_NAME})
  list(TRANSFORM A_AREAS REPLACE "^tavrix_" "")
  set_property(GLOBAL PROPERTY TAVRIX_AREA_UNDER_${A_NAME} ${A_AREAS})
  if(A_STARTUP)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/Source/${A_DIR}/${A_NAME}Startup.cpp)
      message(FATAL_ERROR "tavrix_area(${A_NAME}) has STARTUP but no Source/${A_DIR}/${A_NAME}Startup.cpp")
    endif()
    set_property(GLOBAL PROPERTY TAVRIX_AREA_STEP_${A_NAME} TRUE)
  endif()
endfunction()

# The start-up of one program (the program, a test or benchmark binary, a
# fuzzing harness): it links the areas named and runs the start-up steps of
# those areas and of every area below them, each after the areas it stands
# on (among areas that do not stand on each other, in the order of their
# tavrix_area lines); shut-down undoes them in reverse. The list is written
# into a source file of the target that defines RunAreaStartupSteps
# (System/Startup_y.h), so the graph is the one source of the order.
#
#   tavrix_startup(test_Controls Controls StackTrace Random RegistryHive)
function(tavrix_startup Target)
  get_property(_order GLOBAL PROPERTY TAVRIX_AREA_NAMES)
  # The closure of the areas named.
  set(_todo ${ARGN})
  set(_closure)
  while(_todo)
    list(POP_FRONT _todo _a)
    if(NOT _a IN_LIST _order)
      message(FATAL_ERROR "tavrix_startup(${Target}): ${_a} is no area")
    endif()
    if(_a IN_LIST _closure)
      continue()
    endif()
    list(APPEND _closure ${_a})
    get_property(_under GLOBAL PROPERTY TAVRIX_AREA_UNDER_${_a})
    list(APPEND _todo ${_under})
  endwhile()
  # The graph's order: an area once every area it stands on is placed.
  set(_placed)
  set(_left)
  foreach(_a ${_order})
    if(_a IN_LIST _closure)
      list(APPEND _left ${_a})
    endif()
  endforeach()
  while(_left)
    foreach(_a ${_left})
      get_property(_under GLOBAL PROPERTY TAVRIX_AREA_UNDER_${_a})
      set(_ready TRUE)
      foreach(_u ${_under})
        if(NOT _u IN_LIST _placed)
          set(_ready FALSE)
          break()
        endif()
      endforeach()
      if(_ready)
        list(APPEND _placed ${_a})
        list(REMOVE_ITEM _left ${_a})
        break()
      endif()
    endforeach()
  endwhile()
  set(_declare "")
  set(_calls "")
  foreach(_a ${_placed})
    get_property(_step GLOBAL PROPERTY TAVRIX_AREA_STEP_${_a})
    if(_step)
      string(APPEND _declare "void Startup${_a}();\n")
      string(APPEND _calls "  Startup${_a}();\n")
    endif()
  endforeach()
  set(_text "// The start-up steps of ${Target}, in the order of the area graph\n// (written by tavrix_startup from Source/CMakeLists.txt).\n#include \"System/Startup_y.h\"\n\n${_declare}\nvoid RunAreaStartupSteps() {\n${_calls}}\n")
  set(_file ${CMAKE_BINARY_DIR}/startup/${Target}.cpp)
  if(EXISTS ${_file})
    file(READ ${_file} _old)
  else()
    set(_old "")
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${_file} "${_text}")
  endif()
  target_sources(${Target} PRIVATE ${_file})
  set_source_files_properties(${_file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  list(TRANSFORM ARGN PREPEND tavrix_)
  target_link_libraries(${Target} PRIVATE ${ARGN})
endfunction()

# Test code is mostly what the test macros generate: -O2 makes it slow to
# compile and hardly faster to run, so test files are compiled with -Og (with
# clang, which spends most of a test file's time in its optimiser, -O0: the
# sanitizer tree's tests compile in half the time), on a precompiled header
# of the test framework and the common standard headers. The code under test
# keeps the build type's optimisation.
# The header is compiled once, by tavrix_test_pch, and every test binary
# reuses it. Both compilers refuse a header compiled with other code-model
# flags ("is pie differs"), and Qt's targets add -fPIC to the binaries that
# link it while executables otherwise get -fPIE, so the donor and every test
# binary end their options with -fPIC (the last of -fPIC/-fPIE wins; such
# objects link into a position-independent executable as well). The donor
# defines no macro of its own. OWN_PCH (still accepted) changes nothing.
set(_tavrix_test_pch_headers <gtest/gtest.h> <gmock/gmock.h> <algorithm> <functional> <map> <memory> <string>
                             <vector>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_tavrix_test_opt -Og)
else()
  set(_tavrix_test_opt -O0)
endif()
function(tavrix_test_compile_settings Target)
  if(NOT TARGET tavrix_test_pch)
    set(_pch_src ${CMAKE_BINARY_DIR}/tavrix_test_pch.cpp)
    if(NOT EXISTS ${_pch_src})
      file(WRITE ${_pch_src} "")
    endif()
    add_library(tavrix_test_pch OBJECT ${_pch_src})
    target_link_libraries(tavrix_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(tavrix_test_pch PRIVATE ${_tavrix_test_opt} -Winvalid-pch -fPIC)
    target_precompile_headers(tavrix_test_pch PRIVATE ${_tavrix_test_pch_headers})
  endif()
  target_compile_options(${Target} PRIVATE ${_tavrix_test_opt} -Winvalid-pch -fPIC)
  target_precompile_headers(${Target} REUSE_FROM tavrix_test_pch)
endfunction()

# One test executable per area of Tests/: every .cpp below Tests/<DIR> and
# the runner's main, which runs the start-up steps of the areas STARTUP
# names and of the areas below them (tavrix_startup) and links them.
# Its cases reach ctest grouped by suite (cmake/TavrixTestGroups.cmake); a
# case that runs past TAVRIX_TEST_TIMEOUT seconds stops its process with its
# name, so that a deadlock fails instead of stalling.
#
#   tavrix_tests(NAME System DIR System STARTUP System ${TAVRIX_BASE_STANDINS} DEPS tavrix_LockFiles)
set(TAVRIX_TEST_TIMEOUT 240 CACHE STRING "Seconds one test may run")
# A test binary is named by its folder below Tests/, without the slashes and
# without Platform/: Tests/Editor/ModelView is test_EditorModelView,
# Tests/Platform/Gui test_Gui.
function(tavrix_test_name_check Name Dir)
  string(REGEX REPLACE "^Platform/" "" _n "${Dir}")
  string(REPLACE "/" "" _n "${_n}")
  if(NOT Name STREQUAL _n)
    message(FATAL_ERROR "The tests of Tests/${Dir} are test_${_n}, not test_${Name}")
  endif()
endfunction()
function(tavrix_tests)
  cmake_parse_arguments(A "" "NAME;DIR" "STARTUP;DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/Tests/${A_DIR}/*.cpp)
  foreach(_x ${A_EXCLUDE})
    list(FILTER _src EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/Tests/${A_DIR}/${_x}/")
  endforeach()
  if(NOT _src)
    return()
  endif()
  if(NOT A_STARTUP)
    message(FATAL_ERROR "tavrix_tests(${A_NAME}) names no STARTUP areas")
  endif()
  tavrix_test_name_check(${A_NAME} ${A_DIR})
  add_executable(test_${A_NAME} ${_src} ${PROJECT_SOURCE_DIR}/Tests/Support/TestMain.cpp)
  target_include_directories(test_${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/Tests)
  tavrix_test_compile_settings(test_${A_NAME})
  tavrix_startup(test_${A_NAME} ${A_STARTUP})
  target_link_libraries(test_${A_NAME} PRIVATE ${A_DEPS} tavrix_TestSupport GTest::gtest GTest::gmock)
  set_target_properties(test_${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tavrix_discover_tests(test_${A_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                        ENVIRONMENT "TZ=UTC;LANG=C.UTF-8;LC_ALL=C.UTF-8")
endfunction()

# The libraries of the areas compile on one precompiled header of the common
# standard headers (each unity batch parsed them anew: about a tenth of a
# library's compile time). Libraries that link Qt get -fPIC from its targets,
# which the shared header does not fit: they compile without it. Called once,
# after every area is defined.
function(tavrix_area_pch)
  get_property(_areas GLOBAL PROPERTY TAVRIX_AREAS)
  set(_pch_src ${CMAKE_BINARY_DIR}/tavrix_area_pch.cpp)
  if(NOT EXISTS ${_pch_src})
    file(WRITE ${_pch_src} "")
  endif()
  add_library(tavrix_area_pch OBJECT ${_pch_src})
  # The header is always compiled here, never taken from the compiler cache:
  # a cached one made in another build folder loads (through the cache's
  # base-folder rewriting) but makes every compile that includes it take
  # several gigabytes.
  set_target_properties(tavrix_area_pch PROPERTIES CXX_COMPILER_LAUNCHER "")
  target_compile_options(tavrix_area_pch PRIVATE ${TAVRIX_FUZZ_COVERAGE})
  target_precompile_headers(tavrix_area_pch PRIVATE <algorithm> <atomic> <functional> <map> <memory> <mutex>
                            <string> <vector>)
  foreach(_a ${_areas})
    get_target_property(_libs ${_a} LINK_LIBRARIES)
    if(NOT "${_libs}" MATCHES "Qt6::|SECRETLIB")
      target_precompile_headers(${_a} REUSE_FROM tavrix_area_pch)
    endif()
  endforeach()
endfunction()
