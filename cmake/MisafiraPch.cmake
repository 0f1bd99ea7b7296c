# Precompiled headers: the standard library and Qt, made once and reused by every target
# of the same kind (the flags of a kind agree, so GCC takes the one header):
#   core   the standard library and Qt Core (platform_rtl)
#   gui    core with Qt Gui and Widgets (the other libraries and the programs)
#   test   gui with GoogleTest (the test programs)
#
#   misafira_use_pch(<target> core|gui|test)
#
# With ccache the build passes -fpch-preprocess, and the launcher sets the sloppiness
# ccache needs for precompiled headers (see the top-level CMakeLists.txt).
option(MISAFIRA_PCH "Use precompiled headers for the standard library and Qt" ON)

set(MISAFIRA_PCH_CORE
  <algorithm> <functional> <map> <memory> <set> <string> <vector>
  <QByteArray> <QDateTime> <QList> <QObject> <QString> <QStringList> <QVariant>)
set(MISAFIRA_PCH_GUI ${MISAFIRA_PCH_CORE} <QWidget>)
set(MISAFIRA_PCH_TEST ${MISAFIRA_PCH_GUI} <gtest/gtest.h>)

if(MISAFIRA_PCH)
  set(_pch_source ${CMAKE_BINARY_DIR}/misafira_pch.cpp)
  if(NOT EXISTS ${_pch_source})
    file(WRITE ${_pch_source} "// The precompiled headers are made from this empty source.\n")
  endif()
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # ccache's preprocessor mode sees the header's use instead of its text.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # For clang the header is used through the driver's option, whose path ccache takes
    # relative to the source root (not through -Xclang, which it leaves as it is), and it
    # is made without a time stamp, as ccache requires. Its checksum file stands in for
    # it in ccache's hash (cmake/pch-sum.py; the launcher sets pch_external_checksum).
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include-pch <PCH_FILE>)
    list(APPEND CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -fno-pch-timestamp)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(_pch_launcher ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/pch-sum.py ${CMAKE_SOURCE_DIR}
        ${CMAKE_BINARY_DIR})
  endif()
  foreach(_kind IN ITEMS core gui test)
    string(TOUPPER ${_kind} _KIND)
    add_library(misafira_pch_${_kind} OBJECT ${_pch_source})
    set_target_properties(misafira_pch_${_kind} PROPERTIES AUTOMOC OFF)
    if(_pch_launcher)
      set_target_properties(misafira_pch_${_kind} PROPERTIES CXX_COMPILER_LAUNCHER "${_pch_launcher}")
    endif()
    target_precompile_headers(misafira_pch_${_kind} PRIVATE ${MISAFIRA_PCH_${_KIND}})
    if(_kind STREQUAL "test" AND MISAFIRA_SANITIZE)
      # The header of the tests' own code, compiled as that code is (see below).
      target_compile_options(misafira_pch_test PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
    endif()
  endforeach()
  target_link_libraries(misafira_pch_core PRIVATE Qt6::Core)
  target_link_libraries(misafira_pch_gui PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_link_libraries(misafira_pch_test PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest GTest::gmock)
endif()

# In the sanitizer build the tests' own code (the kind test) is not optimised: it is
# compiled in half the time, and what the tests exercise, the libraries, keeps its -O1.
# The sanitizers instrument it all the same.
function(misafira_test_code_options _target)
  if(MISAFIRA_SANITIZE)
    target_compile_options(${_target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
  endif()
endfunction()

function(misafira_use_pch _target _kind)
  if(_kind STREQUAL "test")
    misafira_test_code_options(${_target})
  endif()
  if(MISAFIRA_PCH)
    target_precompile_headers(${_target} REUSE_FROM misafira_pch_${_kind})
  endif()
endfunction()
