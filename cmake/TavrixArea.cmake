# One static library per area of Source/. Every .cpp below the area's folder
# belongs to it, so adding a unit means adding its files: no list to edit.
#
#   tavrix_area(NAME System DIR System DEPS PkgConfig::ICU)
#
# makes the library tavrix_System, whose include root is Source/ (units are
# included as "System/Quill_y.h").
#
# EXCLUDE names sub-folders of DIR that are areas of their own.
function(tavrix_area)
  cmake_parse_arguments(A "" "NAME;DIR" "DEPS;EXCLUDE" ${ARGN})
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
  target_link_libraries(tavrix_${A_NAME} PUBLIC ${A_DEPS} Threads::Threads)
  target_compile_options(tavrix_${A_NAME} PRIVATE ${TAVRIX_FUZZ_COVERAGE})
  set_property(GLOBAL APPEND PROPERTY TAVRIX_AREAS tavrix_${A_NAME})
endfunction()

# Test code is mostly what the test macros generate: -O2 makes it slow to
# compile and hardly faster to run, so test files are compiled with -Og (with
# clang, which spends most of a test file's time in its optimiser, -O0: the
# sanitizer tree's tests compile in half the time), on a precompiled header
# of the test framework and the common standard headers. The code under test
# keeps the build type's optimisation.
# With g++ the header is compiled once, by tavrix_test_pch, and every test
# binary reuses it; for that their flags must match the donor's, so every
# test binary is position-independent (Qt's targets ask for it anyway) and the
# donor defines no macro of its own. clang refuses such a shared header
# ("is pie differs"), so there each test binary compiles its own.
set(_tavrix_test_pch_headers <gtest/gtest.h> <gmock/gmock.h> <algorithm> <functional> <map> <memory> <string>
                             <vector>)
# Binaries that link Qt get -fPIC from Qt's targets, which the shared header
# (-fPIE) does not fit: they pass OWN_PCH and compile their own.
function(tavrix_test_compile_settings Target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${Target} PRIVATE -O0 -Winvalid-pch)
    target_precompile_headers(${Target} PRIVATE ${_tavrix_test_pch_headers})
    return()
  endif()
  target_compile_options(${Target} PRIVATE -Og -Winvalid-pch)
  if("OWN_PCH" IN_LIST ARGN)
    target_precompile_headers(${Target} PRIVATE ${_tavrix_test_pch_headers})
    return()
  endif()
  if(NOT TARGET tavrix_test_pch)
    set(_pch_src ${CMAKE_BINARY_DIR}/tavrix_test_pch.cpp)
    if(NOT EXISTS ${_pch_src})
      file(WRITE ${_pch_src} "")
    endif()
    add_library(tavrix_test_pch OBJECT ${_pch_src})
    target_link_libraries(tavrix_test_pch PRIVATE GTest::gtest GTest::gmock)
    # -fPIE as the executables get it (an object library would take -fPIC).
    target_compile_options(tavrix_test_pch PRIVATE -Og -fPIE)
    target_precompile_headers(tavrix_test_pch PRIVATE ${_tavrix_test_pch_headers})
  endif()
  set_target_properties(${Target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_precompile_headers(${Target} REUSE_FROM tavrix_test_pch)
endfunction()

# One test executable per area of Tests/: every .cpp below Tests/<DIR> and
# the runner's main, which runs the start-up routine up to the layer STARTUP
# names (App/Startup/Startup.h) and links only that start-up library.
# Each GoogleTest case becomes one ctest test, stopped after
# TAVRIX_TEST_TIMEOUT seconds so that a deadlock fails instead of stalling.
#
#   tavrix_tests(NAME System DIR System STARTUP System DEPS tavrix_System)
set(TAVRIX_TEST_TIMEOUT 120 CACHE STRING "Seconds one test may run")
function(tavrix_tests)
  cmake_parse_arguments(A "" "NAME;DIR;STARTUP" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/Tests/${A_DIR}/*.cpp)
  foreach(_x ${A_EXCLUDE})
    list(FILTER _src EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/Tests/${A_DIR}/${_x}/")
  endforeach()
  if(NOT _src)
    return()
  endif()
  if(NOT A_STARTUP)
    message(FATAL_ERROR "tavrix_tests(${A_NAME}) names no STARTUP layer")
  endif()
  add_executable(test_${A_NAME} ${_src} ${PROJECT_SOURCE_DIR}/Tests/Support/TestMain.cpp)
  target_include_directories(test_${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/Tests)
  tavrix_test_compile_settings(test_${A_NAME})
  target_compile_definitions(test_${A_NAME} PRIVATE TAVRIX_TEST_STARTUP=StartupUpTo${A_STARTUP})
  target_link_libraries(test_${A_NAME} PRIVATE ${A_DEPS} tavrix_Startup${A_STARTUP} tavrix_TestSupport GTest::gtest GTest::gmock)
  set_target_properties(test_${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(test_${A_NAME} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                       PROPERTIES ENVIRONMENT "TZ=UTC;LANG=C.UTF-8;LC_ALL=C.UTF-8"
                                  TIMEOUT ${TAVRIX_TEST_TIMEOUT})
endfunction()
