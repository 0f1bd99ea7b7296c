# Run after a test program's link (cmake/MisafiraTests.cmake): lists the program's cases and
# writes the CTest entries, one per suite, a suite of more than CASES_PER_ENTRY cases cut
# into parts.
#
#   cmake -D TEST_EXE=... -D TEST_NAME=... -D LIST_FILE=... -D CASES_PER_ENTRY=n
#         -D ENVIRONMENT=<entries' environment> -D RESULTS_DIR=<folder of result files>
#         -D LONG_SUITES=<suite>|<suite>... -P MisafiraListTests.cmake
#
# An entry's COST is its number of cases; a long suite (named without the prefix of its
# instantiation) is cut into one entry per case, each costing 1000 more.
cmake_minimum_required(VERSION 3.25)

get_filename_component(_dir ${LIST_FILE} DIRECTORY)
set(_json ${_dir}/${TEST_NAME}_list.json)
string(RANDOM LENGTH 8 _tag)
set(_home ${_dir}/${TEST_NAME}_list_home_${_tag})
file(REMOVE ${_json})
# The listing runs no test; a sanitizer build's leak check at its end is no failure of it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen MISAFIRA_HOME=${_home}
          XDG_CONFIG_HOME=${_home}/config ASAN_OPTIONS=detect_leaks=0
          ${TEST_EXE} --gtest_list_tests --gtest_output=json:${_json}
  RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
file(REMOVE_RECURSE ${_home})
if(NOT _rc EQUAL 0 OR NOT EXISTS ${_json})
  message(FATAL_ERROR "${TEST_NAME} could not list its tests (exit ${_rc}):\n${_err}")
endif()
file(READ ${_json} _text)
file(REMOVE ${_json})

# One entry: the program with a filter of its cases.
set(_out "")
string(REPLACE "|" ";" _long_suites "${LONG_SUITES}")
function(_misafira_entry _name _filter _count)
  string(REGEX REPLACE "[^A-Za-z0-9_.#-]" "_" _file "${_name}")
  set(_e "${ENVIRONMENT};GTEST_OUTPUT=xml:${RESULTS_DIR}/${_file}.xml")
  set(_cost ${_count})
  if(_long)
    math(EXPR _cost "${_count} + 1000")
  endif()
  string(APPEND _out
    "add_test([==[${_name}]==] [==[${TEST_EXE}]==] [==[--gtest_filter=${_filter}]==])\n"
    "set_tests_properties([==[${_name}]==] PROPERTIES ENVIRONMENT [==[${_e}]==] TIMEOUT 900"
    " COST ${_cost} \${_misafira_test_props})\n")
  set(_out "${_out}" PARENT_SCOPE)
endfunction()

string(JSON _suites LENGTH "${_text}" testsuites)
set(_entries 0)
if(_suites GREATER 0)
  math(EXPR _last "${_suites} - 1")
  foreach(_s RANGE ${_last})
    string(JSON _suite GET "${_text}" testsuites ${_s} name)
    if(_suite MATCHES "^DISABLED_|/DISABLED_")
      continue()
    endif()
    string(JSON _n LENGTH "${_text}" testsuites ${_s} testsuite)
    # The suite's cases that run (a disabled case is started only by its own test).
    set(_cases "")
    math(EXPR _cl "${_n} - 1")
    foreach(_c RANGE ${_cl})
      string(JSON _case GET "${_text}" testsuites ${_s} testsuite ${_c} name)
      if(NOT _case MATCHES "^DISABLED_")
        list(APPEND _cases "${_case}")
      endif()
    endforeach()
    list(LENGTH _cases _count)
    if(_count EQUAL 0)
      continue()
    endif()
    string(REGEX REPLACE "^.*/" "" _base "${_suite}")
    set(_long FALSE)
    set(_per_entry ${CASES_PER_ENTRY})
    if(_base IN_LIST _long_suites)
      set(_long TRUE)
      set(_per_entry 1)
    endif()
    if(_count LESS_EQUAL _per_entry)
      _misafira_entry("${TEST_NAME}.${_suite}" "${_suite}.*" ${_count})
      math(EXPR _entries "${_entries} + 1")
    else()
      set(_part 1)
      set(_filter "")
      set(_in 0)
      foreach(_case IN LISTS _cases)
        if(_filter)
          string(APPEND _filter ":")
        endif()
        string(APPEND _filter "${_suite}.${_case}")
        math(EXPR _in "${_in} + 1")
        if(_in EQUAL _per_entry)
          _misafira_entry("${TEST_NAME}.${_suite}#${_part}" "${_filter}" ${_in})
          math(EXPR _part "${_part} + 1")
          math(EXPR _entries "${_entries} + 1")
          set(_filter "")
          set(_in 0)
        endif()
      endforeach()
      if(_in GREATER 0)
        _misafira_entry("${TEST_NAME}.${_suite}#${_part}" "${_filter}" ${_in})
        math(EXPR _entries "${_entries} + 1")
      endif()
    endif()
  endforeach()
endif()
if(_entries EQUAL 0)
  message(FATAL_ERROR "${TEST_NAME} lists no test to run")
endif()

# Written whole: a listing that stops half-way leaves the previous file.
file(WRITE ${LIST_FILE}.tmp "${_out}")
file(RENAME ${LIST_FILE}.tmp ${LIST_FILE})
