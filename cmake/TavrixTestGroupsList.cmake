# Run by ctest (see TavrixTestGroups.cmake): lists the cases of
# TAVRIX_EXECUTABLE and writes TAVRIX_TESTS_FILE, one add_test per suite or
# per case (TAVRIX_GROUPING) with its timeout, environment, cost and labels
# (TAVRIX_LABELS). A runner
# whose cases were all skipped ends with 77 (Tests/Support/TestRunner.h).
execute_process(COMMAND "${TAVRIX_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TAVRIX_WORKING_DIRECTORY}"
                TIMEOUT 120
                OUTPUT_VARIABLE _output
                RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TAVRIX_EXECUTABLE} failed (${_result}):\n${_output}")
endif()

# Suites are the lines that start in column one ("Suite." or, for typed
# tests, "Prefix/Suite/0.  # TypeParam = int"); their cases follow, indented
# ("  Case" or "  Case/0  # GetParam() = 1"). Names are C++ identifiers with
# "/" and digits, so they need no quoting beyond what is done below.
string(REPLACE ";" "" _output "${_output}")
string(REPLACE "\n" ";" _lines "${_output}")
set(_suites)
set(_suite)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set(_cases_${_suite})
  elseif(_suite AND _line MATCHES "^  ([^ ]+)")
    list(APPEND _cases_${_suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(_script "")
macro(_tavrix_add Name Filter Cases Disabled)
  math(EXPR _timeout "${TAVRIX_TIMEOUT} * ${Cases}")
  string(APPEND _script
         "add_test([==[${Name}]==] [==[${TAVRIX_EXECUTABLE}]==] [==[--gtest_filter=${Filter}]==])\n"
         "set_tests_properties([==[${Name}]==] PROPERTIES WORKING_DIRECTORY [==[${TAVRIX_WORKING_DIRECTORY}]==]"
         " TIMEOUT ${_timeout} COST ${Cases} SKIP_RETURN_CODE 77 ENVIRONMENT [==[${TAVRIX_ENVIRONMENT}]==])\n")
  if(TAVRIX_LABELS)
    string(APPEND _script "set_tests_properties([==[${Name}]==] PROPERTIES LABELS [==[${TAVRIX_LABELS}]==])\n")
  endif()
  if(${Disabled})
    string(APPEND _script "set_tests_properties([==[${Name}]==] PROPERTIES DISABLED TRUE)\n")
  endif()
endmacro()

foreach(_suite IN LISTS _suites)
  set(_suite_disabled FALSE)
  if(_suite MATCHES "(^|/)DISABLED_")
    set(_suite_disabled TRUE)
  endif()
  if(TAVRIX_GROUPING STREQUAL "case")
    foreach(_case IN LISTS _cases_${_suite})
      set(_disabled ${_suite_disabled})
      if(_case MATCHES "^DISABLED_")
        set(_disabled TRUE)
      endif()
      _tavrix_add("${TAVRIX_PREFIX}${_suite}.${_case}" "${_suite}.${_case}" 1 _disabled)
    endforeach()
  else()
    # A suite whose cases are all disabled runs nothing: it is registered as
    # disabled, as its cases were one by one.
    set(_enabled 0)
    foreach(_case IN LISTS _cases_${_suite})
      if(NOT _case MATCHES "^DISABLED_")
        math(EXPR _enabled "${_enabled} + 1")
      endif()
    endforeach()
    set(_disabled ${_suite_disabled})
    if(_enabled EQUAL 0)
      set(_disabled TRUE)
      set(_enabled 1)
    endif()
    _tavrix_add("${TAVRIX_PREFIX}${_suite}.*" "${_suite}.*" ${_enabled} _disabled)
  endif()
endforeach()
file(WRITE "${TAVRIX_TESTS_FILE}" "${_script}")
