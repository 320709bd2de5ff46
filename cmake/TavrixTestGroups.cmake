# Registers a GoogleTest binary's cases with ctest, grouped into processes.
#
#   tavrix_discover_tests(test_X WORKING_DIRECTORY <dir> [TEST_PREFIX <p>] [ENVIRONMENT <list>])
#
# TEST_PREFIX goes before every entry's name, for a binary that runs suites
# another binary runs too.
#
# With TAVRIX_TEST_GROUPING "suite" each test suite becomes one ctest test
# named "<Suite>.*" that runs the binary with --gtest_filter=<Suite>.*, so the
# cost of starting and ending a process (start-up routine, and in the
# sanitizer tree ASan's set-up and LSan's heap scan) is paid once per suite,
# and a suite's servers (SetUpTestSuite) are started once. With "case" every
# case is one ctest test of its own, as the binary's own list names it.
#
# A hang still fails and is named: TAVRIX_TEST_TIMEOUT reaches the runner as
# the environment variable of that name, and the runner's watchdog
# (Tests/Support/TestWatchdog.h) stops the process with the case's name when
# one case runs longer; ctest's own timeout of the entry (that many seconds
# for each case in it) is the backstop. The entries carry their number of
# cases as COST, so that on a first run the largest start first.
#
# A binary whose name ends in "Display" drives a real X server (its own
# Xvfb): its entries carry the label "display", the only tests that CI and
# scripts/test.sh run a second time after a failure (scripts/ctest-run.sh).
#
# The cases are listed when ctest starts (the binary's --gtest_list_tests),
# again only after the binary changed, as GoogleTest's PRE_TEST discovery
# does.
set(TAVRIX_TEST_GROUPING "suite" CACHE STRING "One ctest test per GoogleTest suite (suite) or per case (case)")
set_property(CACHE TAVRIX_TEST_GROUPING PROPERTY STRINGS suite case)
set(_tavrix_test_groups_script ${CMAKE_CURRENT_LIST_DIR}/TavrixTestGroupsList.cmake)

function(tavrix_discover_tests Target)
  cmake_parse_arguments(A "" "WORKING_DIRECTORY;TEST_PREFIX" "ENVIRONMENT" ${ARGN})
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${Target})
  set(_tests ${_base}_groups.cmake)
  set(_include ${_base}_groups_include.cmake)
  set(_env "TAVRIX_TEST_TIMEOUT=${TAVRIX_TEST_TIMEOUT}" ${A_ENVIRONMENT})
  set(_labels "")
  if(Target MATCHES "Display$")
    set(_labels display)
  endif()
  string(CONCAT _content
    "if(EXISTS \"$<TARGET_FILE:${Target}>\")\n"
    "  if(NOT EXISTS \"${_tests}\" OR NOT \"${_tests}\" IS_NEWER_THAN \"$<TARGET_FILE:${Target}>\"\n"
    "     OR NOT \"${_tests}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    set(TAVRIX_EXECUTABLE [==[$<TARGET_FILE:${Target}>]==])\n"
    "    set(TAVRIX_WORKING_DIRECTORY [==[${A_WORKING_DIRECTORY}]==])\n"
    "    set(TAVRIX_ENVIRONMENT [==[${_env}]==])\n"
    "    set(TAVRIX_TIMEOUT ${TAVRIX_TEST_TIMEOUT})\n"
    "    set(TAVRIX_GROUPING ${TAVRIX_TEST_GROUPING})\n"
    "    set(TAVRIX_PREFIX [==[${A_TEST_PREFIX}]==])\n"
    "    set(TAVRIX_LABELS [==[${_labels}]==])\n"
    "    set(TAVRIX_TESTS_FILE [==[${_tests}]==])\n"
    "    include([==[${_tavrix_test_groups_script}]==])\n"
    "  endif()\n"
    "  include([==[${_tests}]==])\n"
    "else()\n"
    "  add_test(${Target}_NOT_BUILT ${Target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${_include} CONTENT "${_content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
