# A build path handed to the one source that uses it, as a definition of that source
# only: the flags of the other sources stay the same in every clone, so that the
# compiler cache serves them to a clone in another folder.
#
#   misafira_source_definitions(<target> <source> <definitions...>)
#
# <source> is relative to the source root; <target> is the target it is compiled in.
function(misafira_source_definitions _target _source)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/${_source} TARGET_DIRECTORY ${_target}
               APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
endfunction()

# A build path (a program, a pack, a folder) that a test source reads, by its name:
#
#   misafira_build_path(<target> <source> <NAME> <path>)
#
# The source is compiled with NAME defined as the text "NAME", the same in every clone,
# and reads the path with Testing::BuildPath(NAME). The paths themselves are in one
# source the build makes (misafira_testing's BuildPaths.cpp, written at the end of the
# top-level CMakeLists.txt): the only one that a clone in another folder compiles again.
function(misafira_build_path _target _source _name _path)
  misafira_source_definitions(${_target} ${_source} ${_name}="${_name}")
  set_property(GLOBAL APPEND PROPERTY MISAFIRA_BUILD_PATHS "${_name}=${_path}")
endfunction()

# One static library per subsystem folder. Its sources are every .cpp/.h under the
# folder (sub-folders group the sources), except the tests/ folders, which become
# one test program each.
#
#   misafira_library(NAME <target> DIR <folder> [PCH core|gui] [DEPS <targets...>]
#                    [TEST_DEPS <targets...>] [EXCLUDE <regexes...>]
#                    [UNITY_SKIP <sources...>])
#
# PCH names the precompiled header of the library (gui unless given); the test programs
# take the test one. EXCLUDE keeps the sources whose path matches one of the regular
# expressions out of the library (a program's own main source, for instance).
# UNITY_SKIP names sources (relative to the folder) that a unity build compiles on their
# own (see MISAFIRA_UNITY in the top-level CMakeLists.txt).
function(misafira_library)
  cmake_parse_arguments(ML "" "NAME;DIR;PCH" "DEPS;TEST_DEPS;EXCLUDE;UNITY_SKIP" ${ARGN})
  foreach(_s IN LISTS ML_UNITY_SKIP)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${ML_DIR}/${_s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  if(MISAFIRA_UNITY_SKIP_FILE AND EXISTS "${MISAFIRA_UNITY_SKIP_FILE}")
    # A file of absolute source paths, one a line, also compiled on their own: for finding
    # the sources that clash (-DMISAFIRA_UNITY_SKIP_FILE=...).
    file(STRINGS "${MISAFIRA_UNITY_SKIP_FILE}" _skip)
    foreach(_s IN LISTS _skip)
      set_source_files_properties(${_s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  if(NOT ML_PCH)
    set(ML_PCH gui)
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${ML_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${ML_DIR}/*.h)
  list(FILTER _src EXCLUDE REGEX "/tests/")
  foreach(_x IN LISTS ML_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "${_x}")
  endforeach()
  add_library(${ML_NAME} STATIC ${_src})
  target_link_libraries(${ML_NAME} PUBLIC ${ML_DEPS})
  misafira_use_pch(${ML_NAME} ${ML_PCH})

  # Every tests/ folder below the library folder is one test program.
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ML_DIR}/*.cpp)
  list(FILTER _tests INCLUDE REGEX "/tests/[^/]+\\.cpp$")
  set(_dirs "")
  foreach(_t IN LISTS _tests)
    get_filename_component(_d ${_t} DIRECTORY)
    list(APPEND _dirs ${_d})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  foreach(_d IN LISTS _dirs)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_d})
    string(REPLACE "/" "_" _exe ${_rel})
    string(REPLACE "_tests" "" _exe ${_exe})
    set(_exe "test_${_exe}")
    file(GLOB _tsrc CONFIGURE_DEPENDS ${_d}/*.cpp ${_d}/*.h)
    add_executable(${_exe} ${_tsrc})
    target_link_libraries(${_exe} PRIVATE ${ML_NAME} misafira_testing ${ML_TEST_DEPS})
    misafira_use_pch(${_exe} test)
    # One CTest entry per suite (cmake/MisafiraTests.cmake); screenshots of the GUI tests
    # are also kept in the build folder. MISAFIRA_CASES_PER_ENTRY_<program>, set before
    # the library, cuts that program's suites finer (for cases of a minute each).
    if(DEFINED MISAFIRA_CASES_PER_ENTRY_${_exe})
      misafira_add_gtest(${_exe} CASES_PER_ENTRY ${MISAFIRA_CASES_PER_ENTRY_${_exe}})
    else()
      misafira_add_gtest(${_exe})
    endif()
  endforeach()
endfunction()
