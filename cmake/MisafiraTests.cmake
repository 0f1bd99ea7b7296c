# Test programs under CTest: one entry per test suite of a program, so that ctest spreads a
# long program over the cores. A suite of more than MISAFIRA_TEST_CASES_PER_ENTRY cases is
# cut into entries of that many cases each (in the order the program lists them).
#
#   misafira_add_gtest(<target> [CASES_PER_ENTRY n] [PROPERTIES <test properties...>])
#
# The entries are named <target>.<suite> (and <target>.<suite>#<k> for the parts of a cut
# suite). After every link the program lists its cases (--gtest_list_tests) into
# <target>_tests.cmake in the build folder, which ctest reads; PROPERTIES go to every entry
# (a RESOURCE_LOCK, a TIMEOUT ...). A program that cannot list its cases fails its build.
# Every entry writes its cases' results to test-results/<entry>.xml in the build folder.
set(MISAFIRA_TEST_CASES_PER_ENTRY 12 CACHE STRING "Test cases of one suite in one CTest entry at most")
# Suites that take minutes, started before the others (CTest starts the costliest first; a
# fresh build folder has no times of its own yet), so that a run on few cores does not end
# waiting for one of them alone; each of their cases is an entry of its own, so that a suite
# cut into cases (slices of its work) runs them side by side.
set(MISAFIRA_LONG_TEST_SUITES KPasswordGecikmeTest IlkGunKesintiSunucu IlkGunKesintiGomulu)

function(misafira_add_gtest _target)
  cmake_parse_arguments(MT "" "CASES_PER_ENTRY" "PROPERTIES" ${ARGN})
  if(NOT MT_CASES_PER_ENTRY)
    set(MT_CASES_PER_ENTRY ${MISAFIRA_TEST_CASES_PER_ENTRY})
  endif()
  set(_list_file ${CMAKE_CURRENT_BINARY_DIR}/${_target}_tests.cmake)
  string(JOIN "|" _long_suites ${MISAFIRA_LONG_TEST_SUITES})
  set(_props_file ${CMAKE_CURRENT_BINARY_DIR}/${_target}_props.cmake)
  # The properties are written at configure time (they may change without a new link).
  set(_props "")
  foreach(_p IN LISTS MT_PROPERTIES)
    string(REPLACE "\"" "\\\"" _p "${_p}")
    string(APPEND _props " \"${_p}\"")
  endforeach()
  file(CONFIGURE OUTPUT ${_props_file} CONTENT "set(_misafira_test_props${_props})\n" @ONLY)
  # No session bus: a program that a test shows on an X screen would otherwise have the bus
  # library start one for that screen. It forks for that from its bus thread, and in the
  # sanitizer build such a child of a process of many threads can hang before its exec,
  # holding every file of the program (its lock files and databases among them) after the
  # program has ended, so that the next start waits for them. No test uses the bus; a
  # socket that cannot exist makes the connection fail at once, as it does on a machine
  # without the bus's launcher.
  set(_env QT_QPA_PLATFORM=offscreen MISAFIRA_ARTIFACTS=${CMAKE_BINARY_DIR}/screenshots
           DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus)
  add_custom_command(
    TARGET ${_target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
            -D "TEST_EXE=$<TARGET_FILE:${_target}>"
            -D "TEST_NAME=${_target}"
            -D "LIST_FILE=${_list_file}"
            -D "CASES_PER_ENTRY=${MT_CASES_PER_ENTRY}"
            -D "LONG_SUITES=${_long_suites}"
            -D "ENVIRONMENT=${_env}"
            -D "RESULTS_DIR=${CMAKE_BINARY_DIR}/test-results"
            -P ${CMAKE_SOURCE_DIR}/cmake/MisafiraListTests.cmake
    BYPRODUCTS ${_list_file}
    VERBATIM)
  # ctest reads the entries, and before them the shared properties, once the program is built.
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${_target}_include.cmake)
  file(CONFIGURE OUTPUT ${_include} CONTENT
       "include(\"${_props_file}\")\nif(EXISTS \"${_list_file}\")\n  include(\"${_list_file}\")\nelse()\n  add_test(${_target}_NOT_BUILT ${_target}_NOT_BUILT)\nendif()\n"
       @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
